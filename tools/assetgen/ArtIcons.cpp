// Icons and item pictures: boosters, skills, prizes, map buttons, medals and
// the small symbols of the HUD and the dialogs.
#include "ArtCommon.h"

namespace assetgen {
namespace {

// The weights add up to 1, so a grey or white input comes back unchanged, while pure red {1, 0, 0}
// drops to 0.3. This works on a single colour before it is painted; greyOut below does the same
// job on finished pixels.
Rgb grey(Rgb c) {
  double l = c.r * 0.3 + c.g * 0.59 + c.b * 0.11;
  return {l, l, l};
}

// Greys a finished picture in place (the "not available" look of an icon).
void greyOut(Canvas& c) {
  // The pixels are cairo's 32-bit words with alpha in the top byte and the colours already
  // multiplied by it. The sums below therefore have to keep a see-through pixel see-through and
  // must not let a colour rise above its alpha.
  for (int y = 0; y < c.height(); ++y) {
    uint32_t* row = c.row(y);
    for (int x = 0; x < c.width(); ++x) {
      uint32_t px = row[x];
      uint32_t a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
      // The whole-number weights add up to 256, so the shift by 8 divides them out exactly and 255
      // in all three channels gives 255 again.
      uint32_t l = (r * 77 + g * 150 + b * 29) >> 8;
      // This narrows the range: opaque black becomes 0 + 31 = 31 and opaque white 191 + 31 = 222.
      // The added part is taken from alpha and not a fixed number, so an empty pixel stays 0 and
      // no grey haze appears round the icon.
      l = l * 3 / 4 + a / 8;  // a little lighter and flatter
      // Premultiplied colour may not exceed alpha. A valid pixel reaches at most about 7/8 of it
      // here, so the limit matters just for input that already broke the rule.
      l = std::min(l, a);
      row[x] = (a << 24) | (l << 16) | (l << 8) | l;
    }
  }
  // The words were changed directly in memory, which cairo cannot notice by itself; the canvas has
  // to be marked before it is drawn from or onto again.
  c.markDirty();
}

// --------------------------------------------------------------- boosters

void badgeText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb fill) {
  // The outline grows with the letters, so the badge keeps its look at any icon size: on a 160
  // pixel icon "+5" has size 54.4 and an outline of about 6.5.
  TextStyle t;
  t.size = size;
  t.gradient = true;
  t.fill = lighter(fill, 0.6);
  t.fill2 = fill;
  t.outline = size * 0.12;
  t.outlineColour = palette::textBlue;
  drawText(cr, text, x, y, t);
}

// Draws the booster named by the "booster" parameter, with lengths given as shares of the shorter
// side `s`. That lets the same code fill the registered icon and the smaller prize canvas of
// drawClaimButton. A name that matches no branch throws, so a misspelt parameter stops the drawing
// and does not leave an empty icon.
void drawBoosterIcon(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), s = std::min(w, h);
  double cx = w / 2, cy = h / 2;
  std::string b = p.str("booster", "three_ball");
  if (b == "three_ball") {
    // Three bubbles on a turning arrow: swap in a third ball.
    cairo_set_line_width(cr, s * 0.06);
    // Angles run clockwise because y points down, so going from 0.15 to 0.85 of pi passes through
    // the bottom. The arc is stroked first, and the bubbles drawn afterwards cover parts of it.
    cairo_arc(cr, cx, cy + s * 0.04, s * 0.34, M_PI * 0.15, M_PI * 0.85);
    setRgb(cr, palette::gold);
    cairo_stroke(cr);
    drawColourBubble(cr, cx - s * 0.25, cy + s * 0.12, s * 0.17, 1);
    drawColourBubble(cr, cx + s * 0.25, cy + s * 0.12, s * 0.17, 3);
    drawColourBubble(cr, cx, cy - s * 0.2, s * 0.19, 4);
  } else if (b == "color_bomb") {
    drawColourBubble(cr, cx, cy + s * 0.06, s * 0.32, 0);
    // The clip holds the coloured wedges inside the ball. They are drawn with radius 0.34 against
    // the ball's 0.32, so their curved ends are cut exactly at its edge and leave no gap. The clip
    // must be undone by the restore below, or the neck, fuse and spark would be cut off too.
    cairo_save(cr);
    cairo_arc(cr, cx, cy + s * 0.06, s * 0.32, 0, 2 * M_PI);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
      // Starting at the centre makes cairo_arc add the first straight side, and closing the path
      // adds the second. Each of the five wedges spans 72 degrees and takes colours 1 to 5; at
      // 0.85 opacity the ball beneath keeps some of its shading.
      cairo_move_to(cr, cx, cy + s * 0.06);
      cairo_arc(cr, cx, cy + s * 0.06, s * 0.34, i * 2 * M_PI / 5, (i + 1) * 2 * M_PI / 5);
      cairo_close_path(cr);
      setRgb(cr, palette::bubble(i + 1).base, 0.85);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    glint(cr, cx, cy + s * 0.06, s * 0.32);
    // The neck reaches from 0.34 to 0.24 of `s` above the centre and the ball's top lies at 0.26,
    // so the two overlap by 0.02 and no gap shows between them.
    roundedRect(cr, cx - s * 0.08, cy - s * 0.34, s * 0.16, s * 0.1, 3);
    setRgb(cr, hexColor("#5b6472"));
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - s * 0.33);
    cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.45, cx + s * 0.15, cy - s * 0.4, cx + s * 0.18, cy - s * 0.44);
    setRgb(cr, hexColor("#8a6a3a"));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    starPath(cr, cx + s * 0.2, cy - s * 0.45, s * 0.08, s * 0.03, 6);
    setRgb(cr, hexColor("#ffd23a"));
    cairo_fill(cr);
  } else if (b == "super_aim") {
    // A scope over a dotted aim line.
    for (int i = 0; i < 5; ++i) {
      // The dots climb from lower left to (0.02, -0.08), close to the scope's centre at (0.05,
      // -0.05). The scope is painted after them, so its nearly opaque glass covers the last three.
      cairo_arc(cr, cx - s * 0.3 + i * s * 0.08, cy + s * 0.32 - i * s * 0.1, s * 0.025, 0, 2 * M_PI);
      setRgb(cr, palette::white);
      cairo_fill(cr);
    }
    double r = s * 0.28;
    cairo_arc(cr, cx + s * 0.05, cy - s * 0.05, r, 0, 2 * M_PI);
    setRgb(cr, hexColor("#e9f6ff"), 0.9);
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#e0413a"));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.035);
    // Both hairs go into one path and are stroked together. They reach 1.25 times the radius, so
    // they stick out of the ring by a quarter of it.
    cairo_move_to(cr, cx + s * 0.05, cy - s * 0.05 - r * 1.25);
    cairo_line_to(cr, cx + s * 0.05, cy - s * 0.05 + r * 1.25);
    cairo_move_to(cr, cx + s * 0.05 - r * 1.25, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.05 + r * 1.25, cy - s * 0.05);
    cairo_stroke(cr);
    cairo_arc(cr, cx + s * 0.05, cy - s * 0.05, s * 0.05, 0, 2 * M_PI);
    setRgb(cr, hexColor("#e0413a"));
    cairo_fill(cr);
  } else if (b == "phoenix_egg") {
    drawPhoenixEgg(cr, cx, cy + s * 0.03, s * 0.4);
  } else if (b == "add5") {
    drawColourBubble(cr, cx - s * 0.12, cy + s * 0.04, s * 0.28, 3);
    badgeText(cr, "+5", cx + s * 0.16, cy + s * 0.16, s * 0.34, hexColor("#4fd13a"));
  } else if (b == "random_skill") {
    drawPotion(cr, cx, cy + s * 0.04, s * 0.8, hexColor("#b36bff"));
    TextStyle t;
    t.size = s * 0.3;
    t.fill = palette::white;
    t.outline = s * 0.03;
    t.outlineColour = hexColor("#5a2a9a");
    drawText(cr, "?", cx, cy + s * 0.17, t);
  } else if (b == "skill_fire" || b == "skill_flash" || b == "skill_ice" || b == "skill_wind") {
    // A skill's potion with its sign on the glass.
    int idx = b == "skill_fire" ? 1 : b == "skill_flash" ? 2 : b == "skill_ice" ? 3 : 4;
    // `idx` picks both the potion's colour and the sign on it: 1 fire, 2 flash, 3 ice, 4 wind. The
    // outer condition lets in just these four names, which is why the last branches need no check
    // of their own. A fifth skill has to be added in all of these places.
    drawPotion(cr, cx, cy + s * 0.02, s * 0.85, palette::bubble(idx).base);
    double by = cy + s * 0.12;
    if (idx == 1) {
      // A flame of three tongues in fire's own colours, outlined: a single
      // white tongue on the glass read as a drop, and the ice and the blue
      // bubbles own the drop.
      const double base = by + s * 0.15, tall = s * 0.38;
      // The three tongues are laid down before any painting, so one gradient runs through them all
      // and one preserved path serves both fill and outline.
      flamePath(cr, cx - s * 0.09, base, s * 0.09, tall * 0.62, -s * 0.06);
      flamePath(cr, cx + s * 0.09, base, s * 0.09, tall * 0.62, s * 0.06);
      flamePath(cr, cx, base, s * 0.13, tall, s * 0.02);
      setLinear(cr, 0, base, 0, base - tall,
                {{0, hexColor("#fff3a6")}, {0.45, hexColor("#ffb21f")}, {1, hexColor("#ff5a12")}});
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, s * 0.022);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      setRgb(cr, hexColor("#7a1608"));
      cairo_stroke(cr);
      // The pale core comes after the outline is stroked; painted earlier, it would be crossed by
      // the dark edges of the tongues.
      flamePath(cr, cx, base - s * 0.01, s * 0.06, tall * 0.45, s * 0.01);
      setRgb(cr, hexColor("#fffbe0"));
      cairo_fill(cr);
    } else if (idx == 2) {
      cairo_move_to(cr, cx + s * 0.03, by - s * 0.17);
      cairo_line_to(cr, cx - s * 0.09, by + s * 0.01);
      cairo_line_to(cr, cx, by + s * 0.01);
      cairo_line_to(cr, cx - s * 0.04, by + s * 0.14);
      cairo_line_to(cr, cx + s * 0.09, by - s * 0.03);
      cairo_line_to(cr, cx + s * 0.01, by - s * 0.03);
      cairo_close_path(cr);
    } else if (idx == 3) {
      starPath(cr, cx, by - s * 0.02, s * 0.14, s * 0.05, 6);
    } else {
      leafPath(cr, cx, by - s * 0.02, s * 0.26);
    }
    // The flash, ice and wind branches leave an unpainted path behind, and this fills it in white.
    // Fire is left out because it has already painted itself in its own colours.
    if (idx != 1) {
      setRgb(cr, palette::white, 0.95);
      cairo_fill(cr);
    }
  } else if (b == "skill_any") {
    // The four skill colours in one bottle: the generic skill icon.
    drawPotion(cr, cx, cy, s * 0.85, palette::bubble(1).base);
    // `i % 2` gives the column and the whole-number `i / 2` the row, making a 2 by 2 block. For i
    // = 3 the dot sits 0.12 right of and 0.19 below the centre, in colour 4.
    for (int i = 0; i < 4; ++i) {
      cairo_arc(cr, cx - s * 0.12 + (i % 2) * s * 0.24, cy + s * 0.05 + (i / 2) * s * 0.14, s * 0.07, 0, 2 * M_PI);
      setRgb(cr, palette::bubble(i + 1).light);
      cairo_fill(cr);
    }
  } else {
    throw std::runtime_error("unknown booster \"" + b + "\"");
  }
  // Greying comes last because it works on the finished pixels, whichever branch drew them.
  if (p.flag("grey", false)) greyOut(c);
}

// --------------------------------------------------------------- map

void drawLevelButton(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  // The centre is raised by 2 and the radius cut by 6 to leave room for the rim below. At 90 x 90
  // the centre is at 43 and the radius is 39, so the rim, drawn 4 lower, ends at 86.
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2 - 2, r = std::min(w, h) / 2 - 6;
  bool pet = p.str("mode", "pet") == "pet", hard = p.flag("hard", false), locked = p.flag("locked", false);
  // Hard outranks the mode for the colour of the face, but the mode still chooses the paw or the
  // star further down. A mode other than "pet" is accepted and gets the pink face and the star.
  Rgb face = hard ? hexColor("#e8433a") : pet ? hexColor("#36a8f0") : hexColor("#f58ad0");
  // The face is greyed before it is mixed, so the mode's tint is gone and just its brightness
  // remains. Locking is done colour by colour here, not with greyOut, so the padlock added at the
  // end keeps its yellow.
  if (locked) face = mix(grey(face), hexColor("#8a94a6"), 0.5);
  softShadow(c, [&](cairo_t* d) { cairo_arc(d, cx, cy + 5, r, 0, 2 * M_PI); }, 4, 0, 0, 0.45);
  // This dark disc lies 4 lower than the glossy one and must be painted first; what stays visible
  // is a crescent that reads as the button's side.
  cairo_arc(cr, cx, cy + 4, r, 0, 2 * M_PI);
  setRgb(cr, darker(face, 0.4));
  cairo_fill(cr);
  glossySphere(cr, cx, cy, r, face, lighter(face, 0.55), darker(face, 0.25));
  cairo_arc(cr, cx, cy, r - 1, 0, 2 * M_PI);
  setRgb(cr, hard ? palette::gold : palette::white, 0.95);
  cairo_set_line_width(cr, hard ? 3.5 : 2.5);
  cairo_stroke(cr);
  if (hard) {
    // Little horns mark the hard levels.
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, cx + side * r * 0.45, cy - r * 0.8);
      cairo_line_to(cr, cx + side * r * 0.75, cy - r * 1.12);
      cairo_line_to(cr, cx + side * r * 0.8, cy - r * 0.6);
      cairo_close_path(cr);
      setRgb(cr, locked ? grey(palette::gold) : palette::gold);
      cairo_fill(cr);
    }
  }
  // The mode's sign in the upper half; the level number sits in the lower half.
  Rgb sign = locked ? hexColor("#d8dce4") : palette::white;
  if (pet) drawPaw(cr, cx, cy - r * 0.3, r * 0.62, sign, 0.95);
  else {
    starPath(cr, cx, cy - r * 0.32, r * 0.34, r * 0.15, 5);
    setRgb(cr, sign, 0.95);
    cairo_fill(cr);
  }
  if (locked) {
    // The shackle is the upper half of a circle centred on the body's top edge. It is stroked
    // before the body, which then covers its lower ends. Body and shackle scale with `ls`, a
    // little over half the button's radius.
    double lx = cx + r * 0.62, ly = cy + r * 0.55, ls = r * 0.55;
    cairo_arc(cr, lx, ly - ls * 0.3, ls * 0.28, M_PI, 2 * M_PI);
    setRgb(cr, hexColor("#5b6472"));
    cairo_set_line_width(cr, ls * 0.14);
    cairo_stroke(cr);
    roundedRect(cr, lx - ls * 0.42, ly - ls * 0.3, ls * 0.84, ls * 0.7, ls * 0.12);
    setRgb(cr, hexColor("#ffc21a"));
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#9a5c00"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// The centre is moved down by 0.06 of the height because the shackle makes the lock taller above
// it than below. At 120 x 120 the drawing then runs from about 15 to 108. The body's rectangle is
// written twice, for the shadow and for the fill, and the two must be changed together.
void drawEpisodeLock(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2 + h * 0.06, s = std::min(w, h);
  softShadow(c, [&](cairo_t* d) { roundedRect(d, cx - s * 0.36, cy - s * 0.16, s * 0.72, s * 0.5, s * 0.1); }, 5, 0, 4, 0.4);
  cairo_set_line_width(cr, s * 0.11);
  cairo_arc(cr, cx, cy - s * 0.16, s * 0.22, M_PI, 2 * M_PI);
  setRgb(cr, hexColor("#8a94a3"));
  cairo_stroke(cr);
  roundedRect(cr, cx - s * 0.36, cy - s * 0.16, s * 0.72, s * 0.5, s * 0.1);
  setLinear(cr, 0, cy - s * 0.16, 0, cy + s * 0.34, {{0, {1, 0.88, 0.4}}, {1, {0.88, 0.52, 0.05}}});
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#9a5c00"));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  starPath(cr, cx, cy + s * 0.09, s * 0.16, s * 0.07, 5);
  setRgb(cr, palette::white);
  cairo_fill(cr);
}

void drawTopCloud(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  auto puffs = [&](cairo_t* d, double dy) {
    // The generator is made anew from a fixed seed inside the lambda, so the shadow pass and the
    // fill pass get the same puffs, as does each later run. Were it shared between the calls, the
    // second would go on with other numbers and the cloud would not fit its shadow.
    Rand local(hashText("top_cloud"));
    cairo_rectangle(d, 0, 0, w, h * 0.45 + dy);
    for (int i = 0; i < 16; ++i) {
      // Sixteen puffs are spread from edge to edge: at 720 x 300 their centres are 48 apart before
      // the jitter, with radii from 48 to 90. The lowest can reach 189 + 90 = 279, which leaves
      // some room for the shadow. An extra draw from the generator would change the puffs after
      // it.
      double x = i * w / 15.0 + local.range(-15, 15), r = local.range(h * 0.16, h * 0.3);
      double y = h * 0.45 + local.range(-h * 0.05, h * 0.18) + dy;
      // Without a new sub-path cairo would join each circle to the end of the one before it with a
      // straight line.
      cairo_new_sub_path(d);
      cairo_arc(d, x, y, r, 0, 2 * M_PI);
    }
  };
  // Puffs overlap each other and the rectangle. The winding rule fills such overlaps solid, where
  // the even-odd rule would punch holes in them.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  softShadow(c, [&](cairo_t* d) { puffs(d, 0); }, 10, 0, 8, 0.3);
  puffs(cr, 0);
  setLinear(cr, 0, 0, 0, h, {{0, {0.84, 0.9, 1}}, {1, {1, 1, 1}}});
  cairo_fill(cr);
}

// --------------------------------------------------------------- prizes

void drawDiamondIcon(Canvas& c, const Params& p) {
  double s = std::min(c.width(), c.height());
  if (p.flag("pile", false)) {
    // The two back diamonds go first, so the larger middle one overlaps them.
    drawDiamond(c.cr(), c.width() * 0.3, c.height() * 0.62, s * 0.5);
    drawDiamond(c.cr(), c.width() * 0.7, c.height() * 0.62, s * 0.5);
    drawDiamond(c.cr(), c.width() * 0.5, c.height() * 0.42, s * 0.62);
    return;
  }
  drawDiamond(c.cr(), c.width() / 2.0, c.height() / 2.0, s * 0.92);
}

void drawHeartIcon(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), s = std::min(w, h);
  drawHeart(cr, w / 2, h / 2, s * 0.9, hexColor("#f0413c"));
  if (p.flag("infinite", false)) {
    cairo_save(cr);
    // With the origin moved to the crossing point, the left loop can be written with negative
    // offsets.
    cairo_translate(cr, w / 2, h / 2 - s * 0.02);
    cairo_set_line_width(cr, s * 0.07);
    cairo_move_to(cr, 0, 0);
    // Four curves trace the sign: out over the right loop, back under it, then over and under the
    // left one. At the origin the control points lie opposite each other, such as (0.1, 0.12) and
    // (-0.1, -0.12), so the line crosses itself without a kink.
    cairo_curve_to(cr, s * 0.1, -s * 0.14, s * 0.26, -s * 0.1, s * 0.24, 0);
    cairo_curve_to(cr, s * 0.22, s * 0.1, s * 0.1, s * 0.12, 0, 0);
    cairo_curve_to(cr, -s * 0.1, -s * 0.12, -s * 0.22, -s * 0.1, -s * 0.24, 0);
    cairo_curve_to(cr, -s * 0.26, s * 0.1, -s * 0.1, s * 0.14, 0, 0);
    setRgb(cr, palette::white);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

void drawMedal(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  // The radius is held back by the height as well as the width, so the ribbons keep their space.
  // At 70 x 90 it is 67.5 * 0.36 = 24.3; the disc's top is then at about 37 and covers the ribbon
  // ends at 45, which is why the ribbons are drawn first.
  double w = c.width(), h = c.height(), cx = w / 2, r = std::min(w, h * 0.75) * 0.36;
  std::string metal = p.str("metal", "gold");
  // A metal other than gold or silver is not refused: it gets the bronze colour here and the
  // number 3 below.
  Rgb base = metal == "gold" ? hexColor("#ffc21a") : metal == "silver" ? hexColor("#c9d1db") : hexColor("#d98a4e");
  for (int side = -1; side <= 1; side += 2) {
    cairo_move_to(cr, cx + side * r * 0.2, h * 0.05);
    cairo_line_to(cr, cx + side * r * 0.9, h * 0.05);
    cairo_line_to(cr, cx + side * r * 0.5, h * 0.5);
    cairo_line_to(cr, cx, h * 0.5);
    cairo_close_path(cr);
    setRgb(cr, side < 0 ? hexColor("#2f95ea") : hexColor("#e8433a"));
    cairo_fill(cr);
  }
  double cy = h - r - 4;
  glossySphere(cr, cx, cy, r, base, lighter(base, 0.6), darker(base, 0.4));
  cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
  setRgb(cr, darker(base, 0.2), 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle t;
  t.size = r * 0.95;
  t.fill = palette::white;
  t.outline = 2;
  t.outlineColour = darker(base, 0.5);
  drawText(cr, metal == "gold" ? "1" : metal == "silver" ? "2" : "3", cx, cy, t);
}

// The claim button of a reward: an orange button carrying the prize; its
// disabled look is a muted green-grey.
void drawClaimButton(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  bool disabled = p.flag("disabled", false);
  // "ready": the look of a reward that can be taken now, green and lit.
  bool ready = p.flag("ready", false);
  // When both flags are set, disabled wins over ready.
  Rgb face = disabled ? hexColor("#9fb39a") : ready ? hexColor("#45c23a") : hexColor("#ff9a1f");
  // `pad` is the margin round the button and `depth` the height of its visible side. Face and side
  // are equally tall, the side set lower by `depth`: at height 90 the face covers 5 to 79 and the
  // side 11 to 85.
  double pad = 5, depth = 6;
  softShadow(c, [&](cairo_t* d) { roundedRect(d, pad, pad + depth, w - 2 * pad, h - 2 * pad - depth, 18); }, 4, 0, 2, 0.35);
  roundedRect(cr, pad, pad + depth, w - 2 * pad, h - 2 * pad - depth, 18);
  setRgb(cr, darker(face, 0.35));
  cairo_fill(cr);
  roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad - depth, 18);
  Rgb l = lighter(face, 0.35);
  setLinear(cr, 0, pad, 0, h - pad - depth, {{0, l}, {1, face}});
  cairo_fill(cr);
  // The prize picture, drawn on its own canvas and placed on the button.
  double s = h - 2 * pad - depth - 6;
  // The separate canvas lets the prize be greyed without touching the button. Its side is the
  // height less 22, so 68 on the registered size; a button must be taller than that for any prize
  // to fit.
  Canvas prize(static_cast<int>(s), static_cast<int>(s));
  nlohmann::json j = p.json();
  std::string kind = p.str("prize", "diamond");
  if (kind == "diamond") {
    drawDiamond(prize.cr(), s / 2, s / 2, s * 0.85);
  } else if (kind == "life") {
    drawHeart(prize.cr(), s / 2, s / 2, s * 0.85, hexColor("#f0413c"));
  } else {
    // Any other prize name is passed on as a booster's name, so an unknown one throws in
    // drawBoosterIcon. The parameters are changed in a copy, with "grey" turned off so that the
    // prize is not greyed there and again below.
    j["booster"] = kind;
    j["grey"] = false;
    Params inner(j);
    drawBoosterIcon(prize, inner);
  }
  // This must come before the prize is placed: empty pixels stay empty, and the button keeps its
  // own muted colour.
  if (disabled) greyOut(prize);
  composite(c, prize, (w - s) / 2, pad + 3);
}

void drawAchievementIcon(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, s = std::min(w, h);
  softShadow(c, [&](cairo_t* d) { cairo_arc(d, cx, cy + 3, s * 0.44, 0, 2 * M_PI); }, 4, 0, 0, 0.35);
  glossySphere(cr, cx, cy, s * 0.44, hexColor("#5ab4ff"), hexColor("#d6efff"), hexColor("#1f5fb0"));
  // An unknown value does not throw here, unlike in drawBoosterIcon and drawSymbol; it falls
  // through to the flag at the end.
  std::string what = p.str("what", "stars");
  if (what == "stars") {
    Canvas star(static_cast<int>(s * 0.5), static_cast<int>(s * 0.5));
    drawStarShape(star, s * 0.25, s * 0.25, s * 0.22, palette::gold, false);
    // The star is drawn once and placed three times by its top-left corner. As its centre lies
    // 0.25 in from that corner, the first one lands 0.11 left of and 0.09 below the ball's centre.
    // Later stars overlap earlier ones.
    composite(c, star, cx - s * 0.36, cy - s * 0.16);
    composite(c, star, cx - s * 0.14, cy - s * 0.32);
    composite(c, star, cx - s * 0.02, cy - s * 0.1);
  } else if (what == "bubbles") {
    // Three bubbles flying up from a launcher: bubbles shot.
    cairo_move_to(cr, cx - s * 0.16, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.16, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.16);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.16);
    cairo_close_path(cr);
    setRgb(cr, hexColor("#6b4a2a"));
    cairo_fill(cr);
    const double at[3][2] = {{0, 0.04}, {-0.14, -0.16}, {0.13, -0.22}};
    for (int i = 0; i < 3; ++i) {
      const auto& tone = palette::bubble(i + 1);
      glossySphere(cr, cx + s * at[i][0], cy + s * at[i][1], s * 0.1, tone.base, tone.light, tone.dark);
    }
  } else if (what == "skills") {
    // A full skill bottle with a spark: skills used.
    roundedRect(cr, cx - s * 0.16, cy - s * 0.1, s * 0.32, s * 0.38, s * 0.08);
    setRgb(cr, hexColor("#ec3b3b"));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.26, s * 0.14, s * 0.16);
    setRgb(cr, hexColor("#fff3d6"));
    cairo_fill(cr);
    starPath(cr, cx + s * 0.18, cy - s * 0.2, s * 0.1, s * 0.04, 4);
    setRgb(cr, palette::gold);
    cairo_fill(cr);
  } else if (what == "kittens") {
    // A kitten's face: kittens rescued.
    cairo_arc(cr, cx, cy + s * 0.04, s * 0.24, 0, 2 * M_PI);
    for (int side = -1; side <= 1; side += 2) {
      cairo_move_to(cr, cx + side * s * 0.22, cy - s * 0.04);
      cairo_line_to(cr, cx + side * s * 0.2, cy - s * 0.3);
      cairo_line_to(cr, cx + side * s * 0.06, cy - s * 0.16);
      cairo_close_path(cr);
    }
    setRgb(cr, hexColor("#ffb347"));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
      cairo_arc(cr, cx + side * s * 0.09, cy, s * 0.035, 0, 2 * M_PI);
      setRgb(cr, hexColor("#1f3a6e"));
      cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy + s * 0.1, s * 0.03, 0, 2 * M_PI);
    setRgb(cr, hexColor("#e94f6a"));
    cairo_fill(cr);
  } else if (what == "login") {
    // A calendar leaf with a tick: days in a row.
    roundedRect(cr, cx - s * 0.24, cy - s * 0.22, s * 0.48, s * 0.48, s * 0.06);
    setRgb(cr, palette::white);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.24, cy - s * 0.22, s * 0.48, s * 0.12);
    setRgb(cr, hexColor("#e8433a"));
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.12, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.16);
    cairo_line_to(cr, cx + s * 0.15, cy - s * 0.04);
    setRgb(cr, hexColor("#3fbf3f"));
    cairo_set_line_width(cr, s * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    // A flag on a hill: levels passed.
    cairo_move_to(cr, cx - s * 0.1, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.3);
    setRgb(cr, hexColor("#6b4a2a"));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.08, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.18);
    cairo_line_to(cr, cx - s * 0.08, cy - s * 0.05);
    cairo_close_path(cr);
    setRgb(cr, hexColor("#e8433a"));
    cairo_fill(cr);
    starPath(cr, cx + s * 0.04, cy - s * 0.18, s * 0.06, s * 0.025, 5);
    setRgb(cr, palette::white);
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- pointers

void drawLessonArrow(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2;
  // Points up; the game turns it towards what it shows (180 degrees to
  // point down).
  auto path = [&](cairo_t* d) {
    // The shape takes its context as an argument, so the shadow and the arrow itself come from the
    // same path. The margin of 4 leaves room for half of the 3 wide outline.
    cairo_move_to(d, cx - w * 0.2, h - 4);
    cairo_line_to(d, cx + w * 0.2, h - 4);
    cairo_line_to(d, cx + w * 0.2, h * 0.5);
    cairo_line_to(d, w - 4, h * 0.5);
    cairo_line_to(d, cx, 4);
    cairo_line_to(d, 4, h * 0.5);
    cairo_line_to(d, cx - w * 0.2, h * 0.5);
    cairo_close_path(d);
  };
  softShadow(c, path, 4, 0, 3, 0.4);
  path(cr);
  setLinear(cr, 0, h, 0, 0, {{0, {1, 0.95, 0.5}}, {1, {1, 0.6, 0.1}}});
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#b35a00"));
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void drawHand(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), s = std::min(w, h);
  // A pointing hand, index finger up-left at the tip of the picture.
  auto path = [&](cairo_t* d) {
    // The finger, the palm and the three folded fingers overlap in one path and fill as one shape,
    // but the stroke follows the edge of each part, and so draws the lines between the fingers.
    // The lesson pictures place this hand by its fingertip, so moving the finger here shifts what
    // they point at.
    roundedRect(d, s * 0.28, s * 0.05, s * 0.17, s * 0.55, s * 0.085);
    roundedRect(d, s * 0.25, s * 0.42, s * 0.55, s * 0.45, s * 0.16);
    for (int i = 0; i < 3; ++i) roundedRect(d, s * (0.44 + i * 0.12), s * 0.33, s * 0.13, s * 0.3, s * 0.065);
  };
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  softShadow(c, path, 4, 2, 3, 0.35);
  path(cr);
  setRgb(cr, hexColor("#ffe0c2"));
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#b36b3a"));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The cuff is painted last: it starts at 0.8, above the palm's end at 0.87, and so hides the
  // palm's lower outline.
  roundedRect(cr, s * 0.25, s * 0.8, s * 0.55, s * 0.16, s * 0.05);
  setRgb(cr, hexColor("#2f95ea"));
  cairo_fill(cr);
}

// --------------------------------------------------------------- symbols

void drawSymbol(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), s = std::min(w, h), cx = w / 2, cy = h / 2;
  std::string name = p.str("symbol", "check");
  // Both lambdas below hold `col` by reference, so a branch may still replace it before it calls
  // them, as the trophy and the lock do to fall back to gold instead of white.
  Rgb col = p.colour("colour", palette::white);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto outlined = [&](double width) {
    // Strokes the path twice, first dark and 0.08 wider, then in the symbol's colour, which leaves
    // a dark edge of 0.04 on each side. The first stroke has to preserve the path for the second;
    // the second clears it, so the next part starts afresh.
    setRgb(cr, palette::textBlue, 0.85);
    cairo_set_line_width(cr, width + s * 0.08);
    cairo_stroke_preserve(cr);
    setRgb(cr, col);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  auto filled = [&] {
    // The dark stroke goes first and the fill then covers its inner half. At 56 pixels the stroke
    // is about 4.5 wide, of which some 2.2 stays visible outside the shape.
    setRgb(cr, palette::textBlue, 0.85);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke_preserve(cr);
    setRgb(cr, col);
    cairo_fill(cr);
  };
  if (name == "check") {
    cairo_move_to(cr, cx - s * 0.32, cy);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.25);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.28);
    outlined(s * 0.14);
  } else if (name == "cross") {
    // Both bars belong to one path, so the dark edge of both is laid down before any colour and
    // does not cut across the middle.
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    cairo_move_to(cr, cx + s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.3, cy + s * 0.3);
    outlined(s * 0.13);
  } else if (name == "plus") {
    cairo_move_to(cr, cx - s * 0.3, cy);
    cairo_line_to(cr, cx + s * 0.3, cy);
    cairo_move_to(cr, cx, cy - s * 0.3);
    cairo_line_to(cr, cx, cy + s * 0.3);
    outlined(s * 0.15);
  } else if (name == "sound" || name == "music") {
    if (name == "sound") {
      cairo_move_to(cr, cx - s * 0.35, cy - s * 0.12);
      cairo_line_to(cr, cx - s * 0.18, cy - s * 0.12);
      cairo_line_to(cr, cx + s * 0.05, cy - s * 0.32);
      cairo_line_to(cr, cx + s * 0.05, cy + s * 0.32);
      cairo_line_to(cr, cx - s * 0.18, cy + s * 0.12);
      cairo_line_to(cr, cx - s * 0.35, cy + s * 0.12);
      cairo_close_path(cr);
      filled();
      // The wave spans 0.8 radians either side of straight right. It can start without a move
      // because filled() has cleared the path; a leftover point would be joined to the arc by a
      // line.
      cairo_arc(cr, cx + s * 0.08, cy, s * 0.16, -0.8, 0.8);
      outlined(s * 0.06);
      cairo_arc(cr, cx + s * 0.08, cy, s * 0.3, -0.8, 0.8);
      outlined(s * 0.06);
    } else {
      cairo_arc(cr, cx - s * 0.16, cy + s * 0.22, s * 0.11, 0, 2 * M_PI);
      filled();
      cairo_arc(cr, cx + s * 0.22, cy + s * 0.14, s * 0.11, 0, 2 * M_PI);
      filled();
      cairo_move_to(cr, cx - s * 0.06, cy + s * 0.2);
      cairo_line_to(cr, cx - s * 0.06, cy - s * 0.3);
      cairo_line_to(cr, cx + s * 0.32, cy - s * 0.38);
      cairo_line_to(cr, cx + s * 0.32, cy + s * 0.12);
      outlined(s * 0.07);
    }
  } else if (name == "gear") {
    starPath(cr, cx, cy, s * 0.42, s * 0.32, 8);
    filled();
    cairo_arc(cr, cx, cy, s * 0.13, 0, 2 * M_PI);
    setRgb(cr, palette::textBlue);
    cairo_fill(cr);
  } else if (name == "door") {
    roundedRect(cr, cx - s * 0.25, cy - s * 0.36, s * 0.46, s * 0.72, s * 0.06);
    filled();
    cairo_arc(cr, cx + s * 0.1, cy, s * 0.05, 0, 2 * M_PI);
    setRgb(cr, palette::textBlue);
    cairo_fill(cr);
  } else if (name == "clock") {
    cairo_arc(cr, cx, cy, s * 0.38, 0, 2 * M_PI);
    filled();
    cairo_move_to(cr, cx, cy - s * 0.26);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.1);
    setRgb(cr, palette::textBlue);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
  } else if (name == "friends") {
    for (int i = 0; i < 2; ++i) {
      // The second figure is drawn at 0.85 of the size and over the first. Both bodies are half
      // discs resting on the same line, 0.32 below the centre, so the pair stands level.
      double x = cx + (i ? s * 0.16 : -s * 0.12), sc = i ? 0.85 : 1.0;
      cairo_arc(cr, x, cy - s * 0.14 * sc, s * 0.14 * sc, 0, 2 * M_PI);
      filled();
      cairo_arc(cr, x, cy + s * 0.32, s * 0.26 * sc, M_PI, 2 * M_PI);
      cairo_close_path(cr);
      filled();
    }
  } else if (name == "mail") {
    roundedRect(cr, cx - s * 0.38, cy - s * 0.26, s * 0.76, s * 0.52, s * 0.06);
    filled();
    cairo_move_to(cr, cx - s * 0.36, cy - s * 0.22);
    cairo_line_to(cr, cx, cy + s * 0.06);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.22);
    setRgb(cr, palette::textBlue);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
  } else if (name == "trophy") {
    cairo_move_to(cr, cx - s * 0.28, cy - s * 0.36);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.36);
    cairo_curve_to(cr, cx + s * 0.28, cy + s * 0.05, cx + s * 0.1, cy + s * 0.1, cx + s * 0.06, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.36);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.14);
    cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.28, cy + s * 0.05, cx - s * 0.28, cy - s * 0.36);
    cairo_close_path(cr);
    // The colour is read again because the default differs here; one given in the parameters still
    // wins. It must be set before filled() uses it.
    col = p.colour("colour", palette::gold);
    filled();
  } else if (name == "gift") {
    roundedRect(cr, cx - s * 0.34, cy - s * 0.1, s * 0.68, s * 0.46, s * 0.05);
    filled();
    roundedRect(cr, cx - s * 0.4, cy - s * 0.26, s * 0.8, s * 0.18, s * 0.04);
    filled();
    // The ribbon runs from the lid's top to the bottom of the box, 0.26 above to 0.36 below the
    // centre, so it has to be painted after both.
    cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.26, s * 0.14, s * 0.62);
    setRgb(cr, hexColor("#e8433a"));
    cairo_fill(cr);
  } else if (name == "question") {
    TextStyle t;
    t.size = s * 0.8;
    t.fill = col;
    t.outline = s * 0.05;
    t.outlineColour = palette::textBlue;
    drawText(cr, "?", cx, cy, t);
  } else if (name == "spinner") {
    // The waiting mark: twelve dots fading round a circle.
    for (int i = 0; i < 12; ++i) {
      double a = i * M_PI / 6;
      cairo_arc(cr, cx + std::cos(a) * s * 0.36, cy + std::sin(a) * s * 0.36, s * 0.07, 0, 2 * M_PI);
      // Opacity rises from 0.15 at the first dot to 1 at the last; the fourth, straight below the
      // centre, has about 0.38. With y pointing down the dots go clockwise, so the brightest leads
      // when the mark is turned that way.
      setRgb(cr, col, 0.15 + 0.85 * i / 11.0);
      cairo_fill(cr);
    }
  } else if (name == "paw") {
    drawPaw(cr, cx, cy + s * 0.05, s * 0.8, col, 1.0);
  } else if (name == "lock") {
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, M_PI, 2 * M_PI);
    setRgb(cr, palette::textBlue);
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
    roundedRect(cr, cx - s * 0.3, cy - s * 0.08, s * 0.6, s * 0.44, s * 0.08);
    col = p.colour("colour", palette::gold);
    filled();
  } else {
    throw std::runtime_error("unknown symbol \"" + name + "\"");
  }
}

// The "You win" picture: a big word on a burst of stars.
void drawYouWin(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  // The rays and stars go first so that the word lies on top. The star's canvas is a fixed 50
  // pixels and just its positions follow the picture's size, while the letters scale with the
  // height alone, whatever the length of the text.
  drawRays(cr, w / 2, h / 2, std::min(w, h) * 0.8, 18, hexColor("#fff1a0"), 0.6);
  Canvas star(50, 50);
  drawStarShape(star, 25, 25, 22, palette::gold, false);
  composite(c, star, w * 0.08, h * 0.08);
  composite(c, star, w * 0.84, h * 0.12);
  composite(c, star, w * 0.78, h * 0.62);
  TextStyle t;
  t.size = h * 0.42;
  t.gradient = true;
  t.fill = hexColor("#fffbe0");
  t.fill2 = hexColor("#ffb81a");
  t.outline = h * 0.045;
  t.outlineColour = hexColor("#b3420c");
  t.shadowDy = h * 0.04;
  drawText(cr, p.str("text", "YOU WIN!"), w / 2, h / 2, t);
}

// Initialising this constant at program start is what makes the pictures available by name; a new
// draw function needs its own line here. The numbers are a kind's registered size, but the lesson
// pictures find kinds such as "hand", "symbol" and "booster_icon" by name and draw them on
// canvases of other sizes. A draw function must therefore measure its canvas, and renaming a kind
// means changing the lessons too.
const bool registered = [] {
  registerKind("booster_icon", drawBoosterIcon, 160, 160);
  registerKind("level_button", drawLevelButton, 90, 90);
  registerKind("episode_lock", drawEpisodeLock, 120, 120);
  registerKind("top_cloud", drawTopCloud, 720, 300);
  registerKind("diamond", drawDiamondIcon, 60, 60);
  registerKind("heart", drawHeartIcon, 60, 60);
  registerKind("medal", drawMedal, 70, 90);
  registerKind("claim_button", drawClaimButton, 170, 90);
  registerKind("achievement_icon", drawAchievementIcon, 100, 100);
  registerKind("lesson_arrow", drawLessonArrow, 70, 90);
  registerKind("hand", drawHand, 100, 100);
  registerKind("symbol", drawSymbol, 56, 56);
  registerKind("you_win", drawYouWin, 520, 200);
  return true;
}();

}  // namespace
}  // namespace assetgen
