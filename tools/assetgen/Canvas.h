// Drawing surface and the shared drawing vocabulary of the art style:
// palette, rounded shapes, soft shadows, glossy fills and outlined text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace assetgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Parses "#rrggbb"; anything else is a programmer error in a recipe and throws.
Rgb hexColor(const std::string& text);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

namespace palette {
// The five bubble colours, indexed 1..5: red, yellow, blue, green, pink.
struct BubbleTone {
  Rgb base, light, dark;
};
const BubbleTone& bubble(int colour);
inline constexpr const char* kColourNames[6] = {"", "red", "yellow", "blue", "green", "pink"};
extern const Rgb cream, creamDark, creamEdge, textBlue, gold, goldDark, white, shadow;
}  // namespace palette

// An ARGB32 picture that owns its cairo surface. Premultiplied, like cairo.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;

  int width() const { return width_; }
  int height() const { return height_; }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  // Raw pixel access (flushes pending drawing first).
  uint32_t* row(int y);
  int stride() const;
  void markDirty();

  // Writes a PNG; throws with the path on failure.
  void writePng(const std::string& path);

 private:
  int width_ = 0, height_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// --- shapes (paths only; the caller fills or strokes) ---
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void dropPath(cairo_t* cr, double cx, double cy, double size);
void moonPath(cairo_t* cr, double cx, double cy, double size);
void leafPath(cairo_t* cr, double cx, double cy, double size);
void diamondPath(cairo_t* cr, double cx, double cy, double size);
// An ellipse round (cx, cy) with radii rx and ry, turned by `rotation`
// radians; like cairo_arc it joins the current point, if there is one.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double rotation = 0);
// The colour-blind mark of bubble colour 1..5 (heart, moon, drop, leaf, diamond).
void colourMarkPath(cairo_t* cr, int colour, double cx, double cy, double size);

void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0);

// A colour stop of a gradient: offset 0..1 along it, colour and opacity.
struct Stop {
  double at;
  Rgb colour;
  double alpha = 1;
};
// Make a gradient the source of the next fill, stroke or paint. As with
// cairo_set_source, the gradient is fixed in the user space in effect at the
// call; cairo keeps it alive while it is the source, so nothing is left to
// free.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void setRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops);

// A shadow of whatever `path` draws, blurred by `blur` px, offset, darkening
// what lies below. `path` is a callable taking cairo_t*.
template <class PathFn>
void softShadow(Canvas& canvas, PathFn path, double blur, double dx, double dy, double alpha);
void blurAlpha(Canvas& layer, int radius);
// A coloured halo around what `path` strokes (or fills, when width is 0).
template <class PathFn>
void glow(Canvas& canvas, PathFn path, double width, Rgb colour, double blur, double alpha);  // three box passes, about a Gaussian
void composite(Canvas& dst, Canvas& src, double x, double y, double alpha = 1.0);

// A glossy sphere of a colour: the look every bubble shares.
void glossySphere(cairo_t* cr, double cx, double cy, double r, Rgb base, Rgb light, Rgb dark);
// The top-left glint that sits on every glossy thing.
void glint(cairo_t* cr, double cx, double cy, double r, double alpha = 0.85);

// Text in the one family (DejaVu Sans). Centred on (cx, cy) by its ink box.
struct TextStyle {
  double size = 24;
  bool bold = true;
  Rgb fill = {1, 1, 1};
  Rgb fill2 = {1, 1, 1};     // bottom colour of a vertical gradient
  bool gradient = false;
  double outline = 0;        // outline width in px, 0 = none
  Rgb outlineColour = {0.12, 0.23, 0.43};
  double shadowDy = 0;       // a hard drop shadow below the text
};
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// The path of `text` with its pen at (x, y), set to `colour` and, with an
// outline, stroked round in it; the caller fills the path.
void outlinedTextPath(cairo_t* cr, const std::string& text, double x, double y, Rgb colour, double alpha,
                      double outline);
void selectFont(cairo_t* cr, bool bold, double size);

// --- implementation of the template ---
template <class PathFn>
void softShadow(Canvas& canvas, PathFn path, double blur, double dx, double dy, double alpha) {
  int pad = static_cast<int>(blur * 2 + 2);
  Canvas layer(canvas.width() + pad * 2, canvas.height() + pad * 2);
  cairo_t* c = layer.cr();
  cairo_translate(c, pad, pad);
  path(c);
  cairo_set_source_rgba(c, 0, 0, 0, 1);
  cairo_fill(c);
  blurAlpha(layer, static_cast<int>(blur));
  composite(canvas, layer, dx - pad, dy - pad, alpha);
}

template <class PathFn>
void glow(Canvas& canvas, PathFn path, double width, Rgb colour, double blur, double alpha) {
  Canvas layer(canvas.width(), canvas.height());
  cairo_t* c = layer.cr();
  path(c);
  cairo_set_source_rgba(c, 0, 0, 0, 1);
  if (width > 0) {
    cairo_set_line_width(c, width);
    cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(c);
  } else {
    cairo_fill(c);
  }
  blurAlpha(layer, static_cast<int>(blur));
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  setRgb(cr, colour, alpha);
  cairo_mask_surface(cr, layer.surface(), 0, 0);
  cairo_restore(cr);
}

}  // namespace assetgen
