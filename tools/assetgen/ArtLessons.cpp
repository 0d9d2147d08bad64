// The lesson pictures of the picture lessons at a level's start: each shows
// what its lesson teaches (a kind of bubble, a skill, a booster or a move),
// with the launcher and the shot's path, and a before and after where the
// lesson is a change. They carry no words (the lesson's text stands beside the
// picture in the player's language) and are made of the game's own pieces:
// the bubbles, bottles, boosters and effects are drawn by their kinds, so a
// lesson shows exactly what the board will.
//
// The lesson panel shows a picture at its own size, 480 x 320.
#include "ArtCommon.h"

#include <map>

namespace assetgen {
namespace {

constexpr double kR = 20;  // a bubble's radius in the pictures

struct Pt {
  double x, y;
};

class Pic {
 public:
  explicit Pic(Canvas& c) : c_(c), cr_(c.cr()) {}
  cairo_t* cr() const { return cr_; }

  // A picture drawn by a kind, `w` x `h`, centred at (x, y).
  void kind(const std::string& name, nlohmann::json params, double x, double y, double w, double h,
            double alpha = 1, double angle = 0) {
    params["name"] = name + "@lesson";
    if (!params.contains("k")) params["k"] = 0;
    if (!params.contains("n")) params["n"] = 1;
    int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
    Canvas pic(iw, ih);
    Params p(params);
    findKind(name).draw(pic, p);
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, angle);
    cairo_set_source_surface(cr_, pic.surface(), -iw / 2.0, -ih / 2.0);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
  }
  void bubble(int colour, Pt at, double alpha = 1) { kind("bubble", {{"colour", colour}}, at.x, at.y, kR * 2 + 2, kR * 2 + 2, alpha); }
  void special(const std::string& type, Pt at, double alpha = 1) {
    kind("bubble_special", {{"type", type}}, at.x, at.y, kR * 2 + 2, kR * 2 + 2, alpha);
  }
  void coloured(const std::string& k, int colour, Pt at, nlohmann::json extra = nlohmann::json::object()) {
    extra["colour"] = colour;
    kind(k, extra, at.x, at.y, kR * 2 + 2, kR * 2 + 2);
  }
  // A frame of an animation kind, at step k of n.
  void frame(const std::string& k, nlohmann::json params, int step, int steps, Pt at, double w, double h, double alpha = 1) {
    params["k"] = step;
    params["n"] = steps;
    kind(k, params, at.x, at.y, w, h, alpha);
  }

  // The whole picture: a window on a board, soft blue with a white rim.
  void backdrop() {
    double w = c_.width(), h = c_.height();
    roundedRect(cr_, 3, 3, w - 6, h - 6, 24);
    setLinear(cr_, 0, 0, 0, h, {{0, hexColor("#e4f5ff")}, {1, hexColor("#b8dbf6")}});
    cairo_fill_preserve(cr_);
    setRgb(cr_, palette::white, 0.95);
    cairo_set_line_width(cr_, 4);
    cairo_stroke(cr_);
  }
  // Two panes, before and after, with the arrow from one to the other.
  void beforeAfter() {
    backdrop();
    for (double x : {14.0, 254.0}) {
      roundedRect(cr_, x, 14, 212, 292, 18);
      setRgb(cr_, palette::white, 0.45);
      cairo_fill(cr_);
    }
    bigArrow({218, 160}, {262, 160});
  }
  // The ceiling the board hangs from, across [x0, x1] at y; one over each pane.
  void ceiling(double x0, double x1, double y) { kind("top_line", nlohmann::json::object(), (x0 + x1) / 2, y, x1 - x0, 10); }
  void ceilings() {
    ceiling(20, 220, 24);
    ceiling(260, 460, 24);
  }

  // The launcher: its ring and the ready bubble in it, drawn by `ready`.
  template <class Fn>
  void launcher(Pt at, Fn ready) {
    kind("launcher_circle", nlohmann::json::object(), at.x, at.y, kR * 3.4, kR * 3.4);
    ready(at);
  }
  void launcher(Pt at, int colour) {
    launcher(at, [&](Pt p) { bubble(colour, p); });
  }
  // The guide line's dots along a path, ending before its last point.
  void dots(std::vector<Pt> path, int colour, double gap = 17) {
    double carry = gap * 0.8;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      double dx = path[i + 1].x - path[i].x, dy = path[i + 1].y - path[i].y, len = std::hypot(dx, dy);
      double stop = i + 2 == path.size() ? len - kR * 0.9 : len;
      for (double t = carry; t < stop; t += gap) kind("guide_dot", {{"colour", colour}}, path[i].x + dx / len * t, path[i].y + dy / len * t, 12, 12);
      carry = std::fmod(carry - len, gap);
      if (carry < 0) carry += gap;
    }
  }
  // The game's arrow, golden, pointing from `from` to `to`.
  void bigArrow(Pt from, Pt to) {
    double a = std::atan2(to.y - from.y, to.x - from.x), len = std::hypot(to.x - from.x, to.y - from.y);
    cairo_save(cr_);
    cairo_translate(cr_, from.x, from.y);
    cairo_rotate(cr_, a);
    double s = 13;
    cairo_move_to(cr_, 0, -s * 0.45);
    cairo_line_to(cr_, len - s, -s * 0.45);
    cairo_line_to(cr_, len - s, -s);
    cairo_line_to(cr_, len, 0);
    cairo_line_to(cr_, len - s, s);
    cairo_line_to(cr_, len - s, s * 0.45);
    cairo_line_to(cr_, 0, s * 0.45);
    cairo_close_path(cr_);
    cairo_restore(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr_, palette::textBlue, 0.8);
    cairo_set_line_width(cr_, 4);
    cairo_stroke_preserve(cr_);
    setLinear(cr_, 0, from.y - 12, 0, from.y + 12, {{0, hexColor("#fff3a0")}, {1, hexColor("#ffb21a")}});
    cairo_fill(cr_);
  }
  // A thin curved arrow: something moves along it (a flight, a fall).
  void flow(Pt from, Pt via, Pt to, Rgb colour = palette::white) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr_, from.x, from.y);
    cairo_curve_to(cr_, via.x, via.y, via.x, via.y, to.x, to.y);
    double dashes[] = {7, 6};
    cairo_set_dash(cr_, dashes, 2, 0);
    setRgb(cr_, palette::textBlue, 0.5);
    cairo_set_line_width(cr_, 6);
    cairo_stroke_preserve(cr_);
    setRgb(cr_, colour);
    cairo_set_line_width(cr_, 3);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    double a = std::atan2(to.y - via.y, to.x - via.x);
    cairo_move_to(cr_, to.x + std::cos(a) * 9, to.y + std::sin(a) * 9);
    cairo_line_to(cr_, to.x + std::cos(a + 2.3) * 9, to.y + std::sin(a + 2.3) * 9);
    cairo_line_to(cr_, to.x + std::cos(a - 2.3) * 9, to.y + std::sin(a - 2.3) * 9);
    cairo_close_path(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr_, palette::textBlue, 0.5);
    cairo_set_line_width(cr_, 3);
    cairo_stroke_preserve(cr_);
    setRgb(cr_, colour);
    cairo_fill(cr_);
  }
  // Lines of motion under something falling.
  void falling(Pt at) {
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(cr_, at.x + i * 10, at.y - kR - 8 - std::abs(i) * 4);
      cairo_line_to(cr_, at.x + i * 10, at.y - kR - 26 + std::abs(i) * 4);
    }
    setRgb(cr_, palette::white, 0.9);
    cairo_set_line_width(cr_, 3);
    cairo_stroke(cr_);
    flow({at.x + kR + 10, at.y - 18}, {at.x + kR + 16, at.y}, {at.x + kR + 10, at.y + 22});
  }
  void pop(Pt at, double size = kR * 3.2) { frame("pop", nlohmann::json::object(), 3, 10, at, size, size); }
  void hand(Pt fingertip) {
    // The hand's fingertip is near its picture's top left.
    kind("hand", nlohmann::json::object(), fingertip.x + 20, fingertip.y + 34, 72, 72);
  }
  void mark(const std::string& symbol, Pt at, double size = 40) {
    kind("symbol", {{"symbol", symbol}, {"colour", symbol == "cross" ? "#f0413c" : "#4fd13a"}}, at.x, at.y, size, size);
  }
  void sparkle(Pt at, double s, double alpha = 0.95) {
    starPath(cr_, at.x, at.y, s, s * 0.28, 4);
    setRgb(cr_, hexColor("#fffbe0"), alpha);
    cairo_fill(cr_);
  }
  void sparkles(Pt at, double spread) {
    Rand r(hashText("sparkles") + static_cast<uint64_t>(at.x * 7 + at.y));
    for (int i = 0; i < 4; ++i) sparkle({at.x + r.range(-spread, spread), at.y + r.range(-spread, spread)}, r.range(5, 9));
  }

 private:
  Canvas& c_;
  cairo_t* cr_;
};

// A cell of a small staggered board: rows 1.73 radii apart, odd rows shifted
// half a bubble.
Pt cell(double x0, double y0, int col, int row) { return {x0 + col * 2 * kR + (row % 2 ? kR : 0), y0 + row * 1.73 * kR}; }

// Where a shot from `from` must meet the wall at x `wall` (where a bubble's
// centre turns) to bounce on to `to`.
Pt bounceOff(Pt from, Pt to, double wall) {
  Pt mirrored = {2 * wall - to.x, to.y};
  double t = (wall - from.x) / (mirrored.x - from.x);
  return {wall, from.y + (mirrored.y - from.y) * t};
}

// Fills the cells of `rows` (one string a row: a digit is a colour, '.' an
// empty cell) at (x0, y0).
void board(Pic& p, double x0, double y0, const std::vector<std::string>& rows) {
  for (int row = 0; row < static_cast<int>(rows.size()); ++row)
    for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
      char ch = rows[row][col];
      if (ch >= '1' && ch <= '5') p.bubble(ch - '0', cell(x0, y0, col, row));
    }
}

// Where a pane's board starts: its left bubble and its first row. A pane
// holds five bubbles a row, four in the shifted rows.
constexpr double kLeftPane = 14 + 6 + kR, kRightPane = 254 + 6 + kR, kPaneTop = 44;
constexpr Pt kLeftLauncher = {120, 262}, kRightLauncher = {360, 262};

// ---------------------------------------------------------------- moves

void basics(Pic& p) {
  p.backdrop();
  p.ceiling(20, 460, 18);
  double x0 = 36, y0 = 46;
  board(p, x0, y0, {"3344225511", "4325.14335", "55..11..2", ""});
  p.dots({{240, 270}, cell(x0, y0, 3, 2)}, 1);
  p.launcher({240, 270}, 1);
  p.pop(cell(x0, y0, 5, 2), kR * 2.6);
  // The finger drags the aim along the line, then lets go.
  Pt target = cell(x0, y0, 3, 2), grip = {240 + (target.x - 240) * 0.6, 270 + (target.y - 270) * 0.6};
  p.hand({grip.x + 10, grip.y});
  p.flow({grip.x + 70, grip.y + 40}, {grip.x + 90, grip.y - 20}, {grip.x + 40, grip.y - 40});
}

void kittens(Pic& p) {
  p.backdrop();
  p.ceiling(20, 460, 18);
  double x0 = 36, y0 = 46;
  board(p, x0, y0, {"2244553311", "41.3.34.2", "", ""});
  p.coloured("bubble_kitten", 3, cell(x0, y0, 2, 1));
  p.coloured("bubble_kitten", 3, cell(x0, y0, 4, 1));
  p.coloured("bubble_kitten", 5, cell(x0, y0, 7, 1));
  p.dots({{240, 270}, cell(x0, y0, 3, 2)}, 3);
  p.launcher({240, 270}, 3);
  // A rescued kitten, floating down happy.
  p.flow(cell(x0, y0, 4, 2), {330, 200}, {388, 232});
  p.kind("goal_kitten", nlohmann::json::object(), 410, 262, 64, 64);
  p.sparkles({410, 262}, 36);
}

void swap(Pic& p) {
  p.beforeAfter();
  for (auto [x, ready, waiting] : {std::tuple{114.0, 1, 3}, {366.0, 3, 1}}) {
    p.kind("switch_arrows", nlohmann::json::object(), x, 150, 150, 150, 0.9);
    p.launcher({x, 130}, ready);
    p.bubble(waiting, {x - 52, 196});
  }
  p.hand({128, 150});
}

void bounce(Pic& p) {
  p.backdrop();
  // The walls.
  for (double x : {10.0, 462.0}) {
    roundedRect(p.cr(), x, 14, 8, 292, 4);
    setRgb(p.cr(), hexColor("#7aa8d8"));
    cairo_fill(p.cr());
  }
  p.ceiling(20, 460, 18);
  double x0 = 62, y0 = 46;
  // The way straight up is blocked; the wall leads round it.
  board(p, x0, y0, {"4223355114", "..5311452", "....55", ""});
  p.special("iron", cell(x0, y0, 2, 2));
  p.special("iron", cell(x0, y0, 3, 2));
  Pt from = {240, 270}, to = cell(x0, y0, 1, 1), turn = bounceOff(from, to, 18 + kR);
  p.dots({from, turn, to}, 2);
  p.launcher(from, 2);
  p.sparkle(turn, 10);
}

// ---------------------------------------------------------------- skills

// Bubbles of the skill's colour pop and pour into its bottle, and a tap on the
// full bottle loads the skill into the launcher.
void chargeSkill(Pic& p, int colour, const std::string& skill) {
  p.backdrop();
  Pt group[] = {{60, 70}, {102, 70}, {81, 106}};
  for (Pt g : group) p.bubble(colour, g);
  p.pop({81, 86}, 110);
  p.flow({118, 110}, {170, 170}, {200, 186}, palette::bubble(colour).light);
  p.kind("bottle", {{"colour", colour}, {"part", "fill"}}, 240, 190, 84, 116);
  p.kind("bottle", {{"colour", colour}, {"part", "glass"}}, 240, 190, 84, 116);
  p.sparkles({240, 180}, 40);
  p.hand({262, 214});
  p.flow({290, 168}, {340, 120}, {364, 210});
  p.launcher({400, 258}, [&](Pt at) { p.kind("skill_standby", {{"skill", skill}}, at.x, at.y, kR * 2 + 2, kR * 2 + 2); });
}

void fireCharge(Pic& p) { chargeSkill(p, 1, "fire"); }

// A skill bubble flies at a cluster (before); the skill's effect takes the
// cells it clears (after). The full bottle beside the launcher loaded it.
template <class After>
void skillUse(Pic& p, const std::string& skill, int colour, const std::vector<std::string>& rows, Pt target, After after) {
  p.beforeAfter();
  p.ceilings();
  board(p, kLeftPane, kPaneTop, rows);
  p.dots({kLeftLauncher, target}, 0);
  p.kind("bottle", {{"colour", colour}, {"part", "fill"}}, 44, 262, 40, 56);
  p.kind("bottle", {{"colour", colour}, {"part", "glass"}}, 44, 262, 40, 56);
  p.flow({60, 236}, {70, 212}, {84, 240}, palette::bubble(colour).light);
  p.launcher(kLeftLauncher, [&](Pt at) { p.kind("skill_standby", {{"skill", skill}}, at.x, at.y, kR * 2 + 2, kR * 2 + 2); });
  after();
}

Pt L(int col, int row) { return cell(kLeftPane, kPaneTop, col, row); }
Pt R(int col, int row) { return cell(kRightPane, kPaneTop, col, row); }

void fireUse(Pic& p) {
  // A fire bubble on the board goes off when the shot touches it, and burns
  // the ring round it away; the bubbles beyond stay.
  p.beforeAfter();
  p.ceilings();
  board(p, kLeftPane, kPaneTop, {"12345", "44.2", "52135", ""});
  p.kind("skill_standby", {{"skill", "fire"}}, L(2, 1).x, L(2, 1).y, kR * 2 + 2, kR * 2 + 2);
  p.dots({kLeftLauncher, L(2, 3)}, 3);
  p.launcher(kLeftLauncher, 3);
  board(p, kRightPane, kPaneTop, {"1...5", "4..2", "5...5", ""});
  p.frame("skill_use", {{"skill", "fire"}}, 4, 10, R(2, 1), 130, 160);
  p.launcher(kRightLauncher, 2);
}

void ice(Pic& p) {
  skillUse(p, "ice", 3, {"12345", "2455", "31254", "512"}, cell(kLeftPane, kPaneTop, 2, 3), [&] {
    board(p, kRightPane, kPaneTop, {"12345", "2455", "", "512"});
    // The whole row where it landed freezes, and bursts.
    for (int col = 0; col < 5; ++col) {
      p.coloured("bubble_ice", 1 + (col * 2) % 5, cell(kRightPane, kPaneTop, col, 2));
      p.sparkle({cell(kRightPane, kPaneTop, col, 2).x + 12, cell(kRightPane, kPaneTop, col, 2).y - 12}, 7);
    }
    p.launcher(kRightLauncher, 2);
  });
}

void flash(Pic& p) {
  skillUse(p, "flash", 2, {"13451", "4153", "53142", "31"}, cell(kLeftPane, kPaneTop, 2, 3), [&] {
    // Every bubble round the strike turns yellow and bursts.
    board(p, kRightPane, kPaneTop, {"13451", "4153", "5", "3"});
    for (auto [c, r] : {std::pair{1, 2}, {2, 2}, {3, 2}, {4, 2}, {1, 3}, {2, 3}, {1, 1}, {2, 1}}) p.bubble(2, cell(kRightPane, kPaneTop, c, r));
    p.frame("skill_use", {{"skill", "flash"}}, 3, 11, cell(kRightPane, kPaneTop, 2, 2), 130, 160);
    p.launcher(kRightLauncher, 4);
  });
}

void wind(Pic& p) {
  skillUse(p, "wind", 4, {"12345", "4153", "53142", "3"}, cell(kLeftPane, kPaneTop, 2, 3), [&] {
    // The column above the landing spot blows away.
    board(p, kRightPane, kPaneTop, {"12.45", "4..3", "53.42", "3"});
    p.frame("skill_use", {{"skill", "wind"}}, 6, 20, cell(kRightPane, kPaneTop, 2, 1), 110, 170);
    p.launcher(kRightLauncher, 5);
  });
}

// ---------------------------------------------------------------- boosters

void rainbow(Pic& p) {
  p.beforeAfter();
  p.ceilings();
  board(p, kLeftPane, kPaneTop, {"11225", "1.235", "4.33", "4"});
  p.dots({kLeftLauncher, cell(kLeftPane, kPaneTop, 1, 1)}, 0);
  p.launcher(kLeftLauncher, [&](Pt at) { p.special("rainbow", at); });
  // Every colour group it touched is gone, and what they held falls.
  board(p, kRightPane, kPaneTop, {"....5", "....5", "", "", "4"});
  for (auto [c, r] : {std::pair{0, 0}, {2, 0}, {1, 1}, {3, 1}, {2, 2}})
    p.pop(cell(kRightPane, kPaneTop, c, r), kR * 2.6);
  p.falling(R(0, 4));
  p.kind("booster_icon", {{"booster", "color_bomb"}}, 366, 260, 76, 76);
}

void superAim(Pic& p) {
  p.backdrop();
  p.ceiling(20, 460, 18);
  for (double x : {10.0, 462.0}) {
    roundedRect(p.cr(), x, 14, 8, 292, 4);
    setRgb(p.cr(), hexColor("#7aa8d8"));
    cairo_fill(p.cr());
  }
  double x0 = 36, y0 = 46;
  board(p, x0, y0, {"4433225511", "3.....1433", ""});
  // A long line off the wall, right to where the shot will stop.
  Pt from = {240, 270}, to = cell(x0, y0, 2, 1), turn = bounceOff(from, to, 462 - kR);
  p.dots({from, turn, to}, 4, 15);
  p.launcher({240, 270}, 4);
  p.kind("booster_icon", {{"booster", "super_aim"}}, 70, 246, 90, 90);
}

void superSwap(Pic& p) {
  p.backdrop();
  p.kind("booster_icon", {{"booster", "three_ball"}}, 90, 110, 110, 110);
  Pt c = {300, 166};
  p.kind("switch_arrows", nlohmann::json::object(), c.x, c.y, 210, 210, 0.9);
  p.launcher({c.x + 14, c.y - 40}, 1);
  p.bubble(3, {c.x - 58, c.y + 4});
  p.bubble(4, {c.x - 12, c.y + 56});
  p.hand({c.x + 26, c.y - 30});
}

void phoenix(Pic& p) {
  p.beforeAfter();
  p.ceilings();
  board(p, kLeftPane, kPaneTop, {"12345", "4153", "53142", "3124", "4"});
  p.dots({kLeftLauncher, cell(kLeftPane, kPaneTop, 1, 4)}, 0);
  p.launcher(kLeftLauncher, [&](Pt at) { p.special("phoenix_egg", at); });
  // A wide band above and below the landing spot is swept away.
  board(p, kRightPane, kPaneTop, {"12345", "", "", "", ""});
  p.frame("phoenix", nlohmann::json::object(), 5, 11, {366, 130}, 190, 170);
  p.launcher(kRightLauncher, 2);
}

// ---------------------------------------------------------------- special bubbles

// A shot at `target` in the left pane; the right pane is what follows.
template <class Before, class After>
void shotAt(Pic& p, int shot, Pt target, Before before, After after) {
  p.beforeAfter();
  p.ceilings();
  before();
  p.dots({kLeftLauncher, target}, shot);
  p.launcher(kLeftLauncher, shot);
  after();
}

void iron(Pic& p) {
  // Two irons hang from two red bubbles; pop the reds and they fall.
  shotAt(p, 1, L(1, 1), [&] {
    board(p, kLeftPane, kPaneTop, {"34115", "", "", ""});
    p.special("iron", L(2, 1));
    p.special("iron", L(3, 2));
  }, [&] {
    board(p, kRightPane, kPaneTop, {"34..5", "", "", ""});
    for (Pt at : {R(2, 0), R(3, 0), R(1, 1)}) p.pop(at, kR * 2.6);
    p.special("iron", R(2, 3));
    p.special("iron", R(3, 4));
    p.falling(R(3, 4));
  });
}

void crystal(Pic& p) {
  shotAt(p, 3, L(2, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"12455", "4.33", "", ""});
    p.special("crystal", L(1, 1));
  }, [&] {
    // Next to the blue burst, the crystal has turned blue.
    board(p, kRightPane, kPaneTop, {"12455", "4", "", ""});
    for (Pt at : {R(2, 1), R(3, 1), R(2, 2)}) p.pop(at, kR * 2.6);
    p.bubble(3, R(1, 1));
    p.sparkles(R(1, 1), 22);
  });
}

void thorn(Pic& p) {
  shotAt(p, 2, L(2, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"13451", "1452", "", ""});
    p.special("thorn", L(2, 1));
  }, [&] {
    board(p, kRightPane, kPaneTop, {"13451", "14.2", "", ""});
    p.special("thorn", R(2, 1));
    p.pop(R(2, 2), kR * 3);
    p.mark("cross", R(2, 2).x + 30 > 460 ? R(2, 2) : Pt{R(2, 2).x + 30, R(2, 2).y + 20}, 34);
  });
}

void mystery(Pic& p) {
  p.backdrop();
  // One bubble, a new colour after every shot.
  Pt spots[] = {{80, 120}, {240, 120}, {400, 120}};
  int colours[] = {1, 3, 4};
  for (int i = 0; i < 3; ++i) p.kind("bubble_vary", {{"colour", colours[i]}}, spots[i].x, spots[i].y, 76, 76);
  for (int i = 0; i < 2; ++i) {
    p.bigArrow({spots[i].x + 46, 120}, {spots[i + 1].x - 46, 120});
    // A shot flies between the changes.
    double mx = (spots[i].x + spots[i + 1].x) / 2;
    p.kind("launcher_circle", nlohmann::json::object(), mx, 236, 64, 64);
    p.bubble(2 + i * 3, {mx, 236});
    p.dots({{mx, 236}, {mx, 150}}, 2 + i * 3, 14);
  }
}

void frozen(Pic& p) {
  p.backdrop();
  // In ice; the first match melts it; the second pops it.
  p.coloured("bubble_ice", 3, {80, 120});
  p.bubble(3, {240, 120});
  for (int i = 0; i < 5; ++i) p.kind("shard", {{"colour", "#bfe9ff"}}, 214 + i * 13, 84 + (i % 2) * 70, 20, 20, 0.9, i);
  p.pop({400, 120}, 100);
  p.bigArrow({124, 120}, {194, 120});
  p.bigArrow({286, 120}, {356, 120});
  for (double x : {160.0, 320.0}) {
    p.kind("launcher_circle", nlohmann::json::object(), x, 236, 64, 64);
    p.bubble(3, {x, 236});
    p.dots({{x, 236}, {x, 150}}, 3, 14);
  }
}

void chains(Pic& p) {
  // A lock and the chains it holds shut: pop the lock to free them all.
  shotAt(p, 4, L(0, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"11323", "4235", ".4", ""});
    p.kind("lock", nlohmann::json::object(), L(0, 1).x, L(0, 1).y, kR * 2 + 4, kR * 2 + 4);
    for (int col = 1; col < 4; ++col) p.kind("chain", {{"end", col == 3}}, L(col, 1).x, L(col, 1).y, kR * 2 + 2, kR * 2 + 2);
  }, [&] {
    board(p, kRightPane, kPaneTop, {"11323", ".235", "", ""});
    for (Pt at : {R(0, 1), R(0, 2), R(1, 2)}) p.pop(at, kR * 2.6);
    for (int i = 1; i < 4; ++i) p.kind("link_piece", nlohmann::json::object(), R(i, 2).x, R(i, 2).y + (i % 2) * 12, 20, 26, 0.9, i * 0.7);
  });
}

void shotsChange(Pic& p, bool plus) {
  std::string sign = plus ? "+" : "-";
  shotAt(p, 1, L(2, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"23452", "4..3", "", ""});
    p.coloured("bubble_sign", 1, L(1, 1), {{"sign", sign}});
    p.bubble(1, L(2, 1));
  }, [&] {
    board(p, kRightPane, kPaneTop, {"23452", "4..3", "", ""});
    for (Pt at : {R(1, 1), R(2, 1), R(2, 2)}) p.pop(at, kR * 2.6);
    p.kind("shots_change", {{"sign", sign}}, 366, 176, 132, 72);
    p.launcher(kRightLauncher, 2);
  });
}

void minus(Pic& p) { shotsChange(p, false); }
void plus(Pic& p) { shotsChange(p, true); }

void death(Pic& p) {
  p.backdrop();
  p.ceiling(20, 460, 18);
  double x0 = 36, y0 = 46;
  board(p, x0, y0, {"2244553311", "41.5.3442", "", ""});
  p.special("death", cell(x0, y0, 4, 1));
  // A red warning round it, and the shot's path to it crossed out.
  cairo_arc(p.cr(), cell(x0, y0, 4, 1).x, cell(x0, y0, 4, 1).y, kR + 8, 0, 2 * M_PI);
  setRgb(p.cr(), hexColor("#f0413c"), 0.85);
  cairo_set_line_width(p.cr(), 4);
  cairo_stroke(p.cr());
  p.dots({{240, 270}, cell(x0, y0, 4, 2)}, 3);
  p.launcher({240, 270}, 3);
  p.mark("cross", {300, 180}, 70);
}

void cloud(Pic& p) {
  // A cloud in the middle of the board holds bubbles up like the top row;
  // a bubble landing next to it blows it away, and what it held falls.
  shotAt(p, 5, L(3, 1), [&] {
    board(p, kLeftPane, kPaneTop, {"3...4", "", ".12", "..4"});
    p.special("cloud", L(2, 1));
  }, [&] {
    board(p, kRightPane, kPaneTop, {"3...4", "", "", "", ".12", "..4"});
    p.pop(R(2, 1), kR * 3.4);
    p.pop(R(3, 1), kR * 2.4);
    p.falling(R(1, 4));
  });
}

void charge(Pic& p) {
  shotAt(p, 1, L(2, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"23452", "4..3", "", ""});
    p.coloured("bubble_charge", 1, L(1, 1));
    p.bubble(1, L(2, 1));
    p.kind("bottle", {{"colour", 1}, {"part", "glass"}}, 180, 262, 50, 68);
  }, [&] {
    board(p, kRightPane, kPaneTop, {"23452", "4..3", "", ""});
    for (Pt at : {R(1, 1), R(2, 1), R(2, 2)}) p.pop(at, kR * 2.6);
    p.flow(R(1, 2), {320, 200}, {350, 232}, palette::bubble(1).light);
    p.frame("bottle_full", {{"colour", 1}}, 3, 10, {380, 240}, 120, 130);
    p.kind("bottle", {{"colour", 1}, {"part", "fill"}}, 380, 245, 60, 82);
    p.kind("bottle", {{"colour", 1}, {"part", "glass"}}, 380, 245, 60, 82);
  });
}

void drain(Pic& p) {
  auto bottles = [&](double x0, bool full) {
    for (int i = 0; i < 4; ++i) {
      double x = x0 + i * 44;
      if (full) p.kind("bottle", {{"colour", i + 1}, {"part", "fill"}}, x, 274, 36, 50);
      p.kind("bottle", {{"colour", i + 1}, {"part", "glass"}}, x, 274, 36, 50);
    }
  };
  p.beforeAfter();
  p.ceilings();
  board(p, kLeftPane, kPaneTop, {"23451", "4.53", "", ""});
  p.special("empty_skill", L(1, 1));
  p.dots({{114, 196}, L(1, 2)}, 2);
  p.launcher({114, 196}, 2);
  bottles(48, true);
  board(p, kRightPane, kPaneTop, {"23451", "4.53", "", ""});
  p.pop(R(1, 1), kR * 2.8);
  bottles(300, false);
  p.mark("cross", {366, 214}, 40);
}

void gift(Pic& p) {
  shotAt(p, 3, L(2, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"12455", "4.33", "", ""});
    p.special("gift", L(1, 1));
  }, [&] {
    // Opened, the gift leaves its bonus in its place.
    board(p, kRightPane, kPaneTop, {"12455", "4", "", ""});
    for (Pt at : {R(2, 1), R(3, 1), R(2, 2)}) p.pop(at, kR * 2.6);
    p.kind("skill_standby", {{"skill", "fire"}}, R(1, 1).x, R(1, 1).y, kR * 2 + 2, kR * 2 + 2);
    p.sparkles(R(1, 1), 26);
  });
}

void smoke(Pic& p) {
  shotAt(p, 2, L(1, 2), [&] {
    board(p, kLeftPane, kPaneTop, {"13451", "4.53", "", ""});
    p.special("smoke", L(1, 1));
    p.kind("smoke_cloud", nlohmann::json::object(), L(3, 0).x, L(3, 0).y + 12, 130, 100, 0.95);
  }, [&] {
    // Hit, the smoke bubble bursts and the smoke clears.
    board(p, kRightPane, kPaneTop, {"13451", "4.53", "", ""});
    p.pop(R(1, 1), kR * 2.8);
    p.sparkles(R(3, 0), 30);
  });
}

void spikes(Pic& p) {
  p.backdrop();
  // Closed, open, closed again: one turn each.
  p.special("switch_closed", {70, 90});
  p.special("switch_open", {180, 90});
  p.flow({96, 64}, {125, 40}, {154, 64});
  p.flow({154, 116}, {125, 140}, {96, 116});
  // While open, a bubble landing next to it bursts.
  p.bigArrow({222, 90}, {262, 90});
  p.special("switch_open", {340, 90});
  p.dots({{340, 270}, {340, 90 + 2 * kR}}, 1);
  p.pop({340, 90 + 2 * kR}, kR * 3);
  p.launcher({340, 270}, 1);
  p.mark("cross", {396, 148}, 34);
}

void mask(Pic& p) {
  p.beforeAfter();
  p.ceilings();
  // Closed: the shot cannot pop it.
  board(p, kLeftPane, kPaneTop, {"23451", "", "", ""});
  p.bubble(5, L(2, 1));
  p.frame("mask", {{"colour", 5}}, 0, 5, L(2, 1), kR * 2 * 110 / 62.0, kR * 2 * 72 / 62.0);
  p.dots({kLeftLauncher, L(2, 2)}, 5);
  p.launcher(kLeftLauncher, 5);
  p.mark("cross", {L(2, 2).x + 34, L(2, 2).y + 4}, 32);
  // Open: now it pops.
  board(p, kRightPane, kPaneTop, {"23451", "", "", ""});
  p.bubble(5, R(2, 1));
  p.frame("mask", {{"colour", 5}}, 4, 5, R(2, 1), kR * 2 * 110 / 62.0, kR * 2 * 72 / 62.0);
  p.dots({kRightLauncher, R(2, 2)}, 5);
  p.launcher(kRightLauncher, 5);
  p.pop(R(2, 1), kR * 2.8);
  p.mark("check", {R(2, 2).x + 34, R(2, 2).y + 4}, 32);
}

void cannon(Pic& p) {
  // The cannon hangs from two blue bubbles and fires new bubbles; pop the
  // blues and it falls.
  shotAt(p, 3, L(3, 1), [&] {
    board(p, kLeftPane, kPaneTop, {"12344", ".33", "", ""});
    Pt gun = L(2, 2);
    p.kind("cannon_barrel", nlohmann::json::object(), gun.x - 22, gun.y, 44, 42);
    p.special("cannon", gun);
    p.frame("cannon_smoke", nlohmann::json::object(), 1, 5, {gun.x - 50, gun.y}, 40, 32);
    p.bubble(5, {gun.x - 80, gun.y + 6});
    cairo_set_line_cap(p.cr(), CAIRO_LINE_CAP_ROUND);
    for (int i = -1; i <= 1; ++i) {
      cairo_move_to(p.cr(), gun.x - 80 + kR + 6, gun.y + 6 + i * 9);
      cairo_line_to(p.cr(), gun.x - 80 + kR + 18, gun.y + 6 + i * 9);
    }
    setRgb(p.cr(), palette::white, 0.9);
    cairo_set_line_width(p.cr(), 3);
    cairo_stroke(p.cr());
  }, [&] {
    board(p, kRightPane, kPaneTop, {"12344", "", "", ""});
    for (Pt at : {R(1, 1), R(2, 1), R(3, 1)}) p.pop(at, kR * 2.6);
    Pt gun = R(2, 3);
    p.kind("cannon_barrel", nlohmann::json::object(), gun.x - 22, gun.y, 44, 42);
    p.special("cannon", gun);
    p.falling(gun);
  });
}

void ghost(Pic& p) {
  p.beforeAfter();
  p.ceilings();
  // Faded: the shot flies right through it.
  board(p, kLeftPane, kPaneTop, {"34125", "", "", ""});
  p.kind("bubble_hidden", {{"colour", 1}}, L(2, 2).x, L(2, 2).y, kR * 2 + 2, kR * 2 + 2, 0.3);
  p.dots({kLeftLauncher, L(2, 1)}, 1);
  p.launcher(kLeftLauncher, 1);
  // Seen: it pops like any other.
  board(p, kRightPane, kPaneTop, {"34125", "", "", ""});
  p.kind("bubble_hidden", {{"colour", 1}}, R(2, 2).x, R(2, 2).y, kR * 2 + 2, kR * 2 + 2);
  p.bubble(1, R(2, 1));
  p.pop(R(2, 2), kR * 2.8);
  p.dots({kRightLauncher, R(2, 3)}, 1);
  p.launcher(kRightLauncher, 1);
}

void colourCloud(Pic& p) {
  // Coloured clouds in the middle of the board hold bubbles up like the top
  // row; matched in their colour they clear, and let go.
  shotAt(p, 4, L(3, 1), [&] {
    board(p, kLeftPane, kPaneTop, {"3...5", "", ".23", "..1"});
    for (int col : {1, 2}) {
      p.bubble(4, L(col, 1));
      p.kind("colour_cloud", nlohmann::json::object(), L(col, 1).x, L(col, 1).y + 6, 56, 42, 0.95);
    }
  }, [&] {
    board(p, kRightPane, kPaneTop, {"3...5", "", "", "", ".23", "..1"});
    for (Pt at : {R(1, 1), R(2, 1), R(3, 1)}) p.pop(at, kR * 2.6);
    p.falling(R(1, 4));
  });
}

void stars(Pic& p) {
  p.backdrop();
  p.ceiling(20, 460, 18);
  double x0 = 36, y0 = 46;
  board(p, x0, y0, {"1234512345", "3.24.5.13", ""});
  for (int col : {0, 2, 4, 6, 8}) {
    Pt c = cell(x0, y0, col, 0);
    p.kind("goal_star", nlohmann::json::object(), c.x, c.y - 4, 30, 30);
  }
  // A star flies from the top row to the goal.
  p.flow(cell(x0, y0, 6, 0), {380, 170}, {326, 246}, palette::gold);
  p.kind("goal_star", nlohmann::json::object(), 290, 262, 72, 72);
  p.sparkles({290, 262}, 36);
  p.dots({{130, 272}, cell(x0, y0, 5, 1)}, 5);
  p.launcher({130, 272}, 5);
}

using LessonFn = void (*)(Pic&);

const std::map<std::string, LessonFn>& lessons() {
  static const std::map<std::string, LessonFn> kLessons = {
      {"basics", basics},       {"kittens", kittens},   {"swap", swap},           {"bounce", bounce},
      {"fire_charge", fireCharge}, {"fire_use", fireUse}, {"wind", wind},
      {"iron", iron},           {"rainbow", rainbow},   {"super_aim", superAim},  {"super_swap", superSwap},
      {"ice", ice},             {"flash", flash},       {"stars", stars},         {"crystal", crystal},
      {"phoenix_egg", phoenix}, {"thorn", thorn},       {"mystery", mystery},     {"frozen", frozen},
      {"chains", chains},       {"minus", minus},       {"plus", plus},           {"death", death},
      {"cloud", cloud},         {"charge", charge},     {"drain", drain},         {"gift", gift},
      {"smoke", smoke},         {"spikes", spikes},     {"mask", mask},           {"cannon", cannon},
      {"ghost", ghost},         {"colour_cloud", colourCloud},
  };
  return kLessons;
}

void drawLesson(Canvas& c, const Params& p) {
  std::string name = p.str("lesson", "");
  auto it = lessons().find(name);
  if (it == lessons().end()) throw std::runtime_error("lesson: unknown lesson \"" + name + "\"");
  Pic pic(c);
  it->second(pic);
}

const bool registered = registerKind("lesson", drawLesson, 480, 320);

}  // namespace
}  // namespace assetgen
