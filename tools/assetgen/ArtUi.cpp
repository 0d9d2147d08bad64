// Controls and panels: buttons with their pressed and disabled looks, cream
// panels with a soft shadow, ribbons, bars, the dimming mask and the HUD kit.
#include "ArtCommon.h"

#include <map>

namespace assetgen {
namespace {

// Looks the name up exactly as written, case included, and throws on an unknown one, so a misspelt
// colour stops the drawing instead of giving a default look. Buttons and ribbons share these
// tones.
Rgb buttonColour(const std::string& name) {
  // Built once, on the first call. The purple here is written out a second time in
  // drawVideoWordsButton, which darkens it for the outline of its word, so the two must change
  // together.
  static const std::map<std::string, std::string> tones{
      {"green", "#52c234"}, {"blue", "#2f95ea"}, {"orange", "#ff9a1f"}, {"red", "#f0483f"},
      {"purple", "#9a62e0"}, {"pink", "#f065c0"}, {"grey", "#9aa4b0"}, {"yellow", "#ffc21a"}};
  auto it = tones.find(name);
  if (it == tones.end()) throw std::runtime_error("unknown button colour \"" + name + "\"");
  return hexColor(it->second);
}

// Mixes the colour with a grey of about the same brightness. The weights add up to 1, so a grey
// stays as it is, and green counts most because the eye is most sensitive to it. For r 0.2, g 0.8,
// b 0.2 the grey is 0.06 + 0.472 + 0.022 = 0.554.
Rgb desaturate(Rgb c, double t) {
  double l = c.r * 0.3 + c.g * 0.59 + c.b * 0.11;
  return mix(c, {l, l, l}, t);
}

// --------------------------------------------------------------- buttons

// A chunky button: a darker base under a bright face with a gloss on its top
// half. Pressed sinks the face onto the base; disabled is grey and flat.
void drawButton(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  std::string state = p.str("state", "normal");
  // Any other state, even a misspelt one, is drawn as normal; only unknown colours and icons
  // throw.
  bool pressed = state == "pressed", disabled = state == "disabled";
  Rgb face = buttonColour(p.str("colour", "green"));
  // The face colour is settled before anything is painted, because the base, the gradient and the
  // icon's outline are all derived from it.
  if (disabled) face = desaturate(face, 0.85);
  if (pressed) face = darker(face, 0.1);
  double w = c.width(), h = c.height();
  // drawVideoWordsButton draws its face through this function and then works out the face's centre
  // with the same 6, depth and 0.7 sink. A change to any of them here must be made there too, or
  // its sign and word slip off centre.
  double pad = 6, depth = std::max(4.0, h * 0.08);
  bool round = p.str("shape", "pill") == "round";
  double bw = w - pad * 2, bh = h - pad * 2 - depth;
  // For a pill the "radius" parameter can only make the corners tighter, since 42% of the face
  // height is the ceiling. A round button ignores it and takes half the height, while its width
  // still comes from the canvas.
  double radius = round ? bh / 2 : std::min(bh * 0.42, p.num("radius", bh * 0.42));
  // At a height of 96 the depth is 7.68, so a pressed face moves down 5.38 and leaves about 2.3 of
  // the base showing instead of 7.68.
  double faceY = pad + (pressed ? depth * 0.7 : 0);
  softShadow(c, [&](cairo_t* d) { roundedRect(d, pad, pad + depth, bw, bh, radius); }, 4, 0, 2, disabled ? 0.2 : 0.35);
  // The base has the size of the face but always sits at the full depth, and it must be painted
  // first so that the face covers all but its lower strip.
  roundedRect(cr, pad, pad + depth, bw, bh, radius);
  setRgb(cr, darker(face, 0.38));
  cairo_fill(cr);
  roundedRect(cr, pad, faceY, bw, bh, radius);
  Rgb top = lighter(face, 0.35), bottom = darker(face, 0.08);
  setLinear(cr, 0, faceY, 0, faceY + bh, {{0, top}, {1, bottom}});
  cairo_fill(cr);
  // The inset and the smaller radius keep this rim parallel to the edge. With a width of 2 it
  // covers 0.5 to 2.5 inside the face, so it never spills over the base.
  roundedRect(cr, pad + 1.5, faceY + 1.5, bw - 3, bh - 3, radius - 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, disabled ? 0.25 : 0.55);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  if (!disabled) {
    // The radius is half the gloss's height, which gives it round ends. It is placed from faceY,
    // so it sinks with a pressed face.
    roundedRect(cr, pad + bh * 0.18, faceY + bh * 0.1, bw - bh * 0.36, bh * 0.36, bh * 0.18);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.22 : 0.38);
    cairo_fill(cr);
  }
  std::string icon = p.str("icon", "");
  if (!icon.empty()) {
    double s = std::min(bw, bh) * 0.55;
    // Centred on the face and not on the canvas, so the icon moves down with the face when
    // pressed.
    double cx = pad + bw / 2, cy = faceY + bh / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Strokes the path the caller has just built twice: first dark and 3 wider, which leaves an
    // outline of 1.5 on each side, then white on top. The first stroke must preserve the path or
    // the second would have nothing to draw.
    auto stroke = [&](double width) {
      setRgb(cr, darker(face, 0.45), 0.6);
      cairo_set_line_width(cr, width + 3);
      cairo_stroke_preserve(cr);
      setRgb(cr, palette::white);
      cairo_set_line_width(cr, width);
      cairo_stroke(cr);
    };
    // Both bars go into one path so that the dark outline lies beneath both. Stroked one by one,
    // the second bar's outline would cut across the first.
    if (icon == "close") {
      cairo_move_to(cr, cx - s / 2, cy - s / 2);
      cairo_line_to(cr, cx + s / 2, cy + s / 2);
      cairo_move_to(cr, cx + s / 2, cy - s / 2);
      cairo_line_to(cr, cx - s / 2, cy + s / 2);
      stroke(s * 0.22);
    } else if (icon == "plus") {
      cairo_move_to(cr, cx - s / 2, cy);
      cairo_line_to(cr, cx + s / 2, cy);
      cairo_move_to(cr, cx, cy - s / 2);
      cairo_line_to(cr, cx, cy + s / 2);
      stroke(s * 0.24);
    } else if (icon == "play") {
      cairo_move_to(cr, cx - s * 0.3, cy - s * 0.45);
      cairo_line_to(cr, cx + s * 0.45, cy);
      cairo_line_to(cr, cx - s * 0.3, cy + s * 0.45);
      cairo_close_path(cr);
      setRgb(cr, palette::white);
      cairo_fill(cr);
    } else if (icon == "video") {
      drawFilmSign(cr, cx, cy, s);
    } else if (icon == "retry") {
      // The ring runs clockwise from -54 to 270 degrees, leaving a gap of 36 degrees just right of
      // the top. The arrowhead is filled over that gap, pointing the way the ring turns.
      cairo_arc(cr, cx, cy, s * 0.4, -M_PI * 0.3, M_PI * 1.5);
      stroke(s * 0.16);
      cairo_move_to(cr, cx + s * 0.1, cy - s * 0.62);
      cairo_line_to(cr, cx + s * 0.45, cy - s * 0.38);
      cairo_line_to(cr, cx + s * 0.1, cy - s * 0.15);
      cairo_close_path(cr);
      setRgb(cr, palette::white);
      cairo_fill(cr);
    } else {
      throw std::runtime_error("unknown button icon \"" + icon + "\"");
    }
  }
}

// --------------------------------------------------------------- panels

void drawPanel(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  // Each style uses fixed pixel insets, mostly with fixed corners, so a larger canvas gives a
  // larger panel with the same edges and not a magnified one.
  std::string style = p.str("style", "dialog");
  double w = c.width(), h = c.height();
  if (style == "dialog") {
    double pad = 16, r = 34;
    // The shadow's shape ends 8 lower than the panel's own bottom edge, at h - pad + 2 against h -
    // pad - 6, so it shows mainly below.
    softShadow(c, [&](cairo_t* d) { roundedRect(d, pad, pad + 6, w - 2 * pad, h - 2 * pad - 4, r); }, 10, 0, 0, 0.45);
    roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad - 6, r);
    setRgb(cr, palette::creamEdge);
    cairo_fill(cr);
    // Lies 7 inside the edge plate on all four sides: the plate ends at h - pad - 6 and this face
    // at h - pad - 13. The radius drops by the same 7 to keep the corners parallel.
    roundedRect(cr, pad + 7, pad + 7, w - 2 * pad - 14, h - 2 * pad - 20, r - 7);
    setLinear(cr, 0, pad, 0, h - pad,
              {{0, {1, 0.98, 0.9}}, {1, {palette::cream.r, palette::cream.g * 0.97, palette::cream.b * 0.9}}});
    cairo_fill(cr);
    // A faint dotted pattern keeps large panels from looking empty.
    for (double y = pad + 40; y < h - pad - 40; y += 28)
      for (double x = pad + 40 + (static_cast<int>(y) / 28 % 2) * 14; x < w - pad - 40; x += 28) {
        // Every other row is shifted by 14, half the spacing: y = 56 gives 56 / 28 = 2, even, so
        // no shift, and y = 84 gives 3, so 14. A panel no more than 112 wide or high gets no dots.
        cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
        setRgb(cr, palette::creamDark, 0.35);
        cairo_fill(cr);
      }
  } else if (style == "inner") {
    // Two shapes with the same bottom edge, the lighter one starting 3 lower, leave a dark lip
    // along the top that makes the area look sunken. The radius falls below 24 once the height is
    // under 72.
    roundedRect(cr, 2, 2, w - 4, h - 4, std::min(24.0, h / 3));
    setRgb(cr, palette::creamDark);
    cairo_fill(cr);
    roundedRect(cr, 2, 5, w - 4, h - 7, std::min(24.0, h / 3));
    setLinear(cr, 0, 0, 0, h, {{0, {0.98, 0.9, 0.74}}, {1, {1, 0.95, 0.84}}});
    cairo_fill(cr);
  } else if (style == "row") {
    double pad = 6;
    softShadow(c, [&](cairo_t* d) { roundedRect(d, pad, pad + 2, w - 2 * pad, h - 2 * pad, 20); }, 4, 0, 2, 0.3);
    roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, 20);
    setRgb(cr, hexColor("#fffaf0"));
    cairo_fill_preserve(cr);
    setRgb(cr, palette::creamEdge, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  } else if (style == "picture_frame") {
    // A ring round a friend's picture: open in the middle, so the picture
    // underneath shows through.
    double pad = 5, r = 18, band = 9;
    // Under the even-odd rule the area inside both rectangles counts as outside, which leaves the
    // hole. Both must therefore be in the same path when it is filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, r);
    roundedRect(cr, pad + band, pad + band, w - 2 * (pad + band), h - 2 * (pad + band), r - band / 2);
    setLinear(cr, 0, 0, 0, h, {{0, {1, 0.98, 0.92}}, {1, {palette::cream.r, palette::cream.g * 0.95, palette::cream.b * 0.85}}});
    cairo_fill(cr);
    roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, r);
    setRgb(cr, palette::creamEdge);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The fill rule stays set on the context, so it is put back for whatever is drawn next.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  } else if (style == "pill") {
    // The counter behind a HUD number (diamonds, lives).
    double pad = 4;
    // A radius of half the height makes both ends semicircles at any size.
    roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, (h - 2 * pad) / 2);
    setRgb(cr, hexColor("#173a6b"), 0.75);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  } else if (style == "hud_top" || style == "hud_bottom") {
    bool top = style == "hud_top";
    double r = 36;
    cairo_new_path(cr);
    if (top) {
      cairo_move_to(cr, 0, 0);
      cairo_line_to(cr, w, 0);
      // The curve's lowest point is h - 8, which leaves room below the bar for the shadow and the
      // outline.
      cairo_line_to(cr, w, h - r - 8);
      cairo_arc(cr, w - r, h - r - 8, r, 0, M_PI / 2);
      // Cairo joins the end of the previous arc to the start of this one with a straight line, and
      // that line is the bar's lower edge.
      cairo_arc(cr, r, h - r - 8, r, M_PI / 2, M_PI);
    } else {
      cairo_move_to(cr, 0, h);
      cairo_line_to(cr, w, h);
      cairo_line_to(cr, w, r + 8);
      // This outline turns the other way from the top bar's, so it needs the negative arcs. A
      // plain cairo_arc would raise the end angle by a full turn and sweep 270 degrees instead of
      // 90.
      cairo_arc_negative(cr, w - r, r + 8, r, 0, -M_PI / 2);
      cairo_arc_negative(cr, r, r + 8, r, -M_PI / 2, -M_PI);
    }
    cairo_close_path(cr);
    // The outline is needed on two contexts, the shadow's and this one, so it is copied once and
    // appended to each. The copy belongs to this branch and must live until both are done; it is
    // freed at the end.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    softShadow(c, [&](cairo_t* d) { cairo_append_path(d, path); }, 6, 0, top ? 3 : -3, 0.4);
    cairo_append_path(cr, path);
    setLinear(cr, 0, 0, 0, h, {{0, {0.32, 0.55, 0.92}}, {1, {0.16, 0.33, 0.7}}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_path_destroy(path);
  } else if (style == "banner") {
    // The combo and moves-left banners: a wide ribbon of light.
    double pad = 8;
    softShadow(c, [&](cairo_t* d) { roundedRect(d, pad, pad, w - 2 * pad, h - 2 * pad, h / 2); }, 6, 0, 3, 0.35);
    roundedRect(cr, pad, pad, w - 2 * pad, h - 2 * pad, (h - 2 * pad) / 2);
    setLinear(cr, 0, pad, 0, h - pad, {{0, {0.56, 0.34, 0.9}, 0.95}, {1, {0.33, 0.16, 0.66}, 0.95}});
    cairo_fill_preserve(cr);
    setRgb(cr, palette::gold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  } else {
    throw std::runtime_error("unknown panel style \"" + style + "\"");
  }
}

void drawRibbon(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  Rgb col = buttonColour(p.str("colour", "blue"));
  // All sizes follow the height. The tails end at 0.12 + 0.217 + 0.62 = 0.957 of it, so raising
  // any of these shares soon pushes them off the canvas.
  double tail = h * 0.55, bodyH = h * 0.62, top = h * 0.12;
  // Folded tails behind the band.
  for (int side = -1; side <= 1; side += 2) {
    // At 480 by 110 the left tail runs from 4 to 68.5 and the band starts at 36.3, so the inner
    // part of the tail is hidden under the band.
    double x0 = side < 0 ? 4 : w - 4, x1 = side < 0 ? tail + 8 : w - tail - 8;
    cairo_move_to(cr, x0, top + bodyH * 0.35);
    cairo_line_to(cr, x1, top + bodyH * 0.35);
    cairo_line_to(cr, x1, top + bodyH * 0.35 + bodyH);
    cairo_line_to(cr, x0, top + bodyH * 0.35 + bodyH);
    // The notch of the swallowtail: the sign of side turns it inwards at both ends, to about x =
    // 25 on the left, still short of the band.
    cairo_line_to(cr, x0 + side * -tail * 0.35, top + bodyH * 0.35 + bodyH / 2);
    cairo_close_path(cr);
    setRgb(cr, darker(col, 0.3));
    cairo_fill(cr);
  }
  // Drawn after the tails so that the band's shadow falls on them.
  softShadow(c, [&](cairo_t* d) { roundedRect(d, tail * 0.6, top + 3, w - tail * 1.2, bodyH, 10); }, 5, 0, 2, 0.35);
  roundedRect(cr, tail * 0.6, top, w - tail * 1.2, bodyH, 10);
  Rgb l = lighter(col, 0.35);
  setLinear(cr, 0, top, 0, top + bodyH, {{0, l}, {1, col}});
  cairo_fill(cr);
  roundedRect(cr, tail * 0.6 + 6, top + 5, w - tail * 1.2 - 12, bodyH - 10, 6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  double dashes[] = {6, 5};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // A dash pattern stays on the context, and later strokes would come out dashed without this
  // reset.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Paints one even tone over the whole canvas, so the picture can be small and be stretched without
// any visible change.
void drawMask(Canvas& c, const Params& p) {
  cairo_set_source_rgba(c.cr(), 0, 0, 0, p.num("alpha", 0.62));
  cairo_paint(c.cr());
}

void drawLight(Canvas& c, const Params& p) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0;
  drawRays(c.cr(), cx, cy, std::min(cx, cy), p.integer("rays", 16), p.colour("colour", hexColor("#fff3b0")), 0.85);
}

void drawBigStar(Canvas& c, const Params& p) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 6;
  // The empty star uses the same centre and radius as the full one, so one can replace the other
  // in place. It returns before the "colour" parameter is read, which therefore has no effect on
  // it.
  if (p.flag("empty", false)) {
    cairo_t* cr = c.cr();
    starPath(cr, cx, cy, r, r * 0.5, 5);
    setRgb(cr, hexColor("#b89a70"), 0.55);
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#8a6a40"), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return;
  }
  drawStarShape(c, cx, cy, r, p.colour("colour", palette::gold), true);
}

// --------------------------------------------------------------- bars

void drawProgress(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), r = h / 2;
  // Any part other than "bg" draws the bar. On canvases of equal size the track is inset by 1 and
  // the bar by 3, so the bar fits within the track's outline when laid over it.
  if (p.str("part", "bg") == "bg") {
    roundedRect(cr, 1, 1, w - 2, h - 2, r - 1);
    setRgb(cr, hexColor("#173a6b"), 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return;
  }
  Rgb col = p.colour("colour", hexColor("#7ee03a"));
  roundedRect(cr, 3, 3, w - 6, h - 6, r - 3);
  Rgb l = lighter(col, 0.45);
  setLinear(cr, 0, 3, 0, h - 3, {{0, l}, {1, darker(col, 0.15)}});
  cairo_fill(cr);
  // The gloss begins and ends one radius in, clear of the round ends. That needs a canvas wider
  // than it is high; at 300 by 34 it is 266 wide.
  roundedRect(cr, r, 5, w - 2 * r, (h - 10) * 0.35, 3);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_fill(cr);
}

// A skill bottle of the HUD: glass with a coloured rim; the bar inside shows
// the charge.
void drawBottle(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2;
  // "colour" wins over "index", and with neither the first bubble colour is used.
  const auto& tone = palette::bubble(p.integer("colour", p.integer("index", 1)));
  bool fill = p.str("part", "glass") == "fill";
  // The flask's centre is set so that its lowest point is always h - 4. At 70 by 96 the radius is
  // 29.4 and the centre lies at 62.6.
  double r = w * 0.42, by = h - w * 0.42 - 4;
  // A round flask: a circle with a straight neck rising from its top.
  auto body = [&](cairo_t* d, double inset) {
    double rr = r - inset, nw = w * 0.14 - inset * 0.5, top = h * 0.14 + inset;
    // The angle from straight up at which the neck meets the circle. With no inset it is asin(0.14
    // / 0.42), about 19.5 degrees; the cap keeps the asin argument within its range if the neck
    // gets too wide for the circle.
    double a = std::asin(std::min(0.95, nw / rr));
    cairo_new_sub_path(d);
    cairo_move_to(d, cx + nw, top);
    cairo_line_to(d, cx + nw, by - rr * std::cos(a));
    // Goes the long way round, from the neck's right side under the flask to its left side,
    // leaving the top open for the neck.
    cairo_arc(d, cx, by, rr, -M_PI / 2 + a, 3 * M_PI / 2 - a);
    cairo_line_to(d, cx - nw, top);
    cairo_close_path(d);
  };
  if (fill) {
    // The liquid has the same outline as the glass, drawn 5 smaller, so the two pictures line up
    // when placed on each other at the same size.
    body(cr, 5);
    setLinear(cr, 0, h * 0.14, 0, by + r, {{0, tone.light}, {1, tone.base}});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, cx - r * 0.3 + i * r * 0.3, by + r * 0.2 - i * r * 0.35, 2.5 + i, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
      cairo_fill(cr);
    }
    return;
  }
  softShadow(c, [&](cairo_t* d) { body(d, 0); }, 4, 0, 3, 0.35);
  body(cr, 0);
  // The glass is mostly transparent, so what lies behind it stays visible.
  cairo_set_source_rgba(cr, 0.9, 0.96, 1, 0.35);
  cairo_fill_preserve(cr);
  setRgb(cr, darker(tone.dark, 0.1));
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  // The cork is wider than the neck and reaches just below its top, so it has to come after the
  // glass to hide the neck's upper edge.
  roundedRect(cr, cx - w * 0.2, 2, w * 0.4, h * 0.14, 5);
  setRgb(cr, hexColor("#b07a45"));
  cairo_fill(cr);
  ellipsePath(cr, cx - r * 0.45, by - r * 0.35, r * 0.25, r * 0.12, -0.6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
}

void drawLauncherCircle(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 4;
  cairo_set_line_width(cr, 6);
  double dashes[] = {18, 10};
  cairo_set_dash(cr, dashes, 2, 0);
  // The line is 6 wide and centred 3 inside r, so its outer edge lies exactly on r.
  cairo_arc(cr, cx, cy, r - 3, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_stroke(cr);
  // The inner ring is solid, so the dashes must be switched off before it is stroked.
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, 2);
  cairo_arc(cr, cx, cy, r - 12, 0, 2 * M_PI);
  setRgb(cr, palette::gold, 0.7);
  cairo_stroke(cr);
}

void drawSwitchArrows(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 8;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 2; ++k) {
    // The two arcs start half a turn apart and each spans pi - 0.7, about 140 degrees. The 40
    // degrees left between them give the arrowheads room.
    double a0 = k * M_PI + 0.3, a1 = a0 + M_PI - 0.7;
    cairo_arc(cr, cx, cy, r, a0, a1);
    setRgb(cr, palette::textBlue, 0.5);
    cairo_set_line_width(cr, 9);
    cairo_stroke_preserve(cr);
    setRgb(cr, palette::gold);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    double hx = cx + std::cos(a1) * r, hy = cy + std::sin(a1) * r;
    // The tangent at the arc's end, in the direction of travel. The tip goes 10 ahead along it and
    // the base spreads 9 to each side along the radius, so the head follows the curve at any
    // angle.
    double tx = -std::sin(a1), ty = std::cos(a1);
    cairo_move_to(cr, hx + tx * 10, hy + ty * 10);
    cairo_line_to(cr, hx + std::cos(a1) * 9, hy + std::sin(a1) * 9);
    cairo_line_to(cr, hx - std::cos(a1) * 9, hy - std::sin(a1) * 9);
    cairo_close_path(cr);
    setRgb(cr, palette::gold);
    cairo_fill_preserve(cr);
    setRgb(cr, palette::textBlue, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void drawSlot(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(cx, cy) - 5;
  softShadow(c, [&](cairo_t* d) { cairo_arc(d, cx, cy + 2, r, 0, 2 * M_PI); }, 4, 0, 0, 0.4);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The light inner circle sits above the centre, so the slot looks lit from the top.
  setRadial(cr, cx, cy - r * 0.3, r * 0.1, cx, cy, r, {{0, {0.35, 0.6, 0.95}}, {1, {0.12, 0.28, 0.62}}});
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// A picture frame: a rounded square rim in gold and cream around a clear
// middle, laid over a friend's picture.
void drawPhotoFrame(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), rim = p.num("rim", 7), r = std::min(w, h) * 0.18;
  softShadow(c, [&](cairo_t* d) { roundedRect(d, 3, 4, w - 6, h - 6, r); }, 3, 0, 1, 0.35);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  roundedRect(cr, 3, 3, w - 6, h - 6, r);
  // The inner corner shrinks with the rim to keep an even band, but never below 2, so a rim wider
  // than the outer radius does not give a negative one.
  roundedRect(cr, 3 + rim, 3 + rim, w - 6 - 2 * rim, h - 6 - 2 * rim, std::max(2.0, r - rim));
  setLinear(cr, 0, 0, w, h, {{0, palette::gold}, {0.45, palette::cream}, {1, palette::goldDark}});
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  roundedRect(cr, 3, 3, w - 6, h - 6, r);
  setRgb(cr, palette::goldDark, 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// An upright rail: the side wall of the level's field where the frame shows
// more than the field. Stretched to the frame's height in the level.
void drawFieldRail(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), r = (w - 8) / 2;
  softShadow(c, [&](cairo_t* d) { roundedRect(d, 4, 2, w - 8, h - 4, r); }, 4, 0, 0, 0.45);
  roundedRect(cr, 4, 2, w - 8, h - 4, r);
  // The colours change only from left to right, so stretching the rail upwards leaves its shading
  // as it is.
  setLinear(cr, 4, 0, w - 4, 0, {{0, palette::goldDark}, {0.35, palette::cream}, {0.65, palette::cream}, {1, palette::goldDark}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::textBlue, 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void drawCheckbox(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  roundedRect(cr, 3, 3, w - 6, h - 6, 10);
  setRgb(cr, palette::white);
  cairo_fill_preserve(cr);
  setRgb(cr, palette::creamEdge);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  if (p.flag("checked", false)) {
    // The tick is one open path in fractions of the canvas, so it scales with the box. At 56 by 56
    // it goes from (12.3, 29.1) down to (23.5, 40.3) and up to (44.8, 14).
    cairo_move_to(cr, w * 0.22, h * 0.52);
    cairo_line_to(cr, w * 0.42, h * 0.72);
    cairo_line_to(cr, w * 0.8, h * 0.25);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, hexColor("#3aa82a"));
    cairo_set_line_width(cr, w * 0.14);
    cairo_stroke(cr);
  }
}

// The value is not the point: initialising it runs the registrations at program start, without any
// call from elsewhere. The names are the keys by which a kind is found, as drawVideoWordsButton
// does with "button", so renaming one breaks such lookups.
const bool registered = [] {
  registerKind("button", drawButton, 240, 96);
  registerKind("panel", drawPanel, 600, 700);
  registerKind("photo_frame", drawPhotoFrame, 100, 100);
  registerKind("ribbon", drawRibbon, 480, 110);
  registerKind("dim_mask", drawMask, 32, 32);
  registerKind("light_rays", drawLight, 360, 360);
  registerKind("big_star", drawBigStar, 120, 120);
  registerKind("progress", drawProgress, 300, 34);
  registerKind("bottle", drawBottle, 70, 96);
  registerKind("launcher_circle", drawLauncherCircle, 140, 140);
  registerKind("switch_arrows", drawSwitchArrows, 90, 90);
  registerKind("slot", drawSlot, 96, 96);
  registerKind("checkbox", drawCheckbox, 56, 56);
  registerKind("field_rail", drawFieldRail, 26, 256);
  return true;
}();

}  // namespace
}  // namespace assetgen
