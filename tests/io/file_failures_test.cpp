// Every box that reports a file that could not be read or written says why,
// in the interface's language, and nothing waits on a named pipe.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>

#include "app/file_errors.h"
#include "app/language.h"
#include "document/workspace.h"
#include "io/document_file.h"
#include "io/document_open.h"
#include "io/io_fixture.h"
#include "io/picture_export.h"
#include "io/picture_import.h"
#include "io/save_job.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "support/small_disk.h"
#include "ui/file_commands.h"
#include "ui/file_jobs.h"
#include "ui/picture_commands.h"

namespace colvaro::testing {
namespace {

class FileFailuresTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    LoadLanguageTable();  // no language file: the English texts
  }
  void TearDown() override {
    SetDataFolder("");
    IoTest::TearDown();
  }

  // The text of the one error box shown, "" when there was none or more.
  std::string ErrorText() const {
    std::string text;
    int boxes = 0;
    for (const ModalRequest& r : fake->requests) {
      if (r.kind != ModalRequest::Kind::kMessage || r.icon != MessageIcon::kError) continue;
      text = r.text;
      ++boxes;
    }
    return boxes == 1 ? text : "";
  }

  // Runs `operation` (on the path given) and returns its error box; should it
  // wait on the pipe at `pipe`, the pipe's other end is opened so that the
  // test fails rather than hangs.
  std::string Attempt(const std::function<void(const std::string&)>& operation, const std::string& path) {
    fake->requests.clear();
    auto done = std::async(std::launch::async, [&] { operation(path); });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << path << ": waiting";
      ::close(::open(path.c_str(), O_WRONLY));
    }
    done.get();
    return ErrorText();
  }

 public:
  // The operations on a file, each as the painter starts it.
  void SaveOra(const std::string& path) {
    Answer(path);
    SaveDocumentAs();
    WaitForSave();
  }
  void SaveCvd(const std::string& path) {
    Answer(path);
    SaveDocument();
    WaitForSave();
  }
  void Export(const std::string& path) {
    Answer(path);
    ExportPng();
    WaitForExport();
  }
  void Import(const std::string& path) {
    Answer(path);
    ImportImage();
  }
  void Open(const std::string& path) { OpenDocumentFile(path); }
};

using Operation = void (FileFailuresTest::*)(const std::string&);

TEST_F(FileFailuresTest, EveryReadAndWriteFailureSaysWhy) {
  fake->yesNoAnswer = true;  // a file in the way is to be replaced
  WriteBytes(Path("locked.ora"), "keep me");
  WriteBytes(Path("locked.png"), "keep me");
  ::chmod(Path("locked.ora").c_str(), 0444);
  ::chmod(Path("locked.png").c_str(), 0444);
  WriteBytes(Path("plain"), "x");
  std::filesystem::create_directories(Path("folder.ora"));
  std::filesystem::create_directories(Path("folder.png"));
  ASSERT_EQ(::mkfifo(Path("pipe.ora").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0644), 0);
  const std::string notDirectory = std::strerror(ENOTDIR);
  const struct {
    Operation operation;
    std::string name;
    std::string reason;
  } cases[] = {
      {&FileFailuresTest::SaveOra, "missing/doc.ora", "No such file or folder"},
      {&FileFailuresTest::SaveOra, "locked.ora", "The file is read-only"},
      {&FileFailuresTest::SaveOra, "folder.ora", "This is a folder, not a file"},
      {&FileFailuresTest::SaveOra, "pipe.ora", "Not a regular file (a pipe or a device)"},
      {&FileFailuresTest::SaveOra, "plain/doc.ora", notDirectory},  // no text of ours: the system's
      {&FileFailuresTest::SaveCvd, "missing/doc.cvd", "No such file or folder"},
      {&FileFailuresTest::Export, "missing/out.png", "No such file or folder"},
      {&FileFailuresTest::Export, "locked.png", "The file is read-only"},
      {&FileFailuresTest::Export, "folder.png", "This is a folder, not a file"},
      {&FileFailuresTest::Import, "missing.png", "No such file or folder"},
      {&FileFailuresTest::Import, "folder.png", "This is a folder, not a file"},
      {&FileFailuresTest::Import, "pipe.png", "Not a regular file (a pipe or a device)"},
      {&FileFailuresTest::Open, "missing.ora", "No such file or folder"},
      {&FileFailuresTest::Open, "folder.ora", "This is a folder, not a file"},
      {&FileFailuresTest::Open, "pipe.ora", "Not a regular file (a pipe or a device)"},
  };
  for (const auto& c : cases) {
    const std::string text = Attempt([&](const std::string& path) { (this->*c.operation)(path); }, Path(c.name));
    // The file's name (for a .cvd, that of the file or of its .ora), then the reason on a line of its own.
    const std::string stem = Path(c.name.substr(0, c.name.rfind('.')));
    EXPECT_NE(text.find(stem), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find("\n(" + c.reason + ")"), std::string::npos) << c.name << ": " << text;
  }
  EXPECT_EQ(Contents(Path("locked.ora")), "keep me");
  EXPECT_EQ(CurrentDocument().name, "Untitled");
}

TEST_F(FileFailuresTest, TheReasonIsInTheInterfacesLanguage) {
  SetDataFolder(std::string(COLVARO_SOURCE_DIR) + "/data");
  G().languageCode = "fr";
  LoadLanguageTable();
  ASSERT_EQ(::mkfifo(Path("pipe.ora").c_str(), 0644), 0);
  const std::string text = Attempt([this](const std::string& path) { Open(path); }, Path("pipe.ora"));
  EXPECT_NE(text.find("\n(Ce n'est pas un fichier ordinaire (un tube ou un périphérique))"), std::string::npos) << text;
  const std::pair<int, const char*> reasons[] = {
      {ENOSPC, "Plus de place sur le disque"},
      {EROFS, "Système de fichiers en lecture seule"},
      {EACCES, "Permission refusée"},
      {ENOENT, "Fichier ou dossier introuvable"},
      {EISDIR, "C'est un dossier, pas un fichier"},
      {kReadOnlyFile, "Le fichier est en lecture seule"},
  };
  for (const auto& [number, words] : reasons) EXPECT_EQ(FileErrorText(number), words) << number;
}

// For real, on a disk of its own: a full disk and a read-only one, through
// Save As and Export.
TEST_F(FileFailuresTest, AFullAndAReadOnlyDiskAreNamed) {
  const std::string disk = Path("disk");
  std::filesystem::create_directories(disk);
  if (!SmallDisksAllowed(disk)) GTEST_SKIP() << "no mount of its own for this process";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (!MountSmallDisk(disk, 16384)) std::_Exit(2);
        std::ofstream(disk + "/filler", std::ios::binary) << std::string(65536, 'x');  // as much as fits
        const auto shows = [this](const std::string& text, const char* reason) {
          return text.find("\n(" + std::string(reason) + ")") != std::string::npos;
        };
        if (!shows(Attempt([this](const std::string& p) { SaveOra(p); }, disk + "/doc.ora"),
                   "No space left on the disk")) {
          std::_Exit(3);
        }
        if (!shows(Attempt([this](const std::string& p) { Export(p); }, disk + "/out.png"),
                   "No space left on the disk")) {
          std::_Exit(4);
        }
        if (!MakeDiskReadOnly(disk)) std::_Exit(5);
        if (!shows(Attempt([this](const std::string& p) { SaveOra(p); }, disk + "/doc.ora"), "Read-only file system")) {
          std::_Exit(6);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace colvaro::testing
