/*
 * Owns cairo pictures and supplies the paths, colours, blurs and text drawn on them. The path
 * functions only add an outline to the context, setRgb, setLinear and setRadial choose what paints
 * it, and the larger painters such as glossySphere and drawText do both inside a save and restore,
 * so the caller's state survives. Direct pixel work goes through row(), which flushes cairo first,
 * and code that writes pixels must call markDirty() afterwards, as blurAlpha does. writePng turns
 * the premultiplied pixels into straight alpha at the very end.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace assetgen {

// Each pair of hex digits becomes a channel in 0..1: "#ff8000" gives 1, 128/255 or about 0.502,
// and 0. The length test comes first, so text[0] and the three substrings stay inside the string.
Rgb hexColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') throw std::runtime_error("colour must be #rrggbb: " + text);
  auto part = [&](int i) { return std::stoi(text.substr(1 + i * 2, 2), nullptr, 16) / 255.0; };
  return {part(0), part(1), part(2)};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the two colours.
// darker(c, 0.25) therefore multiplies each channel by 0.75.
Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

namespace palette {
namespace {
// Built by calls to hexColor while the program starts, like the named colours below, so static
// initialisers in other source files cannot count on these values being ready.
const BubbleTone kTones[6] = {
    {hexColor("#9aa4b0"), hexColor("#e6ebf0"), hexColor("#5a6472")},  // 0: neutral grey
    {hexColor("#ec3b3b"), hexColor("#ff9a8a"), hexColor("#9c1424")},  // red
    {hexColor("#ffc21a"), hexColor("#fff59a"), hexColor("#cc7a00")},  // yellow
    {hexColor("#2f8df2"), hexColor("#9ddcff"), hexColor("#1346a8")},  // blue
    {hexColor("#3fbf3f"), hexColor("#b8f59a"), hexColor("#177026")},  // green
    {hexColor("#e94fd0"), hexColor("#ffb8f2"), hexColor("#8e1e86")},  // pink
};
}  // namespace
// A number outside 1..5 selects the grey of entry 0 instead of reading past the table. The
// reference stays valid until the program ends.
const BubbleTone& bubble(int colour) { return kTones[(colour >= 1 && colour <= 5) ? colour : 0]; }
const Rgb cream = hexColor("#fff3d6");
const Rgb creamDark = hexColor("#f5dca8");
const Rgb creamEdge = hexColor("#d99a4e");
const Rgb textBlue = hexColor("#1f3a6e");
const Rgb gold = hexColor("#ffd23a");
const Rgb goldDark = hexColor("#d98a10");
const Rgb white = {1, 1, 1};
const Rgb shadow = hexColor("#2a1a40");
}  // namespace palette

// Sizes below 1 are raised to 1, so the stored width can differ from the one asked for. cairo
// reports a failed creation through a status on the object and not by a null pointer, so callers
// learn of it from cairo_status.
Canvas::Canvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  cr_ = cairo_create(surface_);
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

// Takes over both handles and leaves null ones behind, which the destructor skips. The old object
// keeps its width and height but has nothing left to draw on.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_) {
  other.surface_ = nullptr;
  other.cr_ = nullptr;
}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
  // The self test matters because the own handles are released before the other's are read; moving
  // a canvas onto itself would otherwise keep destroyed ones.
  if (this != &other) {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    width_ = other.width_;
    height_ = other.height_;
    surface_ = other.surface_;
    cr_ = other.cr_;
    other.surface_ = nullptr;
    other.cr_ = nullptr;
  }
  return *this;
}

uint32_t* Canvas::row(int y) {
  cairo_surface_flush(surface_);
  // The stride counts bytes and may exceed width * 4, so rows are found by bytes and only then
  // viewed as 32-bit pixels. y must lie in 0..height-1, as there is no check.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) + static_cast<size_t>(y) * stride());
}
int Canvas::stride() const { return cairo_image_surface_get_stride(surface_); }
void Canvas::markDirty() { cairo_surface_mark_dirty(surface_); }

// Written in the form that decodes fastest, as the game decodes the pictures
// at every start: no row filters (unfiltering cost the decoder more than
// inflating) and stored without compression (inflating was most of the
// rest). The resource tree is about 50 MB instead of 18; loading takes about
// a third less processor time again. Pixels are un-premultiplied as cairo's
// own PNG writer does.
void Canvas::writePng(const std::string& path) {
  cairo_surface_flush(surface_);
  int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
  bool alpha = cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32;
  int channels = alpha ? 4 : 3;
  // The pixels are converted before the file is opened, and this buffer exists before setjmp, so
  // the throw in the error branch still frees it.
  std::vector<uint8_t> rows(static_cast<size_t>(w) * h * channels);
  for (int y = 0; y < h; ++y) {
    const uint32_t* in = row(y);
    uint8_t* out = &rows[static_cast<size_t>(y) * w * channels];
    for (int x = 0; x < w; ++x, out += channels) {
      uint32_t p = in[x];
      unsigned a = alpha ? p >> 24 : 255;
      unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Fully transparent pixels become black here, which also keeps a zero alpha out of the
      // division below.
      if (alpha && a == 0) r = g = b = 0;
      else if (alpha && a != 255) {
        // Adding a / 2 rounds to the nearest value: alpha 128 with a stored red of 64 gives (64 *
        // 255 + 64) / 128 = 128. A premultiplied channel is at most its alpha, so the result stays
        // within 255.
        r = (r * 255 + a / 2) / a, g = (g * 255 + a / 2) / a, b = (b * 255 + a / 2) / a;
      }
      out[0] = static_cast<uint8_t>(r), out[1] = static_cast<uint8_t>(g), out[2] = static_cast<uint8_t>(b);
      if (alpha) out[3] = static_cast<uint8_t>(a);
    }
  }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by a longjmp back to this setjmp, so a failure in the png calls further
  // down arrives in this branch, which frees the structs, closes the file and throws.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    throw std::runtime_error("cannot write " + path);
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 0);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, &rows[static_cast<size_t>(y) * w * channels]);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only at fclose, so a full disk can first show up here.
  if (fclose(f) != 0) throw std::runtime_error("cannot write " + path);
}

void setRgb(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

namespace {
// Takes over the caller's reference to g. cairo_set_source takes one of its own, so the destroy
// drops only ours and the gradient lives as long as it is the source.
void useGradient(cairo_t* cr, cairo_pattern_t* g, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(g, s.at, s.colour.r, s.colour.g, s.colour.b, s.alpha);
  cairo_set_source(cr, g);
  cairo_pattern_destroy(g);
}
}  // namespace

void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
  useGradient(cr, cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

void setRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops) {
  useGradient(cr, cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1), stops);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side so the corner arcs cannot overlap: a 100 x 20 box
  // with radius 30 gets radius 10 and becomes a pill.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path the first arc would be joined by a line to whatever point the context
  // was at. The straight sides come from cairo_arc itself, which draws a line to the start of each
  // next arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // The quarter turn puts the first outer corner straight up, since angle 0 points right and y
    // grows downwards. Outer and inner corners alternate, so five points make ten corners 36
    // degrees apart; rotation is in radians.
    double a = rotation - M_PI / 2 + i * M_PI / points;
    double r = (i % 2 == 0) ? outer : inner;
    double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
  // s is the overall width; the point of the heart sits at the bottom.
  double h = s * 0.5;
  cairo_new_sub_path(cr);
  // Starts at the lower tip, runs up the left side to the notch and comes back down the right. The
  // last two curves are the first two mirrored and reversed, so a change on one side needs the
  // same change on the other. With s = 100 the tip is 47.5 below cy and the notch 22.5 above it.
  cairo_move_to(cr, cx, cy + h * 0.95);
  cairo_curve_to(cr, cx - h * 0.2, cy + h * 0.6, cx - h * 1.05, cy + h * 0.15, cx - h * 0.98, cy - h * 0.3);
  cairo_curve_to(cr, cx - h * 0.92, cy - h * 0.85, cx - h * 0.2, cy - h * 0.95, cx, cy - h * 0.45);
  cairo_curve_to(cr, cx + h * 0.2, cy - h * 0.95, cx + h * 0.92, cy - h * 0.85, cx + h * 0.98, cy - h * 0.3);
  cairo_curve_to(cr, cx + h * 1.05, cy + h * 0.15, cx + h * 0.2, cy + h * 0.6, cx, cy + h * 0.95);
  cairo_close_path(cr);
}

void dropPath(cairo_t* cr, double cx, double cy, double s) {
  double r = s * 0.36;
  // The round part is centred below cy to balance the tip: for s = 100 the radius is 36 and its
  // centre 16 below, so the drop reaches from 52 above cy to 52 below.
  double by = cy + s * 0.16;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - s * 0.52);
  cairo_curve_to(cr, cx + r * 0.4, by - r * 1.4, cx + r, by - r * 0.9, cx + r, by);
  // Angles grow clockwise on screen, so going from 0 to pi passes through the bottom and ends on
  // the left, where the last curve begins.
  cairo_arc(cr, cx, by, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, by - r * 0.9, cx - r * 0.4, by - r * 1.4, cx, cy - s * 0.52);
  cairo_close_path(cr);
}

void leafPath(cairo_t* cr, double cx, double cy, double s) {
  // A leaf leaning to the right, with a short stem at the bottom left.
  double h = s * 0.5;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - h * 0.75, cy + h * 0.75);
  // The two curves run between the same pair of tips, lower left and upper right, and bulge to
  // opposite sides.
  cairo_curve_to(cr, cx - h * 1.0, cy - h * 0.2, cx - h * 0.1, cy - h * 0.95, cx + h * 0.85, cy - h * 0.85);
  cairo_curve_to(cr, cx + h * 0.95, cy + h * 0.1, cx + h * 0.2, cy + h * 0.95, cx - h * 0.75, cy + h * 0.75);
  cairo_close_path(cr);
}

void moonPath(cairo_t* cr, double cx, double cy, double s) {
  // A crescent opening to the upper right: the outer disc less a smaller
  // disc set off towards that side, traced as one outline.
  double r1 = s * 0.44, r2 = r1 * 0.82;
  double dx = r1 * 0.5, dy = -r1 * 0.32;
  double d = std::hypot(dx, dy), phi = std::atan2(dy, dx);
  // a is the distance from the outer centre, along the line of centres, to the chord through the
  // two crossing points; alpha and beta are half the angle of that chord seen from each centre.
  // For s = 100, r1 is 44, r2 36.08 and d about 26.1, so a is about 25.2, alpha 55 degrees and
  // beta 91.5. The angles are the same for every positive s, but s = 0 would divide by zero.
  double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
  double alpha = std::acos(a / r1), beta = std::acos((a - d) / r2);
  cairo_new_sub_path(cr);
  // Takes the long way round the outer disc, from one crossing point to the other. The smaller
  // disc is then followed in the opposite direction back to the start, which cuts the bite out of
  // the outline.
  cairo_arc(cr, cx, cy, r1, phi + alpha, phi - alpha + 2 * M_PI);
  cairo_arc_negative(cr, cx + dx, cy + dy, r2, phi - beta, phi + beta - 2 * M_PI);
  cairo_close_path(cr);
}

void diamondPath(cairo_t* cr, double cx, double cy, double s) {
  double h = s * 0.5;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy - h);
  cairo_line_to(cr, cx + h * 0.72, cy);
  cairo_line_to(cr, cx, cy + h);
  cairo_line_to(cr, cx - h * 0.72, cy);
  cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double rotation) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  if (rotation != 0) cairo_rotate(cr, rotation);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Restoring undoes the scale but keeps the path, as cairo does not save paths with the state. A
  // later stroke thus has an even width all round. Both radii must be non-zero, since cairo treats
  // a flat scale as an error that sticks to the context.
  cairo_restore(cr);
}

void colourMarkPath(cairo_t* cr, int colour, double cx, double cy, double size) {
  switch (colour) {
    case 1: heartPath(cr, cx, cy, size); break;
    // Not a star: the goal stars of the star levels must not be taken for it.
    case 2: moonPath(cr, cx, cy, size); break;
    case 3: dropPath(cr, cx, cy, size); break;
    case 4: leafPath(cr, cx, cy, size); break;
    case 5: diamondPath(cr, cx, cy, size); break;
    // Colour 0 and unknown numbers get a plain circle, 0.6 of size across.
    default: cairo_arc(cr, cx, cy, size * 0.3, 0, 2 * M_PI); break;
  }
}

// Replaces the layer by black with a blurred alpha; its colours are lost, so callers tint or paint
// the result themselves. A radius of 0 or less leaves the layer untouched, colours included.
void blurAlpha(Canvas& layer, int radius) {
  if (radius <= 0) return;
  int w = layer.width(), h = layer.height();
  std::vector<float> a(static_cast<size_t>(w) * h), tmp(a.size());
  for (int y = 0; y < h; ++y) {
    uint32_t* p = layer.row(y);
    for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = static_cast<float>(p[x] >> 24);
  }
  // Each box reaches half the radius to both sides: radius 6 gives r = 3 and a window of 7 pixels.
  // Three rounds spread the alpha by at most 9 pixels, which fits in the 14 of padding softShadow
  // adds for a blur of 6.
  int r = std::max(1, radius / 2);
  auto pass = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> float& {
        return horizontal ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
      };
      double sum = 0;
      // Loads the window centred on pixel 0. Places outside the line count as zero but still
      // divide the sum, so alpha fades towards the picture's edge; the i < n test covers lines
      // shorter than the window.
      for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
      for (int i = 0; i < n; ++i) {
        float v = static_cast<float>(sum / (2 * r + 1));
        if (horizontal) dst[static_cast<size_t>(l) * w + i] = v; else dst[static_cast<size_t>(i) * w + l] = v;
        // Slides the window by one instead of summing it again, so the cost does not grow with the
        // radius. With r = 3, moving on from i = 5 drops pixel 2 and adds pixel 9.
        int out = i - r, in = i + r + 1;
        if (out >= 0) sum -= at(out);
        if (in < n) sum += at(in);
      }
    }
  };
  for (int k = 0; k < 3; ++k) {
    pass(a, tmp, true);
    pass(tmp, a, false);
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* p = layer.row(y);
    for (int x = 0; x < w; ++x) {
      auto v = static_cast<uint32_t>(std::clamp(a[static_cast<size_t>(y) * w + x] + 0.5f, 0.f, 255.f));
      p[x] = v << 24;
    }
  }
  layer.markDirty();
}

void composite(Canvas& dst, Canvas& src, double x, double y, double alpha) {
  cairo_t* cr = dst.cr();
  cairo_save(cr);
  // The offset is in dst's current user space. softShadow passes dx - pad here to cancel the
  // padding of its layer.
  cairo_set_source_surface(cr, src.surface(), x, y);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

void glossySphere(cairo_t* cr, double cx, double cy, double r, Rgb base, Rgb light, Rgb dark) {
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r, {{0.0, light}, {0.45, base}, {1.0, dark}});
  // Keeps the circle so that the rim gradient can fill the same path.
  cairo_fill_preserve(cr);
  // A rim of reflected light along the lower edge gives the glass its depth.
  setRadial(cr, cx, cy - r * 0.2, r * 0.6, cx, cy, r, {{0.0, {1, 1, 1}, 0}, {0.85, {1, 1, 1}, 0}, {1.0, light, 0.55}});
  cairo_fill(cr);
  // Half of the 1.2 px line lies on either side of the path, so a radius of r - 0.6 puts its outer
  // edge exactly on r and the sphere grows no larger.
  cairo_arc(cr, cx, cy, r - 0.6, 0, 2 * M_PI);
  setRgb(cr, darker(dark, 0.25), 0.65);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void glint(cairo_t* cr, double cx, double cy, double r, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, cx - r * 0.38, cy - r * 0.5);
  cairo_rotate(cr, -0.55);
  cairo_scale(cr, r * 0.42, r * 0.22);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // Set after the scale, so -1..1 spans the height of the ellipse whatever r is. The light fades
  // downwards to 15 % of alpha, from 0.85 to about 0.13 by default.
  setLinear(cr, 0, -1, 0, 1, {{0, {1, 1, 1}, alpha}, {1, {1, 1, 1}, alpha * 0.15}});
  cairo_fill(cr);
  cairo_restore(cr);
  // The transform for the ellipse has been undone, so the small counter-reflection at the lower
  // right is placed in the caller's coordinates.
  cairo_save(cr);
  cairo_arc(cr, cx + r * 0.42, cy + r * 0.45, r * 0.07, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha * 0.6);
  cairo_fill(cr);
  cairo_restore(cr);
}

void selectFont(cairo_t* cr, bool bold, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* opt = cairo_font_options_create();
  // With hinting off, outlines and advances are not snapped to pixels, so sizes measured on one
  // canvas hold when the text is drawn at another position or on another canvas.
  cairo_font_options_set_hint_style(opt, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(opt, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(opt, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, opt);
  cairo_font_options_destroy(opt);
}

void outlinedTextPath(cairo_t* cr, const std::string& text, double x, double y, Rgb colour, double alpha,
                      double outline) {
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  setRgb(cr, colour, alpha);
  if (outline > 0) {
    // The pen is centred on the outline and the caller's fill then covers its inner half, so an
    // outline of 3 needs a width of 6 to show 3 px outside. The stroke must preserve the path, or
    // there would be nothing left to fill.
    cairo_set_line_width(cr, outline * 2);
    cairo_stroke_preserve(cr);
  }
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& s) {
  cairo_save(cr);
  selectFont(cr, s.bold, s.size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // Places the pen so that the ink, not the advance, is centred. With cx = 100, an ink width of 40
  // and a bearing of 2 the pen goes to 78 and the ink covers 80..120.
  double x = cx - ext.width / 2 - ext.x_bearing;
  double y = cy - ext.height / 2 - ext.y_bearing;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (s.shadowDy > 0) {
    // Drawn first so that the text covers it. No source is set before the fill, so the shadow is
    // filled with the half-opaque outline colour left by outlinedTextPath.
    outlinedTextPath(cr, text, x, y + s.shadowDy, s.outlineColour, 0.5, s.outline);
    cairo_fill(cr);
  }
  outlinedTextPath(cr, text, x, y, s.outlineColour, 1, s.outline);
  if (s.gradient) {
    setLinear(cr, 0, y + ext.y_bearing, 0, y + ext.y_bearing + ext.height, {{0, s.fill}, {1, s.fill2}});
    cairo_fill(cr);
  } else {
    setRgb(cr, s.fill);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

}  // namespace assetgen
