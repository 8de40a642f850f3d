// Drives the X pointer at an exact rate, as a mouse of that rate sends its
// moves: presses the left button at the first point, sends `moves` motion
// events one every 1/rate s (each at its own time on the clock, however long
// the sending takes), then releases. The points run along a zigzag across the
// box, or jump to random places in it (seeded). Prints how many moves went out
// and in how long. Run as
//   colvaro_pointer_driver RATE MOVES X Y W H path|random [hold]
// where hold leaves the button up (a move without painting).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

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
  std::fprintf(stderr, "usage: colvaro_pointer_driver RATE MOVES X Y W H path|random [hold]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8) return Usage();
  const double rate = std::atof(argv[1]);
  const long moves = std::atol(argv[2]);
  Path path{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
            std::strcmp(argv[7], "random") == 0};
  const bool press = !(argc > 8 && std::strcmp(argv[8], "hold") == 0);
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
  if (press) XTestFakeButtonEvent(d, 1, True, CurrentTime);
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
  if (press) XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  std::printf("sent=%ld seconds=%.3f late=%ld\n", moves, Seconds(start, end), late);
  return 0;
}
