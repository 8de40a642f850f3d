// The reference picture window on the real Qt widgets: View > Reference shows
// the chosen picture; a Ctrl + click in it picks the front colour, after any
// zoom and drag; a plain click picks nothing; closing it drops the picture.
#include <gtest/gtest.h>

#include <QWheelEvent>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/layers.h"
#include "document/workspace.h"
#include "platform/codecs/picture.h"
#include "shell/startup.h"
#include "support/qt_driver.h"
#include "ui/dispatch.h"
#include "ui/view_control.h"

namespace colvaro::testing {
namespace {

namespace fs = std::filesystem;

// Every pixel its own colour: red from x, green from y.
Color PictureColour(int x, int y) { return RGB(4 * x + 10, 6 * y + 20, 200); }

class ReferenceWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::random_device rd;
    folder_ = fs::temp_directory_path() / ("colvaro_reference_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(folder_);
    fs::copy(fs::path(COLVARO_SOURCE_DIR) / "data", folder_, fs::copy_options::recursive);
    fs::current_path(folder_);
    FreeAllImages();
    ResetGlobalState();
    InstallToolkit(std::make_unique<qt::QtToolkit>());
    Tk().SetModalResponder([this](const ModalRequest& r) {
      requests.push_back(r);
      ModalAnswer a;
      a.accepted = r.kind != ModalRequest::Kind::kOpenFile || !chosen.empty();
      a.text = chosen;
      return a;
    });
    ASSERT_TRUE(StartUp());
    Settle();
    Image picture;
    ASSERT_TRUE(MakeImage(picture, 50, 30, 24));
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 50; ++x) picture.pixels[static_cast<std::size_t>(y) * 50 + x] = PictureColour(x, y);
    }
    chosen = (folder_ / "model.png").string();
    ASSERT_TRUE(SavePng(picture, chosen).ok);
  }
  void TearDown() override {
    InstallToolkit(nullptr);
    Settle(1);
    FreeAllImages();
    ResetGlobalState();
    fs::current_path(previous_);
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void Dispatch() {
    Settle();
    for (Event e = Tk().PollEvent(); e.kind != EventKind::kNone; e = Tk().PollEvent()) HandleEvent(e);
  }
  qt::ReferenceWidget* OpenReference() {
    ChooseMenu(view_cmd::kViewReference);
    Dispatch();
    qt::ReferenceWidget* w = QtTk()->Reference();
    EXPECT_NE(w, nullptr);
    if (w != nullptr) {
      EXPECT_TRUE(w->isVisible());
    }
    return w;
  }
  static QPoint At(QPointF p) { return p.toPoint(); }
  static void Wheel(QWidget* w, QPoint at, int delta) {
    QWheelEvent wheel(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
  }

  std::string chosen;
  std::vector<ModalRequest> requests;

 private:
  fs::path previous_;
  fs::path folder_;
};

TEST_F(ReferenceWindowTest, CtrlClickPicksTheFrontColourAfterZoomAndDrag) {
  qt::ReferenceWidget* w = OpenReference();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(CurrentDocument().reference.Empty());
  EXPECT_TRUE(CurrentDocument().modified);  // the picture goes with the document
  Settle();

  struct Case {
    int x, y;
  };
  for (const Case c : {Case{0, 0}, Case{49, 29}, Case{20, 11}}) {
    MouseClick(w, At(w->CentreOf(c.x, c.y)), Qt::LeftButton, Qt::ControlModifier);
    Dispatch();
    EXPECT_EQ(G().colorFG, PictureColour(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(G().pickedColor, PictureColour(c.x, c.y));
  }

  // Beside the picture (shown whole, with room above it): nothing is picked.
  MouseClick(w, QPoint(1, 1), Qt::LeftButton, Qt::ControlModifier);
  Dispatch();
  EXPECT_EQ(G().colorFG, PictureColour(20, 11));

  // Zoomed in about the pointer, the pixel under it stays under it.
  const QPoint p = At(w->CentreOf(21, 12));
  const double before = w->Zoom();
  Wheel(w, p, 240);
  EXPECT_GT(w->Zoom(), before);
  MouseClick(w, p, Qt::LeftButton, Qt::ControlModifier);
  Dispatch();
  EXPECT_EQ(G().colorFG, PictureColour(21, 12));

  // Dragged right by a picture pixel: the one left of it is under the point.
  const int step = static_cast<int>(std::lround(w->Zoom()));
  MousePress(w, p);
  MouseMove(w, p + QPoint(step, 0));
  MouseRelease(w, p + QPoint(step, 0));
  Dispatch();
  EXPECT_EQ(G().colorFG, PictureColour(21, 12));  // a plain drag picks nothing
  MouseClick(w, p, Qt::LeftButton, Qt::ControlModifier);
  Dispatch();
  EXPECT_EQ(G().colorFG, PictureColour(20, 12));
}

TEST_F(ReferenceWindowTest, ItsPlaceIsRememberedAndClosingItDropsThePicture) {
  qt::ReferenceWidget* w = OpenReference();
  ASSERT_NE(w, nullptr);
  w->setGeometry(60, 70, 320, 240);
  Dispatch();
  EXPECT_EQ(CurrentDocument().reference.place, (Rect{60, 70, 320, 240}));
  CurrentDocument().modified = false;
  w->close();
  Dispatch();
  EXPECT_TRUE(CurrentDocument().reference.Empty());
  EXPECT_TRUE(CurrentDocument().modified);
}

TEST_F(ReferenceWindowTest, APictureThatCannotBeReadIsSaidAndChangesNothing) {
  chosen = (fs::current_path() / "broken.png").string();
  std::ofstream(chosen, std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
  ChooseMenu(view_cmd::kViewReference);
  Dispatch();
  ASSERT_EQ(requests.size(), 2u);  // the chooser, then the box
  EXPECT_EQ(requests[1].kind, ModalRequest::Kind::kMessage);
  EXPECT_EQ(requests[1].icon, MessageIcon::kError);
  EXPECT_TRUE(CurrentDocument().reference.Empty());
  EXPECT_FALSE(CurrentDocument().modified);
  EXPECT_TRUE(QtTk()->Reference() == nullptr || !QtTk()->Reference()->isVisible());
}

}  // namespace
}  // namespace colvaro::testing
