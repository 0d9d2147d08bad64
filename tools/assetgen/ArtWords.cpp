// Pictures that carry words: the sale's duration and diamond badges and the
// free-booster video button, one of each per language. Their words come
// from the game's own language tables (compiled into this tool), so a
// changed translation changes the picture with the next build.
#include "ArtCommon.h"

#include "Lang/Language.h"

namespace assetgen {
namespace {

const TextTable& tableFor(const Params& p) {
  std::string name = p.str("language", "English");
  if (name == "English") return textTable(Language::English);
  if (name == "French") return textTable(Language::French);
  if (name == "German") return textTable(Language::German);
  if (name == "Spanish") return textTable(Language::Spanish);
  if (name == "Portuguese") return textTable(Language::Portuguese);
  throw std::runtime_error("unknown language \"" + name + "\"");
}

std::string word(const Params& p, const char* key) {
  auto text = tableFor(p).find(key);
  if (!text || text->empty()) throw std::runtime_error(std::string("no text for key \"") + key + "\"");
  return *text;
}

// The largest size up to `size` at which the text fits in `maxWidth`.
double fitSize(cairo_t* cr, const std::string& text, double size, double maxWidth) {
  selectFont(cr, true, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.width > maxWidth ? size * maxWidth / e.width : size;
}

TextStyle wordStyle(double size, Rgb outline) {
  TextStyle s;
  s.size = size;
  s.fill = palette::white;
  s.outline = std::max(2.0, size * 0.1);
  s.outlineColour = outline;
  s.shadowDy = 2;
  return s;
}

// A round red badge: a clock face ring, a heart (the unlimited lives the
// beginner offer adds) carrying the number of hours, and the word for hour
// or hours beneath it.
void drawSaleHoursBadge(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 8;
  Rgb red = palette::bubble(1).base, dark = palette::bubble(1).dark;
  softShadow(c, [&](cairo_t* d) { cairo_arc(d, cx, cy + 3, r, 0, 2 * M_PI); }, 5, 0, 2, 0.4);
  glossySphere(cr, cx, cy, r, red, palette::bubble(1).light, dark);
  cairo_arc(cr, cx, cy, r * 0.84, 0, 2 * M_PI);
  setRgb(cr, palette::white, 0.9);
  cairo_set_line_width(cr, r * 0.06);
  cairo_stroke(cr);
  for (int i = 0; i < 12; ++i) {
    double a = i * M_PI / 6;
    cairo_move_to(cr, cx + r * 0.72 * std::cos(a), cy + r * 0.72 * std::sin(a));
    cairo_line_to(cr, cx + r * 0.78 * std::cos(a), cy + r * 0.78 * std::sin(a));
  }
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const std::string number = p.str("hours", "1");
  std::string hours = word(p, number == "1" ? "Hour" : "Hours");
  drawHeart(cr, cx, cy - r * 0.2, r * 1.0, palette::white);
  TextStyle onHeart = wordStyle(r * 0.5, palette::white);
  onHeart.fill = dark;
  onHeart.outline = 0;
  onHeart.shadowDy = 0;
  drawText(cr, number, cx, cy - r * 0.24, onHeart);
  drawText(cr, hours, cx, cy + r * 0.5, wordStyle(fitSize(cr, hours, r * 0.3, r * 1.2), dark));
}

// A gold star badge with a diamond and the word for free on a ribbon.
void drawSaleDiamondBadge(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height(), cx = w / 2, cy = h * 0.44, r = std::min(w, h) / 2 - 8;
  softShadow(c, [&](cairo_t* d) { starPath(d, cx, cy + 3, r, r * 0.8, 16); }, 5, 0, 2, 0.4);
  starPath(cr, cx, cy, r, r * 0.8, 16);
  setRadial(cr, cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r,
            {{0, {1, 0.93, 0.55}}, {1, {palette::gold.r, palette::gold.g * 0.85, palette::gold.b}}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::goldDark);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  drawDiamond(cr, cx, cy - r * 0.08, r * 0.95);
  // The ribbon across the lower part.
  std::string text = word(p, "Free");
  double rw = w - 12, rh = h * 0.24, ry = h - rh - 8;
  softShadow(c, [&](cairo_t* d) { roundedRect(d, 6, ry + 2, rw, rh, rh * 0.3); }, 3, 0, 2, 0.35);
  roundedRect(cr, 6, ry, rw, rh, rh * 0.3);
  setRgb(cr, palette::bubble(1).base);
  cairo_fill_preserve(cr);
  setRgb(cr, palette::bubble(1).dark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  drawText(cr, text, w / 2, ry + rh / 2, wordStyle(fitSize(cr, text, rh * 0.66, rw - 16), palette::bubble(1).dark));
}

// The purple video button with a film sign on the left and the word for
// free beside it.
void drawVideoWordsButton(Canvas& c, const Params& p) {
  cairo_t* cr = c.cr();
  double w = c.width(), h = c.height();
  nlohmann::json face = {{"colour", "purple"}, {"state", p.str("state", "normal")}};
  findKind("button").draw(c, Params(face));
  bool pressed = p.str("state", "normal") == "pressed";
  double depth = std::max(4.0, h * 0.08), faceH = h - 12 - depth;
  double cy = 6 + faceH / 2 + (pressed ? depth * 0.7 : 0);
  // The film sign.
  double s = faceH * 0.5, ix = 14 + s * 0.55;
  drawFilmSign(cr, ix, cy, s);
  std::string text = word(p, "Free");
  double left = ix + s * 0.75, room = w - left - 16;
  Rgb outline = darker(hexColor("#9a62e0"), 0.45);
  drawText(cr, text, left + room / 2, cy, wordStyle(fitSize(cr, text, faceH * 0.5, room), outline));
}

const bool registered = registerKind("sale_hours_badge", drawSaleHoursBadge, 150, 150) &&
                        registerKind("sale_diamond_badge", drawSaleDiamondBadge, 150, 150) &&
                        registerKind("video_words_button", drawVideoWordsButton, 230, 92);

}  // namespace
}  // namespace assetgen
