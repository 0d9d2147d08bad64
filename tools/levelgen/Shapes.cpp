#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace levelgen {

namespace {

constexpr double kCentre = 360.0;
constexpr double kPi = 3.14159265358979323846;

// A figure answers whether the cell whose centre lies ax from the centre
// line and y below row 1 is part of it; h is the height of the figure
// (row 1 to its last row) in the same units.
using Figure = std::function<bool(double ax, double y, int row)>;
using Maker = std::function<Figure(int rows, double h, Rng&)>;

double rowsToY(double rows) { return 54.0 * rows; }

const std::map<std::string, Maker>& makers() {
  static const std::map<std::string, Maker> table = {
      {"block", [](int, double, Rng&) -> Figure { return [](double, double, int) { return true; }; }},
      // Wide under the top line, narrowing to a point.
      {"funnel",
       [](int, double h, Rng& rng) -> Figure {
         double tip = rng.range(40, 100);
         return [=](double ax, double y, int) { return ax <= 345 - (345 - tip) * (y / std::max(h, 1.0)); };
       }},
      // Narrow at the top, widening downward.
      {"pyramid",
       [](int, double h, Rng& rng) -> Figure {
         double top = rng.range(40, 110);
         return [=](double ax, double y, int) { return ax <= top + (345 - top) * (y / std::max(h, 1.0)); };
       }},
      {"diamond",
       [](int, double h, Rng&) -> Figure {
         return [=](double ax, double y, int) {
           double t = y / std::max(h, 1.0);
           return ax <= 40 + 305 * (1 - std::fabs(2 * t - 1));
         };
       }},
      {"hourglass",
       [](int, double h, Rng& rng) -> Figure {
         double waist = rng.range(40, 90);
         return [=](double ax, double y, int) {
           double t = y / std::max(h, 1.0);
           return ax <= waist + (345 - waist) * std::fabs(2 * t - 1);
         };
       }},
      // Columns hanging from the top, the middle ones longer or shorter.
      {"columns",
       [](int rows, double h, Rng& rng) -> Figure {
         int n = rng.range(2, 4) * 2 - rng.range(0, 1);  // 3 to 8 columns
         n = std::min(n, 6);
         double spacing = 660.0 / n;
         double half = std::max(30.0, std::min(spacing / 2 - 25, 30.0 + 30.0 * rng.range(0, 1)));
         double step = rowsToY(rng.range(1, std::max(1, rows / 4))) * (rng.chance(0.5) ? 1 : -1);
         bool band = rng.chance(0.5);
         return [=](double ax, double y, int row) {
           if (band && row == 1) return true;
           for (int i = 0; i < n; ++i) {
             double xc = std::fabs(-330 + spacing * (i + 0.5));
             double fromMiddle = std::fabs(i - (n - 1) / 2.0);
             double length = step > 0 ? h - step * fromMiddle : h + step * ((n - 1) / 2.0 - fromMiddle);
             if (std::fabs(ax - xc) <= half && y <= length) return true;
           }
           return false;
         };
       }},
      // A band under the top line with strands ending in round drops.
      {"chandelier",
       [](int rows, double h, Rng& rng) -> Figure {
         double band = rowsToY(rng.range(1, 2));
         int strands = rng.range(1, 2) * 2 + 1;  // 3 or 5
         double spacing = 660.0 / strands;
         double drop = rng.range(60, 80);
         bool longMiddle = rng.chance(0.5);
         return [=](double ax, double y, int) {
           if (y <= band) return true;
           for (int i = 0; i < strands; ++i) {
             double xc = std::fabs(-330 + spacing * (i + 0.5));
             double fromMiddle = std::fabs(i - (strands - 1) / 2.0) / std::max(1.0, (strands - 1) / 2.0);
             double end = h - drop - (longMiddle ? fromMiddle : 1 - fromMiddle) * (h - band - 2 * drop) * 0.5;
             if (std::fabs(ax - xc) <= 30 && y <= end) return true;
             if (std::hypot(ax - xc, y - end) <= drop) return true;
           }
           return false;
         };
       }},
      // A ring hanging from a band, with a round heart inside on a stem.
      {"ring",
       [](int, double h, Rng& rng) -> Figure {
         double outer = std::min(330.0, (h - 54) / 2 + 30);
         double width = rng.range(70, 110);
         double yc = 54 + outer - 30;
         bool heart = rng.chance(0.6);
         return [=](double ax, double y, int row) {
           if (row == 1) return true;
           double d = std::hypot(ax, y - yc);
           if (d <= outer && d >= outer - width) return true;
           if (heart && d <= std::max(40.0, outer - width - 70)) return true;
           if (heart && ax <= 30 && y <= yc) return true;
           return false;
         };
       }},
      // The lower edge rises and falls like a wave.
      {"wave",
       [](int, double h, Rng& rng) -> Figure {
         double amp = rowsToY(rng.range(2, 3));
         double waves = rng.range(2, 4) / 2.0;
         return [=](double ax, double y, int) {
           return y <= h - amp + amp * std::cos(2 * kPi * waves * ax / 660.0);
         };
       }},
      // The lower edge is a V (deep in the middle) or a roof (deep at the sides).
      {"chevron",
       [](int, double h, Rng& rng) -> Figure {
         bool deepMiddle = rng.chance(0.5);
         double rise = h * (0.35 + 0.1 * rng.range(0, 2));
         return [=](double ax, double y, int) {
           double t = ax / 345;
           return y <= h - rise * (deepMiddle ? t : 1 - t);
         };
       }},
      // Two lobes under the top line meeting in a point.
      {"heart",
       [](int, double h, Rng&) -> Figure {
         return [=](double ax, double y, int) {
           double X = ax / 330 * 1.15;
           double Y = 1.05 - y / std::max(h, 1.0) * 2.2;
           double a = X * X + Y * Y - 1;
           return a * a * a - X * X * Y * Y * Y <= 0;
         };
       }},
      // A bar from the top crossed by a bar across.
      {"cross",
       [](int rows, double h, Rng& rng) -> Figure {
         double half = rng.range(1, 2) * 60 - 30 + 30;
         double bar = rowsToY(std::max(1, rows / 3 - 1));
         double thick = rowsToY(rng.range(2, 3)) - 1;
         bool band = rng.chance(0.5);
         return [=](double ax, double y, int row) {
           if (band && row == 1) return true;
           return ax <= half || (y >= bar && y <= bar + thick);
         };
       }},
      // A solid block pierced by a regular pattern of holes.
      {"lattice",
       [](int, double, Rng& rng) -> Figure {
         int every = rng.range(2, 3);
         return [=](double ax, double, int row) {
           if (row % every != 0 || row < 2) return true;
           int slot = static_cast<int>(std::lround(ax / 60.0 + (row % 2 == 0 ? 0.0 : 0.5)));
           return slot % 3 != 1;
         };
       }},
      // A wall with round arches cut from below.
      {"arches",
       [](int, double h, Rng& rng) -> Figure {
         int n = rng.range(1, 2) * 2 + 1;  // 3 or 5 arches
         double spacing = 720.0 / n;
         double radius = spacing * 0.38;
         return [=](double ax, double y, int) {
           for (int i = 0; i < n; ++i) {
             double xc = std::fabs(-360 + spacing * (i + 0.5));
             if (std::hypot(ax - xc, y - h - 27) < radius) return false;
           }
           return true;
         };
       }},
      // Steps going down toward the middle (or toward the sides).
      {"stairs",
       [](int rows, double h, Rng& rng) -> Figure {
         double stepW = 60.0 * rng.range(2, 3);
         double stepH = rowsToY(std::max(1, rows / 6));
         bool deepMiddle = rng.chance(0.5);
         return [=](double ax, double y, int) {
           double steps = std::floor((deepMiddle ? ax : 345 - ax) / stepW);
           return y <= h - steps * stepH;
         };
       }},
      // Towers joined under the top line, with battlements at their feet.
      {"towers",
       [](int, double h, Rng& rng) -> Figure {
         int n = rng.range(3, 4);
         double spacing = 660.0 / n;
         double half = spacing / 2 - 30;
         return [=](double ax, double y, int row) {
           if (row <= 2) return true;
           for (int i = 0; i < n; ++i) {
             double xc = std::fabs(-330 + spacing * (i + 0.5));
             if (std::fabs(ax - xc) > half) continue;
             bool merlon = static_cast<int>(std::lround((ax - xc) / 60.0 + 10)) % 2 == 0;
             if (y <= h - (merlon ? 0 : 54)) return true;
           }
           return false;
         };
       }},
      // A wide cap under the top line on a stem.
      {"mushroom",
       [](int, double h, Rng& rng) -> Figure {
         double cap = h * (0.45 + 0.05 * rng.range(0, 2));
         double stem = rng.range(1, 2) * 60 - 30 + 30;
         return [=](double ax, double y, int) {
           if (y <= cap) return std::hypot(ax / 345, y / std::max(cap, 1.0)) <= 1.08;
           return ax <= stem;
         };
       }},
      // Two diagonal bars crossing in the middle.
      {"cross-diagonal",
       [](int, double h, Rng& rng) -> Figure {
         double thick = rng.range(45, 70);
         return [=](double ax, double y, int row) {
           if (row == 1) return true;
           double along = 330 - 330 * (y / std::max(h, 1.0));
           return std::fabs(ax - std::fabs(along)) <= thick;
         };
       }},
      // Round petals around a heart, the top petal under the top line.
      {"flower",
       [](int, double h, Rng&) -> Figure {
         double petal = std::min(110.0, h / 5);
         double reach = std::min(210.0, h / 2 - petal + 20);
         double yc = reach;
         return [=](double ax, double y, int row) {
           if (std::hypot(ax, y - yc) <= petal + 10) return true;
           for (int i = 0; i < 6; ++i) {
             double a = kPi / 2 + i * kPi / 3;
             double px = std::fabs(reach * std::cos(a)), py = yc - reach * std::sin(a);
             if (std::hypot(ax - px, y - py) <= petal) return true;
           }
           return row == 1 && ax <= 90;
         };
       }},
      // Bars across joined by posts.
      {"bands",
       [](int, double, Rng& rng) -> Figure {
         int bar = rng.range(1, 2), gap = 1;
         double post = 60.0 * rng.range(1, 2) + 30;
         return [=](double ax, double, int row) {
           int phase = (row - 1) % (bar + gap);
           if (phase < bar) return true;
           return std::fabs(ax - post) <= 30 || (post > 150 && ax <= 30) || std::fabs(ax - 300) <= 30;
         };
       }},
      // A band under the top line with teeth hanging from it.
      {"teeth",
       [](int, double h, Rng& rng) -> Figure {
         double band = rowsToY(rng.range(1, 3));
         int teeth = rng.range(2, 3);
         double period = 660.0 / (2 * teeth - 1) * 2;
         return [=](double ax, double y, int) {
           if (y <= band) return true;
           // 0 .. 1 along one period, a tooth's point at 0.25.
           double phase = std::fmod(ax + period / 4, period) / period;
           return y <= band + (h - band) * (1 - std::min(1.0, std::fabs(phase - 0.25) * 4));
         };
       }},
      // Straight sides under the top line, closing in a round point.
      {"shield",
       [](int, double h, Rng& rng) -> Figure {
         double straight = h * (0.4 + 0.1 * rng.range(0, 2));
         return [=](double ax, double y, int) {
           if (y <= straight) return true;
           double t = (y - straight) / std::max(1.0, h - straight);
           return ax <= 40 + 305 * std::sqrt(std::max(0.0, 1 - t * t));
         };
       }},
      // The lower edge goes up and down in sharp teeth of two or three rows.
      {"zigzag",
       [](int, double h, Rng& rng) -> Figure {
         double amp = rowsToY(rng.range(2, 3));
         double period = 60.0 * rng.range(3, 5);
         return [=](double ax, double y, int) {
           double phase = std::fmod(ax, period) / period;
           return y <= h - amp * std::fabs(2 * phase - 1);
         };
       }},
      // A thick band under the top line with broad teeth of even lengths
      // and narrow gaps between them.
      {"comb",
       [](int rows, double h, Rng& rng) -> Figure {
         double band = rowsToY(std::max(2, rows / 3));
         double tooth = 60.0 * rng.range(2, 3);
         return [=](double ax, double y, int) {
           if (y <= band) return true;
           return std::fmod(ax + 30, tooth + 60) < tooth;
         };
       }},
      // A solid wall with two rows of windows and a notched foot.
      {"fortress",
       [](int rows, double h, Rng& rng) -> Figure {
         double window = rowsToY(std::max(2, rows / 3));
         double spacing = 60.0 * rng.range(3, 4);
         return [=](double ax, double y, int row) {
           bool notch = static_cast<int>(ax / 120) % 2 == 1;
           if (y > h - 54 && notch) return false;
           bool inWindow = std::fabs(y - window) < 40 || std::fabs(y - 2 * window) < 40;
           if (inWindow && row > 2 && std::fmod(ax + spacing / 2, spacing) < 60) return false;
           return true;
         };
       }},
  };
  return table;
}

Mask emptyMask(int rows) { return Mask(rows + 2, std::vector<bool>(13, false)); }

}  // namespace

const std::vector<std::string>& shapeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& [name, maker] : makers()) out.push_back(name);
    return out;
  }();
  return names;
}

const std::vector<std::string>& patternNames() {
  static const std::vector<std::string> names = {"rows", "stripes", "chevrons", "rings", "diamonds", "patches",
                                                 "checks"};
  return names;
}

void keepHanging(Mask& mask) {
  int rows = static_cast<int>(mask.size()) - 2;
  Board grid(rows);
  Mask reached = emptyMask(rows);
  std::vector<CellRef> stack;
  for (int c = 1; c <= 12; ++c)
    if (rows >= 1 && mask[1][c]) reached[1][c] = true, stack.push_back({1, c});
  while (!stack.empty()) {
    CellRef c = stack.back();
    stack.pop_back();
    for (auto n : grid.neighbours(c))
      if (mask[n.row][n.col] && !reached[n.row][n.col]) reached[n.row][n.col] = true, stack.push_back(n);
  }
  mask = reached;
}

Mask shapeMask(const std::string& shape, int rows, Rng& rng) {
  auto it = makers().find(shape);
  if (it == makers().end()) throw std::runtime_error("unknown shape \"" + shape + "\"");
  double h = Board::cellY(rows);
  Figure figure = it->second(rows, h, rng);
  Mask mask = emptyMask(rows);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= Board::colsOf(r); ++c)
      mask[r][c] = figure(std::fabs(Board::cellX(r, c) - kCentre), Board::cellY(r), r);
  keepHanging(mask);
  return mask;
}

std::vector<std::vector<int>> patternIndex(const std::string& pattern, const Mask& mask, int colours, double patch,
                                           double noise, Rng& rng) {
  int rows = static_cast<int>(mask.size()) - 2;
  std::vector<std::vector<int>> index(rows + 2, std::vector<int>(13, -1));
  colours = std::max(1, colours);
  patch = std::max(1.0, patch);
  // Band sizes that give areas of about `patch` cells.
  int bandRows = patch >= 6 ? 2 : 1;
  int bandCells = std::max(1, static_cast<int>(std::lround(patch / bandRows)));
  double centreY = Board::cellY(std::max(1, rows / 2));
  int shift = rng.range(0, colours - 1);

  auto geometric = [&](int r, int c) -> int {
    double ax = std::fabs(Board::cellX(r, c) - kCentre);
    double y = Board::cellY(r);
    int a = 0;
    if (pattern == "rows") {
      a = (r - 1) / bandRows + static_cast<int>(ax / (60.0 * std::max(bandCells, 3)));
    } else if (pattern == "stripes") {
      a = static_cast<int>((ax + 30) / (60.0 * std::max(1, bandCells / 2))) + (r - 1) / std::max(2, bandCells);
    } else if (pattern == "chevrons") {
      a = static_cast<int>((ax / 60.0 + (r - 1)) / std::max(1.0, patch / 3));
    } else if (pattern == "rings") {
      a = static_cast<int>(std::hypot(ax, y - centreY) / (54.0 * std::max(1.0, patch / 4)));
    } else if (pattern == "diamonds") {
      a = static_cast<int>((ax / 60.0 + std::fabs(y - centreY) / 54.0) / std::max(1.0, patch / 3));
    } else if (pattern == "checks") {
      a = static_cast<int>((ax + 30) / (60.0 * std::max(1, bandCells / 2))) + (r - 1) / bandRows;
    }
    return (a + shift) % colours;
  };

  if (pattern == "patches") {
    // Grown areas on the left half (and the centre), mirrored to the right.
    Board grid(rows);
    std::vector<CellRef> order;
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= Board::colsOf(r); ++c)
        if (mask[r][c] && Board::cellX(r, c) <= kCentre) order.push_back({r, c});
    int last = -1;
    for (auto start : order) {
      if (index[start.row][start.col] >= 0) continue;
      int colour = rng.range(0, colours - 1);
      if (colours > 1 && colour == last) colour = (colour + 1) % colours;
      last = colour;
      int size = std::max(1, static_cast<int>(std::lround(patch * (0.7 + 0.6 * rng.unit()))));
      std::vector<CellRef> grown{start};
      index[start.row][start.col] = colour;
      for (size_t i = 0; i < grown.size() && static_cast<int>(grown.size()) < size; ++i) {
        auto around = grid.neighbours(grown[i]);
        rng.shuffle(around);
        for (auto n : around) {
          if (static_cast<int>(grown.size()) >= size) break;
          if (!mask[n.row][n.col] || index[n.row][n.col] >= 0 || Board::cellX(n.row, n.col) > kCentre) continue;
          index[n.row][n.col] = colour;
          grown.push_back(n);
        }
      }
    }
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= Board::colsOf(r); ++c)
        if (mask[r][c] && Board::cellX(r, c) > kCentre) {
          CellRef m = Board::mirror({r, c});
          index[r][c] = index[m.row][m.col];
        }
  } else {
    bool known = false;
    for (const auto& name : patternNames()) known |= name == pattern;
    if (!known) throw std::runtime_error("unknown pattern \"" + pattern + "\"");
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= Board::colsOf(r); ++c)
        if (mask[r][c]) index[r][c] = geometric(r, c);
  }

  // Noise in mirrored pairs: a cell and its mirror take the same new colour.
  if (noise > 0 && colours > 1) {
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= Board::colsOf(r); ++c) {
        if (!mask[r][c] || Board::cellX(r, c) > kCentre || !rng.chance(noise)) continue;
        int colour = (index[r][c] + rng.range(1, colours - 1)) % colours;
        index[r][c] = colour;
        CellRef m = Board::mirror({r, c});
        if (mask[m.row][m.col]) index[m.row][m.col] = colour;
      }
  }
  return index;
}

}  // namespace levelgen
