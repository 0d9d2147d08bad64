// The three backgrounds of the levels, one calm mood each: a morning meadow,
// a lagoon under water and a twilight garden.
//
// A background is drawn at the design centre scaled by 4/3, so its 720 x 1280
// pixels cover 960 x 1707 design units: the 720 x 1280 design frame is its
// middle 540 x 960 pixels (x 90 to 630, y 160 to 1120), a 4:3 tablet sees its
// whole width and a 19.5:9 phone its rows 62 to 1232. The board spans the
// design frame's width in the upper part (its rows between y 240 and 685
// here), so that part stays quiet: soft gradients and faint shapes that no
// bubble colour is lost against. The scenery gathers below the board, round
// the launcher (about y 915) and the bucket row (y 1022), and carries on
// beyond the design frame for the wider and taller screens.
#include "ArtCommon.h"

#include <tuple>

namespace assetgen {
namespace {

// A small round tree on a far hill.
void farTree(cairo_t* cr, double x, double y, double s, Rgb leaf, Rgb trunk) {
  cairo_rectangle(cr, x - s * 0.08, y - s * 0.5, s * 0.16, s * 0.5);
  setRgb(cr, trunk);
  cairo_fill(cr);
  for (auto [dx, dy, r] : {std::tuple{-0.25, -0.7, 0.32}, {0.25, -0.72, 0.3}, {0.0, -0.98, 0.38}}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + dx * s, y + dy * s, r * s, 0, 2 * M_PI);
  }
  setLinear(cr, 0, y - s * 1.4, 0, y - s * 0.4, {{0, lighter(leaf, 0.25)}, {1, darker(leaf, 0.12)}});
  cairo_fill(cr);
}

// The design frame within the picture, where the board hangs, and the
// launcher's place.
constexpr double kFrameLeft = 90, kFrameRight = 630, kBoardBottom = 700;
constexpr double kLauncherX = 360, kLauncherY = 915, kLauncherClear = 120;

// Spots placed at random in the rows [top, bottom], kept off the board (in
// the design frame above kBoardBottom) and away from the launcher.
template <class Fn>
void scatterAside(Rand& r, int count, double top, double bottom, double w, Fn place) {
  for (int i = 0, tries = 0; i < count && tries < count * 40; ++tries) {
    double x = r.range(0, w), y = r.range(top, bottom);
    if (y < kBoardBottom && x > kFrameLeft && x < kFrameRight) continue;
    if (std::hypot(x - kLauncherX, y - kLauncherY) < kLauncherClear) continue;
    place(x, y);
    ++i;
  }
}

// ---------------------------------------------------------------- meadow

void meadow(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  setLinear(cr, 0, 0, 0, h,
            {{0, hexColor("#6db8ee")}, {0.35, hexColor("#a6dafa")}, {0.62, hexColor("#dcf1ff")}, {0.72, hexColor("#fff3dc")},
             {1, hexColor("#fff3dc")}});
  cairo_paint(cr);
  // The morning sun, high on the right, just a warm glow.
  setRadial(cr, 600, 150, 0, 600, 150, 420, {{0, hexColor("#fffbe6"), 0.75}, {0.35, hexColor("#fff3c4"), 0.3}, {1, hexColor("#fff3c4"), 0}});
  cairo_paint(cr);
  drawRays(cr, 600, 150, 900, 14, palette::white, 0.05);
  drawCloud(c, 150, 110, 260, 0.75, 21);
  drawCloud(c, 70, 420, 200, 0.45, 22);
  drawCloud(c, 660, 560, 190, 0.4, 23);
  drawCloud(c, 520, 300, 150, 0.3, 24);
  drawCloud(c, 250, 760, 170, 0.35, 25);

  // Far hills, blue with distance; nearer ones greener.
  drawHill(cr, w, h, 860, 28, 2.6, 0.4, hexColor("#c4e6d0"), hexColor("#a9d8bb"));
  Rand r(hashText("meadow"));
  for (double x : {40.0, 120.0, 150.0, 560.0, 600.0, 680.0})
    farTree(cr, x, 852 + r.range(-14, 6), r.range(22, 30), hexColor("#9fd3ae"), hexColor("#8fb8a0"));
  drawHill(cr, w, h, 930, 34, 1.8, 2.3, hexColor("#a5dc86"), hexColor("#7cc764"));
  for (double x : {30.0, 115.0, 175.0, 600.0, 690.0})
    farTree(cr, x, 925 + r.range(-18, 4), r.range(34, 44), hexColor("#68b956"), hexColor("#8a6a44"));
  drawHill(cr, w, h, 1030, 22, 1.3, 4.1, hexColor("#7cc65c"), hexColor("#4f9f45"));
  drawHill(cr, w, h, 1150, 16, 1.1, 1.2, hexColor("#5aa84a"), hexColor("#3f8a3c"));

  // Flowers and grass along the bottom, thinning out behind the launcher.
  scatterAside(r, 80, 960, h - 6, w, [&](double x, double y) {
    drawFlower(cr, x, y, r.range(3, 6), palette::bubble(1 + static_cast<int>(r.uniform() * 5) % 5).light, 0.9);
  });
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 60; ++i) {
    double x = r.range(0, w), y = r.range(1040, h);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - 1, y - 5, x + 2, y - 9, x + 4, y - 12);
  }
  setRgb(cr, hexColor("#2f7a34"), 0.45);
  cairo_stroke(cr);
}

// ---------------------------------------------------------------- lagoon

void kelp(cairo_t* cr, double x, double bottom, double height, double sway, double width, Rgb tone) {
  cairo_move_to(cr, x - width / 2, bottom);
  int n = 8;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n;
    cairo_line_to(cr, x - width / 2 * (1 - t) + std::sin(t * 3.2 + sway) * 14 * t, bottom - height * t);
  }
  for (int i = n; i >= 0; --i) {
    double t = static_cast<double>(i) / n;
    cairo_line_to(cr, x + width / 2 * (1 - t) + std::sin(t * 3.2 + sway) * 14 * t, bottom - height * t);
  }
  cairo_close_path(cr);
  setLinear(cr, 0, bottom - height, 0, bottom, {{0, lighter(tone, 0.3)}, {1, darker(tone, 0.2)}});
  cairo_fill(cr);
}

void coral(cairo_t* cr, double x, double y, double s, Rgb tone, Rand& r) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  std::function<void(double, double, double, double, int)> branch = [&](double bx, double by, double a, double len, int depth) {
    double ex = bx + std::cos(a) * len, ey = by + std::sin(a) * len;
    cairo_move_to(cr, bx, by);
    cairo_line_to(cr, ex, ey);
    cairo_set_line_width(cr, s * 0.16 * (1 + depth * 0.35));
    setRgb(cr, depth == 0 ? lighter(tone, 0.2) : tone);
    cairo_stroke(cr);
    if (depth > 0) {
      branch(ex, ey, a - r.range(0.3, 0.6), len * 0.75, depth - 1);
      branch(ex, ey, a + r.range(0.3, 0.6), len * 0.75, depth - 1);
    } else {
      cairo_arc(cr, ex, ey, s * 0.1, 0, 2 * M_PI);
      setRgb(cr, lighter(tone, 0.45));
      cairo_fill(cr);
    }
  };
  branch(x, y, -M_PI / 2, s * 0.45, 2);
}

void lagoon(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  setLinear(cr, 0, 0, 0, h,
            {{0, hexColor("#a2ecf2")}, {0.3, hexColor("#62c9de")}, {0.68, hexColor("#3399c6")}, {1, hexColor("#1f6f9e")}});
  cairo_paint(cr);
  // Beams of light from the surface, fading as they go down.
  for (auto [x, spread, alpha] : {std::tuple{170.0, 120.0, 0.16}, {420.0, 90.0, 0.12}, {600.0, 140.0, 0.14}}) {
    cairo_move_to(cr, x - 30, 0);
    cairo_line_to(cr, x + 30, 0);
    cairo_line_to(cr, x + spread + 80, h * 0.75);
    cairo_line_to(cr, x + 80 - spread, h * 0.75);
    cairo_close_path(cr);
    setLinear(cr, 0, 0, 0, h * 0.75, {{0, palette::white, alpha}, {1, palette::white, 0}});
    cairo_fill(cr);
  }
  // The shimmer of the surface far above.
  cairo_set_line_width(cr, 2.5);
  for (int row = 0; row < 5; ++row) {
    double y = 40 + row * 38;
    cairo_move_to(cr, 0, y);
    for (int x = 0; x <= w; x += 12) cairo_line_to(cr, x, y + std::sin(x / 37.0 + row * 1.7) * 5);
  }
  setRgb(cr, palette::white, 0.09);
  cairo_stroke(cr);

  Rand r(hashText("lagoon"));
  // Rocks far off, a darker blue.
  drawHill(cr, w, h, 900, 40, 2.2, 1.1, hexColor("#3d9cc6"), hexColor("#2f86b2"));
  // Sand dunes on the sea floor, with ripples.
  drawHill(cr, w, h, 1040, 24, 1.6, 0.3, hexColor("#f2dca4"), hexColor("#d9b97a"));
  drawHill(cr, w, h, 1150, 14, 1.2, 2.6, hexColor("#e9cd8e"), hexColor("#c9a866"));
  cairo_set_line_width(cr, 2);
  for (int i = 0; i < 26; ++i) {
    double x = r.range(0, w), y = r.range(1070, h - 10), len = r.range(20, 40);
    cairo_move_to(cr, x - len / 2, y);
    cairo_curve_to(cr, x - len / 4, y - 4, x + len / 4, y - 4, x + len / 2, y);
  }
  setRgb(cr, hexColor("#b9955a"), 0.35);
  cairo_stroke(cr);

  // Seaweed and coral at the sides.
  for (auto [x, height, sway] : {std::tuple{22.0, 520.0, 0.2}, {70.0, 460.0, 1.4}, {112.0, 470.0, 2.2}, {150.0, 300.0, 0.6},
                                 {575.0, 320.0, 1.1}, {612.0, 480.0, 0.9}, {655.0, 520.0, 2.8}, {702.0, 430.0, 1.9}})
    kelp(cr, x, h, height, sway, 26, hexColor("#3fae72"));
  coral(cr, 205, 1080, 74, hexColor("#ff8a9a"), r);
  coral(cr, 520, 1070, 84, hexColor("#ffa65a"), r);
  coral(cr, 120, 1190, 60, hexColor("#e96fc8"), r);
  coral(cr, 640, 1220, 64, hexColor("#ff8a9a"), r);
  // A starfish and shells on the sand.
  starPath(cr, 230, 1200, 18, 8, 5, 0.3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(cr, hexColor("#ff9a5a"));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  for (auto [x, y] : {std::pair{480.0, 1180.0}, {520.0, 1240.0}, {300.0, 1250.0}}) {
    cairo_move_to(cr, x, y + 5);
    cairo_arc(cr, x, y, 10, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    setRgb(cr, hexColor("#fff0e6"));
    cairo_fill(cr);
  }
  // Air bubbles rising, faint, mostly at the sides.
  scatterAside(r, 40, 60, 1060, w, [&](double x, double y) {
    double rad = r.range(3, 11), alpha = r.range(0.25, 0.5);
    cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
    setRgb(cr, palette::white, alpha * 0.25);
    cairo_fill_preserve(cr);
    setRgb(cr, palette::white, alpha);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, x - rad * 0.35, y - rad * 0.35, rad * 0.25, 0, 2 * M_PI);
    setRgb(cr, palette::white, alpha);
    cairo_fill(cr);
  });
  // Two little fish far away, darker than the water.
  for (auto [x, y, s, dir] : {std::tuple{170.0, 780.0, 16.0, 1.0}, {560.0, 820.0, 13.0, -1.0}, {40.0, 520.0, 14.0, 1.0}}) {
    ellipsePath(cr, x, y, s, s * 0.5);
    cairo_move_to(cr, x - dir * s * 0.8, y);
    cairo_line_to(cr, x - dir * s * 1.6, y - s * 0.5);
    cairo_line_to(cr, x - dir * s * 1.6, y + s * 0.5);
    cairo_close_path(cr);
    setRgb(cr, hexColor("#2a7fa8"), 0.55);
    cairo_fill(cr);
  }
}

// ---------------------------------------------------------------- twilight

void twilight(Canvas& c) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  setLinear(cr, 0, 0, 0, h,
            {{0, hexColor("#242a63")}, {0.35, hexColor("#3e4290")}, {0.6, hexColor("#6b5aa8")}, {0.72, hexColor("#c58fc0")},
             {0.8, hexColor("#e8b3b8")}, {1, hexColor("#e8b3b8")}});
  cairo_paint(cr);
  Rand r(hashText("twilight"));
  // Stars, most of them high up, a few twinkling.
  for (int i = 0; i < 110; ++i) {
    double y = 860 * std::pow(r.uniform(), 1.6), x = r.range(0, w);
    double fadeOut = 1 - y / 900;
    cairo_arc(cr, x, y, r.range(0.7, 1.9), 0, 2 * M_PI);
    setRgb(cr, palette::white, r.range(0.35, 0.85) * fadeOut);
    cairo_fill(cr);
  }
  for (int i = 0; i < 9; ++i) {
    double x = r.range(20, w - 20), y = r.range(70, 600);
    starPath(cr, x, y, r.range(5, 8), 1.3, 4);
    setRgb(cr, hexColor("#fff6d0"), 0.7);
    cairo_fill(cr);
  }
  // The glow along the horizon.
  setRadial(cr, w / 2, 900, 0, w / 2, 900, 520, {{0, hexColor("#ffd6c0"), 0.45}, {1, hexColor("#ffd6c0"), 0}});
  cairo_paint(cr);
  // The moon rising behind the hills on the right, with its halo.
  double mx = 540, my = 850, mr = 58;
  setRadial(cr, mx, my, mr, mx, my, mr * 4, {{0, hexColor("#fff4d0"), 0.28}, {1, hexColor("#fff4d0"), 0}});
  cairo_paint(cr);
  cairo_arc(cr, mx, my, mr, 0, 2 * M_PI);
  setRadial(cr, mx - mr * 0.3, my - mr * 0.3, mr * 0.1, mx, my, mr, {{0, hexColor("#fffbea")}, {1, hexColor("#f5e3b0")}});
  cairo_fill(cr);
  for (auto [dx, dy, cr2] : {std::tuple{0.3, -0.2, 0.18}, {-0.25, 0.3, 0.13}, {0.1, 0.45, 0.09}}) {
    cairo_arc(cr, mx + dx * mr, my + dy * mr, cr2 * mr, 0, 2 * M_PI);
    setRgb(cr, hexColor("#e8d39a"), 0.7);
    cairo_fill(cr);
  }

  // Hills in layers of violet, darker as they come near, with trees and a
  // lit window or two.
  drawHill(cr, w, h, 890, 30, 2.4, 0.9, hexColor("#6f5aa6"), hexColor("#5a4a94"));
  for (double x : {30.0, 110.0, 150.0, 430.0, 640.0, 690.0})
    farTree(cr, x, 884 + r.range(-10, 6), r.range(24, 32), hexColor("#4f4290"), hexColor("#463a80"));
  for (auto [x, y] : {std::pair{200.0, 880.0}, {60.0, 868.0}}) {
    roundedRect(cr, x - 14, y - 22, 28, 22, 3);
    setRgb(cr, hexColor("#3e3378"));
    cairo_fill(cr);
    cairo_rectangle(cr, x - 5, y - 15, 10, 8);
    setRgb(cr, hexColor("#ffd77a"));
    cairo_fill(cr);
  }
  drawHill(cr, w, h, 975, 34, 1.7, 2.9, hexColor("#4e4090"), hexColor("#3f347a"));
  for (double x : {25.0, 120.0, 170.0, 590.0, 700.0})
    farTree(cr, x, 968 + r.range(-14, 4), r.range(36, 46), hexColor("#362c6c"), hexColor("#2f2760"));
  drawHill(cr, w, h, 1070, 20, 1.2, 4.4, hexColor("#352b6a"), hexColor("#2a2358"));
  drawHill(cr, w, h, 1170, 14, 1.0, 1.5, hexColor("#2a2358"), hexColor("#211c48"));
  // Fireflies, low and at the sides.
  scatterAside(r, 26, 760, h - 20, w, [&](double x, double y) {
    double rad = r.range(2, 3.5);
    setRadial(cr, x, y, 0, x, y, rad * 5, {{0, hexColor("#f4ff9a"), 0.7}, {1, hexColor("#f4ff9a"), 0}});
    cairo_arc(cr, x, y, rad * 5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, x, y, rad, 0, 2 * M_PI);
    setRgb(cr, hexColor("#fbffd8"));
    cairo_fill(cr);
  });
}

void drawLevelBackdrop(Canvas& c, const Params& p) {
  std::string mood = p.str("mood", "meadow");
  if (mood == "meadow") meadow(c);
  else if (mood == "lagoon") lagoon(c);
  else if (mood == "twilight") twilight(c);
  else throw std::runtime_error("level_backdrop: unknown mood \"" + mood + "\"");
}

const bool registered = registerKind("level_backdrop", drawLevelBackdrop, 720, 1280);

}  // namespace
}  // namespace assetgen
