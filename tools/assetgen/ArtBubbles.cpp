// Bubbles and everything drawn on or around them on the board.
//
// Every coloured bubble carries the mark of its colour (heart, moon, drop,
// leaf, diamond) so that players who cannot tell the colours apart can still
// match them; special bubbles of a colour keep that mark too.
#include "ArtCommon.h"

namespace assetgen {
namespace {

// Draws the bubbles of the board and the pieces that go with them: aim dots, glow, links, covers,
// clouds, bucket row and goal icons. Each draw function takes a canvas and its parameters and
// paints from back to front, so later calls cover earlier ones. The special bubbles share one
// kind, and drawSpecial picks among helpers that need just a context, a centre and a radius.
// Bubble sizes come from the "radius" parameter or else half the shorter side less one pixel, so
// 29 in a 60 x 60 picture. The initialiser at the end ties each draw function to its kind name and
// picture size.
double radiusOf(const Canvas& c, const Params& p) {
  return p.num("radius", std::min(c.width(), c.height()) / 2.0 - 1.0);
}

// --------------------------------------------------------------- plain family

void drawPlain(Canvas& c, const Params& p) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  drawColourBubble(c.cr(), cx, cy, r, p.bubbleColour());
}

// The coloured bubble is drawn at 0.9 r so that the ice stands out round it. The shell is only
// partly transparent, so the mark and the glint are painted after it, or the ice would dull them.
void drawIce(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  drawColourBubble(cr, cx, cy, r * 0.9, p.bubbleColour());
  // A faceted shell of ice over the bubble.
  cairo_save(cr);
  // cairo_save does not put the current path aside, so anything left in it would be filled
  // together with the shell.
  cairo_new_path(cr);
  const int n = 9;
  // The seed comes from the picture's name, so one name gives the same cracks on every run and
  // different names give different ones. Pictures without a name share the cracks of "ice".
  Rand rng(hashText(p.str("name", "ice")));
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * M_PI / n - M_PI / 2;
    // Odd corners are pulled in to 0.93 r, about 27 for r = 29, which makes the outline uneven.
    // With nine corners the last and the first are both even, so one facet at the top has both
    // ends at full radius.
    double rr = r * (i % 2 ? 0.93 : 1.0);
    double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  setLinear(cr, cx - r, cy - r, cx + r, cy + r,
            {{0, {0.92, 0.98, 1}, 0.7}, {0.5, {0.7, 0.9, 1}, 0.35}, {1, {0.55, 0.8, 1}, 0.6}});
  // The path is kept because the white rim below strokes the same outline.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // Crack lines from the centre.
  cairo_set_line_width(cr, 1.1);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  for (int i = 0; i < 5; ++i) {
    // A crack runs through three points at 0.35, 0.7 and 0.92 r, about 10, 20 and 27 for r = 29.
    // The angle swings out by 0.2 and back to 0.05, which gives the kink, and the middle stays
    // free for the mark. One stroke after the loop paints all five, so crossings do not get
    // brighter.
    double a = rng.range(0, 2 * M_PI);
    cairo_move_to(cr, cx + std::cos(a) * r * 0.35, cy + std::sin(a) * r * 0.35);
    cairo_line_to(cr, cx + std::cos(a + 0.2) * r * 0.7, cy + std::sin(a + 0.2) * r * 0.7);
    cairo_line_to(cr, cx + std::cos(a + 0.05) * r * 0.92, cy + std::sin(a + 0.05) * r * 0.92);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  drawMark(cr, p.bubbleColour(), cx, cy, r * 0.85, 0.95);
  glint(cr, cx, cy, r, 0.95);
}

// Three discs lie on top of each other: a shadow one pixel lower, a white disc and the coloured
// one 2 pixels smaller, which leaves a white rim. The radius must therefore be greater than 2.
// With r = 12.76, as for the plus bubble, the coloured disc has radius 10.76 and the text size is
// about 14.7.
void badge(cairo_t* cr, double x, double y, double r, Rgb fill, const std::string& text) {
  cairo_arc(cr, x, y + 1, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  setRgb(cr, palette::white);
  cairo_fill(cr);
  cairo_arc(cr, x, y, r - 2, 0, 2 * M_PI);
  setRgb(cr, fill);
  cairo_fill(cr);
  TextStyle t;
  t.size = r * 1.15;
  t.fill = palette::white;
  drawText(cr, text, x, y, t);
}

void drawPlusMinus(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  // Any sign other than "+" gives the red "-2" badge, a misspelt one too. A missing sign counts as
  // plus.
  bool plus = p.str("sign", "+") == "+";
  drawColourBubble(cr, cx, cy, r, p.bubbleColour());
  // The badge reaches to 0.94 r on the right and 0.96 r plus the shadow's pixel below. For r = 29
  // that is about 28.8, still inside the 30 pixels from centre to edge.
  badge(cr, cx + r * 0.5, cy + r * 0.52, r * 0.44, plus ? hexColor("#22a838") : hexColor("#d93636"),
        plus ? "+2" : "-2");
}

void drawVary(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  int colour = p.bubbleColour();
  drawColourBubble(cr, cx, cy, r, colour, 0.8);
  // Two arrows chasing round the rim: this bubble changes colour.
  cairo_save(cr);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 2; ++k) {
    // Each arc sweeps pi - 0.9, about 128 degrees, and the second starts half a turn later. The
    // first runs from 0.35 to about 2.59 and the second from about 3.49, so 0.9 radians stay open
    // for the arrow head.
    double a0 = k * M_PI + 0.35, a1 = a0 + M_PI - 0.9;
    cairo_arc(cr, cx, cy, r * 0.8, a0, a1);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_stroke(cr);
    double hx = cx + std::cos(a1) * r * 0.8, hy = cy + std::sin(a1) * r * 0.8;
    // This is the unit tangent at the arc's end in the direction of growing angle, which is
    // clockwise on screen as y grows down. The head's tip lies 6 pixels along it and its base 5
    // pixels to either side along the radius. These are fixed pixels and do not scale with r.
    double tx = -std::sin(a1), ty = std::cos(a1);
    cairo_move_to(cr, hx + tx * 6, hy + ty * 6);
    cairo_line_to(cr, hx + std::cos(a1) * 5, hy + std::sin(a1) * 5);
    cairo_line_to(cr, hx - std::cos(a1) * 5, hy - std::sin(a1) * 5);
    cairo_close_path(cr);
    // The head is filled with the white set for the stroke above. The fill also empties the path,
    // so the second arc starts without a line from the first head.
    cairo_fill(cr);
  }
  cairo_restore(cr);
  badge(cr, cx + r * 0.55, cy + r * 0.55, r * 0.34, hexColor("#7a4fd0"), "?");
}

void drawCharge(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  int colour = p.bubbleColour();
  drawColourBubble(cr, cx, cy, r, colour, 0.75);
  // An energy ring of dashes and a little potion: this bubble fills a bottle.
  cairo_save(cr);
  // Dashes of 4 with gaps of 3 do not divide the ring evenly: at r = 29 it is about 149.4 long,
  // which is 21 repeats and 2.4 over, so the last dash runs into the first.
  double dashes[] = {4, 3};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 2.4);
  cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 0.8, 0.95);
  cairo_stroke(cr);
  // The dash pattern belongs to the saved state. Without this restore, lines stroked later would
  // be dashed as well.
  cairo_restore(cr);
  double bx = cx + r * 0.5, by = cy + r * 0.42, s = r * 0.62;
  drawPotion(cr, bx, by, s, palette::bubble(colour).base);
}

// The glass is built here instead of with drawColourBubble, since it must let the picture behind
// it through: its opacity rises from 0.55 in the middle to 0.95 at the rim. The paw sits below the
// centre and the colour mark above it, so neither hides the other.
void drawKitten(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  int colour = p.bubbleColour();
  const auto& tone = palette::bubble(colour);
  // Clear tinted glass: the kitten inside must show through.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setRadial(cr, cx, cy - r * 0.2, r * 0.2, cx, cy, r,
            {{0, {1, 1, 1}, 0.55}, {0.7, tone.light, 0.6}, {1, tone.base, 0.95}});
  cairo_fill(cr);
  cairo_set_line_width(cr, 3);
  // The stroke is 3 wide, so a radius of r - 1.5 puts its outer edge exactly at r.
  cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * M_PI);
  setRgb(cr, tone.dark, 0.9);
  cairo_stroke(cr);
  drawPaw(cr, cx, cy + r * 0.18, r * 0.55, darker(tone.light, 0.05), 0.55);
  drawMark(cr, colour, cx, cy - r * 0.52, r * 0.58, 1.0);
  glint(cr, cx, cy, r, 0.9);
}

void drawHidden(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  int colour = p.bubbleColour();
  drawColourBubble(cr, cx, cy, r, colour);
  // A veil of wavy bands: the ghost bubble that fades in and out.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The bands are drawn across the whole square round the bubble and the clip cuts them to the
  // disc. Only the restore below lifts the clip again.
  cairo_clip(cr);
  cairo_set_line_width(cr, 3);
  for (int k = -2; k <= 2; ++k) {
    double y = cy + k * r * 0.42;
    cairo_move_to(cr, cx - r, y);
    // Nine points at steps of r / 4 lead from the left edge to the right. The first has the same x
    // as the move before it but can differ in y by up to 3 pixels; that small jog falls outside
    // the disc, where the clip hides it. Adding k to the phase keeps the bands from waving in
    // step.
    for (int i = 0; i <= 8; ++i) cairo_line_to(cr, cx - r + i * r / 4, y + std::sin(i * 1.6 + k) * 3);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  double dashes[] = {5, 4};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 2);
  cairo_arc(cr, cx, cy, r - 1.5, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Guide-line dots take the mark's shape too, so the aim line tells the colour.
void drawGuideDot(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, s = std::min(c.width(), c.height()) - 2.0;
  int colour = p.bubbleColour();
  const auto& tone = palette::bubble(colour);
  bool far = p.flag("far", false);
  colourMarkPath(cr, colour, cx, cy, s);
  // Near dots are solid in the base colour with a white outline. Far ones swap to the light tone
  // at 0.8 opacity and use the base colour as their outline, so they look fainter but keep their
  // shape.
  setRgb(cr, far ? tone.light : tone.base, far ? 0.8 : 1.0);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 1.5);
  setRgb(cr, far ? tone.base : palette::white, 0.95);
  cairo_stroke(cr);
}

void drawRainbowDot(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(c.width(), c.height()) / 2.0 - 1.5;
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, cx, cy);
    // Each wedge covers 72 degrees, starting at the top: i = 0 runs from -90 to -18 degrees. The
    // centre is already the current point, so the arc adds the first straight side and closing the
    // path adds the second.
    cairo_arc(cr, cx, cy, r, i * 2 * M_PI / 5 - M_PI / 2, (i + 1) * 2 * M_PI / 5 - M_PI / 2);
    cairo_close_path(cr);
    // The palette counts the bubble colours from 1, hence i + 1.
    setRgb(cr, palette::bubble(i + 1).base);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

// The glow under the ready bubble, in the bubble's colour.
void drawReadyGlow(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = std::min(c.width(), c.height()) / 2.0;
  const auto& tone = palette::bubble(p.bubbleColour());
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The gradient starts at 0.45 r, and its strongest stop lies a quarter of the way from there to
  // r. For r = 50 that is 22.5 + 0.25 * 27.5, about 29.4, just at the edge of a bubble of radius
  // 29. It ends fully transparent, so the glow has no hard border.
  setRadial(cr, cx, cy, r * 0.45, cx, cy, r,
            {{0, tone.light, 0.0}, {0.25, tone.light, 0.9}, {0.55, tone.base, 0.45}, {1, tone.base, 0}});
  cairo_fill(cr);
  // Eight little rays: it turns slowly in the launcher.
  for (int i = 0; i < 8; ++i) {
    double a = i * M_PI / 4;
    // The ellipse is turned by the same angle that places it, so its long axis points outward. It
    // reaches from 0.58 r to 0.86 r, or 29 to 43 for r = 50.
    ellipsePath(cr, cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72, r * 0.14, r * 0.05, a);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
  }
}

// --------------------------------------------------------------- special kinds

void drawIron(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#8a96a6"), hexColor("#e8eef5"), hexColor("#3c4552"));
  // Rivets round a steel band.
  cairo_set_line_width(cr, 3);
  cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * M_PI);
  setRgb(cr, hexColor("#4b5563"), 0.6);
  cairo_stroke(cr);
  for (int i = 0; i < 6; ++i) {
    // Half a step of offset puts no rivet at the far left or right. They are centred on the band's
    // own radius, 0.62 r, and drawn after it so that they cover the line.
    double a = i * M_PI / 3 + M_PI / 6;
    double x = cx + std::cos(a) * r * 0.62, y = cy + std::sin(a) * r * 0.62;
    glossySphere(cr, x, y, r * 0.11, hexColor("#b9c3cf"), palette::white, hexColor("#4b5563"));
  }
  glint(cr, cx, cy, r, 0.9);
}

void drawCrystal(cairo_t* cr, double cx, double cy, double r) {
  // A cut gem in rainbow glass: it becomes the colour of what it touches.
  int facets = 8;
  for (int i = 0; i < facets; ++i) {
    double a0 = i * 2 * M_PI / facets - M_PI / 2, a1 = (i + 1) * 2 * M_PI / facets - M_PI / 2;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a0) * r, cy + std::sin(a0) * r);
    cairo_line_to(cr, cx + std::cos(a1) * r, cy + std::sin(a1) * r);
    cairo_close_path(cr);
    // The eight facets take colours 1 to 5 and then 1 to 3 again. The lightness alternates between
    // 0.55 and 0.7, and as five is odd a repeated colour gets the other value: facet 0 and facet 5
    // share colour 1 but differ in lightness.
    Rgb tone = lighter(palette::bubble(i % 5 + 1).base, 0.55 + 0.15 * (i % 2));
    setRgb(cr, tone, 0.95);
    cairo_fill(cr);
  }
  cairo_new_path(cr);
  for (int i = 0; i < facets; ++i) {
    double a = i * 2 * M_PI / facets - M_PI / 2;
    double x = cx + std::cos(a) * r * 0.5, y = cy + std::sin(a) * r * 0.5;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  // The half-size octagon whitens the inner ends of the facets, like the flat top of a cut stone.
  // Its path is kept for the thin outline that follows.
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_new_path(cr);
  for (int i = 0; i < facets; ++i) {
    double a = i * 2 * M_PI / facets - M_PI / 2;
    double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  // The violet outline comes after the facets so that it covers their outer edges.
  setRgb(cr, hexColor("#6a5acd"), 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  glint(cr, cx, cy, r, 0.9);
}

// The twelve-pointed star has its inner corners at 0.72 r and the sphere laid over it has radius
// 0.74 r, so the corners are hidden and only the tips show. For r = 29 the sphere ends at about
// 21.5 and the spikes stick out about 7.5. Keep the sphere larger than the inner radius when
// changing either.
void drawThorn(cairo_t* cr, double cx, double cy, double r) {
  starPath(cr, cx, cy, r, r * 0.72, 12);
  setRgb(cr, hexColor("#5b3a8c"));
  cairo_fill(cr);
  glossySphere(cr, cx, cy, r * 0.74, hexColor("#8e5cc9"), hexColor("#d9c2ff"), hexColor("#3f2370"));
  starPath(cr, cx, cy, r * 0.36, r * 0.16, 4, M_PI / 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
  glint(cr, cx, cy, r * 0.74, 0.8);
}

void drawDeath(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#3a3350"), hexColor("#8b7fb0"), hexColor("#14101f"));
  // A friendly skull: dark but not grim.
  cairo_arc(cr, cx, cy - r * 0.1, r * 0.48, 0, 2 * M_PI);
  // The jaw starts at 0.15 r and the round head ends at 0.38 r below the centre, so the two
  // overlap and fill as one shape.
  roundedRect(cr, cx - r * 0.26, cy + r * 0.15, r * 0.52, r * 0.35, r * 0.1);
  setRgb(cr, hexColor("#f1ecff"));
  cairo_fill(cr);
  cairo_arc(cr, cx - r * 0.19, cy - r * 0.1, r * 0.13, 0, 2 * M_PI);
  // Both eyes are in one path, and cairo joins them with a straight line. They start at the same
  // height, so that line and the closing one run over each other and enclose nothing. This holds
  // for a fill; a stroke would show a bar between the eyes.
  cairo_arc(cr, cx + r * 0.19, cy - r * 0.1, r * 0.13, 0, 2 * M_PI);
  setRgb(cr, hexColor("#3a3350"));
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.6);
  for (int i = -1; i <= 1; ++i) {
    // The teeth are stroked in the dark colour still set from the eyes, and they end within the
    // jaw, which reaches down to 0.5 r.
    cairo_move_to(cr, cx + i * r * 0.12, cy + r * 0.24);
    cairo_line_to(cr, cx + i * r * 0.12, cy + r * 0.46);
  }
  cairo_stroke(cr);
  glint(cr, cx, cy, r, 0.6);
}

// Only adds to the path; the caller sets the colour and fills. Every circle starts a new sub-path
// so that no lines join them. The side circles and the rounded bar all end at 0.4 h below the
// centre, which gives a flat base, while the middle circle rises to 0.52 h above it, slightly more
// than half the height asked for.
void cloudPath(cairo_t* cr, double cx, double cy, double w, double h) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx - w * 0.28, cy + h * 0.08, h * 0.32, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy - h * 0.1, h * 0.42, 0, 2 * M_PI);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx + w * 0.28, cy + h * 0.06, h * 0.34, 0, 2 * M_PI);
  roundedRect(cr, cx - w * 0.45, cy + h * 0.0, w * 0.9, h * 0.4, h * 0.2);
}

void drawCloudBubble(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#9fd3ff"), hexColor("#eaf7ff"), hexColor("#4b8fd0"));
  cloudPath(cr, cx, cy + r * 0.05, r * 1.5, r * 0.95);
  // The circles and the bar overlap, and the winding rule keeps the overlaps filled. The even-odd
  // rule would cut holes there.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setRgb(cr, palette::white, 0.95);
  cairo_fill(cr);
  glint(cr, cx, cy, r, 0.7);
}

void drawEmptySkill(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#7d8796"), hexColor("#d5dbe3"), hexColor("#3d4450"));
  // An empty bottle crossed out: it drains the skill bottles.
  drawPotion(cr, cx, cy + r * 0.05, r * 0.9, hexColor("#c9d1db"), true);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The slash comes after the bottle so that it crosses it, from the upper left to the lower
  // right.
  cairo_move_to(cr, cx - r * 0.5, cy - r * 0.5);
  cairo_line_to(cr, cx + r * 0.5, cy + r * 0.5);
  setRgb(cr, hexColor("#e0413a"));
  cairo_stroke(cr);
  glint(cr, cx, cy, r, 0.7);
}

void drawGift(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#ff8fb8"), hexColor("#ffe0ec"), hexColor("#c2396b"));
  double s = r * 0.95;
  roundedRect(cr, cx - s * 0.55, cy - s * 0.2, s * 1.1, s * 0.75, 3);
  setRgb(cr, hexColor("#ffd23a"));
  cairo_fill(cr);
  roundedRect(cr, cx - s * 0.62, cy - s * 0.38, s * 1.24, s * 0.25, 3);
  setRgb(cr, hexColor("#ffe27a"));
  cairo_fill(cr);
  // The ribbon runs from the top of the lid at -0.38 s to the bottom of the box at 0.55 s, hence
  // its height of 0.93 s. Moving the lid or the box means changing it too.
  cairo_rectangle(cr, cx - s * 0.1, cy - s * 0.38, s * 0.2, s * 0.93);
  setRgb(cr, hexColor("#e83e6c"));
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    // The loops are 0.22 s wide to each side of centres only 0.2 s from the middle, so they meet
    // without a gap. Their lower edge, at -0.37 s, just touches the lid.
    ellipsePath(cr, cx + side * s * 0.2, cy - s * 0.5, s * 0.22, s * 0.13);
    setRgb(cr, hexColor("#e83e6c"));
    cairo_fill(cr);
  }
  glint(cr, cx, cy, r, 0.8);
}

void drawSmokeBubble(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#8f8aa3"), hexColor("#e2dff0"), hexColor("#4a4660"));
  for (int i = 0; i < 3; ++i) {
    // Steps of 2.1 radians are close to a third of a turn, so the three puffs spread evenly. Each
    // is filled by itself, so where two overlap the white builds up from 0.75 to about 0.94 and
    // the puffs stay distinct.
    double a = i * 2.1 + 0.4;
    cairo_arc(cr, cx + std::cos(a) * r * 0.3, cy + std::sin(a) * r * 0.25, r * 0.34, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.95, 0.95, 1, 0.75);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, cx - r * 0.4, cy + r * 0.45);
  cairo_curve_to(cr, cx - r * 0.1, cy + r * 0.2, cx + r * 0.1, cy + r * 0.7, cx + r * 0.45, cy + r * 0.4);
  setRgb(cr, hexColor("#5c5775"), 0.8);
  cairo_stroke(cr);
  glint(cr, cx, cy, r, 0.8);
}

void drawSwitch(cairo_t* cr, double cx, double cy, double r, bool open) {
  // The light and dark shades are derived from this one colour, so each state has a single colour
  // to change.
  Rgb base = open ? hexColor("#36c9b0") : hexColor("#f08a3c");
  glossySphere(cr, cx, cy, r, base, lighter(base, 0.6), darker(base, 0.45));
  // Open: a ring you can pass; closed: a solid bar.
  cairo_set_line_width(cr, 4);
  setRgb(cr, palette::white);
  if (open) {
    cairo_arc(cr, cx, cy, r * 0.42, 0, 2 * M_PI);
    cairo_stroke(cr);
  } else {
    // The corner radius is half the bar's height, so its ends are full half circles.
    roundedRect(cr, cx - r * 0.5, cy - r * 0.16, r, r * 0.32, r * 0.16);
    cairo_fill(cr);
  }
  glint(cr, cx, cy, r, 0.8);
}

void drawRainbow(cairo_t* cr, double cx, double cy, double r) {
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_clip(cr);
  for (int i = 0; i < 5; ++i) {
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, i * 2 * M_PI / 5 - M_PI / 2, (i + 1) * 2 * M_PI / 5 - M_PI / 2);
    cairo_close_path(cr);
    setRgb(cr, palette::bubble(i + 1).base);
    cairo_fill(cr);
  }
  setRadial(cr, cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r,
            {{0, {1, 1, 1}, 0.85}, {0.5, {1, 1, 1}, 0.2}, {1, {0, 0, 0.2}, 0.35}});
  // The shading is painted over the whole clipped area. Without the clip it would also tint the
  // corners of the picture outside the disc.
  cairo_paint(cr);
  cairo_restore(cr);
  // The star and rim follow the restore, so the shading does not darken them.
  starPath(cr, cx, cy, r * 0.5, r * 0.22, 5);
  setRgb(cr, palette::white);
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#7a4fd0"));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r - 0.8, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  glint(cr, cx, cy, r, 0.9);
}

void drawCannonBody(cairo_t* cr, double cx, double cy, double r) {
  glossySphere(cr, cx, cy, r, hexColor("#6d5a8f"), hexColor("#c9b6ee"), hexColor("#2f2347"));
  cairo_set_line_width(cr, 3);
  cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
  setRgb(cr, hexColor("#ffd23a"), 0.9);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
  setRgb(cr, hexColor("#2f2347"));
  cairo_fill(cr);
}

// A missing type means iron. An unknown one throws with its name in the message, so a misspelling
// is reported instead of giving a wrong picture. A new type needs its own branch here.
void drawSpecial(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  std::string type = p.str("type", "iron");
  if (type == "iron") drawIron(cr, cx, cy, r);
  else if (type == "crystal") drawCrystal(cr, cx, cy, r);
  else if (type == "thorn") drawThorn(cr, cx, cy, r);
  else if (type == "death") drawDeath(cr, cx, cy, r);
  else if (type == "cloud") drawCloudBubble(cr, cx, cy, r);
  else if (type == "empty_skill") drawEmptySkill(cr, cx, cy, r);
  else if (type == "gift") drawGift(cr, cx, cy, r);
  else if (type == "smoke") drawSmokeBubble(cr, cx, cy, r);
  else if (type == "switch_open") drawSwitch(cr, cx, cy, r, true);
  else if (type == "switch_closed") drawSwitch(cr, cx, cy, r, false);
  else if (type == "rainbow") drawRainbow(cr, cx, cy, r);
  else if (type == "phoenix_egg") drawPhoenixEgg(cr, cx, cy, r);
  else if (type == "cannon") drawCannonBody(cr, cx, cy, r);
  else throw std::runtime_error("bubble_special: unknown type \"" + type + "\"");
}

// The cannon's barrel points left: its mouth is at the left edge, its fuse at
// the top right.
void drawBarrel(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  roundedRect(cr, 4, h * 0.3, w * 0.75, h * 0.4, h * 0.12);
  setLinear(cr, 0, h * 0.3, 0, h * 0.7, {{0, {0.72, 0.64, 0.86}}, {0.4, {0.45, 0.36, 0.6}}, {1, {0.2, 0.15, 0.3}}});
  cairo_fill(cr);
  roundedRect(cr, 1, h * 0.25, 9, h * 0.5, 3);
  setRgb(cr, hexColor("#ffd23a"));
  cairo_fill(cr);
  // This disc covers the barrel's right end. In a 64 x 60 picture the barrel ends at x = 52 and
  // the disc is centred near 46 with radius 18, so the end lies well inside it.
  cairo_arc(cr, w * 0.72, h * 0.5, h * 0.3, 0, 2 * M_PI);
  setRgb(cr, hexColor("#4a3a66"));
  cairo_fill(cr);
  // Fuse: a short cord curling up to the top right corner.
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, w * 0.8, h * 0.3);
  cairo_curve_to(cr, w * 0.85, h * 0.1, w * 0.95, h * 0.2, w - 2, h * 0.05);
  setRgb(cr, hexColor("#8a6a3a"));
  cairo_stroke(cr);
}

// --------------------------------------------------------------- links

void drawChain(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  bool end = p.flag("end", false);
  // Three links across the bubble; the end piece stops at a ring on the right.
  int links = end ? 2 : 3;
  double lw = w / 3.0;
  for (int i = 0; i < links; ++i) {
    // The width is split into three cells with a link centred in each, at 10, 30 and 50 for a
    // width of 60. The middle link is smaller and flatter, as if seen from the side.
    double x = lw * (i + 0.5);
    if (i % 2) drawChainLink(cr, x, h / 2, lw * 0.55, h * 0.12, 4.2);
    else drawChainLink(cr, x, h / 2, lw * 0.62, h * 0.2, 4.2);
  }
  if (end) {
    // The ring takes the centre of the third cell, x = 50 for a width of 60, where the link left
    // out would have been.
    cairo_arc(cr, w - lw * 0.5, h / 2, h * 0.2, 0, 2 * M_PI);
    setRgb(cr, hexColor("#8a94a3"));
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#3d4450"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

void drawLock(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  bool both = p.flag("double", false);
  // A chain stub towards one side (both for the double lock) and the padlock.
  auto stub = [&](double x0, double x1) { drawChainLink(cr, (x0 + x1) / 2, h / 2, std::fabs(x1 - x0) / 2, h * 0.12, 4); };
  stub(w * 0.62, w * 0.98);
  if (both) stub(w * 0.02, w * 0.38);
  double cx = w / 2, cy = h / 2 + h * 0.06, s = h * 0.5;
  cairo_set_line_width(cr, s * 0.16);
  // With y growing down, the arc from pi to 2 pi is the upper half circle. Its ends lie 0.03 s
  // below the top of the body, which is drawn afterwards and hides them.
  cairo_arc(cr, cx, cy - s * 0.25, s * 0.3, M_PI, 2 * M_PI);
  setRgb(cr, hexColor("#8a94a3"));
  cairo_stroke(cr);
  roundedRect(cr, cx - s * 0.5, cy - s * 0.28, s, s * 0.8, s * 0.14);
  setLinear(cr, 0, cy - s * 0.28, 0, cy + s * 0.52, {{0, {1, 0.9, 0.45}}, {1, {0.85, 0.55, 0.06}}});
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#9a5c00"));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  // The round part and the slot of the keyhole are filled together. The slot starts at the
  // circle's centre, so no gap can open between them.
  cairo_arc(cr, cx, cy + s * 0.05, s * 0.1, 0, 2 * M_PI);
  cairo_rectangle(cr, cx - s * 0.04, cy + s * 0.05, s * 0.08, s * 0.22);
  setRgb(cr, hexColor("#6b3f00"));
  cairo_fill(cr);
}

// --------------------------------------------------------------- overlays

void drawVaryCover(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, r = radiusOf(c, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The cover is opaque in the middle and still 0.8 at the rim, so hardly anything of what lies
  // under it shows.
  setRadial(cr, cx, cy, 0, cx, cy, r, {{0, {1, 1, 1}, 1}, {0.75, {0.92, 0.88, 1}, 0.95}, {1, {0.75, 0.65, 1}, 0.8}});
  cairo_fill(cr);
  TextStyle t;
  t.size = r * 1.25;
  t.fill = hexColor("#7a4fd0");
  drawText(cr, "?", cx, cy, t);
}

void drawColourCloud(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double cx = c.width() / 2.0, cy = c.height() / 2.0, w = c.width() - 4, h = c.height() - 4;
  // The shadow uses the same path as the cloud, 3 pixels lower, and must be drawn first. The cloud
  // is 4 pixels smaller than the picture each way, which leaves some room round it.
  softShadow(c, [&](cairo_t* s) { cloudPath(s, cx, cy + 3, w, h); }, 4, 0, 0, 0.25);
  cloudPath(cr, cx, cy, w, h);
  setLinear(cr, 0, cy - h / 2, 0, cy + h / 2, {{0, {1, 1, 1}, 0.97}, {1, {0.82, 0.88, 0.98}, 0.97}});
  cairo_fill(cr);
}

void drawTopLine(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  roundedRect(cr, 0, 1, w, h - 2, (h - 2) / 2);
  setLinear(cr, 0, 0, 0, h, {{0, {1, 0.93, 0.6}}, {0.5, {0.96, 0.72, 0.25}}, {1, {0.7, 0.42, 0.12}}});
  cairo_fill(cr);
  // Starting at half a step puts studs at 30, 90 and so on up to 690 for a width of 720, twelve in
  // all with equal margins at both ends.
  for (double x = 30; x < w; x += 60) {
    cairo_arc(cr, x, h / 2, h * 0.22, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
  }
}

void drawSmokeCloud(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  auto puffs = [&](cairo_t* d, double grow) {
    // The generator is seeded again on every call, so the shadow and the cloud get exactly the
    // same puffs. One generator shared by both calls would give the shadow another shape.
    Rand local(hashText(p.str("name", "smoke")));
    for (int i = 0; i < 14; ++i) {
      // Each puff takes three random numbers in a fixed order: angle, distance and radius. One
      // more draw in between would change the shape of the whole cloud.
      double a = local.range(0, 2 * M_PI), d2 = local.range(0, 0.32);
      double x = w / 2 + std::cos(a) * w * d2, y = h / 2 + std::sin(a) * h * d2 * 0.9;
      double r = std::min(w, h) * local.range(0.18, 0.26) + grow;
      cairo_new_sub_path(d);
      cairo_arc(d, x, y, r, 0, 2 * M_PI);
    }
  };
  softShadow(c, [&](cairo_t* d) { puffs(d, 0); }, 8, 0, 4, 0.35);
  puffs(cr, 0);
  setRadial(cr, w * 0.4, h * 0.35, 0, w / 2, h / 2, std::max(w, h) * 0.55,
            {{0, {0.95, 0.94, 0.99}}, {1, {0.62, 0.6, 0.72}}});
  // All the puffs are one path filled once, so the gradient runs across the whole cloud and no
  // edges show between them.
  cairo_fill(cr);
}

// Five cups with their points and the pegs between them, drawn around the
// row's origin at the picture's centre.
void drawBucketRow(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double ox = c.width() / 2.0, oy = c.height() / 2.0;  // the row's origin; y grows down here
  // The positions are relative to the row's origin with y growing up, so they are turned over when
  // used.
  struct Slot { double x, y; const char* pts; Rgb tone; };
  const Slot slots[5] = {{-276, -35, "100", palette::bubble(3).base}, {-130, -40, "300", palette::bubble(4).base},
                         {0, -40, "500", palette::bubble(1).base},    {130, -40, "300", palette::bubble(4).base},
                         {276, -35, "100", palette::bubble(3).base}};
  for (const auto& s : slots) {
    // With a height of 150 the origin is at 75, so the outer cups (y = -35) start at 75 + 7 = 82
    // and the inner ones (y = -40) at 87, a little lower.
    double x = ox + s.x, top = oy - (s.y + 28);  // slab top is 28 above the slot node (y up)
    // Shallow cups: the booster slots and the settings button stand below
    // the row at the bottom edge of a 16:9 screen.
    double w = 124, h = 36;
    softShadow(c, [&](cairo_t* d) { roundedRect(d, x - w / 2, top, w, h, 14); }, 5, 0, 4, 0.35);
    cairo_move_to(cr, x - w / 2, top);
    cairo_line_to(cr, x + w / 2, top);
    // The cup narrows by 10 pixels on each side, from 124 at the top to 104 at the bottom.
    cairo_line_to(cr, x + w / 2 - 10, top + h);
    cairo_line_to(cr, x - w / 2 + 10, top + h);
    cairo_close_path(cr);
    Rgb l = lighter(s.tone, 0.35), d = darker(s.tone, 0.25);
    setLinear(cr, 0, top, 0, top + h, {{0, l}, {1, d}});
    cairo_fill(cr);
    // The rim is 3 pixels wider than the cup on each side and lies over its top edge, so it has to
    // come after the cup and before the number.
    roundedRect(cr, x - w / 2 - 3, top - 4, w + 6, 12, 6);
    setRgb(cr, palette::cream);
    cairo_fill(cr);
    TextStyle t;
    t.size = 22;
    t.fill = palette::white;
    t.outline = 2.5;
    t.outlineColour = darker(s.tone, 0.45);
    drawText(cr, s.pts, x, top + 21, t);
  }
  const double pegs[6][2] = {{-340, -5}, {-205, -15}, {-68, -25}, {74, -25}, {205, -15}, {340, -5}};
  for (const auto& pg : pegs) {
    // The pegs use the same y-up offsets and are drawn after all the cups, because they overlap
    // them. For a width of 720 the first cup ends at x = 146 and the next starts at 168; the peg
    // at 155 with radius 20 covers that gap.
    double x = ox + pg[0], y = oy - pg[1];
    glossySphere(cr, x, y, 20, hexColor("#ffd23a"), hexColor("#fff6c2"), hexColor("#c47a00"));
    glint(cr, x, y, 20, 0.8);
  }
}

void drawGoalStar(Canvas& c, const Params& p) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0 + 1, r = std::min(c.width(), c.height()) / 2.0 - 3;
  if (p.flag("badge", false)) drawBadgeStar(c, cx, cy, r);
  else drawStarShape(c, cx, cy, r, palette::gold, true);
}

void drawGoalKitten(Canvas& c, const Params& p) {
  double cx = c.width() / 2.0, cy = c.height() / 2.0, s = std::min(c.width(), c.height()) - 4;
  drawKittenFace(c.cr(), cx, cy, s);
}

// A small bubble with "+2" or "-2" over it: the shots-gained effect.
void drawShotsChange(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  bool plus = p.str("sign", "+") == "+";
  double w = c.width(), h = c.height();
  // The bubble fills the square of side h at the left, so the picture must be wider than it is
  // high. For 110 x 60 the text is centred in the remaining 50 pixels, at x = 85. The colour is
  // always number 3, whatever the sign.
  drawColourBubble(cr, h * 0.5, h * 0.5, h * 0.42, 3);
  TextStyle t;
  t.size = h * 0.62;
  t.gradient = true;
  t.fill = plus ? hexColor("#eaffd0") : hexColor("#ffe0dc");
  t.fill2 = plus ? hexColor("#4fd13a") : hexColor("#f04a3a");
  t.outline = 3;
  t.outlineColour = palette::textBlue;
  drawText(cr, plus ? "+2" : "-2", h + (w - h) / 2, h / 2, t);
}

// The lambda runs once while the program's static objects are set up, and its result exists only
// to give the constant a value. The draw functions are local to this file, so a new one cannot be
// reached by kind until it has a line here. Nothing elsewhere refers to this constant by name, so
// from a static library the linker could leave the whole file out.
const bool registered = [] {
  registerKind("bubble", drawPlain, 60, 60);
  registerKind("bubble_ice", drawIce, 60, 60);
  registerKind("bubble_sign", drawPlusMinus, 60, 60);
  registerKind("bubble_vary", drawVary, 60, 60);
  registerKind("bubble_charge", drawCharge, 60, 60);
  registerKind("bubble_kitten", drawKitten, 60, 60);
  registerKind("bubble_hidden", drawHidden, 60, 60);
  registerKind("bubble_special", drawSpecial, 60, 60);
  registerKind("guide_dot", drawGuideDot, 16, 16);
  registerKind("guide_dot_rainbow", drawRainbowDot, 16, 16);
  registerKind("ready_glow", drawReadyGlow, 100, 100);
  registerKind("cannon_barrel", drawBarrel, 64, 60);
  registerKind("chain", drawChain, 60, 60);
  registerKind("lock", drawLock, 60, 60);
  registerKind("vary_cover", drawVaryCover, 60, 60);
  registerKind("colour_cloud", drawColourCloud, 70, 52);
  registerKind("top_line", drawTopLine, 720, 14);
  registerKind("smoke_cloud", drawSmokeCloud, 200, 170);
  registerKind("bucket_row", drawBucketRow, 720, 150);
  registerKind("goal_star", drawGoalStar, 64, 64);
  registerKind("goal_kitten", drawGoalKitten, 64, 64);
  registerKind("shots_change", drawShotsChange, 110, 60);
  return true;
}();

}  // namespace
}  // namespace assetgen
