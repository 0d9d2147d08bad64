// The prize wheel: its disc of eight segments, the pointer above it and the
// hub. Segment i (1 to 8) is centred 45 i - 22.5 degrees clockwise from the
// top, so that turning the disc clockwise by 382.5 - 45 i brings it under the
// pointer.
#include "ArtCommon.h"

#include <cmath>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Clockwise degrees from the top, as cairo's angle (from +x, y down).
double fromTop(double degrees) { return (degrees - 90) * kPi / 180; }

void drawWheelDisc(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  const double cx = c.width() / 2.0, cy = c.height() / 2.0;
  const double R = std::min(cx, cy) - 10, rim = R * 0.09, inner = R - rim;
  softShadow(c, [&](cairo_t* s) { cairo_arc(s, cx, cy, R, 0, 2 * kPi); }, 8, 0, 6, 0.35);
  // The rim: gold with a lighter top.
  cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
  setRadial(cr, cx, cy - R * 0.5, R * 0.1, cx, cy, R, {{0, lighter(palette::gold, 0.35)}, {1, palette::goldDark}});
  cairo_fill(cr);
  // Segments, warm and cool in turn (lives odd, diamonds even).
  static const char* kTones[8] = {"#ff8fb8", "#6cc8ff", "#ffd166", "#7fdc8a",
                                  "#ff8fb8", "#6cc8ff", "#ffd166", "#7fdc8a"};
  for (int i = 1; i <= 8; ++i) {
    const double mid = 45.0 * i - 22.5;
    Rgb tone = hexColor(kTones[i - 1]);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, inner, fromTop(mid - 22.5), fromTop(mid + 22.5));
    cairo_close_path(cr);
    setRadial(cr, cx, cy, inner * 0.15, cx, cy, inner, {{0, lighter(tone, 0.55)}, {1, tone}});
    cairo_fill(cr);
  }
  // Dividers.
  cairo_set_line_width(cr, 4);
  setRgb(cr, palette::white, 0.9);
  for (int i = 0; i < 8; ++i) {
    const double a = fromTop(45.0 * i);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + inner * std::cos(a), cy + inner * std::sin(a));
    cairo_stroke(cr);
  }
  // Bulbs on the rim, one at each divider and one in each segment's middle.
  for (int i = 0; i < 16; ++i) {
    const double a = fromTop(22.5 * i), r = R - rim / 2;
    const double bx = cx + r * std::cos(a), by = cy + r * std::sin(a);
    cairo_arc(cr, bx, by, rim * 0.32, 0, 2 * kPi);
    setRadial(cr, bx - 1, by - 1, 0.5, bx, by, rim * 0.32,
              {{0, palette::white}, {1, i % 2 ? hexColor("#fff2a8") : hexColor("#ffffff")}});
    cairo_fill(cr);
  }
}

void drawWheelPointer(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), cx = w / 2;
  auto path = [&](cairo_t* s) {
    cairo_move_to(s, cx, h - 6);
    cairo_curve_to(s, cx - w * 0.18, h * 0.55, 6, h * 0.42, 6, h * 0.3);
    cairo_arc(s, cx, h * 0.3, cx - 6, kPi, 2 * kPi);
    cairo_curve_to(s, w - 6, h * 0.42, cx + w * 0.18, h * 0.55, cx, h - 6);
    cairo_close_path(s);
  };
  softShadow(c, path, 4, 0, 3, 0.4);
  path(cr);
  setLinear(cr, 0, 0, 0, h, {{0, hexColor("#ff6b5e")}, {1, hexColor("#c9302c")}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::white, 0.95);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  cairo_arc(cr, cx, h * 0.3, w * 0.14, 0, 2 * kPi);
  setRgb(cr, palette::gold);
  cairo_fill(cr);
}

void drawWheelHub(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 4;
  softShadow(c, [&](cairo_t* s) { cairo_arc(s, cx, cy, r, 0, 2 * kPi); }, 4, 0, 3, 0.35);
  glossySphere(cr, cx, cy, r, palette::gold, lighter(palette::gold, 0.6), palette::goldDark);
  starPath(cr, cx, cy, r * 0.55, r * 0.25, 5);
  setRgb(cr, palette::white, 0.9);
  cairo_fill(cr);
}

const bool registered = [] {
  registerKind("wheel_disc", drawWheelDisc, 520, 520);
  registerKind("wheel_pointer", drawWheelPointer, 70, 96);
  registerKind("wheel_hub", drawWheelHub, 96, 96);
  return true;
}();

}  // namespace
}  // namespace assetgen
