/*
 * Turns a fonts recipe into deferred jobs that write bitmap fonts, digit strips and copied font
 * files. Both bitmap writers read a style from the JSON, measure characters on a tiny probe canvas
 * and then draw them with drawGlyph on the real picture. That works only if probe and picture use
 * the same font settings, which is why both go through selectFont. A failing job throws when it is
 * run, not when the list is built.
 */
#include "Fonts.h"

#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace fs = std::filesystem;

namespace {

// Look of the glyphs of one font or digit map. readStyle overwrites every field, so the recipe
// defaults are the ones given there.
struct GlyphStyle {
  double size = 32;
  bool bold = true;
  Rgb top{1, 1, 1}, bottom{1, 1, 1};
  double outline = 0;
  Rgb outlineColour = palette::textBlue;
  double shadow = 0;  // drop below the glyph, in px
};

GlyphStyle readStyle(const nlohmann::json& j) {
  GlyphStyle s;
  s.size = j.value("size", 32.0);
  s.bold = j.value("bold", true);
  s.top = hexColor(j.value("top", std::string("#ffffff")));
  // Without a "bottom" the top colour is used again, so a recipe naming only "top" gets a flat
  // fill. A bad colour throws from hexColor.
  s.bottom = hexColor(j.value("bottom", j.value("top", std::string("#ffffff"))));
  s.outline = j.value("outline", 0.0);
  s.outlineColour = hexColor(j.value("outlineColour", std::string("#1f3a6e")));
  s.shadow = j.value("shadow", 0.0);
  return s;
}

// Draws `text` with its pen at (x, y); the vertical gradient spans the font's
// cap height so every glyph shares it.
void drawGlyph(cairo_t* cr, const std::string& text, double x, double y, const GlyphStyle& s) {
  cairo_save(cr);
  selectFont(cr, s.bold, s.size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The shadow goes down first and is filled with the source outlinedTextPath leaves set; the
  // glyph then covers all but its lower edge.
  if (s.shadow > 0) {
    outlinedTextPath(cr, text, x, y + s.shadow, darker(s.outlineColour, 0.3), 0.8, s.outline);
    cairo_fill(cr);
  }
  outlinedTextPath(cr, text, x, y, s.outlineColour, 1, s.outline);
  // For size 32 the gradient runs from 24 px above the baseline to the baseline. Descenders below
  // it take the bottom colour, as cairo extends a gradient's end colours.
  setLinear(cr, 0, y - s.size * 0.75, 0, y, {{0, s.top}, {1, s.bottom}});
  cairo_fill(cr);
  cairo_restore(cr);
}

// "ascii" stands for the 95 printable characters 32..126. Other text is taken byte by byte in
// order of first appearance, without repeats: "0102" gives 0, 1, 2. Bytes of 128 and above are
// dropped, so a UTF-8 sequence is not split into false characters.
std::vector<uint32_t> charList(const std::string& chars) {
  std::vector<uint32_t> out;
  if (chars == "ascii") {
    for (uint32_t c = 32; c < 127; ++c) out.push_back(c);
  } else {
    for (unsigned char c : chars)
      if (c < 128 && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// Works in four steps: measure all glyphs, give each a place on the page, draw them there, then
// write the picture and the text description. The numbers in the description come from the same
// Glyph records that placed the drawing, so the two agree.
void writeBitmapFont(const nlohmann::json& j, const std::string& where, const fs::path& res) {
  std::string fntName = j.at("fnt").get<std::string>();
  GlyphStyle style = readStyle(j);
  std::vector<uint32_t> chars = charList(j.value("chars", std::string("ascii")));
  if (chars.empty()) throw std::runtime_error(where + ": font " + fntName + " has no characters");

  // Serves only for measuring; nothing is drawn on it, so its size does not matter.
  Canvas probe(4, 4);
  selectFont(probe.cr(), style.bold, style.size);
  cairo_font_extents_t fe;
  cairo_font_extents(probe.cr(), &fe);
  // Room for the outline plus a pixel for soft edges: an outline of 2 gives 3. It is added to the
  // base too, so the top of an outlined glyph stays inside the line.
  int pad = static_cast<int>(std::ceil(style.outline + 1));
  int base = static_cast<int>(std::ceil(fe.ascent)) + pad;
  int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent)) + 2 * pad + static_cast<int>(style.shadow);

  struct Glyph {
    uint32_t id;
    int x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, adv = 0;
  };
  std::vector<Glyph> glyphs;
  for (uint32_t c : chars) {
    std::string s(1, static_cast<char>(c));
    cairo_text_extents_t te;
    cairo_text_extents(probe.cr(), s.c_str(), &te);
    Glyph g;
    g.id = c;
    g.adv = static_cast<int>(std::lround(te.x_advance + style.outline));
    // A character without ink, such as the space, keeps size 0. It takes no room on the page but
    // is still listed with its advance.
    if (te.width > 0) {
      g.xoff = static_cast<int>(std::floor(te.x_bearing)) - pad;
      // Offset from the top of the line to the top of the cell: with base 33, a top bearing of
      // -23.3 and pad 3 it is 33 - 24 - 3 = 6.
      g.yoff = base + static_cast<int>(std::floor(te.y_bearing)) - pad;
      // Flooring the bearing and rounding up the width can still cut the ink short: a bearing of
      // 0.6 and a width of 5.8 end at 6.4, while 0 + 6 is 6. The extra 2 px cover this.
      g.w = static_cast<int>(std::ceil(te.width)) + 2 * pad + 2;
      g.h = static_cast<int>(std::ceil(te.height)) + 2 * pad + 2 + static_cast<int>(std::ceil(style.shadow));
    }
    glyphs.push_back(g);
  }
  // Shelf packing on a page 256 or 512 wide.
  int pageW = style.size > 40 ? 512 : 256, x = 1, y = 1, shelf = 0;
  for (auto& g : glyphs) {
    if (g.w == 0) continue;
    // Starts a new shelf when the glyph and its 1 px gap no longer fit: at x = 230 a glyph 30 wide
    // needs 261 of 256. The new shelf begins below the tallest glyph of the last one.
    if (x + g.w + 1 > pageW) { x = 1; y += shelf + 1; shelf = 0; }
    g.x = x;
    g.y = y;
    x += g.w + 1;
    shelf = std::max(shelf, g.h);
  }
  // Doubles until the last shelf fits, so the height is a power of two: y = 120 with a shelf of 40
  // needs 161 and gets 256.
  int pageH = 1;
  while (pageH < y + shelf + 1) pageH *= 2;
  Canvas page(pageW, pageH);
  for (const auto& g : glyphs) {
    if (g.w == 0) continue;
    cairo_save(page.cr());
    // The clip keeps a glyph's outline and shadow from spilling into its neighbours' cells.
    cairo_rectangle(page.cr(), g.x, g.y, g.w, g.h);
    cairo_clip(page.cr());
    // Turns the offsets back into a pen position, so that a renderer adding xoffset and yoffset to
    // its cursor puts the ink where cairo would.
    drawGlyph(page.cr(), std::string(1, static_cast<char>(g.id)), g.x - g.xoff, g.y - g.yoff + base, style);
    cairo_restore(page.cr());
  }
  fs::path fntPath = res / fntName;
  fs::path pngPath = fntPath;
  pngPath.replace_extension(".png");
  fs::create_directories(fntPath.parent_path());
  page.writePng(pngPath.string());

  std::ostringstream o;
  o << "info face=\"DejaVu Sans" << (style.bold ? " Bold" : "") << "\" size=" << static_cast<int>(style.size)
    << " bold=" << (style.bold ? 1 : 0) << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding="
    << pad << "," << pad << "," << pad << "," << pad << " spacing=1,1\n";
  o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW << " scaleH=" << pageH
    << " pages=1 packed=0\n";
  // Only the file name is written, as the picture lies in the same folder as the description.
  o << "page id=0 file=\"" << pngPath.filename().string() << "\"\n";
  o << "chars count=" << glyphs.size() << "\n";
  for (const auto& g : glyphs)
    o << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.w << " height=" << g.h
      << " xoffset=" << g.xoff << " yoffset=" << g.yoff << " xadvance=" << g.adv << " page=0 chnl=15\n";
  std::ofstream out(fntPath, std::ios::binary);
  out << o.str();
  if (!out) throw std::runtime_error("cannot write " + fntPath.string());
}

// A row of equal cells, one glyph each, centred: the label picks a cell by
// the character's place in `chars`.
void writeDigitMap(const nlohmann::json& j, const std::string& where, const fs::path& res) {
  std::string path = j.at("path").get<std::string>();
  std::string chars = j.value("chars", std::string("0123456789"));
  const auto& cell = j.at("cell");
  int cw = cell.at(0).get<int>(), ch = cell.at(1).get<int>();
  if (cw <= 0 || ch <= 0 || chars.empty()) throw std::runtime_error(where + ": bad digit map " + path);
  GlyphStyle style = readStyle(j);
  // Each byte of chars gets a cell, repeats included, because the position in the string is the
  // index of the cell.
  Canvas img(cw * static_cast<int>(chars.size()), ch);
  Canvas probe(4, 4);
  selectFont(probe.cr(), style.bold, style.size);
  cairo_text_extents_t digit;
  cairo_text_extents(probe.cr(), "0", &digit);
  // Measured on "0" alone and shared by all cells. With a cell height of 40 and a digit height of
  // 22 the baseline is 31, leaving about 9 px above and below.
  double baseline = ch / 2.0 + digit.height / 2.0;  // digits sit centred; '.' and '/' share the baseline
  for (size_t i = 0; i < chars.size(); ++i) {
    std::string s(1, chars[i]);
    cairo_text_extents_t te;
    cairo_text_extents(probe.cr(), s.c_str(), &te);
    // Centres the ink of each character in its own cell: for cell 2 of width 20 the middle is 50,
    // so ink 10 wide with a bearing of 1 puts the pen at 44.
    double x = i * cw + cw / 2.0 - te.width / 2 - te.x_bearing;
    cairo_save(img.cr());
    cairo_rectangle(img.cr(), i * cw, 0, cw, ch);
    cairo_clip(img.cr());
    drawGlyph(img.cr(), s, x, baseline, style);
    cairo_restore(img.cr());
  }
  fs::path out = res / path;
  fs::create_directories(out.parent_path());
  img.writePng(out.string());
}

}  // namespace

// Each job holds its own copies of the JSON entry, the message prefix and the target folder, so
// the list may outlive the recipe. A section absent from the recipe adds no jobs.
std::vector<std::function<void()>> fontJobs(const nlohmann::json& recipe, const std::string& where,
                                            const std::string& resDir) {
  std::vector<std::function<void()>> jobs;
  fs::path res(resDir);
  for (const auto& j : recipe.value("bitmapFonts", nlohmann::json::array()))
    jobs.push_back([j, where, res] { writeBitmapFont(j, where, res); });
  for (const auto& j : recipe.value("digitMaps", nlohmann::json::array()))
    jobs.push_back([j, where, res] { writeDigitMap(j, where, res); });
  for (const auto& j : recipe.value("copies", nlohmann::json::array())) {
    jobs.push_back([j, where, res] {
      // The source path is used as given, relative to the working directory, while the target lies
      // under the resource folder.
      fs::path from = j.at("from").get<std::string>(), to = res / j.at("to").get<std::string>();
      if (!fs::exists(from)) throw std::runtime_error(where + ": missing font file " + from.string());
      fs::create_directories(to.parent_path());
      fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    });
  }
  return jobs;
}

}  // namespace assetgen
