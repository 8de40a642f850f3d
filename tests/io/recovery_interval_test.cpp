// The interval between recovery copies, in milliseconds of the program's clock,
// holds for every number of seconds a setting can give.
#include <cstdlib>
#include <string>

#include "app/app_settings.h"
#include "document/workspace.h"
#include "io/recovery.h"
#include "io_fixture.h"

namespace colvaro::testing {
namespace {

class RecoveryIntervalTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    const char* old = std::getenv("XDG_STATE_HOME");
    saved_ = old ? old : "";
    ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    ResetAppSettings();
    EndRecovery();
  }
  void TearDown() override {
    EndRecovery();
    if (saved_.empty()) {
      ::unsetenv("XDG_STATE_HOME");
    } else {
      ::setenv("XDG_STATE_HOME", saved_.c_str(), 1);
    }
    IoTest::TearDown();
  }
  // Whether a copy is made `after` milliseconds into an interval of unsaved changes.
  bool CopyAfter(std::int32_t seconds, std::uint32_t after) {
    EndRecovery();
    AppSet().recoverySeconds = seconds;
    CurrentDocument().modified = true;
    TickRecovery(1000);
    TickRecovery(1000 + after);
    WaitForRecovery();
    return std::filesystem::exists(RecoveryPath());
  }
  std::string saved_;
};

TEST_F(RecoveryIntervalTest, LongIntervalsDoNotWrapAround) {
  EXPECT_FALSE(CopyAfter(kMaxRecoverySeconds, 86'399'999));
  EXPECT_TRUE(CopyAfter(kMaxRecoverySeconds, 86'400'000));
  // Past what 32 bits of milliseconds hold: 4294968 s is not 0.7 s.
  EXPECT_FALSE(CopyAfter(4'294'968, 704));
  EXPECT_FALSE(CopyAfter(4'294'968, 4'000'000'000u));
}

}  // namespace
}  // namespace colvaro::testing
