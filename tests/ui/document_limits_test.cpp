// Every way the painter makes or grows a document, on the started program,
// past the document's pixel limit or the free memory: refused in an "Erreur"
// box that says how much it needed and how much there is, the document as it
// was, no undo step.
#include "document/document_limits.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/language.h"
#include "document/history.h"
#include "document/workspace.h"
#include "io/limit_messages.h"
#include "support/layer_places.h"
#include "ui/clipboard_commands.h"
#include "ui/shell_fixture.h"

namespace colvaro::testing {
namespace {

// Starts the program in French, marks some pixels of layer 501 and keeps a copy, so that a refused
// command can be checked against the picture it found. The first test drives five commands under a
// pixel limit, then under a memory bound; each refusal must leave the document as it was, because
// the next command runs on that same document. The second test hands made-up checks straight to
// LimitText.
class DocumentLimitsUiTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseLanguage("fr");
    ASSERT_TRUE(StartUpProgram());
    tk->requests.clear();
    w = CurrentDocument().width;
    h = CurrentDocument().height;
    Image& layer = *LayerImage(501);
    // Writing straight to the pixels records no undo step and leaves the modified flag alone,
    // which the first test relies on when it expects modified to be false.
    for (std::size_t i = 0; i < layer.pixels.size(); i += 97) layer.pixels[i] = RGBA(1, 2, 3, 255);
    before = layer.pixels;
  }

  void Type(ControlNumber n, const std::string& text) {
    tk->SetGadgetText(n, text);
    QueueControl(n, kEventChange);
  }
  static Event Click(WindowNumber window, ControlNumber n) {
    Event e;
    e.kind = EventKind::kGadget;
    e.window = window;
    e.source = n;
    e.type = kEventLeftClick;
    return e;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const ModalRequest& r : tk->requests) {
      if (r.kind == ModalRequest::Kind::kMessage && r.title == "Erreur") out.push_back(r.text);
    }
    return out;
  }
  // New Document with w + 1 x h, then "Annuler" as the dialog stays.
  void NewDocumentOneWider() {
    // The step count lives on in the lambda between calls. The hook does nothing while events are
    // still queued, so OK is handled before Cancel is sent; Cancel is needed because a refused
    // size leaves the dialog open.
    tk->beforeWait = [this, step = 0](GuardedToolkit& t) mutable {
      if (!t.IsWindow(win::kNewDocument) || !t.events.empty()) return;
      if (step++ == 0) {
        t.SetGadgetText(1116, std::to_string(w + 1));
        t.SetGadgetText(1117, std::to_string(h));
        t.events.push_back(Click(win::kNewDocument, ctl::kDialogOk));
      } else {
        t.events.push_back(Click(win::kNewDocument, ctl::kDialogCancel));
      }
    };
    Command(20);
    tk->beforeWait = nullptr;
  }

  int w = 0, h = 0;
  std::vector<Color> before;
};

TEST_F(DocumentLimitsUiTest, MakingOrGrowingPastTheLimitOrTheMemoryIsRefusedAndChangesNothing) {
  tk->clipboard.emplace();
  MakeImage(*tk->clipboard, 10, 10, 32);
  const std::uint64_t layer = DocumentPixelBytes(w, h, 1);
  const std::uint64_t wider = DocumentPixelBytes(w + 1, h, 1);
  // Making or resizing counts the whole wider picture as memory taken, not just the added column.
  // A new layer takes one layer's bytes but brings the document to two, so its two numbers differ.
  const struct {
    const char* what;
    std::function<void()> act;
    std::uint64_t total, taken;  // the document's pixels after it, the memory it takes
  } cases[] = {
      {"New Document", [&] { NewDocumentOneWider(); }, wider, wider},
      {"Image Size",
       [&] {
         RunScript(81, {[&] {
                          // Only the width is typed, and the expected total is w + 1 by h, so the
                          // height must not follow the width here.
                          tk->SetGadgetState(1114, 0);
                          Type(1111, std::to_string(w + 1));
                        },
                        [&] { QueueControl(ctl::kDialogOk); }});
       },
       wider, wider},
      {"Canvas Size",
       [&] {
         RunScript(82, {[&] { Type(1111, std::to_string(w + 1)); }, [&] { QueueControl(ctl::kDialogOk); }});
       },
       wider, wider},
      {"New Layer", [&] { Command(180); }, 2 * layer, layer},
      {"Paste as New Layer", [&] { Command(kCommandPasteAsNewLayer); }, 2 * layer, layer},
  };
  // The document at the pixel limit already; then room for it, but 1 KiB free.
  for (const bool memory : {false, true}) {
    // Made anew in each pass and gone at its end, so the New Layer after the loop runs under
    // neither bound.
    const ScopedDocumentLimits limits(memory ? 0 : layer, memory ? 1024 : 0);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (memory ? ", memory" : ", limit"));
      tk->requests.clear();
      const std::size_t steps = UndoCount();
      c.act();
      const LimitCheck expected = memory ? LimitCheck{LimitVerdict::kNoMemory, c.taken, 1024}
                                         : LimitCheck{LimitVerdict::kTooLarge, c.total, layer};
      EXPECT_EQ(Errors(), std::vector<std::string>{LimitText(expected)});
      EXPECT_EQ(CurrentDocument().width, w);
      EXPECT_EQ(CurrentDocument().height, h);
      ASSERT_EQ(CurrentDocument().layers.size(), 1u);
      EXPECT_EQ(LayerImage(501)->pixels, before);
      EXPECT_EQ(UndoCount(), steps);
      EXPECT_FALSE(CurrentDocument().modified);
    }
  }
  // Within the limit and the memory they go through.
  tk->requests.clear();
  Command(180);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(CurrentDocument().layers.size(), 2u);
}

TEST_F(DocumentLimitsUiTest, TheMessagesSayTheSizesInBothLanguages) {
  // One byte over 4 GiB must read as 4097: the need is rounded up, or the message would ask for
  // 4096 with 4096 allowed.
  const LimitCheck large{LimitVerdict::kTooLarge, (std::uint64_t{4} << 30) + 1, std::uint64_t{4} << 30};
  // Free memory is rounded down instead: 2 MiB and 5 bytes reads as 2.
  const LimitCheck memory{LimitVerdict::kNoMemory, std::uint64_t{3} << 20, (std::uint64_t{2} << 20) + 5};
  EXPECT_EQ(LimitText(large),
            "Ce document serait trop grand : ses calques contiendraient 4097 Mo de pixels, 4096 Mo au "
            "maximum.");
  EXPECT_EQ(LimitText(memory), "Mémoire insuffisante : il faut 3 Mo et 2 Mo sont libres.");
  G().languageCode = "eng";
  LoadLanguageTable();
  EXPECT_EQ(LimitText(large),
            "This document would be too large: its layers would hold 4097 MiB of pixels, 4096 MiB at most.");
  EXPECT_EQ(LimitText(memory), "Not enough memory: this needs 3 MiB and 2 MiB are free.");
}

}  // namespace
}  // namespace colvaro::testing
