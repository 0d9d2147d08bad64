/*
 * Draws levels with cairo and writes them as PNG files, either one per image or many on a sheet.
 * Both entry points go through drawLevel, which works in design units 720 wide; the caller sets
 * scale and offset on the context beforehand. boardHeight is the shared source of the vertical
 * size, so the surface and the drawing agree. Cells are painted one after another, each over what
 * came before, and writeSurface ends both paths by saving and releasing the surface.
 */
#include "Preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace levelgen {

namespace {

struct Rgb {
  double r, g, b;
};

// The game's bubble palette: red, yellow, blue, green, pink.
const Rgb kColours[6] = {{0.55, 0.58, 0.62}, {0.90, 0.22, 0.22}, {0.98, 0.80, 0.15},
                         {0.20, 0.45, 0.92}, {0.25, 0.72, 0.30}, {0.93, 0.45, 0.75}};

// Design units: kHeader holds the two text lines at y 24 and 54, kTopLine the space between them
// and the offset added to every cell's y.
constexpr double kHeader = 70;
constexpr double kTopLine = 40;

// cairo_arc joins a line from the current point if there is one, and text leaves one behind, so
// the path is cleared first. The fill preserves the path so that the outline can stroke the same
// circle.
void disc(cairo_t* cr, double x, double y, double radius, Rgb fill) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, fill.r, fill.g, fill.b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// Centres the inked box on (x, y), not the baseline origin. With width 20, x_bearing 2 and x = 100
// the origin goes to 88, so the ink runs from 90 to 110.
void label(cairo_t* cr, double x, double y, const std::string& text, double size, Rgb colour = {1, 1, 1}) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_move_to(cr, x - ext.width / 2 - ext.x_bearing, y - ext.height / 2 - ext.y_bearing);
  cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
  cairo_show_text(cr, text.c_str());
}

// A short mark for each kind drawn over its disc.
std::string mark(const Cell& c) {
  switch (c.kind) {
    case Kind::Kitten: return "K";
    case Kind::Ice: return "*";
    case Kind::Vary: return "?";
    case Kind::Plus: return "+";
    case Kind::Minus: return "-";
    case Kind::Charge: return "C";
    case Kind::Skill: {
      // For a skill cell `colour` selects the letter, not a palette entry; 0 gives an empty mark,
      // which drawLevel skips.
      static const char* s[] = {"", "F", "L", "I", "W"};
      return s[std::clamp(c.colour, 0, 4)];
    }
    case Kind::MaskClosed: return "M";
    case Kind::MaskOpen: return "m";
    case Kind::HiddenFaded: return "h";
    case Kind::HiddenShown: return "H";
    case Kind::ColourCloud: return "~";
    case Kind::Iron: return "Fe";
    case Kind::Crystal: return "<>";
    case Kind::Thorn: return "X";
    case Kind::Death: return "D";
    case Kind::Cloud: return "~";
    case Kind::EmptySkill: return "0";
    case Kind::Gift: return "G";
    case Kind::Smoke: return "S";
    case Kind::Switch: return c.setting == 1 ? "/\\" : "--";
    case Kind::Cannon: return "Ca";
    // Kinds without a mark of their own show their link instead. A linked cell that has its own
    // mark keeps it, and the bar from drawLevel still shows the link.
    default: return c.link == Link::Lock ? "L" : c.link == Link::Chain ? "=" : "";
  }
}

Rgb fillOf(const Cell& c) {
  switch (c.kind) {
    case Kind::Iron: return {0.35, 0.37, 0.42};
    case Kind::Crystal: return {0.75, 0.92, 0.98};
    case Kind::Thorn: return {0.45, 0.30, 0.18};
    case Kind::Death: return {0.12, 0.10, 0.14};
    case Kind::Cloud: return {0.95, 0.96, 0.98};
    case Kind::EmptySkill: return {0.50, 0.40, 0.60};
    case Kind::Gift: return {0.95, 0.55, 0.15};
    case Kind::Smoke: return {0.65, 0.65, 0.70};
    case Kind::Switch: return {0.55, 0.20, 0.55};
    case Kind::Cannon: return {0.25, 0.25, 0.25};
    case Kind::Skill: return {0.98, 0.98, 0.98};
    // Kinds not listed above keep their bubble colour. Clamping keeps the index inside the
    // palette: a negative colour draws as entry 0, the grey one.
    default: return kColours[std::clamp(c.colour, 0, 5)];
  }
}

// Boards under 12 rows get the height of 12, so short levels share one size: 70 + 40 + 54 * 12 +
// 40 = 798. A board of 15 rows gives 960.
double boardHeight(const Level& level) { return kHeader + kTopLine + 54.0 * std::max(12, level.board.rows()) + 40; }

void drawLevel(cairo_t* cr, const Level& level) {
  double h = boardHeight(level);
  cairo_rectangle(cr, 0, 0, 720, h);
  // Hard levels get a purple tint, others a blue one.
  cairo_set_source_rgb(cr, level.plan.hard ? 0.22 : 0.12, 0.16, level.plan.hard ? 0.22 : 0.30);
  cairo_fill(cr);
  const LevelPlan& p = level.plan;
  std::string title = "Level " + std::to_string(p.level) + (p.hard ? "  HARD" : "") + "   " +
                      (p.star ? "Star " : "Pet ") + std::to_string(level.goalNum) + "   shots " +
                      std::to_string(level.ballNum) + "   colours " + std::to_string(p.colours);
  label(cr, 360, 24, title, 24);
  label(cr, 360, 54, p.shape + " / " + p.pattern + "   stars " + std::to_string(level.stars[0]) + " " +
                        std::to_string(level.stars[1]) + " " + std::to_string(level.stars[2]),
        18, {0.8, 0.85, 0.95});
  double top = kHeader + kTopLine;
  cairo_set_source_rgb(cr, 0.95, 0.85, 0.55);
  cairo_rectangle(cr, 0, top - 34, 720, 4);
  cairo_fill(cr);
  // The screen's lowest shown row after the opening scroll.
  cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
  for (int r = 1; r <= std::max(12, level.board.rows()); ++r) {
    // Even rows add a faint stripe, 54 high and centred on the row. The rectangles gather in one
    // path that the single fill after the loop paints.
    if (r % 2) continue;
    cairo_rectangle(cr, 0, top + Board::cellY(r) - 27, 720, 54);
  }
  cairo_fill(cr);
  for (auto c : level.board.filled()) {
    const Cell& cell = level.board.at(c);
    double x = Board::cellX(c.row, c.col), y = top + Board::cellY(c.row);
    disc(cr, x, y, 28, fillOf(cell));
    if (p.star && c.row == 1) label(cr, x, y - 26, "\xe2\x98\x85", 22, {1, 0.9, 0.2});
    // The link bar goes on after the disc and before the mark, so the mark stays readable on top
    // of it.
    if (cell.link != Link::None) {
      cairo_new_path(cr);
      cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 0.8);
      cairo_set_line_width(cr, 5);
      cairo_move_to(cr, x - 26, y);
      cairo_line_to(cr, x + 26, y);
      cairo_stroke(cr);
    }
    if (cell.kind == Kind::Smoke) {
      cairo_new_path(cr);
      // The radius depends on the setting and the opacity on whether the smoke is on. The circle
      // covers cells drawn earlier, while cells later in the loop are drawn over it.
      cairo_arc(cr, x, y, cell.setting == 1 ? 70 : 110, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.8, 0.8, 0.85, cell.on ? 0.35 : 0.12);
      cairo_fill(cr);
    }
    std::string m = mark(cell);
    // Dark ink for the three palest fills, where white would not show.
    Rgb ink = cell.kind == Kind::Cloud || cell.kind == Kind::Skill || cell.kind == Kind::Crystal ? Rgb{0.2, 0.2, 0.3} : Rgb{1, 1, 1};
    if (!m.empty()) label(cr, x, y, m, m.size() > 1 ? 18 : 26, ink);
  }
}

// Takes over the surface and destroys it before checking the status, so a failed write does not
// leak it. Cairo keeps an error inside the surface, so a failed creation also ends up as this
// exception.
void writeSurface(cairo_surface_t* surface, const std::string& path) {
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writePreview(const Level& level, const std::string& path, double scale) {
  double h = boardHeight(level);
  // Pixel sizes are cut to whole numbers: a 12-row board at scale 0.5 gives 360 x 399.
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(720 * scale), static_cast<int>(h * scale));
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  drawLevel(cr, level);
  cairo_destroy(cr);
  writeSurface(surface, path);
}

void writeSheet(const std::vector<const Level*>& levels, const std::string& path, int columns) {
  // No file is written for an empty list, and one already at `path` stays as it is.
  if (levels.empty()) return;
  double scale = 0.3, cellH = 0;
  // The tallest level sets the height of every cell, which keeps the grid regular.
  for (const auto* l : levels) cellH = std::max(cellH, boardHeight(*l));
  // Rounds up so that a part-filled last row counts: 7 levels in 5 columns give (7 + 4) / 5 = 2
  // rows. `columns` must be at least 1.
  int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
  int w = static_cast<int>(columns * 730 * scale), h = static_cast<int>(rows * (cellH + 10) * scale);
  auto* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.05, 0.05, 0.08);
  cairo_paint(cr);
  for (size_t i = 0; i < levels.size(); ++i) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // Translating after scaling keeps the offsets in design units. With 5 columns, index 7 lands
    // in column 2 of row 1, at x = 1460; the 10 extra units are the gutter.
    cairo_translate(cr, static_cast<double>(i % columns) * 730, static_cast<double>(i / columns) * (cellH + 10));
    cairo_rectangle(cr, 0, 0, 720, cellH);
    // Without the clip, a smoke circle near the edge would spill into the neighbouring level. The
    // restore undoes clip, scale and offset before the next one.
    cairo_clip(cr);
    drawLevel(cr, *levels[i]);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  writeSurface(surface, path);
}

}  // namespace levelgen
