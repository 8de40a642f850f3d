// What the tests of the shell and the main window share: a fresh working folder
// holding a copy of the shipped data, a fresh GlobalState and image store, and
// a recording toolkit whose event queue a test fills.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/global_state.h"
#include "app/numbers.h"
#include "document/workspace.h"
#include "platform/image.h"
#include "platform/toolkit.h"
#include "shell/startup.h"
#include "support/fake_toolkit.h"
#include "support/layer_places.h"
#include "ui/canvas_frames.h"
#include "ui/dispatch.h"
#include "ui/document_view.h"

namespace colvaro::testing {

// The recording toolkit, made safe for loops: waiting on an empty queue means
// the test forgot to end a loop, so it counts that and asks to close whatever
// is active (a dialog ends; the main loop ends after a few of them).
class GuardedToolkit : public FakeToolkit {
 public:
  int emptyWaits = 0;
  // Where the count also goes (it outlives the toolkit, which shut-down releases).
  int* emptyWaitsOut = nullptr;
  // Runs before every wait (a test answers a dialog's controls from here).
  std::function<void(GuardedToolkit&)> beforeWait;
  Event WaitEvent() override;
  // What the main window shows under any point.
  Color windowPixel = 0;
  Color WindowPixel(WindowNumber, int, int) override { return windowPixel; }
  // Where the main window's client area lies on the screen.
  int screenX = 0, screenY = 0;
  int WindowScreenX(WindowNumber) override { return screenX; }
  int WindowScreenY(WindowNumber) override { return screenY; }
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The working folder (the current directory during the test).
  const std::filesystem::path& Folder() const { return folder_; }
  // Removes a file of the data copy ("bg/bg1.jpg").
  void RemoveDataFile(const std::string& relative);
  bool HaveShippedData() const { return haveData_; }

  // Start-up up to the first layer, as the program does it.
  bool StartUpProgram();
  // The language the data copy's settings name (the shipped ones: "eng"), for
  // tests of one language's texts; before StartUpProgram.
  void UseLanguage(const std::string& code);

  // --- Input as the Qt toolkit delivers it: the raw message first, then the
  // canvas control's own event when the pointer is over the canvas.
  // Window client coordinates.
  void SendPointer(int wx, int wy, EventKind raw, int canvasType);
  void MoveTo(int wx, int wy);
  void Press(int wx, int wy);
  void Release();
  void Drag(int x0, int y0, int x1, int y1, int steps);
  void Key(EventKind kind, int vk);
  void Command(MenuItemNumber n);
  void Control(ControlNumber n, int type = kEventLeftClick);
  void Send(const Event& e);
  // Runs `command`; each wait of the loop it opens (a dialog's) runs the next
  // step first. Fails when the loop ended before every step ran.
  void RunScript(MenuItemNumber command, std::vector<std::function<void()>> steps);
  // A control event of the active window put in the queue, as the toolkit does.
  void QueueControl(ControlNumber n, int type = kEventLeftClick);

  // Window point of the document pixel (x, y) with the present layout and scroll.
  int WindowXOf(int docX);
  int WindowYOf(int docY);
  // Canvas pixel under a window point, or false when it is not over the canvas.
  bool CanvasPointAt(int wx, int wy, int& cx, int& cy);

  Color LayerPixel(int docX, int docY, int layer = 1);

  GuardedToolkit* tk = nullptr;

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
  bool haveData_ = false;
};

// Answers for the recording toolkit's modal queue.
ModalAnswer Accept(const std::string& text = "");
ModalAnswer Cancel();
ModalAnswer ColorAnswer(Color c);

// --- Definitions ----------------------------------------------------------------

inline Event GuardedToolkit::WaitEvent() {
  if (beforeWait) beforeWait(*this);
  if (!events.empty()) return PollEvent();
  ++emptyWaits;
  if (emptyWaitsOut) ++*emptyWaitsOut;
  if (emptyWaits > 20) {
    CurrentDocument().modified = false;
    G().quitRequested = 1;
  }
  Event e;
  e.kind = EventKind::kCloseWindow;
  e.window = activeWindow;
  return e;
}

inline void ShellTest::SetUp() {
  previous_ = std::filesystem::current_path();
  std::random_device rd;
  folder_ = std::filesystem::temp_directory_path() / ("colvaro_shell_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(folder_);
  const std::filesystem::path data = std::filesystem::path(COLVARO_SOURCE_DIR) / "data";
  haveData_ = std::filesystem::exists(data / "ui");
  if (std::filesystem::exists(data)) std::filesystem::copy(data, folder_, std::filesystem::copy_options::recursive);
  std::filesystem::current_path(folder_);
  FreeAllImages();
  ResetGlobalState();
  auto toolkit = std::make_unique<GuardedToolkit>();
  tk = toolkit.get();
  InstallToolkit(std::move(toolkit));
  InstallCanvasScreen();  // as start-up does: the canvas's changes go to the canvas control
}

inline void ShellTest::TearDown() {
  RemoveDocumentView();
  InstallToolkit(nullptr);
  tk = nullptr;
  FreeAllImages();
  ResetGlobalState();
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

inline void ShellTest::RemoveDataFile(const std::string& relative) {
  std::error_code ec;
  std::filesystem::remove(folder_ / relative, ec);
}

inline bool ShellTest::StartUpProgram() { return StartUp(); }

inline void ShellTest::UseLanguage(const std::string& code) {
  std::ifstream in("options.ini", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::size_t at = text.find("lang = ");
  ASSERT_NE(at, std::string::npos);
  const std::size_t end = text.find('\r', at);
  text.replace(at, end - at, "lang = " + code);
  std::ofstream("options.ini", std::ios::binary) << text;
}

inline int ShellTest::WindowXOf(int docX) {
  return tk->GadgetInnerWindowX(ctl::kCanvasArea) - tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX) +
         G().canvasMargin / 2 + docX;
}

inline int ShellTest::WindowYOf(int docY) {
  return tk->GadgetInnerWindowY(ctl::kCanvasArea) - tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY) +
         G().canvasMargin / 2 + docY;
}

inline bool ShellTest::CanvasPointAt(int wx, int wy, int& cx, int& cy) {
  const int ox = tk->GadgetInnerWindowX(ctl::kCanvasArea);
  const int oy = tk->GadgetInnerWindowY(ctl::kCanvasArea);
  const FakeGadget* area = tk->Find(ctl::kCanvasArea);
  if (area == nullptr || wx < ox || wy < oy || wx >= ox + area->w || wy >= oy + area->h) return false;
  cx = wx - ox + tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollX) - G().canvasMargin / 2;
  cy = wy - oy + tk->GetGadgetAttribute(ctl::kCanvasArea, Attribute::kScrollY) - G().canvasMargin / 2;
  return cx >= 0 && cy >= 0 && cx < CurrentDocument().width && cy < CurrentDocument().height;
}

inline void ShellTest::Send(const Event& e) { HandleEvent(e); }

inline void ShellTest::RunScript(MenuItemNumber command, std::vector<std::function<void()>> steps) {
  std::size_t next = 0;
  tk->beforeWait = [&](GuardedToolkit&) {
    if (next < steps.size()) steps[next++]();
  };
  Command(command);
  tk->beforeWait = nullptr;
  EXPECT_EQ(next, steps.size()) << "the loop ended before its script";
}

inline void ShellTest::QueueControl(ControlNumber n, int type) {
  Event e;
  e.kind = EventKind::kGadget;
  e.window = tk->activeWindow;
  e.source = n;
  e.type = type;
  tk->events.push_back(e);
}

// The raw message at window position (wx, wy), then, over the canvas, the
// canvas control's own event behind it, as the toolkit delivers them.
inline void ShellTest::SendPointer(int wx, int wy, EventKind raw, int canvasType) {
  tk->mouseX = wx;
  tk->mouseY = wy;
  Event message;
  message.kind = raw;
  message.window = win::kMain;
  Send(message);
  int cx = 0, cy = 0;
  if (CanvasPointAt(wx, wy, cx, cy)) {
    Event c;
    c.kind = EventKind::kGadget;
    c.window = win::kMain;
    c.source = ctl::kCanvas;
    c.type = canvasType;
    c.canvasX = cx;
    c.canvasY = cy;
    Send(c);
  }
}

inline void ShellTest::MoveTo(int wx, int wy) { SendPointer(wx, wy, EventKind::kMouseMove, kEventCanvasMouseMove); }

inline void ShellTest::Press(int wx, int wy) {
  SendPointer(wx, wy, EventKind::kLeftButtonDown, kEventCanvasLeftButtonDown);
}

inline void ShellTest::Release() {
  Event raw;
  raw.kind = EventKind::kLeftButtonUp;
  raw.window = win::kMain;
  Send(raw);
}

inline void ShellTest::Drag(int x0, int y0, int x1, int y1, int steps) {
  MoveTo(x0, y0);
  Press(x0, y0);
  for (int i = 1; i <= steps; ++i) MoveTo(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  Release();
}

inline void ShellTest::Key(EventKind kind, int vk) {
  Event e;
  e.kind = kind;
  e.window = win::kMain;
  e.key = vk;
  Send(e);
}

inline void ShellTest::Command(MenuItemNumber n) {
  Event e;
  e.kind = EventKind::kMenu;
  e.window = win::kMain;
  e.source = n;
  Send(e);
}

inline void ShellTest::Control(ControlNumber n, int type) {
  Event e;
  e.kind = EventKind::kGadget;
  e.window = win::kMain;
  e.source = n;
  e.type = type;
  Send(e);
}

inline Color ShellTest::LayerPixel(int docX, int docY, int layer) {
  const Image* image = LayerImage(500 + layer);
  if (image == nullptr || docX < 0 || docY < 0 || docX >= image->width || docY >= image->height) return 0;
  return image->At(docX, docY);
}

inline ModalAnswer Accept(const std::string& text) { return {true, text, -1}; }
inline ModalAnswer Cancel() { return {false, "", -1}; }
inline ModalAnswer ColorAnswer(Color c) { return {true, "", static_cast<std::int64_t>(c)}; }

}  // namespace colvaro::testing
