// Drives the X pointer at an exact rate, as a mouse of that rate sends its
// moves: presses the left button at the first point, sends `moves` motion
// events one every 1/rate s (each at its own time on the clock, however long
// the sending takes), then releases. The points run along a zigzag across the
// box, or jump to random places in it (seeded). Prints how many moves went out
// and in how long. Run as
//   colvaro_pointer_driver RATE MOVES X Y W H path|random [hold | turn WX WY]
// where hold leaves the button up (a move without painting), and turn holds
// Shift and the middle button instead (the view turns) and then watches the
// 64 x 64 screen pixels at WX, WY: it prints when they changed last after the
// last move (the frame that shows it) and how often they changed after it,
// waiting until they have stood still for a second.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

timespec Add(timespec t, long long ns) {
  ns += t.tv_nsec;
  t.tv_sec += static_cast<time_t>(ns / 1000000000LL);
  t.tv_nsec = static_cast<long>(ns % 1000000000LL);
  return t;
}

double Seconds(const timespec& a, const timespec& b) {
  return static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9;
}

struct Path {
  int x, y, w, h;
  bool random;
  std::mt19937 rng{12345};
  long i = 0;
  void Next(int& px, int& py) {
    ++i;
    if (random) {
      px = x + static_cast<int>(rng() % static_cast<unsigned>(w));
      py = y + static_cast<int>(rng() % static_cast<unsigned>(h));
      return;
    }
    const long t = (i * 4) % (2L * w);
    px = x + static_cast<int>(t < w ? t : 2L * w - t);
    py = y + static_cast<int>((i / 50 * 37) % h);
  }
};

int Usage() {
  std::fprintf(stderr, "usage: colvaro_pointer_driver RATE MOVES X Y W H path|random [hold | turn WX WY]\n");
  return 2;
}

struct ImageDestroyer {
  void operator()(XImage* i) const { XDestroyImage(i); }
};

// The watched patch's pixels.
std::vector<unsigned long> Patch(Display* d, int x, int y) {
  constexpr int kSide = 64;
  std::unique_ptr<XImage, ImageDestroyer> image(
      XGetImage(d, DefaultRootWindow(d), x, y, kSide, kSide, AllPlanes, ZPixmap));
  std::vector<unsigned long> pixels;
  if (!image) return pixels;
  pixels.reserve(kSide * kSide);
  for (int j = 0; j < kSide; ++j) {
    for (int i = 0; i < kSide; ++i) pixels.push_back(XGetPixel(image.get(), i, j));
  }
  return pixels;
}

// After the last move: the last change of the patch, in ms from the move,
// and the changes after the move.
void WatchAfter(Display* d, const timespec& lastMove, int x, int y) {
  std::vector<unsigned long> seen = Patch(d, x, y);
  timespec now{}, lastChange = lastMove;
  long changes = 0;
  for (;;) {
    const timespec pause = Add({}, 500'000);
    clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr);
    std::vector<unsigned long> patch = Patch(d, x, y);
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (patch != seen) {
      seen = std::move(patch);
      lastChange = now;
      ++changes;
    }
    if (Seconds(lastChange, now) > 1.0 || Seconds(lastMove, now) > 60.0) break;
  }
  std::printf("last_frame_ms=%.1f frames_after=%ld\n", Seconds(lastMove, lastChange) * 1000.0, changes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) return Usage();
  const double rate = std::atof(argv[1]);
  const long moves = std::atol(argv[2]);
  Path path{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
            std::strcmp(argv[7], "random") == 0};
  const bool turn = argc > 10 && std::strcmp(argv[8], "turn") == 0;
  const bool press = !(argc > 8 && std::strcmp(argv[8], "hold") == 0);
  const unsigned button = turn ? 2 : 1;
  if (rate <= 0 || moves <= 0 || path.w <= 0 || path.h <= 0) return Usage();
  std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "colvaro_pointer_driver: no X display\n");
    return 1;
  }
  Display* d = display.get();
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &event, &error, &major, &minor)) {
    std::fprintf(stderr, "colvaro_pointer_driver: the X server has no XTest\n");
    return 1;
  }
  int px = 0, py = 0;
  path.Next(px, py);
  XTestFakeMotionEvent(d, -1, px, py, CurrentTime);
  XSync(d, False);
  timespec pause = Add({}, 100'000'000);
  clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr);
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  if (turn) {
    XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XSync(d, False);
    clock_nanosleep(CLOCK_MONOTONIC, 0, &pause, nullptr);
  }
  if (press) XTestFakeButtonEvent(d, button, True, CurrentTime);
  XSync(d, False);
  const long long step = static_cast<long long>(1e9 / rate);
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  long late = 0;
  for (long i = 1; i <= moves; ++i) {
    const timespec due = Add(start, step * i);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (Seconds(due, now) > 0) {
      ++late;
    } else {
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    }
    path.Next(px, py);
    XTestFakeMotionEvent(d, -1, px, py, CurrentTime);
    XSync(d, False);
  }
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  XSync(d, False);
  if (turn) WatchAfter(d, end, std::atoi(argv[9]), std::atoi(argv[10]));
  if (press) XTestFakeButtonEvent(d, button, False, CurrentTime);
  if (turn) XTestFakeKeyEvent(d, shift, False, CurrentTime);
  XSync(d, False);
  std::printf("sent=%ld seconds=%.3f late=%ld\n", moves, Seconds(start, end), late);
  return 0;
}
