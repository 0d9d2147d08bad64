// The title screen: its backdrop (sky, floating bubbles, hills), the bubble
// piles and the flowers laid over it, and the game's name drawn as a logo of
// glossy bubble letters.
#include "ArtCommon.h"

#include <tuple>

namespace assetgen {
namespace {

// The title's backdrop, drawn for a layout that places its bottom edge 90
// below the design's and covers the taller design heights above 1280.
// Parameters: `logoY` (the logo's centre, pixels from the top), `playY`.
void drawTitleBackdrop(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  double logoY = p.num("logoY", 730), playY = p.num("playY", 1370);

  // Sky.
  setLinear(cr, 0, 0, 0, h,
            {{0, {0.2, 0.5, 0.86}}, {0.45, {0.45, 0.74, 0.96}}, {0.75, {0.78, 0.92, 1.0}}, {1, {0.9, 0.97, 1.0}}});
  cairo_paint(cr);

  // Light behind the logo.
  drawRays(cr, w / 2, logoY, h * 0.75, 18, palette::white, 0.10);
  setRadial(cr, w / 2, logoY, 0, w / 2, logoY, 420, {{0, {1, 0.98, 0.85}, 0.55}, {1, {1, 0.98, 0.85}, 0}});
  cairo_paint(cr);

  // Clouds.
  drawCloud(c, 120, logoY - 380, 260, 0.9, 1);
  drawCloud(c, 600, logoY - 250, 300, 0.85, 2);
  drawCloud(c, 90, logoY + 300, 240, 0.8, 3);
  drawCloud(c, 640, logoY + 420, 220, 0.75, 4);
  drawCloud(c, 380, logoY - 620, 280, 0.7, 5);

  // Bubbles drifting in the sky, clear of the logo and of Play.
  Rand r(hashText("title_backdrop"));
  std::vector<std::tuple<double, double, double>> placed;
  for (int tries = 0; placed.size() < 26 && tries < 4000; ++tries) {
    double rad = r.range(12, 34);
    double x = r.range(70, w - 70), y = r.range(60, playY - 460);
    if (std::abs(y - logoY) < 210 && std::abs(x - w / 2) < 330) continue;
    bool apart = true;
    for (auto [px, py, pr] : placed) apart = apart && std::hypot(x - px, y - py) > rad + pr + 40;
    if (!apart) continue;
    int colour = 1 + static_cast<int>(r.uniform() * 5);
    double alpha = r.range(0.55, 0.95);
    cairo_push_group(cr);
    drawColourBubble(cr, x, y, rad, colour);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    placed.emplace_back(x, y, rad);
  }

  // Hills, far to near.
  double ground = playY - 290;
  drawHill(cr, w, h, ground - 40, 46, 2.2, 0.6, {0.62, 0.86, 0.55}, {0.45, 0.74, 0.42});
  drawHill(cr, w, h, ground + 70, 38, 1.6, 2.1, {0.46, 0.8, 0.36}, {0.3, 0.63, 0.27});
  drawHill(cr, w, h, ground + 190, 26, 1.2, 4.0, {0.36, 0.72, 0.3}, {0.2, 0.5, 0.2});
}

// The loading screen's backdrop: the title's sky and light, calmer, with a
// cloud under the bubbles (whose centre lies `bubblesY` pixels from the
// top) and low hills under the progress bar.
void drawLoadingBackdrop(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  double bubblesY = p.num("bubblesY", 520);
  setLinear(cr, 0, 0, 0, h,
            {{0, {0.2, 0.5, 0.86}}, {0.5, {0.45, 0.74, 0.96}}, {0.85, {0.78, 0.92, 1.0}}, {1, {0.9, 0.97, 1.0}}});
  cairo_paint(cr);
  drawRays(cr, w / 2, bubblesY, h * 0.8, 18, palette::white, 0.09);
  setRadial(cr, w / 2, bubblesY, 0, w / 2, bubblesY, 380, {{0, {1, 0.98, 0.85}, 0.5}, {1, {1, 0.98, 0.85}, 0}});
  cairo_paint(cr);
  drawCloud(c, 130, bubblesY - 330, 250, 0.85, 1);
  drawCloud(c, 590, bubblesY - 200, 280, 0.8, 2);
  drawCloud(c, 360, bubblesY + 150, 420, 0.9, 3);
  drawHill(cr, w, h, h - 260, 40, 1.8, 1.2, {0.62, 0.86, 0.55}, {0.45, 0.74, 0.42});
  drawHill(cr, w, h, h - 150, 30, 1.3, 3.0, {0.46, 0.8, 0.36}, {0.3, 0.63, 0.27});
}

// The two bubble piles on the hills, the way the levels stack them, apart
// from the backdrop so that the title can keep them clear of Play on every
// frame. Drawn for a picture whose bottom edge lies `bottomY` (pixels from
// the backdrop's top) down the backdrop.
void drawTitlePiles(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double top = p.num("bottomY", 1260) - c.height();
  double ground = p.num("playY", 1370) - 290 - top;
  auto pile = [&](double cx, double baseY, int rows, double rad, uint64_t seed) {
    Rand pr(seed);
    for (int row = 0; row < rows; ++row) {
      int count = rows - row;
      for (int i = 0; i < count; ++i) {
        double x = cx + (i - (count - 1) / 2.0) * rad * 2;
        double y = baseY - row * rad * 1.75;
        drawColourBubble(cr, x, y, rad, 1 + static_cast<int>(pr.uniform() * 5));
      }
    }
  };
  pile(165, ground + 96, 3, 24, 11);
  pile(560, ground + 150, 3, 22, 12);
}

// The flowers of the meadow, a strip of their own that the title keeps at
// the bottom of what the frame shows. `topY` is the strip's top in pixels
// from the backdrop's top, `playY` Play's centre there, kept clear.
void drawTitleFlowers(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  double playY = p.num("playY", 1370) - p.num("topY", 1330);
  Rand fr(hashText("title_flowers"));
  for (int i = 0; i < 40; ++i) {
    double x = fr.range(10, w - 10), y = fr.range(0, h - 10);
    if (std::abs(y - playY) < 90 && std::abs(x - w / 2) < 220) continue;
    double s = fr.range(4, 8);
    drawFlower(cr, x, y, s, palette::bubble(1 + static_cast<int>(fr.uniform() * 5)).light, 0.9);
  }
}

// The game's name as glossy bubble letters, each in a bubble colour, on a
// gentle arch, with a white rim and a dark-blue outline. `text` (default
// "Orbalon").
void drawTitleLogo(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  std::string text = p.str("text", "Orbalon");
  double size = p.num("fontSize", 150);

  // Glyph advances at this size; shrink until the word fits.
  selectFont(cr, true, size);
  cairo_text_extents_t all;
  cairo_text_extents(cr, text.c_str(), &all);
  double maxW = w - 70;
  if (all.x_advance > maxW) {
    size *= maxW / all.x_advance;
    selectFont(cr, true, size);
    cairo_text_extents(cr, text.c_str(), &all);
  }
  struct Glyph {
    std::string ch;
    double x, y, rot;
    int colour;
  };
  std::vector<Glyph> glyphs;
  double x = (w - all.x_advance) / 2, baseline = h * 0.62 + size * 0.3;
  int i = 0, n = static_cast<int>(text.size());
  for (char ch : text) {
    std::string s(1, ch);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double t = n > 1 ? (static_cast<double>(i) / (n - 1)) * 2 - 1 : 0;  // -1 .. 1
    double lift = (1 - t * t) * size * 0.16;
    glyphs.push_back({s, x, baseline - lift, t * 0.12, 1 + i % 5});
    x += e.x_advance;
    ++i;
  }
  auto glyphPath = [&](cairo_t* d, const Glyph& g) {
    cairo_save(d);
    selectFont(d, true, size);
    cairo_text_extents_t e;
    cairo_text_extents(d, g.ch.c_str(), &e);
    double cx = g.x + e.x_bearing + e.width / 2;
    cairo_translate(d, cx, g.y);
    cairo_rotate(d, g.rot);
    cairo_move_to(d, -e.x_bearing - e.width / 2, 0);
    cairo_text_path(d, g.ch.c_str());
    cairo_restore(d);
  };
  auto allPaths = [&](cairo_t* d) {
    for (const auto& g : glyphs) glyphPath(d, g);
  };

  // Shadow, then the outline and the rim round every letter at once, so
  // neighbouring letters share one outline.
  softShadow(c, [&](cairo_t* d) {
    allPaths(d);
    cairo_set_line_width(d, size * 0.2);
    cairo_set_line_join(d, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(d);
  }, 10, 0, 10, 0.45);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  allPaths(cr);
  setRgb(cr, palette::textBlue);
  cairo_set_line_width(cr, size * 0.2);
  cairo_stroke(cr);
  allPaths(cr);
  setRgb(cr, palette::white);
  cairo_set_line_width(cr, size * 0.1);
  cairo_stroke(cr);

  for (const auto& g : glyphs) {
    const auto& tone = palette::bubble(g.colour);
    cairo_save(cr);
    glyphPath(cr, g);
    cairo_clip(cr);
    double top = g.y - size * 0.78, bottom = g.y + size * 0.05;
    setLinear(cr, 0, top, 0, bottom, {{0, tone.light}, {0.55, tone.base}, {1, tone.dark}});
    cairo_paint(cr);
    // The gloss across the top of the letter.
    ellipsePath(cr, g.x + size * 0.3, top + size * 0.2, size * 0.45, size * 0.18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
  }

  // Small bubbles at the word's ends and a sparkle or two.
  drawColourBubble(cr, w * 0.09, h * 0.22, 20, 3);
  drawColourBubble(cr, w * 0.16, h * 0.1, 12, 5);
  drawColourBubble(cr, w * 0.9, h * 0.2, 22, 2);
  drawColourBubble(cr, w * 0.83, h * 0.08, 11, 4);
  for (auto [sx, sy, sr] : {std::tuple{w * 0.3, h * 0.12, 10.0}, {w * 0.72, h * 0.1, 8.0}, {w * 0.52, h * 0.06, 6.0}}) {
    starPath(cr, sx, sy, sr * 1.6, sr * 0.45, 4);
    setRgb(cr, palette::white, 0.95);
    cairo_fill(cr);
  }
}

const bool registered = registerKind("title_backdrop", drawTitleBackdrop, 720, 1700) &&
                        registerKind("title_piles", drawTitlePiles, 720, 220) &&
                        registerKind("title_flowers", drawTitleFlowers, 720, 360) &&
                        registerKind("title_logo", drawTitleLogo, 660, 360) &&
                        registerKind("loading_backdrop", drawLoadingBackdrop, 720, 1280);

}  // namespace
}  // namespace assetgen
