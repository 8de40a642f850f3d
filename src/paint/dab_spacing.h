// Where the dabs of a stroke go: one per pointer event, or spaced evenly along
// the straight segments between the pointer positions.
#pragma once

#include <cmath>
#include <cstdint>

namespace colvaro {

// A place on the document, in pixels with their fractions (pixel x covers
// x..x+1), and the pen pressure there (1 for the mouse).
struct StrokePoint {
  double x = 0.0, y = 0.0;
  float pressure = 1.0f;
};

// The distance between two dab centres: space percent of the dab size, never
// below one pixel. 0 for space 0 or below (one dab per pointer event).
double DabStep(double size, int space);

// The dab of a document point: the pixel it lies in.
inline std::int32_t DabPixel(double v) { return static_cast<std::int32_t>(std::floor(v)); }

// Places the dabs along the segments of a stroke: the first at the press, then
// one every `step` pixels along each segment, the rest of a segment carried
// over to the next.
class DabSpacer {
 public:
  // The stroke starts at p: the first dab goes there.
  template <typename Place>
  void Start(const StrokePoint& p, Place&& place) {
    last_ = p;
    travelled_ = 0.0;
    place(p);
  }

  // The segment from the last point to p. step <= 0 places one dab at p.
  // The pressure of a dab is interpolated between the segment's ends.
  template <typename Place>
  int Advance(const StrokePoint& p, double step, Place&& place) {
    const StrokePoint a = last_;
    last_ = p;
    if (!(step > 0.0)) {
      travelled_ = 0.0;
      place(p);
      return 1;
    }
    const double dx = p.x - a.x, dy = p.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    int placed = 0;
    double s = step - travelled_;  // distance along this segment of the next dab
    for (; s <= length; s += step) {
      const double t = s / length;
      StrokePoint d;
      d.x = a.x + dx * t;
      d.y = a.y + dy * t;
      d.pressure = a.pressure + (p.pressure - a.pressure) * static_cast<float>(t);
      place(d);
      ++placed;
    }
    travelled_ = length - (s - step);
    return placed;
  }

  const StrokePoint& Last() const { return last_; }
  double Travelled() const { return travelled_; }

 private:
  StrokePoint last_;
  double travelled_ = 0.0;  // since the last dab, along the path
};

}  // namespace colvaro
