// The world map's own pictures: the player's flag, the plates of the map's
// top bar, the hard-level badge and the round event buttons of the HUD.
#include "ArtCommon.h"

namespace assetgen {
namespace {

// The flag on its pole: a wooden pole with a gold knob and a red pennant
// with a white star, over a small shadow on the ground.
void drawMapFlag(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  Rgb cloth = p.colour("colour", hexColor("#e8463c"));
  // Ground shadow.
  cairo_save(cr);
  cairo_translate(cr, w * 0.36, h * 0.93);
  cairo_scale(cr, w * 0.26, h * 0.045);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setRgb(cr, palette::shadow, 0.35);
  cairo_fill(cr);
  // Pole.
  double px = w * 0.3, top = h * 0.1, bottom = h * 0.92, pw = w * 0.07;
  roundedRect(cr, px - pw / 2, top, pw, bottom - top, pw / 2);
  setLinear(cr, px - pw / 2, 0, px + pw / 2, 0, {{0, {0.55, 0.33, 0.17}}, {0.5, {0.82, 0.58, 0.34}}, {1, {0.5, 0.3, 0.15}}});
  cairo_fill(cr);
  // Pennant, waving.
  auto pennant = [&](cairo_t* d) {
    cairo_move_to(d, px + pw * 0.4, top + h * 0.04);
    cairo_curve_to(d, px + w * 0.3, top - h * 0.03, px + w * 0.45, top + h * 0.1, w * 0.95, top + h * 0.08);
    cairo_curve_to(d, w * 0.86, top + h * 0.2, w * 0.9, top + h * 0.3, w * 0.95, top + h * 0.4);
    cairo_curve_to(d, px + w * 0.45, top + h * 0.42, px + w * 0.3, top + h * 0.3, px + pw * 0.4, top + h * 0.4);
    cairo_close_path(d);
  };
  softShadow(c, pennant, 4, 2, 3, 0.3);
  pennant(cr);
  setLinear(cr, 0, top, 0, top + h * 0.42, {{0, lighter(cloth, 0.25)}, {1, darker(cloth, 0.2)}});
  cairo_fill_preserve(cr);
  setRgb(cr, darker(cloth, 0.45));
  cairo_set_line_width(cr, std::max(1.5, w * 0.025));
  cairo_stroke(cr);
  starPath(cr, w * 0.62, top + h * 0.21, w * 0.13, w * 0.055, 5);
  setRgb(cr, palette::white);
  cairo_fill(cr);
  // Gold knob.
  cairo_arc(cr, px, top, pw * 0.85, 0, 2 * M_PI);
  setRadial(cr, px - pw * 0.3, top - pw * 0.3, 0, px, top, pw * 0.85, {{0, {1, 0.95, 0.6}}, {1, palette::goldDark}});
  cairo_fill(cr);
}

// A rounded dark-blue plate that holds a counter on the top bar.
void drawHudPlate(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), r = h / 2 - 3;
  auto plate = [&](cairo_t* d) { roundedRect(d, 3, 3, w - 6, h - 8, r); };
  softShadow(c, plate, 3, 0, 3, 0.35);
  plate(cr);
  setLinear(cr, 0, 3, 0, h - 5, {{0, {0.2, 0.32, 0.6}}, {1, {0.1, 0.17, 0.38}}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::white, 0.85);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// The hard-level badge: a red shield with a white flame.
void drawHardBadge(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  auto shield = [&](cairo_t* d) {
    cairo_move_to(d, w * 0.5, h * 0.06);
    cairo_curve_to(d, w * 0.7, h * 0.14, w * 0.86, h * 0.14, w * 0.92, h * 0.12);
    cairo_curve_to(d, w * 0.94, h * 0.55, w * 0.8, h * 0.8, w * 0.5, h * 0.95);
    cairo_curve_to(d, w * 0.2, h * 0.8, w * 0.06, h * 0.55, w * 0.08, h * 0.12);
    cairo_curve_to(d, w * 0.14, h * 0.14, w * 0.3, h * 0.14, w * 0.5, h * 0.06);
    cairo_close_path(d);
  };
  softShadow(c, shield, 3, 0, 2, 0.35);
  shield(cr);
  setLinear(cr, 0, 0, 0, h, {{0, {0.95, 0.36, 0.3}}, {1, {0.62, 0.1, 0.1}}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::white);
  cairo_set_line_width(cr, std::max(2.0, w * 0.05));
  cairo_stroke(cr);
  // Flame.
  cairo_move_to(cr, w * 0.5, h * 0.24);
  cairo_curve_to(cr, w * 0.72, h * 0.45, w * 0.7, h * 0.72, w * 0.5, h * 0.78);
  cairo_curve_to(cr, w * 0.3, h * 0.72, w * 0.28, h * 0.52, w * 0.42, h * 0.4);
  cairo_curve_to(cr, w * 0.44, h * 0.5, w * 0.48, h * 0.52, w * 0.5, h * 0.5);
  cairo_curve_to(cr, w * 0.46, h * 0.4, w * 0.46, h * 0.32, w * 0.5, h * 0.24);
  cairo_close_path(cr);
  setRgb(cr, palette::white);
  cairo_fill(cr);
}

// A round event button of the HUD column: a glossy disc of a colour with a
// symbol ("sale", "streak", "tasks", "mine", "wheel").
void drawEventButton(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), s = std::min(w, h);
  double cx = w / 2, cy = h / 2, r = s * 0.44;
  Rgb base = p.colour("colour", hexColor("#f08a24"));
  auto disc = [&](cairo_t* d) { cairo_arc(d, cx, cy, r, 0, 2 * M_PI); };
  softShadow(c, disc, 4, 0, 3, 0.35);
  disc(cr);
  setRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r, {{0, lighter(base, 0.45)}, {1, darker(base, 0.2)}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::white);
  cairo_set_line_width(cr, s * 0.045);
  cairo_stroke(cr);
  const std::string symbol = p.str("symbol", "");
  if (symbol == "sale") {
    drawDiamond(cr, cx, cy + s * 0.02, s * 0.48);
  } else if (symbol == "streak") {
    starPath(cr, cx, cy, s * 0.26, s * 0.11, 5);
    setRgb(cr, palette::white);
    cairo_fill(cr);
  } else if (symbol == "tasks") {
    drawDiamond(cr, cx - s * 0.1, cy + s * 0.06, s * 0.3);
    drawDiamond(cr, cx + s * 0.1, cy + s * 0.06, s * 0.3);
    drawDiamond(cr, cx, cy - s * 0.1, s * 0.34);
  } else if (symbol == "mine") {
    // A pickaxe over a diamond.
    drawDiamond(cr, cx + s * 0.06, cy + s * 0.1, s * 0.28);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.08, cy - s * 0.12);
    setRgb(cr, {0.55, 0.34, 0.16});
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    cairo_arc(cr, cx + s * 0.1, cy - s * 0.02, s * 0.2, -2.6, -0.5);
    setRgb(cr, {0.85, 0.88, 0.92});
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
  } else if (symbol == "wheel") {
    for (int i = 0; i < 8; ++i) {
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, s * 0.28, i * M_PI / 4, (i + 1) * M_PI / 4);
      cairo_close_path(cr);
      setRgb(cr, i % 2 ? palette::white : palette::bubble(1 + i / 2 % 5).base);
      cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, s * 0.06, 0, 2 * M_PI);
    setRgb(cr, palette::gold);
    cairo_fill(cr);
  }
}

const bool registered = [] {
  registerKind("map_flag", drawMapFlag, 80, 100);
  registerKind("hud_plate", drawHudPlate, 200, 56);
  registerKind("hard_badge", drawHardBadge, 64, 70);
  registerKind("event_button", drawEventButton, 110, 110);
  return true;
}();

}  // namespace
}  // namespace assetgen
