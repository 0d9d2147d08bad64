// Pieces of the level's HUD and of the dialogs that end a level: the
// moves-left banner, the combo pictures, the skill bottles' sideways fill,
// the hard-level badge, the lost life, the offered bubbles, and the
// pictures of the launcher character and of the rescued kitten.
#include "ArtCommon.h"

namespace assetgen {
namespace {

// A rounded ribbon of a warm red with a gold edge, like the combo banner.
void drawWarnBanner(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), pad = 8;
  Rgb top = p.colour("top", hexColor("#ff7a4a")), bottom = p.colour("bottom", hexColor("#c8321e"));
  softShadow(c, [&](cairo_t* d) { roundedRect(d, pad, pad, w - 2 * pad, h - 2 * pad, h / 2); }, 6, 0, 3, 0.35);
  roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, (h - 2 * pad) / 2);
  setLinear(cr, 0, pad, 0, h - pad, {{0, top, 0.96}, {1, bottom, 0.96}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::gold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // A band of light along the top.
  roundedRect(cr, pad + h * 0.3, pad + 5, w - 2 * pad - h * 0.6, (h - 2 * pad) * 0.28, (h - 2 * pad) * 0.14);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
  cairo_fill(cr);
}

// The combo picture: a burst of rays behind a star (3 to 5 in a row), or
// behind a crown (a combo of 6, "max").
void drawComboBurst(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
  bool max = p.flag("max", false);
  Rgb ray = max ? palette::gold : hexColor("#ffb23a");
  drawRays(cr, cx, cy, r, 12, ray, 0.55);
  starPath(cr, cx, cy, r * 0.78, r * 0.4, 8, M_PI / 8);
  setRadial(cr, cx, cy, 0, cx, cy, r * 0.8, {{0, {1, 0.95, 0.6}}, {1, max ? palette::goldDark : hexColor("#e85a1e")}});
  cairo_fill(cr);
  if (max) {
    // A crown: a band with three points and a jewel on each.
    double cw = r * 0.9, ch = r * 0.55, x0 = cx - cw / 2, y0 = cy + ch * 0.45;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0, y0 - ch);
    cairo_line_to(cr, x0 + cw * 0.25, y0 - ch * 0.55);
    cairo_line_to(cr, cx, y0 - ch * 1.25);
    cairo_line_to(cr, x0 + cw * 0.75, y0 - ch * 0.55);
    cairo_line_to(cr, x0 + cw, y0 - ch);
    cairo_line_to(cr, x0 + cw, y0);
    cairo_close_path(cr);
    setLinear(cr, 0, y0 - ch * 1.25, 0, y0, {{0, {1, 0.93, 0.45}}, {1, palette::goldDark}});
    cairo_fill_preserve(cr);
    setRgb(cr, darker(palette::goldDark, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, x0 + cw * (0.2 + 0.3 * i), y0 - ch * 0.25, r * 0.08, 0, 2 * M_PI);
      setRgb(cr, palette::bubble(i == 1 ? 1 : 3).base);
      cairo_fill(cr);
    }
  } else {
    drawStarShape(c, cx, cy, r * 0.46, hexColor("#fff3a0"), false);
  }
  glint(cr, cx - r * 0.3, cy - r * 0.3, r * 0.18, 0.6);
}

// The fill of a skill bottle (the full bottle) turned a quarter clockwise:
// a bar that grows from its left, turned a quarter back, fills the bottle
// from the bottom.
void drawBottleFillSide(Canvas& c, const Params& p) {
  const Kind& bottle = findKind("bottle");
  Canvas upright(c.height(), c.width());
  nlohmann::json j = {{"colour", p.bubbleColour()}, {"part", "fill"}};
  bottle.draw(upright, Params(j));
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, c.width(), 0);
  cairo_rotate(cr, M_PI / 2);
  cairo_set_source_surface(cr, upright.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The mark of a hard level: a red shield with a white flame.
void drawHardBadge(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2;
  auto shield = [&](cairo_t* d) {
    cairo_new_path(d);
    cairo_move_to(d, cx, h - 6);
    cairo_curve_to(d, cx - w * 0.42, h * 0.62, w * 0.08, h * 0.3, w * 0.1, 10);
    cairo_line_to(d, w * 0.9, 10);
    cairo_curve_to(d, w * 0.92, h * 0.3, cx + w * 0.42, h * 0.62, cx, h - 6);
    cairo_close_path(d);
  };
  softShadow(c, shield, 4, 0, 2, 0.4);
  shield(cr);
  setLinear(cr, 0, 0, 0, h, {{0, hexColor("#ff6a5a")}, {1, hexColor("#b8201a")}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::white);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // The flame.
  double fy = h * 0.46, fs = h * 0.3;
  cairo_new_path(cr);
  cairo_move_to(cr, cx, fy - fs);
  cairo_curve_to(cr, cx + fs * 0.9, fy - fs * 0.2, cx + fs * 0.7, fy + fs * 0.8, cx, fy + fs * 0.8);
  cairo_curve_to(cr, cx - fs * 0.7, fy + fs * 0.8, cx - fs * 0.8, fy, cx - fs * 0.25, fy - fs * 0.35);
  cairo_curve_to(cr, cx - fs * 0.1, fy, cx + fs * 0.05, fy - fs * 0.4, cx, fy - fs);
  cairo_close_path(cr);
  setRgb(cr, palette::white);
  cairo_fill(cr);
}

// The life a player loses by leaving: a heart cracked in two, apart.
void drawLostLife(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h * 0.52, size = std::min(w, h) * 0.78;
  for (bool left : {true, false}) {
    // Each half leans away from the crack.
    cairo_save(cr);
    cairo_translate(cr, cx + (left ? -6 : 6), cy);
    cairo_rotate(cr, left ? -0.12 : 0.12);
    cairo_translate(cr, -cx, -cy);
    if (left) cairo_rectangle(cr, 0, 0, cx - 3, h);
    else cairo_rectangle(cr, cx + 3, 0, w - cx - 3, h);
    cairo_clip(cr);
    heartPath(cr, cx, cy, size);
    setRadial(cr, cx - size * 0.15, cy - size * 0.2, size * 0.05, cx, cy, size * 0.6,
              {{0, hexColor("#ff8a8a")}, {1, hexColor("#c81e2e")}});
    cairo_fill_preserve(cr);
    setRgb(cr, palette::white);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  glint(cr, cx - size * 0.26, cy - size * 0.18, size * 0.1, 0.7);
  // The life it costs.
  TextStyle minus;
  minus.size = size * 0.3;
  minus.fill = palette::white;
  minus.outline = 4;
  minus.outlineColour = hexColor("#8a2420");
  drawText(cr, "-1", w - size * 0.2, h - size * 0.2, minus);
}

// Ten more bubbles: a small heap of bubbles of every colour.
void drawOfferBubbles(Canvas& c, const Params&) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  // Three rows touching: 3, 2 and 1 bubbles.
  double r = std::min(w / 6.2, h / 5.6), cx = w / 2, base = h - r - 3, rise = r * std::sqrt(3.0);
  struct Spot {
    double dx, rows;
    int colour;
  };
  const Spot spots[] = {{-2, 0, 1}, {0, 0, 3}, {2, 0, 4}, {-1, 1, 2}, {1, 1, 5}, {0, 2, 1}};
  for (const Spot& s : spots) drawColourBubble(cr, cx + s.dx * r, base - s.rows * rise, r, s.colour);
}

// --- the launcher character and the rescued kitten (skeleton pictures) -------

const Rgb kOutline = hexColor("#4a2a3a");

void outlined(cairo_t* cr, Rgb fill, double width) {
  setRgb(cr, fill);
  cairo_fill_preserve(cr);
  setRgb(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The girl who fires the bubbles: "head" (with the face "idle", "happy" or
// "sad"), "body" (her dress), "arm" and "leg", each centred in its picture.
void drawGirlPart(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
  std::string part = p.str("part", "head");
  Rgb skin = hexColor("#ffd9b8"), hair = hexColor("#8a4a22"), dress = hexColor("#ff6f9a"),
      dressDark = hexColor("#d8406e");
  if (part == "head") {
    double r = std::min(w, h) * 0.36;
    // Hair behind: two buns and the back of the head.
    for (int side = -1; side <= 1; side += 2) {
      cairo_arc(cr, cx + side * r * 0.95, cy - r * 0.75, r * 0.42, 0, 2 * M_PI);
      outlined(cr, hair, 3);
    }
    cairo_arc(cr, cx, cy - r * 0.05, r * 1.08, 0, 2 * M_PI);
    outlined(cr, hair, 3);
    // The face.
    ellipsePath(cr, cx, cy + r * 0.12, r * 0.9, r * 0.82);
    setRadial(cr, cx - r * 0.3, cy - r * 0.2, r * 0.1, cx, cy, r, {{0, lighter(skin, 0.4)}, {1, skin}});
    cairo_fill_preserve(cr);
    setRgb(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A fringe.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - r * 0.92, cy - r * 0.05);
    cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.95, cx + r * 0.8, cy - r * 0.95, cx + r * 0.92, cy - r * 0.05);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.35, cx + r * 0.1, cy - r * 0.3, cx, cy - r * 0.45);
    cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.25, cx - r * 0.6, cy - r * 0.3, cx - r * 0.92, cy - r * 0.05);
    outlined(cr, hair, 3);
    // A bow on top.
    for (int side = -1; side <= 1; side += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, cx + side * r * 0.05, cy - r * 0.98);
      cairo_line_to(cr, cx + side * r * 0.5, cy - r * 1.22);
      cairo_line_to(cr, cx + side * r * 0.5, cy - r * 0.72);
      cairo_close_path(cr);
      outlined(cr, dress, 2.5);
    }
    cairo_arc(cr, cx, cy - r * 0.97, r * 0.13, 0, 2 * M_PI);
    outlined(cr, dressDark, 2.5);
    // Eyes, cheeks and mouth by the face.
    std::string face = p.str("face", "idle");
    double ey = cy + r * 0.12, ex = r * 0.36;
    for (int side = -1; side <= 1; side += 2) {
      if (face == "happy") {
        cairo_new_path(cr);
        cairo_arc_negative(cr, cx + side * ex, ey + r * 0.06, r * 0.14, -0.2, -M_PI + 0.2);
        setRgb(cr, kOutline);
        cairo_set_line_width(cr, 3.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
      } else {
        ellipsePath(cr, cx + side * ex, ey, r * 0.11, r * (face == "sad" ? 0.1 : 0.15));
        setRgb(cr, hexColor("#2a1a2a"));
        cairo_fill(cr);
        cairo_arc(cr, cx + side * ex - r * 0.04, ey - r * 0.05, r * 0.045, 0, 2 * M_PI);
        setRgb(cr, palette::white);
        cairo_fill(cr);
        if (face == "sad") {
          cairo_move_to(cr, cx + side * (ex + r * 0.16), ey - r * 0.26);
          cairo_line_to(cr, cx + side * (ex - r * 0.12), ey - r * 0.18);
          setRgb(cr, kOutline);
          cairo_set_line_width(cr, 3);
          cairo_stroke(cr);
        }
      }
      cairo_arc(cr, cx + side * r * 0.58, ey + r * 0.3, r * 0.12, 0, 2 * M_PI);
      setRgb(cr, hexColor("#ff7a8a"), 0.55);
      cairo_fill(cr);
    }
    cairo_new_path(cr);
    double my = cy + r * 0.55;
    if (face == "sad") {
      cairo_arc(cr, cx, my + r * 0.16, r * 0.16, -M_PI * 0.85, -M_PI * 0.15);
    } else {
      cairo_arc(cr, cx, my - r * 0.08, face == "happy" ? r * 0.2 : r * 0.14, M_PI * 0.15, M_PI * 0.85);
      if (face == "happy") {
        cairo_close_path(cr);
        setRgb(cr, hexColor("#e0506a"));
        cairo_fill_preserve(cr);
      }
    }
    setRgb(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else if (part == "body") {
    // A bell-shaped dress with a white collar and a star on the front.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w * 0.2, 6);
    cairo_line_to(cr, cx + w * 0.2, 6);
    cairo_curve_to(cr, cx + w * 0.26, h * 0.5, cx + w * 0.46, h * 0.75, cx + w * 0.46, h - 6);
    cairo_line_to(cr, cx - w * 0.46, h - 6);
    cairo_curve_to(cr, cx - w * 0.46, h * 0.75, cx - w * 0.26, h * 0.5, cx - w * 0.2, 6);
    cairo_close_path(cr);
    setLinear(cr, 0, 0, 0, h, {{0, lighter(dress, 0.2)}, {1, dressDark}});
    cairo_fill_preserve(cr);
    setRgb(cr, kOutline);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    ellipsePath(cr, cx, 12, w * 0.24, h * 0.1);
    outlined(cr, palette::white, 2.5);
    drawStarShape(c, cx, h * 0.58, w * 0.13, palette::gold, false);
    // The hem's band.
    cairo_rectangle(cr, cx - w * 0.44, h - 18, w * 0.88, 8);
    setRgb(cr, palette::white, 0.8);
    cairo_fill(cr);
  } else if (part == "arm") {
    // Hanging from its top: a puffed sleeve and a hand.
    roundedRect(cr, cx - w * 0.3, 4, w * 0.6, h * 0.42, w * 0.28);
    outlined(cr, dress, 2.5);
    roundedRect(cr, cx - w * 0.2, h * 0.38, w * 0.4, h * 0.42, w * 0.18);
    outlined(cr, skin, 2.5);
    cairo_arc(cr, cx, h - w * 0.3, w * 0.28, 0, 2 * M_PI);
    outlined(cr, skin, 2.5);
  } else if (part == "leg") {
    roundedRect(cr, cx - w * 0.2, 2, w * 0.4, h * 0.62, w * 0.16);
    outlined(cr, skin, 2.5);
    ellipsePath(cr, cx + w * 0.06, h - h * 0.16, w * 0.4, h * 0.14);
    outlined(cr, hexColor("#7a3a8a"), 2.5);
  } else if (part == "wand") {
    // A little wand with a star: what she points when she fires.
    cairo_move_to(cr, cx, h - 6);
    cairo_line_to(cr, cx, h * 0.38);
    setRgb(cr, kOutline);
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawStarShape(c, cx, h * 0.24, w * 0.42, palette::gold, false);
  } else {
    throw std::runtime_error("unknown girl part \"" + part + "\"");
  }
}

// The rescued kitten: "head", "body", "tail" and "paw".
void drawCatPart(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2;
  std::string part = p.str("part", "head");
  Rgb fur = hexColor("#ffb347"), furDark = hexColor("#e8872a"), edge = hexColor("#8a4a12");
  auto furOutline = [&](Rgb fill) {
    setRgb(cr, fill);
    cairo_fill_preserve(cr);
    setRgb(cr, edge);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  };
  if (part == "head") {
    drawKittenFace(cr, cx, cy + h * 0.05, std::min(w, h) * 0.95);
  } else if (part == "body") {
    ellipsePath(cr, cx, cy, w * 0.44, h * 0.4);
    furOutline(fur);
    ellipsePath(cr, cx, cy + h * 0.08, w * 0.24, h * 0.24);
    setRgb(cr, hexColor("#fff1dc"));
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr, cx + i * w * 0.2 - w * 0.06, cy - h * 0.36);
      cairo_line_to(cr, cx + i * w * 0.2, cy - h * 0.2);
      setRgb(cr, furDark);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
  } else if (part == "tail") {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + w * 0.3, h - 6);
    cairo_curve_to(cr, cx - w * 0.5, h * 0.8, cx - w * 0.4, h * 0.1, cx + w * 0.1, h * 0.12);
    setRgb(cr, edge);
    cairo_set_line_width(cr, w * 0.32);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    setRgb(cr, fur);
    cairo_set_line_width(cr, w * 0.24);
    cairo_stroke(cr);
  } else if (part == "paw") {
    ellipsePath(cr, cx, cy, w * 0.4, h * 0.42);
    furOutline(fur);
  } else {
    throw std::runtime_error("unknown kitten part \"" + part + "\"");
  }
}

const bool registered = registerKind("warn_banner", drawWarnBanner, 420, 96) &&
                        registerKind("combo_burst", drawComboBurst, 110, 110) &&
                        registerKind("bottle_fill_side", drawBottleFillSide, 96, 70) &&
                        registerKind("hard_badge", drawHardBadge, 70, 80) &&
                        registerKind("lost_life", drawLostLife, 150, 140) &&
                        registerKind("offer_bubbles", drawOfferBubbles, 200, 170) &&
                        registerKind("girl_part", drawGirlPart, 96, 96) &&
                        registerKind("cat_part", drawCatPart, 60, 60);

}  // namespace
}  // namespace assetgen
