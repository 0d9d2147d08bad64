// Pieces of the common dialogs: the settings fan's arc.
#include "ArtCommon.h"

namespace assetgen {
namespace {

// A quarter ring in the panel style round the settings button, whose centre
// sits near the picture's lower-left corner: a cream band with a caramel
// edge and a soft shadow. `inner` is the hole's radius as a share of the
// ring's.
void drawFanArc(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  // The ring's centre sits `margin` in from the lower-left corner, so that
  // its straight ends keep their edge and shadow.
  double margin = p.num("margin", 14);
  double outer = std::min(w, h) - margin - 12, inner = outer * p.num("inner", 0.42);
  double cx = margin, cy = h - margin;  // cairo's y runs down
  auto ring = [&](cairo_t* d, double r0, double r1) {
    cairo_new_path(d);
    cairo_arc(d, cx, cy, r1, -M_PI / 2, 0);
    cairo_arc_negative(d, cx, cy, r0, 0, -M_PI / 2);
    cairo_close_path(d);
  };
  softShadow(c, [&](cairo_t* d) { ring(d, inner, outer); }, 8, 0, 3, 0.4);
  ring(cr, inner, outer);
  setRadial(cr, cx, cy, inner, cx, cy, outer,
            {{0, {palette::cream.r, palette::cream.g * 0.96, palette::cream.b * 0.88}}, {1, {1, 0.98, 0.92}}});
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 7);
  setRgb(cr, palette::creamEdge);
  cairo_stroke(cr);
  // The faint dots of the panels, along the middle of the band.
  double mid = (inner + outer) / 2;
  for (int i = 1; i < 12; ++i) {
    double a = -M_PI / 2 + M_PI / 2 * i / 12.0;
    cairo_arc(cr, cx + mid * std::cos(a), cy + mid * std::sin(a), 2.2, 0, 2 * M_PI);
    setRgb(cr, palette::creamDark, 0.35);
    cairo_fill(cr);
  }
}

const bool registered = registerKind("fan_arc", drawFanArc, 320, 320);

}  // namespace
}  // namespace assetgen
