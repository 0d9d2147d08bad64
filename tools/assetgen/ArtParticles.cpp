// Particle textures: small soft pictures that particle systems tint, scale
// and spin. Most are drawn white or in light tones so a description's colours
// carry through; shards keep their own colours.
#include "ArtCommon.h"

namespace assetgen {
namespace {

// Draws small particle pictures with cairo and registers each drawer under a kind name as the
// program starts. A drawer takes its centre and radius from the canvas, so shapes scale with the
// picture, and most take their colour from tint, which tries `bubble`, then `byIndex`, then
// `colour`, then the drawer's own fallback. Soft shapes fade to zero alpha at their rim, so no
// hard edge shows. Irregular shapes seed their random numbers from `name`, so the same parameters
// give the same picture.
Rgb tint(const Params& p, Rgb fallback) {
  // `bubble` wins even when `colour` is also given.
  if (p.has("bubble")) return palette::bubble(p.integer("bubble", 1)).base;
  // Numbered per skill bottle: bottle i takes bubble colour i.
  if (p.flag("byIndex", false)) return lighter(palette::bubble(p.integer("index", 1)).base, 0.2);
  return p.colour("colour", fallback);
}

void drawGlow(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy);
  Rgb col = tint(p, palette::white);
  // `core` is the radius fraction where white has turned into the tint; it belongs between 0 and
  // the fixed stop at 0.6.
  double core = p.num("core", 0.2);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setRadial(cr, cx, cy, 0, cx, cy, r, {{0, {1, 1, 1}, 1}, {core, col, 0.9}, {0.6, col, 0.35}, {1, col, 0}});
  cairo_fill(cr);
}

void drawRing(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy);
  Rgb col = tint(p, palette::white);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The peak at 0.78 is pure white, so the tint shows only as a fringe on both sides of it. At 64
  // pixels the peak lies about 25 from the centre.
  setRadial(cr, cx, cy, 0, cx, cy, r,
            {{0, col, 0}, {0.55, col, 0.15}, {0.78, {1, 1, 1}, 1}, {0.88, col, 0.6}, {1, col, 0}});
  cairo_fill(cr);
}

void drawSparkleStar(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy);
  Rgb col = tint(p, palette::white);
  int points = p.integer("points", 4);
  cairo_arc(cr, cx, cy, r * 0.6, 0, 2 * M_PI);
  setRadial(cr, cx, cy, 0, cx, cy, r * 0.6, {{0, col, 0.7}, {1, col, 0}});
  cairo_fill(cr);
  starPath(cr, cx, cy, r * 0.98, r * p.num("inner", 0.16), points);
  // The gradient runs to r while the tips end at 0.98 r, so they keep an alpha of about 0.23 and
  // stay visible.
  setRadial(cr, cx, cy, 0, cx, cy, r, {{0, {1, 1, 1}, 1}, {0.5, lighter(col, 0.4), 0.95}, {1, col, 0.2}});
  cairo_fill(cr);
  if (p.flag("rainbow", false)) {
    // Five dots, 72 degrees apart, in bubble colours 1 to 5. They reach 0.62 r, well inside the
    // picture.
    for (int i = 0; i < 5; ++i) {
      double a = i * 2 * M_PI / 5;
      cairo_arc(cr, cx + std::cos(a) * r * 0.5, cy + std::sin(a) * r * 0.5, r * 0.12, 0, 2 * M_PI);
      setRgb(cr, palette::bubble(i + 1).base, 0.9);
      cairo_fill(cr);
    }
  }
}

void drawStarParticle(Canvas& c, const Params& p) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 2;
  drawStarShape(c, cx, cy, r, tint(p, palette::gold), false);
}

// A broken piece of a bubble shell: an irregular wedge with the gloss of the
// whole, seeded by its name so each piece differs.
void drawShard(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 1;
  // Shards without a name share one seed and so one outline. An extra draw from rng ahead of the
  // loop would reshape every shard.
  Rand rng(hashText(p.str("name", "shard")));
  Rgb col = tint(p, palette::bubble(3).base);
  // Four, five or six corners.
  int n = 4 + static_cast<int>(rng.next() % 3);
  double a0 = rng.range(0, 2 * M_PI);
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    // Six corners stand about 1.05 radians apart, so a jitter of 0.3 either way leaves at least
    // 0.45 between neighbours. The corners keep their order and the outline can't cross itself.
    double a = a0 + i * 2 * M_PI / n + rng.range(-0.3, 0.3);
    double rr = r * rng.range(0.55, 1.0);
    double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr * 0.8;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  Rgb l = lighter(col, 0.55), d = darker(col, 0.3);
  setLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, l}, {0.5, col}, {1, d}});
  // The path is kept so that the rim below follows the same outline.
  cairo_fill_preserve(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1.2);
  setRgb(cr, darker(col, 0.45), 0.9);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r * 0.4, cy - r * 0.15);
  cairo_line_to(cr, cx + r * 0.05, cy - r * 0.35);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_stroke(cr);
  if (p.has("accent")) {
    // Gift pieces carry a strip of ribbon.
    Rgb a = p.colour("accent", palette::white);
    cairo_rectangle(cr, cx - r * 0.15, cy - r * 0.7, r * 0.3, r * 1.4);
    setRgb(cr, a, 0.95);
    cairo_fill(cr);
  }
}

void drawPuff(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy);
  Rgb col = tint(p, hexColor("#e6e3ef"));
  Rand rng(hashText(p.str("name", "puff")));
  // A blob's centre lies at most 0.35 r out and its radius is at most 0.6 r, so the puff ends
  // within 0.95 r.
  for (int i = 0; i < 6; ++i) {
    double a = rng.range(0, 2 * M_PI), d = r * rng.range(0.0, 0.35), rr = r * rng.range(0.4, 0.6);
    double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
    cairo_arc(cr, x, y, rr, 0, 2 * M_PI);
    setRadial(cr, x, y, 0, x, y, rr, {{0, col, 0.7}, {0.6, col, 0.45}, {1, col, 0}});
    cairo_fill(cr);
  }
}

void drawFlake(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  // The inset leaves room for the round caps: at 32 pixels r is 14 and the wide stroke adds 1.96,
  // just short of the edge at 16.
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 2;
  Rgb col = tint(p, palette::white);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A wide faint pass makes the halo, then a narrow opaque one draws the crystal over it.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_set_line_width(cr, pass == 0 ? r * 0.28 : r * 0.13);
    for (int i = 0; i < 6; ++i) {
      double a = i * M_PI / 3;
      double ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, ex, ey);
      double mx = cx + std::cos(a) * r * 0.55, my = cy + std::sin(a) * r * 0.55;
      cairo_move_to(cr, mx, my);
      // Side branches leave the arm at 0.55 r, about 46 degrees to either side.
      cairo_line_to(cr, mx + std::cos(a + 0.8) * r * 0.3, my + std::sin(a + 0.8) * r * 0.3);
      cairo_move_to(cr, mx, my);
      cairo_line_to(cr, mx + std::cos(a - 0.8) * r * 0.3, my + std::sin(a - 0.8) * r * 0.3);
    }
    if (pass == 0) setRgb(cr, col, 0.35); else setRgb(cr, lighter(col, 0.6), 1);
    // One stroke covers all six arms, so the faint halo doesn't build up where they cross in the
    // middle.
    cairo_stroke(cr);
  }
}

void drawLinkPiece(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0;
  ellipsePath(cr, cx, cy, c.width() * 0.3, c.height() * 0.42, 0.5);
  cairo_set_line_width(cr, c.width() * 0.2);
  setRgb(cr, hexColor("#5b6472"));
  // Keeping the path lets the narrower light stroke run along the same ellipse. At 24 pixels wide
  // the strokes are 4.8 and 2.16, which leaves a dark edge of 1.32 on each side.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, c.width() * 0.09);
  setRgb(cr, hexColor("#e2e7ee"));
  cairo_stroke(cr);
}

void drawFeather(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  Rgb col = tint(p, hexColor("#ff8a1f"));
  cairo_move_to(cr, w / 2, 2);
  cairo_curve_to(cr, w * 0.95, h * 0.35, w * 0.8, h * 0.8, w / 2, h - 2);
  // Returns up the left side with the control points mirrored and in reverse order, ending at the
  // starting tip.
  cairo_curve_to(cr, w * 0.2, h * 0.8, w * 0.05, h * 0.35, w / 2, 2);
  setLinear(cr, 0, 0, 0, h, {{0, {1, 0.95, 0.6}, 1}, {0.5, col, 0.9}, {1, darker(col, 0.2), 0}});
  cairo_fill(cr);
}

void drawTripleDots(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  Rgb col = tint(p, hexColor("#ffb03a"));
  // Each row is x, y and radius as fractions; the radius follows the width alone, so dots stay
  // round on a picture that isn't square.
  const double pts[3][3] = {{0.3, 0.35, 0.22}, {0.7, 0.4, 0.17}, {0.48, 0.72, 0.2}};
  for (const auto& d : pts) {
    double x = w * d[0], y = h * d[1], r = w * d[2];
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    setRadial(cr, x, y, 0, x, y, r, {{0, {1, 1, 0.9}, 1}, {0.4, col, 0.8}, {1, col, 0}});
    cairo_fill(cr);
  }
}

void drawConfetti(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  roundedRect(cr, w * 0.2, h * 0.32, w * 0.6, h * 0.36, 2);
  Rgb col = tint(p, palette::gold);
  setRgb(cr, col);
  cairo_fill(cr);
  cairo_rectangle(cr, w * 0.2, h * 0.32, w * 0.6, h * 0.1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
}

// A soft-edged white ellipse on transparent: a stencil that is stretched.
void drawStencil(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  // Any `shape` other than "ellipse" gives the rounded rectangle.
  if (p.str("shape", "ellipse") == "ellipse") {
    ellipsePath(cr, w / 2, h / 2, w / 2 - 1, h / 2 - 1);
  } else {
    roundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) * 0.2);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

// The lambda runs during static initialisation, and its result only gives the constant a value. A
// new drawer needs a line here to be found by its kind name.
const bool registered = [] {
  registerKind("glow", drawGlow, 64, 64);
  registerKind("ring", drawRing, 64, 64);
  registerKind("sparkle_star", drawSparkleStar, 32, 32);
  registerKind("star_particle", drawStarParticle, 32, 32);
  registerKind("shard", drawShard, 28, 28);
  registerKind("puff", drawPuff, 64, 64);
  registerKind("flake", drawFlake, 32, 32);
  registerKind("link_piece", drawLinkPiece, 24, 32);
  registerKind("feather", drawFeather, 32, 48);
  registerKind("triple_dots", drawTripleDots, 32, 32);
  registerKind("confetti", drawConfetti, 24, 24);
  registerKind("stencil", drawStencil, 180, 180);
  return true;
}();

}  // namespace
}  // namespace assetgen
