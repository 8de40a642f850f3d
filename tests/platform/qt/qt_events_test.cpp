// The event queue of the Qt toolkit with real widgets offscreen: commands from
// menus, shortcuts and the toolbar, the raw messages, the canvas control's
// double delivery, key codes, close requests.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "support/qt_driver.h"

namespace colvaro::testing {
namespace {

// Feeds synthetic mouse and keyboard input to real widgets and checks which events come out of the
// toolkit's queue, in what order and with which numbers. SetUp builds one main window with a menu,
// a toolbar, a canvas inside a scroll area and a few controls. Each test then drives that window
// and reads the queue, in bulk through TakeEvents or one event at a time where the order matters.
// Raw window messages and control events share the queue, so tests filter by kind before counting.
// Tests that count or expect silence depend on the queue being emptied before the action they
// measure.
constexpr int kCanvas = 0;
// Numbers are separate for each sort of object: window 0 and canvas 0 exist side by side, and a
// track bar numbered 25 is later created while 25 is also the Jpeg menu command. An event's source
// therefore means nothing until its kind has been checked.
constexpr int kArea = 16;

class QtEventsTest : public QtToolkitTest {
 protected:
  // The order of calls decides where things land. Menu entries join the menu opened last, and the
  // canvas is created between ScrollAreaGadget and CloseGadgetList, so it becomes a child of the
  // scroll area and its position (20, 20) counts from there. The button and the field come after
  // CloseGadgetList and are placed in the window itself.
  void SetUp() override {
    QtToolkitTest::SetUp();
    ASSERT_TRUE(Tk().OpenWindow(0, 0, 0, 640, 480, "Events", kWindowTitleBar | kWindowSystemMenu | kWindowSizeGadget));
    ASSERT_TRUE(Tk().CreateMenuBar(0));
    Tk().MenuTitle("File");
    Tk().MenuItem(20, "New\tCtrl+N");
    Tk().OpenSubMenu("Export");
    Tk().MenuItem(25, "Jpeg");
    Tk().CloseSubMenu();
    Tk().MenuSeparator();
    Tk().MenuItem(23, "Quit\tEsc");
    ASSERT_TRUE(Tk().CreateToolBar(0));
    Tk().ToolBarButton(1, ToolbarIcon::kOpen, "Ouvrir");
    Tk().ToolBarSeparator();
    Tk().ToolBarButton(11, ToolbarIcon::kUndo, "");
    surface.width = 300;
    surface.height = 200;
    surface.depth = 24;
    surface.pixels.assign(300 * 200, RGBA(255, 255, 255, 255));
    ASSERT_TRUE(Tk().ScrollAreaGadget(kArea, 40, 30, 400, 300, 340, 240, 30, kBorderSunken));
    ASSERT_TRUE(Tk().CanvasGadget(kCanvas, 20, 20, 300, 200, &surface, kCanvasKeyboard | kCanvasClipMouse));
    Tk().CloseGadgetList();
    ASSERT_TRUE(Tk().ButtonGadget(5, 460, 40, 80, 25, "Go"));
    ASSERT_TRUE(Tk().StringGadget(6, 460, 80, 80, 20, "12", kStringNumeric));
    // These bindings are what make a key a command: "Esc" in the Quit entry's text is bound here
    // as well. Tests that need a plain key press must pick one not listed here, such as B.
    Tk().AddKeyboardShortcut(0, "Esc", 23);
    Tk().AddKeyboardShortcut(0, "D", 100);
    Tk().AddKeyboardShortcut(0, "Ctrl+Shift+H", 50);
    Tk().AddKeyboardShortcut(0, "Ctrl+Up", 189);
    ASSERT_TRUE(ActivateAndWait(0));
    // Keys go to the focused control, so the canvas gets the focus before any test types. Settling
    // first and emptying the queue last removes the activation and focus events, which would
    // otherwise show up in a test's first TakeEvents.
    Tk().SetActiveGadget(kCanvas);
    Settle();
    TakeEvents();
  }

  // Keeps the menu events in their order and drops everything else. Shortcuts, menu entries and
  // toolbar buttons all arrive as kMenu, while key releases and mouse messages may surround them,
  // so exact counts are made on this filtered list.
  static std::vector<Event> Commands(const std::vector<Event>& events) {
    std::vector<Event> out;
    for (const Event& e : events) {
      if (e.kind == EventKind::kMenu) out.push_back(e);
    }
    return out;
  }

  // The canvas is given the address of this image and reads it again when it is told of changes,
  // so it has to live as long as the window. A local in SetUp would be gone before the test body
  // ran.
  Image surface;
};

TEST_F(QtEventsTest, MenuShortcutAndToolbarDeliverTheirCommandNumbers) {
  ChooseMenu(25);
  ChooseMenu(20);
  auto events = Commands(TakeEvents());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].source, 25);
  EXPECT_EQ(events[1].source, 20);
  EXPECT_EQ(events[0].window, 0);

  KeyClick(0, Qt::Key_D);
  KeyClick(0, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
  KeyClick(0, Qt::Key_Up, Qt::ControlModifier);
  KeyClick(0, Qt::Key_Escape);
  events = Commands(TakeEvents());
  // Four keys must give exactly four commands. Esc is the telling one: it appears in the Quit
  // entry's text and is also bound in SetUp, yet 23 may come only once.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].source, 100);
  EXPECT_EQ(events[1].source, 50);
  EXPECT_EQ(events[2].source, 189);
  EXPECT_EQ(events[3].source, 23);

  ClickToolBar(11);
  ClickToolBar(1);
  events = Commands(TakeEvents());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].source, 11);
  EXPECT_EQ(events[1].source, 1);
}

TEST_F(QtEventsTest, AShortcutKeyNeverArrivesAsAKeyPressButUnboundLettersReachTheCanvas) {
  KeyPress(0, Qt::Key_D);
  KeyRelease(0, Qt::Key_D);
  KeyPress(0, Qt::Key_B);
  KeyRelease(0, Qt::Key_B);
  const auto events = TakeEvents();
  std::vector<std::pair<EventKind, int>> seen;
  for (const Event& e : events) {
    if (e.kind == EventKind::kKeyDown || e.kind == EventKind::kKeyUp) seen.emplace_back(e.kind, e.key);
  }
  // 68 is D and 66 is B. D's press is used up by the shortcut and becomes command 100, but its
  // release still comes through as a raw message, so the list starts with a key-up that has no
  // key-down before it.
  const std::vector<std::pair<EventKind, int>> expected = {
      {EventKind::kKeyUp, 68}, {EventKind::kKeyDown, 66}, {EventKind::kKeyUp, 66}};
  EXPECT_EQ(seen, expected);
  // B reaches the focused canvas right after its raw press.
  bool canvasB = false;
  // Written as i + 1 < size() because size() is unsigned: with an empty list, size() - 1 would
  // wrap round to a huge number and the loop would read past the end.
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    if (events[i].kind == EventKind::kKeyDown && events[i].key == 66) {
      const Event& next = events[i + 1];
      canvasB = next.kind == EventKind::kGadget && next.source == kCanvas && next.type == kEventCanvasKeyDown &&
                next.key == 66;
    }
  }
  EXPECT_TRUE(canvasB);
}

TEST_F(QtEventsTest, KeyCodesAreVirtualKeyCodes) {
  struct Case {
    Qt::Key key;
    int vk;
  };
  const Case cases[] = {{Qt::Key_Control, 17}, {Qt::Key_B, 66},   {Qt::Key_E, 69},      {Qt::Key_Z, 90},
                        {Qt::Key_0, 48},       {Qt::Key_9, 57},   {Qt::Key_Left, 37},   {Qt::Key_Down, 40},
                        {Qt::Key_Shift, 16},   {Qt::Key_F1, 112}, {Qt::Key_Return, 13}, {Qt::Key_Space, 32}};
  // Each key is released before the next is pressed, so Control and Shift do not turn a following
  // key into a combination. The focused canvas also reports these keys as gadget events; only the
  // raw pair is kept, which is why two events are expected. Letters carry the code of the capital,
  // 66 for B, although Shift is not held.
  for (const Case& c : cases) {
    KeyPress(0, c.key);
    KeyRelease(0, c.key);
    std::vector<Event> raw;
    for (const Event& e : TakeEvents()) {
      if (e.kind == EventKind::kKeyDown || e.kind == EventKind::kKeyUp) raw.push_back(e);
    }
    ASSERT_EQ(raw.size(), 2u) << c.vk;
    EXPECT_EQ(raw[0].kind, EventKind::kKeyDown) << c.vk;
    EXPECT_EQ(raw[0].key, c.vk);
    EXPECT_EQ(raw[1].kind, EventKind::kKeyUp) << c.vk;
    EXPECT_EQ(raw[1].key, c.vk);
  }
}

TEST_F(QtEventsTest, ACanvasPressGivesTheRawPressThenTheCanvasEvent) {
  CanvasMove(kCanvas, 10, 10);
  TakeEvents();
  CanvasPress(kCanvas, 57, 33);
  auto events = TakeEvents();
  // Qt may put a move to the press position first; the press pair follows.
  while (!events.empty() && events.front().kind != EventKind::kLeftButtonDown) events.erase(events.begin());
  // If no press arrived, the loop above has emptied the list, and this stops the test before it
  // indexes into nothing.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::kLeftButtonDown);
  EXPECT_EQ(events[0].window, 0);
  EXPECT_EQ(events[1].kind, EventKind::kGadget);
  EXPECT_EQ(events[1].source, kCanvas);
  EXPECT_EQ(events[1].type, kEventCanvasLeftButtonDown);
  EXPECT_EQ(events[1].canvasX, 57);
  EXPECT_EQ(events[1].canvasY, 33);
  // The canvas took the focus.
  EXPECT_EQ(Tk().ActiveGadget(), kCanvas);

  // Held: the moves keep coming to the canvas, even outside it (captured).
  CanvasMove(kCanvas, 320, 210);
  // The canvas is 300 by 200, so (320, 210) lies 20 pixels past its right edge and 10 below it.
  // The coordinates are expected as they are, not clamped to the edge, and each move gives a raw
  // message followed by its canvas event.
  events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::kMouseMove);
  EXPECT_EQ(events[1].type, kEventCanvasMouseMove);
  EXPECT_EQ(events[1].canvasX, 320);
  EXPECT_EQ(events[1].canvasY, 210);

  CanvasRelease(kCanvas, 320, 210);
  events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, EventKind::kLeftButtonUp);
  EXPECT_EQ(events[1].type, kEventCanvasLeftButtonUp);
}

TEST_F(QtEventsTest, ATimedWaitTakesTheInputThatArrivesAndOtherwiseComesBackEmpty) {
  TakeEvents();
  EXPECT_EQ(Tk().WaitEventFor(5).kind, EventKind::kNone);
  // Input that comes while the toolkit waits ends the wait.
  QTimer::singleShot(20, [] { MouseMove(GadgetWidget(kCanvas), QPoint(4, 4)); });
  // The first event may be something other than the move, so it is put together with whatever is
  // still queued and the move is looked for in the whole list. The 10000 ms are only an upper
  // limit; the timer fires after about 20.
  std::vector<EventKind> kinds{Tk().WaitEventFor(10000).kind};
  for (const Event& e : TakeEvents()) kinds.push_back(e.kind);
  EXPECT_NE(kinds.front(), EventKind::kNone);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), EventKind::kMouseMove), kinds.end());
}

// The main loop's pause: input that comes ends it at once, and stays queued.
TEST_F(QtEventsTest, AnInputWaitEndsWhenInputArrivesAndLeavesItQueued) {
  TakeEvents();
  // The move has to come from a timer that runs while WaitForInput is waiting. Sent beforehand, it
  // would already be queued and the wait would have nothing to be woken by.
  QTimer::singleShot(20, [] { MouseMove(GadgetWidget(kCanvas), QPoint(11, 13)); });
  QElapsedTimer clock;
  clock.start();
  Tk().WaitForInput(10000);
  // Half the limit tells the two outcomes apart: input should end the wait after some 20 ms, a
  // missed wake-up takes the full 10000. The wide margin keeps a slow machine from failing the
  // test.
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(Tk().EventPending());
  std::vector<EventKind> kinds;
  for (const Event& e : TakeEvents()) kinds.push_back(e.kind);
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), EventKind::kMouseMove), kinds.end());
  // With input waiting it does not wait at all.
  MouseMove(GadgetWidget(kCanvas), QPoint(6, 6));
  clock.restart();
  Tk().WaitForInput(10000);
  EXPECT_LT(clock.elapsed(), 5000);
  TakeEvents();
}

TEST_F(QtEventsTest, TheWindowMousePositionIsThatOfTheEventBeingHandled) {
  QWidget* canvas = GadgetWidget(kCanvas);
  QWidget* client = tk->ClientWidget(0);
  const QPoint origin = canvas->mapTo(client, QPoint(0, 0));
  // The canvas sits in the scroll area's viewport, 20 pixels in.
  EXPECT_EQ(origin.x(), Tk().GadgetInnerWindowX(kArea) + 20);
  EXPECT_EQ(origin.y(), Tk().GadgetInnerWindowY(kArea) + 20);
  // Both moves are queued before the first poll, so the pointer is already at (7, 9) when the
  // event for (5, 6) is handled. The position must nevertheless be (5, 6) from the canvas's
  // origin, and change to (7, 9) only when the second raw move is taken.
  CanvasMove(kCanvas, 5, 6);
  CanvasMove(kCanvas, 7, 9);
  Event e = Tk().PollEvent();
  ASSERT_EQ(e.kind, EventKind::kMouseMove);
  EXPECT_EQ(Tk().WindowMouseX(0), origin.x() + 5);
  EXPECT_EQ(Tk().WindowMouseY(0), origin.y() + 6);
  e = Tk().PollEvent();
  ASSERT_EQ(e.type, kEventCanvasMouseMove);
  e = Tk().PollEvent();
  ASSERT_EQ(e.kind, EventKind::kMouseMove);
  EXPECT_EQ(Tk().WindowMouseX(0), origin.x() + 7);
  EXPECT_EQ(Tk().WindowMouseY(0), origin.y() + 9);
  TakeEvents();
  // Over the menu bar, outside the client area: no message, and the next
  // event sees -1 on the axis that is out.
  const int clientTop = client->mapTo(tk->WindowWidget(0), QPoint(0, 0)).y();
  ASSERT_GT(clientTop, 5);
  QTest::mouseMove(WindowHandle(0), QPoint(10, clientTop - 5));
  EXPECT_TRUE(TakeEvents().empty());
  // The move over the menu bar left no event to poll, so a command is queued to have one. The
  // pointer is at x = 10, inside the client area, and 5 pixels above its top, which gives 10 and
  // -1: each axis is judged by itself.
  ChooseMenu(20);
  e = Tk().PollEvent();
  ASSERT_EQ(e.kind, EventKind::kMenu);
  EXPECT_EQ(Tk().WindowMouseX(0), 10);
  EXPECT_EQ(Tk().WindowMouseY(0), -1);
}

// A box clicked away (as at a start that shows message boxes) leaves no
// pointer position behind: the next event, a key here, sees where the pointer
// really is (offscreen: nowhere), not where the box's button was.
TEST_F(QtEventsTest, APointerOverABoxIsForgottenWhenItCloses) {
  QWidget* client = tk->ClientWidget(0);
  bool overTheWindow = false;
  // The answerer has to exist before MessageRequester is called, because that call returns only
  // when the box has been closed. While the box is up, the button's centre is mapped through
  // screen coordinates into the client area, to learn whether the pointer really was over the main
  // window.
  ModalAnswerer ok([&](QWidget* box) {
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
      if (b->isVisible())
        overTheWindow = client->rect().contains(client->mapFromGlobal(b->mapToGlobal(b->rect().center())));
    }
    PressButton(box, "OK");
  });
  Tk().MessageRequester("Erreur", "Impossible de charger le fichier Préférence", MessageIcon::kError);
  ASSERT_TRUE(ok.Answered());
  ASSERT_TRUE(overTheWindow);  // else the old position would be -1 all the same
  ActivateAndWait(0);
  TakeEvents();
  // B has no shortcut, so its raw press is the first event. D would be turned into a command and
  // give no key-down to look at.
  KeyClick(0, Qt::Key_B);
  const Event e = Tk().PollEvent();
  ASSERT_EQ(e.kind, EventKind::kKeyDown);
  EXPECT_EQ(Tk().WindowMouseX(0), -1);
  EXPECT_EQ(Tk().WindowMouseY(0), -1);
}

TEST_F(QtEventsTest, EveryMoveOfAStreamArrives) {
  CanvasMove(kCanvas, 1, 1);
  CanvasPress(kCanvas, 1, 1);
  TakeEvents();
  constexpr int kMoves = 200;
  // Every position differs from the one before, so no move can be dropped as a repeat: i = 149
  // gives (151, 2), i = 150 starts the next row at (2, 3), and i = 199 ends at (51, 3). All lie
  // inside the canvas, and merging neighbouring moves would make both counts fall short of 200.
  for (int i = 0; i < kMoves; ++i) CanvasMove(kCanvas, 2 + i % 150, 2 + i / 150);
  int raw = 0, canvas = 0;
  for (const Event& e : TakeEvents()) {
    if (e.kind == EventKind::kMouseMove) ++raw;
    if (e.kind == EventKind::kGadget && e.type == kEventCanvasMouseMove) ++canvas;
  }
  // Released only after counting, so that a move brought along by the release cannot raise the
  // totals.
  CanvasRelease(kCanvas, 10, 10);
  EXPECT_EQ(raw, kMoves);
  EXPECT_EQ(canvas, kMoves);
}

TEST_F(QtEventsTest, ControlsReportTheirNumberAndType) {
  ClickGadget(5);
  auto events = TakeEvents();
  bool clicked = false;
  for (const Event& e : events) clicked |= e.kind == EventKind::kGadget && e.source == 5 && e.type == kEventLeftClick;
  EXPECT_TRUE(clicked);

  ClickGadget(6);
  events = TakeEvents();
  bool focus = false;
  for (const Event& e : events) focus |= e.kind == EventKind::kGadget && e.source == 6 && e.type == kEventFocus;
  EXPECT_TRUE(focus);
  // Digits only.
  KeyClick(0, Qt::Key_A);
  KeyClick(0, Qt::Key_7);
  EXPECT_EQ(Tk().GetGadgetText(6), "127");
  events = TakeEvents();
  int changes = 0;
  for (const Event& e : events) changes += e.kind == EventKind::kGadget && e.source == 6 && e.type == kEventChange;
  EXPECT_EQ(changes, 1);
  // Handing the focus back to the canvas: the field reports losing it.
  Tk().SetActiveGadget(kCanvas);
  events = TakeEvents();
  bool lost = false;
  for (const Event& e : events) lost |= e.kind == EventKind::kGadget && e.source == 6 && e.type == kEventLostFocus;
  EXPECT_TRUE(lost);
  EXPECT_EQ(Tk().ActiveGadget(), kCanvas);
}

// A field edited in place takes the keyboard with its text selected; Esc is
// its own, not the window's Quit shortcut.
TEST_F(QtEventsTest, AFieldEditedInPlaceOwnsReturnAndEsc) {
  const struct {
    const char* what;
    Qt::Key key;
    int reported;
  } cases[] = {{"Return", Qt::Key_Return, kEventReturn}, {"Esc", Qt::Key_Escape, kEventEscape}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Tk().EditFieldGadget(7, 460, 120, 120, 22, "Layer2", 5));
    Settle();
    EXPECT_EQ(Tk().ActiveGadget(), 7);
    KeyClick(0, Qt::Key_S);  // the whole old text was selected: it goes
    KeyClick(0, Qt::Key_K);
    EXPECT_EQ(Tk().GetGadgetText(7), "sk");
    // Empties out the change events from typing, so that what follows comes from Return or Esc
    // alone. For Esc the empty command list matters most, since the window binds that key to 23.
    TakeEvents();
    KeyClick(0, c.key);
    const std::vector<Event> events = TakeEvents();
    bool reported = false;
    for (const Event& e : events) reported |= e.kind == EventKind::kGadget && e.source == 7 && e.type == c.reported;
    EXPECT_TRUE(reported);
    EXPECT_TRUE(Commands(events).empty());
    // The field is freed and the focus handed back before the next round creates number 7 again.
    // The last TakeEvents removes the events this raises, which would otherwise mix with those of
    // the new field.
    Tk().FreeGadget(7);
    Tk().SetActiveGadget(kCanvas);
    Settle();
    TakeEvents();
  }
  // At most the length given.
  ASSERT_TRUE(Tk().EditFieldGadget(7, 460, 120, 120, 22, "", 3));
  Settle();
  for (Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D}) KeyClick(0, key);
  EXPECT_EQ(Tk().GetGadgetText(7), "abc");
}

TEST_F(QtEventsTest, TheProgramsOwnChangesRaiseNoEvents) {
  ASSERT_TRUE(Tk().TrackBarGadget(25, 460, 120, 100, 20, 0, 1000));
  ASSERT_TRUE(Tk().CheckBoxGadget(42, 460, 150, 100, 20, "Random"));
  Tk().SetGadgetState(25, 500);
  Tk().SetGadgetState(42, 1);
  Tk().SetGadgetText(6, "99");
  Tk().SetGadgetAttribute(kArea, Attribute::kScrollX, 20);
  // Lets anything the calls above have posted for later reach the queue first; without it an event
  // that is merely late would pass for no event.
  Settle();
  EXPECT_TRUE(TakeEvents().empty());
  // The user's do.
  ClickGadget(42);
  auto events = TakeEvents();
  bool toggled = false;
  for (const Event& e : events) toggled |= e.kind == EventKind::kGadget && e.source == 42;
  EXPECT_TRUE(toggled);
  // The program had set the box to 1, so the user's click turns it back to 0. The track bar below
  // is 100 wide and stands at 500 of 1000, its middle, so a click at x = 95 is well to the right
  // of the thumb and has to move it.
  EXPECT_EQ(Tk().GetGadgetState(42), 0);
  ClickGadgetAt(25, 95, 10);
  events = TakeEvents();
  bool moved = false;
  for (const Event& e : events) moved |= e.kind == EventKind::kGadget && e.source == 25 && e.type == kEventChange;
  EXPECT_TRUE(moved);
}

TEST_F(QtEventsTest, TheCloseBoxAsksAndTheProgramDecides) {
  tk->WindowWidget(0)->close();
  auto events = TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EventKind::kCloseWindow);
  EXPECT_EQ(events[0].window, 0);
  // Closing the widget only queues a request; window and contents stay until the program calls
  // CloseWindow. That call also takes the controls with it, including the canvas nested in the
  // scroll area.
  EXPECT_TRUE(Tk().IsWindow(0));
  EXPECT_TRUE(tk->WindowWidget(0)->isVisible());
  Tk().CloseWindow(0);
  EXPECT_FALSE(Tk().IsWindow(0));
  EXPECT_FALSE(Tk().IsGadget(kCanvas));
}

TEST_F(QtEventsTest, ADialogWindowsEventsCarryItsNumberAndTheMainShortcutsSleep) {
  ASSERT_TRUE(Tk().OpenWindow(20, 0, 0, 400, 300, "Nouveau Document",
                              kWindowTitleBar | kWindowSystemMenu | kWindowWindowCentered, 0));
  ASSERT_TRUE(Tk().StringGadget(1125, 40, 10, 200, 20, "", 0));
  ASSERT_TRUE(Tk().ButtonGadget(1108, 320, 20, 70, 25, "Ok"));
  ASSERT_TRUE(ActivateAndWait(20));
  EXPECT_EQ(Tk().ActiveWindow(), 20);
  // Centred on its owner, fixed size.
  QWidget* dialog = tk->WindowWidget(20);
  QWidget* main = tk->WindowWidget(0);
  // A difference of one pixel is allowed because centres are whole numbers, and halving an odd
  // size rounds.
  EXPECT_LE(std::abs(dialog->geometry().center().x() - main->geometry().center().x()), 1);
  EXPECT_EQ(Tk().WindowInnerWidth(20), 400);
  EXPECT_EQ(Tk().WindowInnerHeight(20), 300);
  TakeEvents();

  ClickGadget(1125);
  // D is bound to command 100 in window 0 only. Typed in the dialog it has to end up as text in
  // the field, and the check further down that no kMenu event came confirms that the main window
  // did not take it as well.
  KeyClick(20, Qt::Key_D);
  EXPECT_EQ(Tk().GetGadgetText(1125), "d");
  ClickGadget(1108);
  dialog->close();
  const auto events = TakeEvents();
  bool ok = false, close = false, command = false;
  for (const Event& e : events) {
    ok |= e.kind == EventKind::kGadget && e.source == 1108 && e.window == 20;
    close |= e.kind == EventKind::kCloseWindow && e.window == 20;
    command |= e.kind == EventKind::kMenu;
  }
  EXPECT_TRUE(ok);
  EXPECT_TRUE(close);
  EXPECT_FALSE(command);

  Tk().CloseWindow(20);
  EXPECT_FALSE(Tk().IsWindow(20));
  EXPECT_FALSE(Tk().IsGadget(1108));
  // The main window has the activation back: its shortcuts work again.
  Settle();
  EXPECT_EQ(Tk().ActiveWindow(), 0);
  KeyClick(0, Qt::Key_D);
  const auto after = Commands(TakeEvents());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].source, 100);
}

TEST_F(QtEventsTest, WaitEventReturnsWhatIsQueuedAndWaitsForTheRest) {
  ChooseMenu(23);
  Event e = Tk().WaitEvent();
  EXPECT_EQ(e.kind, EventKind::kMenu);
  EXPECT_EQ(e.source, 23);
  // The queue is empty at this point, so the second WaitEvent really has to wait, and the timer
  // supplies the command while it does. The poll at the end shows that neither choice left a
  // further event behind.
  QTimer::singleShot(20, [] { ChooseMenu(20); });
  e = Tk().WaitEvent();
  EXPECT_EQ(e.kind, EventKind::kMenu);
  EXPECT_EQ(e.source, 20);
  EXPECT_EQ(Tk().PollEvent().kind, EventKind::kNone);
}

TEST_F(QtEventsTest, APopupMenuEntryDeliversItsCommand) {
  ASSERT_TRUE(Tk().CreatePopupMenu(1));
  Tk().MenuItem(0, "Normal");
  Tk().MenuSeparator();
  Tk().MenuItem(7, "Multiply");
  {
    // DisplayPopupMenu returns only once the menu has closed, so the chooser must be in place
    // before the call. The separator counts as an entry with empty text, which is why "Multiply"
    // is third here and has index 2 in the action list below.
    PopupChooser chooser("Multiply");
    Tk().DisplayPopupMenu(1, Tk().WindowScreenX(0) + 100, Tk().WindowScreenY(0) + 100);
    EXPECT_TRUE(chooser.Chosen());
    EXPECT_EQ(chooser.Entries(), (QStringList{"Normal", "", "Multiply"}));
  }
  auto events = Commands(TakeEvents());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].source, 7);
  Settle();
  EXPECT_EQ(Tk().ActiveWindow(), 0);
  // Dismissed: nothing.
  {
    PopupChooser chooser("");
    Tk().DisplayPopupMenu(1, Tk().WindowScreenX(0) + 100, Tk().WindowScreenY(0) + 100);
    EXPECT_FALSE(chooser.Chosen());
  }
  EXPECT_TRUE(Commands(TakeEvents()).empty());
  // The menu bar's entries are not the pop-up's: a check mark there leaves it alone.
  Tk().SetMenuItemChecked(7, true);
  EXPECT_FALSE(tk->PopupMenu(1)->actions()[2]->isChecked());
}

TEST_F(QtEventsTest, AKeyBoundTwiceKeepsTheLastCommand) {
  // SetUp has already bound D to 100. Qt treats two active shortcuts on the same key as ambiguous
  // and activates neither in the normal way, so the new binding has to replace the old one: one
  // event, with 101.
  Tk().AddKeyboardShortcut(0, "D", 101);
  Settle();
  KeyClick(0, Qt::Key_D);
  const auto events = Commands(TakeEvents());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].source, 101);
}

TEST_F(QtEventsTest, ADisabledWindowTakesNoInput) {
  Tk().DisableWindow(0, true);
  ClickGadget(5);
  KeyClick(0, Qt::Key_D);
  for (const Event& e : TakeEvents()) EXPECT_NE(e.kind, EventKind::kGadget);
  // The same click after enabling the window again is the counter-check: it shows that the silence
  // before came from the disabled state and not from a click that missed the button.
  Tk().DisableWindow(0, false);
  ClickGadget(5);
  bool clicked = false;
  for (const Event& e : TakeEvents()) clicked |= e.kind == EventKind::kGadget && e.source == 5;
  EXPECT_TRUE(clicked);
}

TEST_F(QtEventsTest, AGadgetFreedWhileItsEventsWaitRaisesNoMore) {
  ClickGadget(5);
  Tk().FreeGadget(5);
  ASSERT_TRUE(Tk().ButtonGadget(5, 460, 40, 80, 25, "Again"));
  // The old button is gone at the next turn; the new one answers to the number.
  Settle();
  ClickGadget(5);
  int clicks = 0;
  for (const Event& e : TakeEvents()) clicks += e.kind == EventKind::kGadget && e.source == 5;
  // Two clicks are right. The first was queued before the old button was freed and is still
  // delivered, because an event carries the number 5 and not the widget; the second comes from the
  // new button under that number. Without the Settle above, the old button could still be there to
  // receive the second click.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Tk().GetGadgetText(5), "Again");
}

TEST_F(QtEventsTest, AnImageButtonClicks) {
  Image face;
  face.width = 25;
  face.height = 25;
  face.depth = 24;
  face.pixels.assign(25 * 25, RGBA(0, 128, 0, 255));
  ASSERT_TRUE(Tk().ButtonImageGadget(80, 460, 200, 20, 20, &face));
  // A button may be made without a picture; it still has to take clicks and report its number.
  ASSERT_TRUE(Tk().ButtonImageGadget(79, 490, 200, 15, 20, nullptr));
  ClickGadget(80);
  ClickGadget(79);
  std::vector<int> sources;
  for (const Event& e : TakeEvents()) {
    if (e.kind == EventKind::kGadget && e.type == kEventLeftClick) sources.push_back(e.source);
  }
  EXPECT_EQ(sources, (std::vector<int>{80, 79}));
}

// Each press of a double click is one raw press and one canvas press; an
// image control reports the second as a double click.
TEST_F(QtEventsTest, ADoubleClickIsTwoPressesOnce) {
  CanvasMove(kCanvas, 30, 30);
  TakeEvents();
  QWidget* canvas = GadgetWidget(kCanvas);
  // Qt reports the second press of a double click as a double-click event instead of an ordinary
  // press. The canvas must turn it into a normal press all the same, so that quick strokes lose
  // none, and must not count it twice.
  QTest::mouseDClick(HandleOf(canvas), Qt::LeftButton, Qt::NoModifier, InWindow(canvas, QPoint(30, 30)));
  int raw = 0, canvasDown = 0;
  for (const Event& e : TakeEvents()) {
    raw += e.kind == EventKind::kLeftButtonDown;
    canvasDown += e.kind == EventKind::kGadget && e.type == kEventCanvasLeftButtonDown;
  }
  EXPECT_EQ(raw, 2);
  EXPECT_EQ(canvasDown, 2);

  ASSERT_TRUE(Tk().ImageGadget(501, 460, 300, 100, 25, nullptr, 0));
  QWidget* row = GadgetWidget(501);
  QTest::mouseDClick(HandleOf(row), Qt::LeftButton, Qt::NoModifier, InWindow(row, QPoint(10, 10)));
  std::vector<int> types;
  for (const Event& e : TakeEvents()) {
    if (e.kind == EventKind::kGadget && e.source == 501) types.push_back(e.type);
  }
  EXPECT_EQ(types, (std::vector<int>{kEventLeftClick, kEventLeftDoubleClick}));
}

// The menu bar is outside the client area: opening a menu with the mouse
// raises no raw message, and nothing reaches the program while it is open.
TEST_F(QtEventsTest, TheMenuBarAndItsMenusAreNoClientArea) {
  QMenuBar* bar = tk->MenuBarOf(0);
  ASSERT_NE(bar, nullptr);
  const QRect title = bar->actionGeometry(bar->actions().front());
  MouseMove(bar, title.center());
  MousePress(bar, title.center());
  MouseRelease(bar, title.center());
  QWidget* popup = QApplication::activePopupWidget();
  // Proves that the menu really opened. Otherwise the checks at the end would pass simply because
  // nothing had happened.
  ASSERT_NE(popup, nullptr);
  MouseMove(popup, QPoint(5, 5));
  QTest::keyClick(HandleOf(popup), Qt::Key_Escape);
  // An open popup grabs mouse and keyboard, so one that outlived Esc is closed here before the
  // test ends.
  if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
  for (const Event& e : TakeEvents()) {
    EXPECT_NE(e.kind, EventKind::kLeftButtonDown);
    EXPECT_NE(e.kind, EventKind::kKeyDown);
    EXPECT_NE(e.kind, EventKind::kMouseMove);
  }
}

// Choosing an entry with the mouse in the real menu keeps the window active.
// A menu closed with Esc leaves nothing behind that takes the next key: the
// next Esc is the quit command at once, as is one after a menu opened with the
// mouse and closed by a click on its title.
TEST_F(QtEventsTest, AMenuClosedWithEscLeavesTheNextEscToTheWindow) {
  QMenuBar* bar = tk->MenuBarOf(0);
  ASSERT_NE(bar, nullptr);
  const QRect title = bar->actionGeometry(bar->actions().front());
  for (const bool byEsc : {true, false}) {
    SCOPED_TRACE(byEsc ? "closed with Esc" : "closed by a click on its title");
    MouseMove(bar, title.center());
    MouseClick(bar, title.center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    if (byEsc) {
      // This Esc goes to the menu itself, whereas KeyClick below sends its key to window 0. The
      // first may only close the menu and give no command; the second must be command 23.
      QTest::keyClick(menu, Qt::Key_Escape);
    } else {
      MouseClick(bar, title.center());
    }
    Settle();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Commands(TakeEvents()).empty());
    KeyClick(0, Qt::Key_Escape);
    Settle();
    const auto events = Commands(TakeEvents());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].source, 23);
    // D is tried as well, to show that the shortcuts in general are alive and not just Esc, and it
    // leaves the window ready for the second way of closing.
    KeyClick(0, Qt::Key_D);
    ASSERT_EQ(Commands(TakeEvents()).size(), 1u);
  }
}

TEST_F(QtEventsTest, AMenuEntryChosenWithTheMouseKeepsTheShortcutsAlive) {
  QMenuBar* bar = tk->MenuBarOf(0);
  ASSERT_NE(bar, nullptr);
  const QRect title = bar->actionGeometry(bar->actions().front());
  MouseMove(bar, title.center());
  MouseClick(bar, title.center());
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* quit = menu->actions().back();
  // Makes sure the last entry is the expected one before its position is clicked. The text still
  // holds the tab and the key name, which Qt draws as a separate column.
  ASSERT_EQ(quit->text(), "Quit\tEsc");
  const QPoint at = menu->actionGeometry(quit).center();
  MouseMove(menu, at);
  MouseClick(menu, at);
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  auto events = Commands(TakeEvents());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].source, 23);
  EXPECT_EQ(Tk().ActiveWindow(), 0);
  KeyClick(0, Qt::Key_D);
  events = Commands(TakeEvents());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].source, 100);
}

}  // namespace
}  // namespace colvaro::testing
