/*
 * Draws small pictures with cairo: bubbles, potions, stars, faces, clouds, hills. Shapes are
 * mostly laid out as fractions of a size round a centre, with y growing downwards, and built in
 * layers from back to front. The functions ending in Path only append to the context's current
 * path, and the caller fills it; the draw functions fill or stroke what they build, which also
 * empties the path. So each draw function expects an empty path on entry. Some restore the
 * context's settings on leaving, others leave their last source and line width behind.
 */
#include "ArtCommon.h"

namespace assetgen {

// The outline is stroked first and the fill then covers its inner half, so about half the line
// width shows: at size 40 the line is 3.6 wide and some 1.8 stays visible. Under a size of about
// 13 the 1.2 floor takes over, which keeps the outline from vanishing.
void drawMark(cairo_t* cr, int colour, double cx, double cy, double size, double alpha) {
  const auto& tone = palette::bubble(colour);
  cairo_save(cr);
  colourMarkPath(cr, colour, cx, cy + size * 0.02, size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(cr, darker(tone.dark, 0.1), 0.55 * alpha);
  cairo_set_line_width(cr, std::max(1.2, size * 0.09));
  cairo_stroke_preserve(cr);
  setLinear(cr, 0, cy - size / 2, 0, cy + size / 2, {{0, {1, 1, 1}, alpha}, {1, tone.light, alpha}});
  cairo_fill(cr);
  cairo_restore(cr);
}

// Runs from the middle of the base up the left side to the tip, then down the right. The sway
// grows with height, 0.5 of it at the first joint and 1.2 at the tip, so the flame bends while its
// foot stays put. w places the control points, and without sway the left side itself swings out
// only about 0.74 w.
void flamePath(cairo_t* cr, double cx, double base, double w, double h, double sway) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, base);
  cairo_curve_to(cr, cx - w, base, cx - w * 0.9, base - h * 0.55, cx - w * 0.2 + sway * 0.5, base - h * 0.75);
  cairo_curve_to(cr, cx - w * 0.1 + sway, base - h * 0.9, cx + sway, base - h, cx + sway * 1.2, base - h);
  cairo_curve_to(cr, cx + w * 0.25 + sway, base - h * 0.8, cx + w * 0.95, base - h * 0.5, cx + w * 0.8, base - h * 0.2);
  cairo_curve_to(cr, cx + w * 0.7, base, cx + w * 0.3, base, cx, base);
  cairo_close_path(cr);
}

void drawColourBubble(cairo_t* cr, double cx, double cy, double r, int colour, double markScale) {
  const auto& tone = palette::bubble(colour);
  glossySphere(cr, cx, cy, r, tone.base, tone.light, tone.dark);
  drawMark(cr, colour, cx, cy + r * 0.04, r * 0.95 * markScale, 0.92);
  // The glint comes last so that the highlight lies over the mark as well as the sphere.
  glint(cr, cx, cy, r);
}

void drawPotion(cairo_t* cr, double cx, double cy, double s, Rgb liquid, bool empty) {
  cairo_save(cr);
  double r = s * 0.36;
  // The bulb's centre sits below cy to leave room for the neck. With s = 100 the bulb spans cy -
  // 24 to cy + 48, the neck ends at cy - 17 and the cork starts at cy - 55, so the bulb, painted
  // later, hides the neck's lower end.
  double by = cy + s * 0.12;
  // Neck and cork.
  roundedRect(cr, cx - s * 0.12, cy - s * 0.45, s * 0.24, s * 0.28, s * 0.05);
  setRgb(cr, hexColor("#e8f4ff"), 0.95);
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#5a6a80"));
  cairo_set_line_width(cr, std::max(1.0, s * 0.06));
  cairo_stroke(cr);
  roundedRect(cr, cx - s * 0.14, cy - s * 0.55, s * 0.28, s * 0.14, s * 0.04);
  setRgb(cr, hexColor("#b07a45"));
  cairo_fill(cr);
  cairo_arc(cr, cx, by, r, 0, 2 * M_PI);
  setRgb(cr, hexColor("#e8f4ff"), 0.95);
  cairo_fill_preserve(cr);
  if (!empty) {
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_rectangle(cr, cx - r, by - r * 0.15, r * 2, r * 1.2);
    setRgb(cr, liquid);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  setRgb(cr, hexColor("#5a6a80"));
  cairo_set_line_width(cr, std::max(1.0, s * 0.06));
  cairo_stroke(cr);
  cairo_arc(cr, cx - r * 0.4, by - r * 0.4, r * 0.18, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawPaw(cairo_t* cr, double cx, double cy, double s, Rgb colour, double alpha) {
  cairo_save(cr);
  setRgb(cr, colour, alpha);
  ellipsePath(cr, cx, cy + s * 0.12, s * 0.3, s * 0.24);
  cairo_fill(cr);
  // Toe centres as fractions of s. Neighbours stand at least 0.24 s apart and are 0.22 s wide, and
  // the pad lies clear of them, so a translucent paw shows no darker overlaps.
  const double toes[4][2] = {{-0.34, -0.2}, {-0.12, -0.36}, {0.12, -0.36}, {0.34, -0.2}};
  for (const auto& t : toes) {
    cairo_arc(cr, cx + t[0] * s, cy + t[1] * s, s * 0.11, 0, 2 * M_PI);
    // Filling inside the loop empties the path; otherwise the next arc would be joined to this toe
    // by a straight line.
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

namespace {
void roundStarPath(cairo_t* cr, double cx, double cy, double r) {
  // Star with softly rounded points: friendlier than sharp spikes.
  const int n = 5;
  double inner = r * 0.5;
  cairo_new_sub_path(cr);
  for (int i = 0; i < n; ++i) {
    // Starting at -90 degrees puts the first tip straight up; the notch after each tip lies 36
    // degrees further on, at half the radius.
    double a = -M_PI / 2 + i * 2 * M_PI / n;
    double ai = a + M_PI / n;
    double tipX = cx + std::cos(a) * r, tipY = cy + std::sin(a) * r;
    double inX = cx + std::cos(ai) * inner, inY = cy + std::sin(ai) * inner;
    double preX = cx + std::cos(a - 0.12) * r * 0.9, preY = cy + std::sin(a - 0.12) * r * 0.9;
    double postX = cx + std::cos(a + 0.12) * r * 0.9, postY = cy + std::sin(a + 0.12) * r * 0.9;
    if (i == 0) cairo_move_to(cr, preX, preY); else cairo_line_to(cr, preX, preY);
    // Both control points sit on the sharp tip, so the curve is pulled towards it but turns back
    // at about 0.97 r. That is what rounds the point.
    cairo_curve_to(cr, tipX, tipY, tipX, tipY, postX, postY);
    cairo_line_to(cr, inX, inY);
  }
  cairo_close_path(cr);
}
}  // namespace

void drawStarShape(Canvas& c, double cx, double cy, double r, Rgb colour, bool shadow) {
  cairo_t* cr = c.cr();
  // The path is built on the context handed to the lambda, not on cr, so cr's own path stays empty
  // for the star below.
  if (shadow) softShadow(c, [&](cairo_t* d) { roundStarPath(d, cx, cy + r * 0.08, r); }, r * 0.12, 0, 0, 0.35);
  roundStarPath(cr, cx, cy, r);
  Rgb dark = darker(colour, 0.3);
  setRgb(cr, dark);
  cairo_fill(cr);
  // The smaller face leaves the dark star showing as a rim. At r = 50 the face has radius 43 and
  // is raised by 1, so the rim is a little heavier below.
  roundStarPath(cr, cx, cy - r * 0.02, r * 0.86);
  Rgb top = lighter(colour, 0.55);
  Rgb bottom = darker(colour, 0.12);
  setLinear(cr, 0, cy - r, 0, cy + r, {{0, top}, {0.55, colour}, {1, bottom}});
  cairo_fill(cr);
  ellipsePath(cr, cx - r * 0.2, cy - r * 0.28, r * 0.22, r * 0.1, -0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  cairo_fill(cr);
}

// Three nested stars: at r = 50 the blue one has radius 50, the white 43 and the gold 35. The gold
// star brings its own dark rim but is asked for no shadow, since the one drawn here already lies
// under the whole badge.
void drawBadgeStar(Canvas& c, double cx, double cy, double r) {
  cairo_t* cr = c.cr();
  softShadow(c, [&](cairo_t* d) { roundStarPath(d, cx, cy + r * 0.1, r); }, r * 0.14, 0, 0, 0.45);
  roundStarPath(cr, cx, cy, r);
  setRgb(cr, palette::textBlue);
  cairo_fill(cr);
  roundStarPath(cr, cx, cy, r * 0.86);
  setRgb(cr, palette::white);
  cairo_fill(cr);
  drawStarShape(c, cx, cy + r * 0.02, r * 0.7, palette::gold, false);
}

void drawKittenFace(cairo_t* cr, double cx, double cy, double s) {
  Rgb fur = hexColor("#ffb347"), dark = hexColor("#8a4a12");
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // side takes the values -1 and 1, mirroring the ear. The ears go down before the head, whose
  // ellipse then covers most of their lower edges.
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * s * 0.42, cy - s * 0.05);
    cairo_line_to(cr, cx + side * s * 0.36, cy - s * 0.46);
    cairo_line_to(cr, cx + side * s * 0.1, cy - s * 0.26);
    cairo_close_path(cr);
  }
  setRgb(cr, fur);
  cairo_fill_preserve(cr);
  setRgb(cr, dark);
  cairo_set_line_width(cr, s * 0.035);
  cairo_stroke(cr);
  ellipsePath(cr, cx, cy + s * 0.06, s * 0.44, s * 0.36);
  setRgb(cr, fur);
  cairo_fill_preserve(cr);
  setRgb(cr, dark);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_arc(cr, cx + side * s * 0.17, cy + s * 0.02, s * 0.07, 0, 2 * M_PI);
    setRgb(cr, hexColor("#2a1a10"));
    cairo_fill(cr);
    // The offset of the eye's highlight is not multiplied by side: both sit to the left, as if lit
    // from one direction.
    cairo_arc(cr, cx + side * s * 0.17 - s * 0.02, cy - s * 0.0, s * 0.025, 0, 2 * M_PI);
    setRgb(cr, palette::white);
    cairo_fill(cr);
    cairo_arc(cr, cx + side * s * 0.27, cy + s * 0.16, s * 0.06, 0, 2 * M_PI);
    setRgb(cr, hexColor("#ff7a8a"), 0.6);
    cairo_fill(cr);
  }
  cairo_move_to(cr, cx - s * 0.04, cy + s * 0.12);
  cairo_line_to(cr, cx + s * 0.04, cy + s * 0.12);
  cairo_line_to(cr, cx, cy + s * 0.17);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#e0506a"));
  cairo_fill(cr);
  cairo_set_line_width(cr, s * 0.025);
  setRgb(cr, dark);
  // Both halves of the mouth start at the nose's lower tip; the second move_to begins a new piece,
  // so one stroke draws the two without a line between their ends.
  cairo_move_to(cr, cx, cy + s * 0.17);
  cairo_curve_to(cr, cx - s * 0.02, cy + s * 0.24, cx - s * 0.1, cy + s * 0.24, cx - s * 0.12, cy + s * 0.19);
  cairo_move_to(cr, cx, cy + s * 0.17);
  cairo_curve_to(cr, cx + s * 0.02, cy + s * 0.24, cx + s * 0.1, cy + s * 0.24, cx + s * 0.12, cy + s * 0.19);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawDiamond(cairo_t* cr, double cx, double cy, double s) {
  // A cut gem seen from the side: table on top, pavilion below.
  double w = s * 0.5, top = cy - s * 0.32, mid = cy - s * 0.08, bottom = cy + s * 0.42;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx - w * 0.55, top);
  cairo_line_to(cr, cx + w * 0.55, top);
  cairo_line_to(cr, cx + w, mid);
  cairo_line_to(cr, cx, bottom);
  cairo_line_to(cr, cx - w, mid);
  cairo_close_path(cr);
  setLinear(cr, cx - w, top, cx + w, bottom, {{0, {0.75, 0.95, 1}}, {0.5, {0.25, 0.7, 1}}, {1, {0.1, 0.35, 0.85}}});
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#0f3a8a"));
  cairo_set_line_width(cr, std::max(1.0, s * 0.04));
  cairo_stroke(cr);
  // All facet lines are gathered into one path and stroked once, so the translucent white does not
  // grow brighter where they meet.
  cairo_set_line_width(cr, std::max(0.8, s * 0.025));
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  cairo_move_to(cr, cx - w, mid);
  cairo_line_to(cr, cx + w, mid);
  cairo_move_to(cr, cx - w * 0.55, top);
  cairo_line_to(cr, cx - w * 0.25, mid);
  cairo_line_to(cr, cx, bottom);
  cairo_line_to(cr, cx + w * 0.25, mid);
  cairo_line_to(cr, cx + w * 0.55, top);
  cairo_move_to(cr, cx - w * 0.25, mid);
  cairo_line_to(cr, cx, top);
  cairo_line_to(cr, cx + w * 0.25, mid);
  cairo_stroke(cr);
  // The highlight is inset by a fixed 1 unit from the top and the middle line, whatever the size.
  cairo_move_to(cr, cx - w * 0.5, top + 1);
  cairo_line_to(cr, cx - w * 0.1, top + 1);
  cairo_line_to(cr, cx - w * 0.35, mid - 1);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawHeart(cairo_t* cr, double cx, double cy, double s, Rgb colour) {
  cairo_save(cr);
  heartPath(cr, cx, cy, s);
  Rgb dark = darker(colour, 0.35);
  setRgb(cr, dark);
  cairo_set_line_width(cr, std::max(1.0, s * 0.06));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The path is kept so that the fill can cover the inner half of this stroke; at s = 100 the line
  // is 6 wide and about 3 remain outside.
  cairo_stroke_preserve(cr);
  Rgb l = lighter(colour, 0.5);
  // The inner circle is small and set to the upper left, which moves the bright spot off centre;
  // the rim ends in the outline's dark tone.
  setRadial(cr, cx - s * 0.18, cy - s * 0.2, s * 0.05, cx, cy, s * 0.6, {{0, l}, {0.6, colour}, {1, dark}});
  cairo_fill(cr);
  ellipsePath(cr, cx - s * 0.2, cy - s * 0.16, s * 0.12, s * 0.07, -0.6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
  cairo_restore(cr);
}

void drawPhoenixEgg(cairo_t* cr, double cx, double cy, double r) {
  // The shell runs from cy - 0.9 r to cy + r, so it sits slightly low round cy.
  ellipsePath(cr, cx, cy + r * 0.05, r * 0.78, r * 0.95);
  setRadial(cr, cx - r * 0.25, cy - r * 0.3, r * 0.1, cx, cy, r,
            {{0, {1, 0.97, 0.7}}, {0.5, {1, 0.62, 0.15}}, {1, {0.82, 0.22, 0.08}}});
  cairo_fill(cr);
  // Flame patterns on the shell.
  for (int i = -1; i <= 1; ++i) {
    // Flames stand 0.38 r apart and are about 0.3 r wide, so they do not touch, and the outer ones
    // stay within the shell without a clip.
    double x = cx + i * r * 0.38, y = cy + r * 0.35;
    cairo_move_to(cr, x, y - r * 0.45);
    cairo_curve_to(cr, x + r * 0.22, y - r * 0.15, x + r * 0.18, y + r * 0.1, x, y + r * 0.12);
    cairo_curve_to(cr, x - r * 0.18, y + r * 0.1, x - r * 0.22, y - r * 0.15, x, y - r * 0.45);
    setRgb(cr, hexColor("#ff4d1f"), 0.85);
    cairo_fill(cr);
  }
  glint(cr, cx, cy, r * 0.85, 0.9);
}

void drawChainLink(cairo_t* cr, double cx, double cy, double rx, double ry, double width) {
  ellipsePath(cr, cx, cy, rx, ry);
  cairo_set_line_width(cr, width);
  setRgb(cr, hexColor("#5b6472"));
  cairo_stroke_preserve(cr);
  // The core is 2 units wide whatever the width, so the link needs a width above 2 to keep a dark
  // edge: a width of 10 leaves 4 on each side.
  cairo_set_line_width(cr, 2);
  setRgb(cr, hexColor("#d9dee6"));
  cairo_stroke(cr);
}

void drawFilmSign(cairo_t* cr, double cx, double cy, double s) {
  roundedRect(cr, cx - s * 0.55, cy - s * 0.35, s * 0.8, s * 0.7, s * 0.12);
  setRgb(cr, palette::white);
  cairo_fill(cr);
  // The lens starts 0.05 s to the right of the body, and this gap keeps the two white shapes
  // apart.
  cairo_move_to(cr, cx + s * 0.3, cy);
  cairo_line_to(cr, cx + s * 0.6, cy - s * 0.3);
  cairo_line_to(cr, cx + s * 0.6, cy + s * 0.3);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void drawRays(cairo_t* cr, double cx, double cy, double r, int count, Rgb colour, double alpha) {
  cairo_save(cr);
  for (int i = 0; i < count; ++i) {
    // Each ray takes 55% of its share of the circle: with count = 12 a share is 30 degrees, the
    // ray 16.5 and the gap 13.5. A count of zero or less draws nothing.
    double a = i * 2 * M_PI / count, half = M_PI / count * 0.55;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a - half, a + half);
    cairo_close_path(cr);
  }
  setRadial(cr, cx, cy, 0, cx, cy, r, {{0, colour, alpha}, {0.6, colour, alpha * 0.5}, {1, colour, 0}});
  cairo_fill(cr);
  cairo_restore(cr);
}

void puffyCloudPath(cairo_t* d, double cx, double cy, double w, uint64_t seed) {
  // The generator is made anew on each call, so the same seed gives the same puffs and a shadow
  // can match its cloud.
  Rand r(seed);
  int n = 6;
  for (int i = 0; i < n; ++i) {
    double t = (i + 0.5) / n;
    double x = cx - w / 2 + t * w;
    // The sine makes the middle puffs larger. For w = 100 the radii are about 14.6 at the ends and
    // 21.7 in the middle before the random factor, so the end puffs can reach a little beyond w.
    double rad = w * (0.12 + 0.1 * std::sin(M_PI * t)) * r.range(0.85, 1.15);
    cairo_new_sub_path(d);
    cairo_arc(d, x, cy - rad * 0.35, rad, 0, 2 * M_PI);
  }
  roundedRect(d, cx - w / 2, cy - w * 0.08, w, w * 0.16, w * 0.08);
}

void drawCloud(Canvas& c, double cx, double cy, double w, double alpha, uint64_t seed) {
  cairo_t* cr = c.cr();
  // Under the even-odd rule, places where two puffs overlap would become holes. The setting stays
  // on cr after the call.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  softShadow(c, [&](cairo_t* d) { puffyCloudPath(d, cx, cy, w, seed); }, 8, 0, 6, 0.12 * alpha);
  puffyCloudPath(cr, cx, cy, w, seed);
  setLinear(cr, 0, cy - w * 0.3, 0, cy + w * 0.1, {{0, {1, 1, 1}, alpha}, {1, {0.86, 0.93, 1}, alpha}});
  cairo_fill(cr);
}

void drawFlower(cairo_t* cr, double x, double y, double s, Rgb petal, double alpha) {
  for (int k = 0; k < 5; ++k) {
    double a = k * 2 * M_PI / 5;
    cairo_new_sub_path(cr);
    // Petal centres lie s from the middle with radius 0.75 s, so neighbours overlap and the flower
    // reaches 1.75 s. Filling them together keeps a translucent flower even in tone.
    cairo_arc(cr, x + s * std::cos(a), y + s * std::sin(a), s * 0.75, 0, 2 * M_PI);
  }
  setRgb(cr, petal, alpha);
  cairo_fill(cr);
  cairo_arc(cr, x, y, s * 0.55, 0, 2 * M_PI);
  setRgb(cr, palette::gold, alpha);
  cairo_fill(cr);
}

void drawHill(cairo_t* cr, double w, double h, double top, double amp, double waves, double phase, Rgb light, Rgb dark) {
  cairo_move_to(cr, 0, h);
  // Samples the crest every 4 units. A w divisible by 4, such as 1080, puts the last sample
  // exactly on the right edge.
  for (int x = 0; x <= w; x += 4) {
    // waves counts half periods: 2 gives one full sine across the width. The smaller second wave
    // runs 2.3 times as fast, which breaks up the regular shape.
    double y = top - amp * std::sin(x / w * M_PI * waves + phase) - amp * 0.35 * std::sin(x / w * M_PI * waves * 2.3 + phase * 1.7);
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  // The two waves together rise at most 1.35 amp above top, so the gradient starts just over the
  // highest possible crest. It reaches the dark tone 260 units below top, however tall the picture
  // is.
  setLinear(cr, 0, top - amp * 1.4, 0, top + 260, {{0, light}, {1, dark}});
  cairo_fill(cr);
}

}  // namespace assetgen
