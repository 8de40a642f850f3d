// Image > Image Size, Canvas Size and Resize the Image on the started program:
// the dialogs' fields, the keep-ratio box, and the canvas, its scroll area and
// the status text following the new size (and the undone one).
#include "ui/size_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/language.h"
#include "document/canvas.h"
#include "document/workspace.h"
#include "support/layer_places.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

class SizeDialogsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");  // the texts are checked as the French interface shows them
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
    Image& layer = *LayerImage(501);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) layer.Row(y)[x] = RGBA(200, 10, 10, 255);
    }
  }

  void Type(ControlNumber n, const std::string& text) {
    tk->SetGadgetText(n, text);
    QueueControl(n, kEventChange);
  }

  void ExpectShownSize(int w, int h) {
    EXPECT_EQ(CurrentDocument().width, w);
    EXPECT_EQ(CurrentDocument().height, h);
    EXPECT_EQ(LayerImage(501)->width, w);
    EXPECT_EQ(LayerImage(501)->height, h);
    EXPECT_EQ(tk->Find(ctl::kCanvas)->w, w);
    EXPECT_EQ(tk->Find(ctl::kCanvas)->h, h);
    EXPECT_EQ(CanvasSurface().width, w);
    EXPECT_EQ(CanvasSurface().height, h);
    EXPECT_GE(tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kInnerWidth), w);
    EXPECT_EQ(tk->statusTexts[2], LookUpText("SizeDoc") + " : " + std::to_string(w) + " / " + std::to_string(h));
  }
};

TEST_F(SizeDialogsTest, ImageSizeKeepsTheRatioWhileTypedAndScalesOnOk) {
  for (const MenuItemNumber command : {81, 83}) {
    const int w = CurrentDocument().width, h = CurrentDocument().height;
    RunScript(command, {[&] {
                          ASSERT_TRUE(tk->IsWindow(command));
                          EXPECT_EQ(tk->WindowTitle(command), LookUpText(command == 81 ? "ImageSize" : "ResizeImage"));
                          EXPECT_EQ(tk->GetGadgetText(1111), std::to_string(w));
                          EXPECT_EQ(tk->GetGadgetState(1114), 1);
                          Type(1111, std::to_string(w / 2));
                        },
                        [&] {
                          EXPECT_EQ(tk->GetGadgetText(1113), std::to_string(h / 2));
                          // Without the box the other side stays.
                          tk->SetGadgetState(1114, 0);
                          Type(1113, "300");
                        },
                        [&] {
                          EXPECT_EQ(tk->GetGadgetText(1111), std::to_string(w / 2));
                          QueueControl(ctl::kDialogOk);
                        }});
    EXPECT_TRUE(tk->requests.empty());
    ExpectShownSize(w / 2, 300);
    // Undo gives the size back, and the canvas follows.
    Command(40);
    ExpectShownSize(w, h);
  }
}

TEST_F(SizeDialogsTest, CanvasSizeWithAnAnchorAndRefusals) {
  const int w = CurrentDocument().width, h = CurrentDocument().height;
  // The bottom-right anchor: the painted corner moves by the growth.
  RunScript(82, {[&] {
                   EXPECT_EQ(tk->WindowTitle(82), LookUpText("CanvasSize"));
                   QueueControl(1128);
                 },
                 [&] { Type(1111, std::to_string(w + 100)); }, [&] { QueueControl(ctl::kDialogOk); }});
  ExpectShownSize(w + 100, h);
  EXPECT_EQ(LayerImage(501)->At(100, 0), RGBA(200, 10, 10, 255));
  EXPECT_EQ(LayerImage(501)->At(99, 0), RGBA(0, 0, 0, 0));
  // A size out of range is refused with a message; Annuler changes nothing.
  RunScript(82, {[&] { Type(1113, "9000"); }, [&] { QueueControl(ctl::kDialogOk); }});
  ASSERT_EQ(tk->requests.size(), 1u);
  EXPECT_EQ(tk->requests[0].title, "Erreur");
  RunScript(82, {[&] { Type(1113, "50"); }, [&] { QueueControl(ctl::kDialogCancel); }});
  ExpectShownSize(w + 100, h);
}

}  // namespace
}  // namespace colvaro::testing
