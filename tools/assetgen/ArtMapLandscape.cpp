// The world map's background: one landscape that climbs the whole map, cut
// into the frames the map streams in. Frame 1 is the bottom 620 units, every
// later frame the next 720; map y grows upward from the map's bottom edge.
//
// Everything drawn is a function of the map position alone, and each frame is
// drawn with a margin beyond its edges that is then cut away, so a shape or a
// blur that crosses a frame's edge comes out the same in both frames and the
// frames meet without a seam.
//
// The road runs through the level buttons and the episode locks in the order
// the player walks them, read from the game's own button tables, so the
// buttons drawn on top of the map stand on it.
#include "ArtCommon.h"
#include "ArtMapLandscape.h"

#include "Conf/MapButtonPos.h"

#include <array>
#include <optional>

namespace assetgen {
namespace {

constexpr double kMapWidth = 720;
// Map units and pixels are the same size here, so these heights are also the pixel heights of the
// frames. Frame 1 covers y 0 to 620, frame 2 covers 620 to 1340, and frame 40 covers 27980 to
// 28700.
constexpr double kFirstFrameHeight = 620, kFrameHeight = 720;
constexpr int kFrameCount = 40;
// The highest map y a view reaches; the cloud over the map's end sits below it.
constexpr double kMapTop = 27960;
// Drawn beyond each edge of a frame and cut away afterwards; wider than the
// road's shadow and than the reach of the land field's look-ups.
constexpr int kMargin = 96;
// Half the width of the road's surface, and of its edge.
constexpr double kRoadHalf = 25, kRoadEdge = 31;
// The land field is sampled on a grid this fine and interpolated per pixel.
constexpr int kGrid = 8;

// Frames are numbered from 1, and the special case for k = 1 covers its shorter height. For k = 3
// the bottom is 620 + 720 * 1 = 1340, which equals frameBottom(2) + frameHeight(2); the frames
// stay contiguous only while these two functions agree.
double frameBottom(int k) { return k == 1 ? 0 : kFirstFrameHeight + kFrameHeight * (k - 2); }
double frameHeight(int k) { return k == 1 ? kFirstFrameHeight : kFrameHeight; }

double smoothstep(double a, double b, double x) {
  double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// ---------------------------------------------------------------- noise

double lattice(int64_t i, int64_t j, uint64_t seed) {
  // The lattice value is a pure hash of the cell and the seed, so no table or shared generator is
  // needed and a point gives the same value in each frame. Negative indices are fine, because the
  // conversion to unsigned wraps by definition and the products wrap as well.
  uint64_t z = seed ^ (static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The shift leaves 53 bits, which a double holds exactly. Dividing by 2^52 gives [0, 2), and
  // subtracting 1 moves that to [-1, 1).
  return static_cast<double>(z >> 11) / 4503599627370496.0 - 1.0;  // [-1, 1)
}

// Both the slope and the curvature are zero at t = 0 and t = 1, so neighbouring noise cells join
// without a visible crease along the lattice lines.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Smooth value noise in [-1, 1] with features about one unit apart.
double noise2(double x, double y, uint64_t seed) {
  // The floor, rather than a plain cast, matters below zero, where the margin under the map's
  // bottom edge is drawn. At x = -0.3 it gives cell -1 with offset 0.7, while a cast would give
  // cell 0 with offset -0.3 and break the interpolation.
  double fx = std::floor(x), fy = std::floor(y);
  auto i = static_cast<int64_t>(fx), j = static_cast<int64_t>(fy);
  double u = fade(x - fx), v = fade(y - fy);
  double a = lattice(i, j, seed), b = lattice(i + 1, j, seed);
  double c = lattice(i, j + 1, seed), d = lattice(i + 1, j + 1, seed);
  return (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;
}

// Adds three layers of noise, each finer and weaker than the last. The weights sum to 1 + 0.5 +
// 0.25 = 1.75, so the division keeps the result in [-1, 1]. Each layer takes its own seed by
// adding 1 or 2, so the base seeds must stay at least three apart or two fields would share a
// layer.
double fbm2(double x, double y, uint64_t seed) {
  return (noise2(x, y, seed) + 0.5 * noise2(x * 2.03, y * 2.03, seed + 1) + 0.25 * noise2(x * 4.1, y * 4.1, seed + 2)) /
         1.75;
}

// One-dimensional noise, read along the line halfway between two lattice rows. Since fade(0.5) is
// 0.5, the value is the plain average of the two rows, so it reaches the ends of [-1, 1] more
// rarely than noise2 does.
double noise1(double t, uint64_t seed) { return noise2(t, 0.5, seed); }

// ---------------------------------------------------------------- biomes

// The landscape changes along the climb. Each biome takes over from the one
// below at `from`, blended over 2 kBlend units.
enum Biome { kMeadow, kForest, kShore, kAutumn, kSnow, kHighland, kSky, kBiomeCount };

// The rows of looks() are indexed by Biome, so their order must match the enum. The `from` values
// must rise, with more than 2 kBlend between neighbours, so that no more than two biomes mix at
// one height.
struct BiomeLook {
  double from;
  Rgb light, dark;  // the ground's two tones, in patches
  Rgb roadEdge;
  Rgb pond;         // lakes and ponds (ice in the snow)
  double open;      // 1: land only round the road, the rest is sea or sky
  double density;   // chance that a decoration cell holds something
};

const std::array<BiomeLook, kBiomeCount>& looks() {
  static const std::array<BiomeLook, kBiomeCount> kLooks = {{
      {0, hexColor("#a6de70"), hexColor("#7cc653"), hexColor("#c98a45"), hexColor("#6cc4ec"), 0, 0.5},
      {4200, hexColor("#7cc65c"), hexColor("#56a146"), hexColor("#a86f35"), hexColor("#5fb2d9"), 0, 0.8},
      {8400, hexColor("#b9e077"), hexColor("#95cc5f"), hexColor("#c9994f"), hexColor("#6cc4ec"), 1, 0.45},
      {12600, hexColor("#ead07c"), hexColor("#d4ae5c"), hexColor("#b0713a"), hexColor("#69b6d8"), 0, 0.6},
      {16800, hexColor("#f7fbff"), hexColor("#dce9f6"), hexColor("#8aa3c2"), hexColor("#bfe3f5"), 0, 0.5},
      {21000, hexColor("#d3c4ec"), hexColor("#ad9bd6"), hexColor("#7a62ad"), hexColor("#8f9ff0"), 0, 0.5},
      {24600, hexColor("#bfeb93"), hexColor("#98d672"), hexColor("#d39b58"), hexColor("#7fd0f0"), 1, 0.35},
  }};
  return kLooks;
}

// Half the height of a transition. The forest starts at 4200, so meadow and forest mix between
// 3780 and 4620.
constexpr double kBlend = 420;

using Weights = std::array<double, kBiomeCount>;

// A biome's weight is how far it has been entered times how far it has not yet been left. In a
// transition the leaving biome has 1 - t and the entering one t, so the weights sum to 1. At y =
// 4200 the step is 0.5 and meadow and forest weigh 0.5 each; at y = 5000 the forest alone has
// weight 1. Below the map's bottom the meadow keeps weight 1.
Weights biomeWeights(double y) {
  const auto& l = looks();
  Weights w{};
  for (int i = 0; i < kBiomeCount; ++i) {
    double enter = i == 0 ? 1.0 : smoothstep(l[i].from - kBlend, l[i].from + kBlend, y);
    double leave = i + 1 == kBiomeCount ? 0.0 : smoothstep(l[i + 1].from - kBlend, l[i + 1].from + kBlend, y);
    w[i] = enter * (1 - leave);
  }
  return w;
}

// Mixes one colour field of the biomes, chosen by a member pointer. There is no division by the
// sum of the weights, so it relies on biomeWeights() returning weights that add up to 1.
Rgb blendRgb(const Weights& w, Rgb BiomeLook::*field) {
  Rgb out{};
  for (int i = 0; i < kBiomeCount; ++i) {
    const Rgb& c = looks()[i].*field;
    out.r += w[i] * c.r;
    out.g += w[i] * c.g;
    out.b += w[i] * c.b;
  }
  return out;
}

// ---------------------------------------------------------------- the road

struct RoadPoint {
  double x, y, s;  // s: distance along the road from its start
};

// One piece of the road between two stops, as a cubic Bezier curve.
struct RoadPiece {
  // In map coordinates with y upward. Points 0 and 3 are the two stops, points 1 and 2 the Bezier
  // handles between them. The curve stays inside the hull of these four points, which drawRoad()
  // uses to choose the pieces near a strip.
  double x0, y0, x1, y1, x2, y2, x3, y3;
  // Both are inclusive. `first` is the same sample as the previous piece's `last`, so the segments
  // from first to last cover the whole piece and adjoining pieces meet in one point.
  size_t first, last;  // its samples in the road's points
};

// When Road::nearest() finds nothing within its reach, d comes back as that reach and s stays 0.
// So d is a capped distance, and s means something only when d is below the reach that was asked
// for.
struct Nearest {
  double d = 1e9, s = 0;
};

// Holds the road in two forms: exact curves for stroking, and dense samples for measuring
// distances and placing things along it. The samples are in walking order with s never falling.
// Everything is built in the constructor and only read afterwards.
class Road {
 public:
  explicit Road(const std::vector<std::pair<double, double>>& through);
  const std::vector<RoadPoint>& points() const { return pts_; }
  const std::vector<RoadPiece>& pieces() const { return pieces_; }
  Nearest nearest(double x, double y, double reach) const;

 private:
  // Sorting the samples into horizontal bands lets a query look at the few bands around its height
  // instead of the whole climb.
  static constexpr double kBin = 64;
  std::vector<RoadPoint> pts_;
  std::vector<RoadPiece> pieces_;
  std::vector<std::vector<int>> bins_;  // point indices by floor(y / kBin); y below 0 goes to bin 0
  // Clamping puts samples below the map's bottom into the first bin and lets queries beyond either
  // end of the road start from the end bin. The bins must have been sized before this is called,
  // because the upper bound comes from their count.
  int bin(double y) const { return std::clamp(static_cast<int>(std::floor(y / kBin)), 0, static_cast<int>(bins_.size()) - 1); }
};

// A centripetal Catmull-Rom curve through the stops: it passes through every
// button and never loops at sharp turns. Each piece is kept as the Bezier
// curve it equals, for drawing, and sampled about every 3 units for the
// distance to the road.
Road::Road(const std::vector<std::pair<double, double>>& through) {
  // Out-of-range indices repeat the end stop, so the first and last pieces still have four stops
  // to work from. For i = 0, at(-1) and at(0) are the same point.
  auto at = [&](int i) {
    i = std::clamp(i, 0, static_cast<int>(through.size()) - 1);
    return through[i];
  };
  double s = 0;
  for (int i = 0; i + 1 < static_cast<int>(through.size()); ++i) {
    auto [x0, y0] = at(i - 1);
    auto [x1, y1] = at(i);
    auto [x2, y2] = at(i + 1);
    auto [x3, y3] = at(i + 2);
    // The square root of the distance is what makes the spacing centripetal. The lower bound keeps
    // a repeated stop, as at both ends of the road, from giving a zero interval that tangent()
    // would divide by; the tangent there comes out close to zero.
    auto knot = [](double ax, double ay, double bx, double by) { return std::max(1e-3, std::sqrt(std::hypot(bx - ax, by - ay))); };
    double d01 = knot(x0, y0, x1, y1), d12 = knot(x1, y1, x2, y2), d23 = knot(x2, y2, x3, y3);
    // The curve's tangents at its two stops, scaled to the piece.
    auto tangent = [&](double pa, double pb, double pc, double da, double db) {
      // The bracket is the slope per unit of knot spacing, and d12 turns it into the slope over a
      // piece that runs from t = 0 to 1. For stops at 0, 100 and 200 in a line the spacings are
      // 10, so it gives (10 - 10 + 10) * 10 = 100, the even speed of a straight piece.
      return ((pb - pa) / da - (pc - pa) / (da + db) + (pc - pb) / db) * d12;
    };
    double m1x = tangent(x0, x1, x2, d01, d12), m1y = tangent(y0, y1, y2, d01, d12);
    double m2x = tangent(x1, x2, x3, d12, d23), m2y = tangent(y1, y2, y3, d12, d23);
    // A Bezier handle lies a third of the tangent away from its end, which turns the two tangents
    // into the same cubic curve. Neighbouring pieces use the same three stops for the tangent at
    // their shared stop, so the road has no kink there.
    RoadPiece piece{x1, y1, x1 + m1x / 3, y1 + m1y / 3, x2 - m2x / 3, y2 - m2y / 3, x2, y2, 0, 0};
    piece.first = pts_.empty() ? 0 : pts_.size() - 1;
    // The count comes from the straight distance between the stops, so a strongly bent piece gets
    // slightly wider steps. A distance of 100 gives 34 steps, and very close stops still give 2.
    int steps = std::max(2, static_cast<int>(std::ceil(std::hypot(x2 - x1, y2 - y1) / 3)));
    // Pieces after the first skip t = 0, because that point is already stored as the end of the
    // piece before. Storing it twice would create a segment of length zero.
    for (int k = (i == 0 ? 0 : 1); k <= steps; ++k) {
      double t = static_cast<double>(k) / steps, u = 1 - t;
      double bx = u * u * u * piece.x0 + 3 * u * u * t * piece.x1 + 3 * u * t * t * piece.x2 + t * t * t * piece.x3;
      double by = u * u * u * piece.y0 + 3 * u * u * t * piece.y1 + 3 * u * t * t * piece.y2 + t * t * t * piece.y3;
      // The distance is summed over the straight segments and runs on across pieces, so it never
      // restarts at a stop. Noise, pebbles and planks keyed to s therefore follow the road without
      // a jump.
      if (!pts_.empty()) s += std::hypot(bx - pts_.back().x, by - pts_.back().y);
      pts_.push_back({bx, by, s});
    }
    piece.last = pts_.size() - 1;
    pieces_.push_back(piece);
  }
  double top = 0;
  for (const auto& p : pts_) top = std::max(top, p.y);
  // The bins are sized from the highest sample before the first call of bin(). Starting `top` at 0
  // keeps the size positive even though the road begins below the map's edge.
  bins_.resize(static_cast<size_t>(top / kBin) + 2);
  for (size_t i = 0; i < pts_.size(); ++i) bins_[bin(pts_[i].y)].push_back(static_cast<int>(i));
}

// Finds the closest sample strictly nearer than `reach`. It measures to the samples and not to the
// segments between them, so the distance can come out slightly too large, by little because the
// samples are about 3 units apart. A small reach makes the search cheap, which suits callers that
// only ask whether something is too close.
Nearest Road::nearest(double x, double y, double reach) const {
  Nearest best;
  best.d = reach;
  double best2 = reach * reach;
  // Bins outward from the point's own, until a bin lies further off than
  // the best distance found.
  int home = bin(y), last = static_cast<int>(bins_.size()) - 1;
  for (int ring = 0;; ++ring) {
    // The query may sit at the very edge of its own bin, so bins in ring 1 can be at distance 0
    // and those in ring 2 are at least 64 away. Samples or queries that were clamped into an end
    // bin lie further off still, so the bound holds for them too.
    double gap = std::max(0.0, (ring - 1) * kBin);
    // best.d starts at the reach and shrinks with each closer sample, so the search ends as soon
    // as the next ring cannot improve on it. The second test ends it when both directions have run
    // off the road.
    if (gap >= best.d || (home - ring < 0 && home + ring > last)) break;
    for (int b : {home - ring, home + ring}) {
      if (b < 0 || b > last || (ring == 0 && b != home)) continue;
      for (int i : bins_[b]) {
        const RoadPoint& p = pts_[i];
        double dx = p.x - x, dy = p.y - y;
        // A sample already too far away in height alone is rejected before any multiplication. The
        // squared comparison below does the rest, so a root is taken only when a closer sample is
        // found.
        if (std::fabs(dy) >= best.d) continue;
        double d2 = dx * dx + dy * dy;
        if (d2 < best2) {
          best2 = d2;
          best.d = std::sqrt(d2);
          best.s = p.s;
        }
      }
      if (ring == 0) break;
    }
  }
  return best;
}

// The road in walking order: in from the bottom edge, level 1 and on, each
// episode lock after its gate level, and up into the cloud over the map's
// end, where it stops under the cloud's solid part.
std::vector<std::pair<double, double>> roadStops() {
  // The first stop lies 90 units below the map's bottom edge, so the road enters the picture
  // already running and its round end stays out of sight. The second leads it towards the first
  // level button.
  std::vector<std::pair<double, double>> stops = {{560, -90}, {500, 60}};
  // The levels are joined in the order in which LvBtnInfo yields them, so the road is only right
  // while that is the level order.
  for (const auto& [lv, row] : LvBtnInfo) {
    stops.emplace_back(row.x, row.y);
    // The gates are levels 45, 60, 75 and so on, leading to locks 1, 2, 3. For level 75, (75 - 45)
    // / 15 + 1 = 3. A gate whose lock is not in the table simply adds no stop, and the road runs
    // on to the next level.
    if (lv >= 45 && (lv - 45) % 15 == 0) {
      auto lock = LockBtnInfo.find((lv - 45) / 15 + 1);
      if (lock != LockBtnInfo.end()) stops.emplace_back(lock->second.x, lock->second.y);
    }
  }
  // The last stop is copied rather than referenced, because the emplace_back calls that follow may
  // move the vector's storage.
  auto [lx, ly] = stops.back();
  stops.emplace_back(lx + 0.35 * (Cloud.x - lx), ly + 0.3 * (Cloud.y - ly));
  stops.emplace_back(Cloud.x, Cloud.y - 40);
  stops.emplace_back(Cloud.x, Cloud.y + 30);
  return stops;
}

// ---------------------------------------------------------------- the land

constexpr uint64_t kPatchSeed = 101, kCoastSeed = 202, kLakeSeed = 303, kRadiusSeed = 404, kSkySeed = 505;

// How far the land reaches from the road where the biome is open (sea, sky);
// where it falls below the road's edge the road crosses on a bridge.
double landRadius(const Weights& w, double s) {
  // `open` runs from 0 in closed country to 1 where the biome is fully sea or sky. At 0 the land
  // has no edge, and the returned 1e4 is far beyond the width of the map.
  double open = 0;
  for (int i = 0; i < kBiomeCount; ++i) open += w[i] * looks()[i].open;
  if (open <= 0) return 1e4;
  // Along the shore the land reaches 80 to 190 units from the road, in the sky 4 to 180. Bridges
  // begin below 45, so the shore never has one and the sky has them where its noise is low.
  // Changing these base values or swings moves that balance.
  double shore = 135 + 55 * noise1(s / 380, kRadiusSeed);
  double sky = 92 + 88 * noise1(s / 300, kSkySeed);
  double ws = w[kShore], wk = w[kSky];
  double own = (ws + wk) > 0 ? (ws * shore + wk * sky) / (ws + wk) : shore;
  // In a transition the edge moves in from outside the map rather than appearing at once. With a
  // shore radius of 135 the land reaches 1035 units when `open` is near 0, 585 at 0.5 and 135 at
  // 1.
  return own + (1 - open) * 900;
}

// Positive on land (in units of distance from its edge), negative in the sea
// or the sky.
double landField(const Weights& w, double x, double y, const Nearest& n) {
  // Roughens the coast by up to 30 units, or 16 in the sky. The last factor is 0 within 39 units
  // of the road and full from 101, so the noise cannot bite into the road or its bridges, which
  // are decided from the radius alone.
  double wobble = fbm2(x / 70, y / 70, kCoastSeed) * (30 - 14 * w[kSky]) * smoothstep(kRoadEdge + 8, kRoadEdge + 70, n.d);
  return landRadius(w, n.s) - n.d + wobble;
}

// Positive inside a pond, away from the road, where the land is closed.
double lakeField(const Weights& w, double x, double y, double d) {
  double open = 0;
  for (int i = 0; i < kBiomeCount; ++i) open += w[i] * looks()[i].open;
  // Only noise above 0.52 makes a pond, so ponds are sparse: a noise of 0.62 gives a depth of 42.
  // The highest possible value is about 202, so the open term removes ponds altogether once `open`
  // passes roughly 0.1.
  double l = (fbm2(x / 230, y / 230, kLakeSeed) - 0.52) * 420 - open * 2000;
  // Ponds keep away from the road by shrinking towards it, not by a cut.
  double keep = smoothstep(kRoadEdge + 40, kRoadEdge + 190, d);
  // Within 71 units of the road the result is a plain -40, beyond 221 it is the full field, and
  // between them the two are mixed. Halfway, a depth of 42 becomes 21 - 20 = 1, so the pond's edge
  // lies about there.
  return l * keep - 40 * (1 - keep);
}

// The one test for bridges, shared by the planks' surface, the seams and the pebbles, so that they
// agree on where a bridge begins. The limit is 45 units: the road's edge at 31 plus a strip of
// ground beside it.
bool bridgeAt(double y, double s) { return landRadius(biomeWeights(y), s) < kRoadEdge + 14; }

// ---------------------------------------------------------------- decorations

enum class Deco {
  kTree, kPine, kBush, kFlowers, kTuft, kRock, kMushroom, kPalm, kShell, kWave, kPumpkin, kHay, kLeaves,
  kSnowPine, kSnowman, kIce, kCrystal, kCloud, kIslet, kSparkle, kLily,
  // Landmarks, one of a kind.
  kWindmill, kCottage, kLighthouse, kBoat, kBarn, kIgloo, kMountain, kBalloon, kRainbow
};

// A decoration in map coordinates, with (x, y) as its foot and y upward. `size` scales its whole
// picture and `seed` fixes its random details, so it looks the same in each frame that shows it.
// The reaches up, down and side are filled by setReach().
struct Item {
  Deco kind;
  double x, y, size;
  int biome;
  uint64_t seed;
  double up, down, side;  // how far the picture reaches from (x, y)
};

// kSand exists only where the shore dominates. kOpen stands for both sea and sky, so the biome has
// to tell which of the two it is.
enum class Ground { kLand, kSand, kLake, kOpen };

// The weights are relative within one list and need not add up to a fixed sum.
struct Choice {
  Deco kind;
  double weight, minSize, maxSize;
};

// The ground decides first and the biome only where it makes a difference. The list is never
// empty, which scatter() relies on when it takes the last entry as its fallback. Open ground
// counts as sea for every biome except the sky, so the caller has to keep the land biomes out of
// it.
std::vector<Choice> choices(int biome, Ground g) {
  using D = Deco;
  if (g == Ground::kLake) return {{D::kLily, 1, 14, 22}};
  if (g == Ground::kOpen) {
    if (biome == kSky) return {{D::kCloud, 3, 40, 70}, {D::kIslet, 0.6, 34, 48}, {D::kSparkle, 1.5, 8, 13}};
    return {{D::kWave, 4, 14, 22}, {D::kRock, 0.4, 12, 18}};
  }
  if (g == Ground::kSand) return {{D::kShell, 2, 8, 12}, {D::kPalm, 1.2, 40, 52}, {D::kRock, 0.5, 10, 15}};
  switch (biome) {
    case kMeadow:
      return {{D::kTree, 2.5, 30, 40}, {D::kBush, 2.5, 14, 20}, {D::kFlowers, 4, 10, 15}, {D::kTuft, 3, 8, 12},
              {D::kRock, 0.6, 9, 14}};
    case kForest:
      return {{D::kPine, 5, 34, 46}, {D::kTree, 3.5, 30, 40}, {D::kMushroom, 1.2, 9, 13}, {D::kBush, 1.5, 14, 20},
              {D::kTuft, 1.5, 8, 12}};
    case kShore:
      return {{D::kPalm, 1.5, 40, 52}, {D::kBush, 2, 13, 18}, {D::kFlowers, 2, 10, 14}, {D::kTuft, 2, 8, 12}};
    case kAutumn:
      return {{D::kTree, 5, 30, 40}, {D::kBush, 1.5, 14, 19}, {D::kPumpkin, 1, 9, 13}, {D::kHay, 0.7, 18, 24},
              {D::kLeaves, 3, 10, 14}, {D::kTuft, 2, 8, 12}};
    case kSnow:
      return {{D::kSnowPine, 5, 34, 46}, {D::kRock, 1.2, 10, 15}, {D::kSnowman, 0.25, 18, 22}, {D::kIce, 1.2, 10, 15},
              {D::kSparkle, 1.5, 6, 10}};
    case kHighland:
      return {{D::kCrystal, 3.5, 16, 26}, {D::kRock, 3, 11, 18}, {D::kPine, 1, 30, 38}, {D::kMushroom, 0.8, 9, 12},
              {D::kTuft, 1.5, 8, 11}};
    default:
      return {{D::kTree, 2, 28, 36}, {D::kFlowers, 3, 10, 14}, {D::kBush, 2, 13, 18}, {D::kTuft, 1.5, 8, 11}};
  }
}

// How far a piece's picture reaches from its foot, generously: a frame draws
// every piece that may reach into it, and the clearance from the road is
// kept for the whole of it.
void setReach(Item& it) {
  // Needs the size to be set. The frames use these reaches to decide whether to draw a piece at
  // all, so a picture that is made taller or wider must get a larger reach here, or it will be cut
  // off at the edge of a strip.
  double s = it.size;
  switch (it.kind) {
    case Deco::kTree: it.up = s * 1.65; it.down = s * 0.25; it.side = s * 0.8; break;
    case Deco::kPine: case Deco::kSnowPine: it.up = s * 1.75; it.down = s * 0.2; it.side = s * 0.65; break;
    case Deco::kPalm: it.up = s * 1.75; it.down = s * 0.2; it.side = s * 1.0; break;
    case Deco::kCloud: it.up = s * 0.85; it.down = s * 0.3; it.side = s * 1.45; break;
    case Deco::kIslet: it.up = s * 1.1; it.down = s * 1.05; it.side = s * 1.1; break;
    case Deco::kWindmill: it.up = s * 2.7; it.down = s * 0.3; it.side = s * 1.2; break;
    case Deco::kLighthouse: it.up = s * 2.9; it.down = s * 0.3; it.side = s * 0.95; break;
    case Deco::kMountain: it.up = s * 1.3; it.down = s * 0.1; it.side = s * 1.3; break;
    case Deco::kBalloon: it.up = s * 1.45; it.down = s * 0.6; it.side = s * 0.75; break;
    case Deco::kSnowman: it.up = s * 2.0; it.down = s * 0.3; it.side = s * 0.85; break;
    // The outermost band is stroked 9.5 wide on radius s, so it reaches 4.75 units beyond it; the
    // 6 covers that.
    case Deco::kRainbow: it.up = s + 6; it.down = 0; it.side = s + 6; break;
    // Clusters (flowers, leaves, tufts) spread round their foot.
    default: it.up = s * 1.6 + 8; it.down = s * 0.8 + 8; it.side = s * 1.3 + 8; break;
  }
}

// Everything the frames share: built once, read by every frame.
struct Landscape {
  // Built in the constructor, before the items, because both the scattering and the landmarks
  // measure their distance from it.
  Road road;
  std::vector<Item> items;  // far (high y) to near
  Landscape() : road(roadStops()) {}
};

// The ground class at a point, from the same fields the pixels use.
Ground groundAt(double x, double y, const Nearest& n, const Weights& w) {
  // The order of the tests matters: the sea or sky comes first, then ponds, then the beach. What
  // is left is plain land.
  double f = landField(w, x, y, n);
  if (f < 0) return Ground::kOpen;
  // The pond's edge is at 0; asking for more than 6 keeps lilies in the water and off the rim.
  // Ground between 0 and 6 counts as land.
  if (lakeField(w, x, y, n.d) > 6) return Ground::kLake;
  if (w[kShore] > 0.5 && f < 30) return Ground::kSand;
  return Ground::kLand;
}

// Places decorations on a grid of cells, one chance per cell, keeping them
// off the road (the whole picture, not only its foot).
void scatter(Landscape& land) {
  constexpr double kCell = 38;
  const Road& road = land.road;
  // Checks twelve points of the picture's box against the road. The search reach equals the margin
  // of 41, so a point with nothing near it returns exactly the margin and passes, and the search
  // stays short.
  auto clearOfRoad = [&](const Item& it) {
    // Sample the picture's box: its foot, middle and top, at its sides.
    double margin = kRoadEdge + 10;
    for (double fy : {-it.down, 0.0, it.up * 0.5, it.up})
      for (double fx : {-it.side * 0.8, 0.0, it.side * 0.8})
        if (road.nearest(it.x + fx, it.y + fy, margin).d < margin) return false;
    return true;
  };
  // 720 / 38 is 18.9, so 19 columns cover 722 units and the right-hand edge is not left bare.
  int cols = static_cast<int>(kMapWidth / kCell) + 1;
  int rows = static_cast<int>((kMapTop + 200) / kCell);
  std::vector<Item> afloat;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < cols; ++i) {
      // Each cell has its own generator, seeded from its row and column, so its draws do not
      // depend on how many its neighbours made. The column stays far below 2^20, so no two cells
      // share a seed. Adding a draw in the middle changes what follows within the cell.
      Rand r(hashText("map") ^ (static_cast<uint64_t>(j) << 20) ^ static_cast<uint64_t>(i));
      double x = (i + r.range(0.1, 0.9)) * kCell, y = (j + r.range(0.1, 0.9)) * kCell;
      Weights w = biomeWeights(y);
      // Pick a biome by weight: neighbouring biomes mingle where they meet.
      double pick = r.uniform(), acc = 0;
      int biome = 0;
      for (int b = 0; b < kBiomeCount; ++b) {
        // Walks the running sum of the weights. With weights 0.7 and 0.3, a pick of 0.8 passes the
        // first biome at 0.7 and stops at the second.
        acc += w[b];
        if (pick < acc) { biome = b; break; }
        biome = b;
      }
      // This test comes before the road and ground look-ups, which cost far more, so empty cells
      // are cheap.
      if (r.uniform() > looks()[biome].density) continue;
      // The reach is wider than the map, so points far to the side of the road still get a real
      // distance. A small reach would cap it and move the coast that groundAt() computes away from
      // the painted one.
      Nearest n = road.nearest(x, y, 1200);
      Ground g = groundAt(x, y, n, w);
      // In a transition the pick may be a land biome although the point is already sea or sky.
      // Such a cell stays empty, since choices() would otherwise answer with waves even in the
      // sky.
      if (g == Ground::kOpen && biome != kShore && biome != kSky) continue;
      auto list = choices(biome, g);
      double total = 0;
      for (const auto& c : list) total += c.weight;
      // Subtracts weights until the remainder falls inside one. In the meadow they total 12.6; a
      // draw of 6 becomes 3.5 after the trees and 1 after the bushes, which is below the 4 of the
      // flowers. The last entry is taken if rounding leaves a remainder.
      double p = r.uniform() * total;
      const Choice* c = &list.back();
      for (const auto& cand : list) {
        if (p < cand.weight) { c = &cand; break; }
        p -= cand.weight;
      }
      // Inside braces the values are evaluated from left to right, so the size is drawn before the
      // seed on each compiler. The three zeros are filled in by setReach() on the next line,
      // before the reaches are used.
      Item it{c->kind, x, y, r.range(c->minSize, c->maxSize), biome, r.next(), 0, 0, 0};
      setReach(it);
      // The height limit uses the top of the picture and not its foot, so a tall tree is dropped
      // earlier than a flower at the same place.
      if (!clearOfRoad(it) || it.y + it.up > Cloud.y + 40) continue;
      // What floats in the sky keeps apart, so no cloud hides an island.
      auto floats = [](const Item& o) { return o.kind == Deco::kCloud || o.kind == Deco::kIslet; };
      // Two boxes overlap when they overlap both sideways and in height. The height runs from y -
      // down to y + up, since y grows upward here.
      if (floats(it) && std::any_of(afloat.begin(), afloat.end(), [&](const Item& o) {
            return std::fabs(o.x - it.x) < o.side + it.side && it.y - it.down < o.y + o.up && o.y - o.down < it.y + it.up;
          }))
        continue;
      // Tall pictures need ground under their foot of the same kind.
      if ((it.kind == Deco::kTree || it.kind == Deco::kPine || it.kind == Deco::kSnowPine || it.kind == Deco::kPalm) &&
          groundAt(x, y - it.size * 0.15, road.nearest(x, y - it.size * 0.15, 1200), w) != g)
        continue;
      // Added only after the piece has passed all the tests, so a rejected cloud does not keep
      // others away.
      if (floats(it)) afloat.push_back(it);
      land.items.push_back(it);
    }
  }
}

// One landmark per stretch of the climb, on whichever side of the map the
// road leaves free there.
void placeLandmarks(Landscape& land) {
  // `y` is the middle of the stretch to search, not the final position, and `needs` is the ground
  // that must lie under the foot.
  struct Mark {
    Deco kind;
    double y, size;
    Ground needs;
  };
  const Mark marks[] = {
      {Deco::kCottage, 1150, 46, Ground::kLand},    {Deco::kWindmill, 2650, 44, Ground::kLand},
      {Deco::kCottage, 5600, 44, Ground::kLand},    {Deco::kLighthouse, 9300, 40, Ground::kLand},
      {Deco::kBoat, 10800, 34, Ground::kOpen},      {Deco::kLighthouse, 12000, 38, Ground::kLand},
      {Deco::kBarn, 13700, 48, Ground::kLand},      {Deco::kWindmill, 15600, 44, Ground::kLand},
      {Deco::kIgloo, 18000, 40, Ground::kLand},     {Deco::kMountain, 17300, 70, Ground::kLand},
      {Deco::kMountain, 19600, 80, Ground::kLand},  {Deco::kIgloo, 20300, 36, Ground::kLand},
      {Deco::kMountain, 21500, 80, Ground::kLand},  {Deco::kMountain, 22200, 70, Ground::kLand},
      {Deco::kMountain, 22900, 85, Ground::kLand},  {Deco::kMountain, 23600, 70, Ground::kLand},
      {Deco::kMountain, 24200, 75, Ground::kLand},
      {Deco::kBalloon, 25300, 36, Ground::kOpen},   {Deco::kBalloon, 26700, 32, Ground::kOpen},
  };
  for (const Mark& m : marks) {
    std::optional<Item> best;
    double bestClear = 0;
    // Tries a grid of 21 heights by 30 columns around the wanted height and keeps the spot whose
    // picture stays furthest from the road.
    for (double y = m.y - 250; y <= m.y + 250; y += 25) {
      for (double x = 70; x <= kMapWidth - 70; x += 20) {
        // The seed comes from the mark's height, so it stays the same when other marks are added
        // or moved. The biome is set to 0 and means nothing for a landmark.
        Item it{m.kind, x, y, m.size, 0, hashText("landmark") ^ static_cast<uint64_t>(m.y), 0, 0, 0};
        setReach(it);
        Weights w = biomeWeights(y);
        Nearest n = land.road.nearest(x, y, 1200);
        if (groundAt(x, y, n, w) != m.needs) continue;
        // The clearance is the smallest distance over twelve points of the box, capped at 400 by
        // the search reach. Spots with equal clearance go to the first one tried, lowest and then
        // furthest left, because the comparison below is strict.
        double clear = 1e9;
        for (double fy : {-it.down, 0.0, it.up * 0.5, it.up})
          for (double fx : {-it.side, 0.0, it.side})
            clear = std::min(clear, land.road.nearest(x + fx, y + fy, 400).d);
        if (clear > bestClear) {
          bestClear = clear;
          best = it;
        }
      }
    }
    // A landmark needs 43 units of clearance. Without such a spot it is left out, and since this
    // comes before the erasing, the scattered pieces there stay.
    if (!best || bestClear < kRoadEdge + 12) continue;
    // Nothing else stands where the landmark does.
    std::erase_if(land.items, [&](const Item& o) {
      // Half of the other piece's side and height may still overlap, so small plants can stand
      // close by. Landmarks placed earlier are in the same list and are held to the same test.
      return std::fabs(o.x - best->x) < best->side + o.side * 0.5 && o.y < best->y + best->up && o.y > best->y - best->down - o.up * 0.5;
    });
    // Added after the erasing, because the landmark lies within its own box and would otherwise
    // remove itself.
    land.items.push_back(*best);
  }
  // The end of the road: a rainbow over the last stretch, its feet on the
  // clouds at the top of the map.
  Item rainbow{Deco::kRainbow, Cloud.x, Cloud.y - 330, 300, kSky, 7, 0, 0, 0};
  // The arc of radius 300 stands 330 below the cloud's position, so with its reach of 306 the top
  // ends 24 units below it. It is not tested against the road, since it is painted underneath it.
  setReach(rainbow);
  land.items.push_back(rainbow);
}

// Built on the first call and then shared by all strips, so drawing many frames pays for it once.
// The order counts: landmarks clear a place among the scattered pieces, so these must exist first,
// and the sort has to come after both.
const Landscape& landscape() {
  static const Landscape land = [] {
    Landscape l;
    scatter(l);
    placeLandmarks(l);
    // Higher on the map means further away, so those pieces are painted first and nearer ones
    // cover them. The stable sort keeps pieces of equal height in the order of insertion, which
    // makes the overlap repeatable.
    std::stable_sort(l.items.begin(), l.items.end(), [](const Item& a, const Item& b) { return a.y > b.y; });
    return l;
  }();
  return land;
}

// ---------------------------------------------------------------- drawing the pieces
//
// The pieces draw in frame coordinates: x as on the map, and y = -(map y),
// so "up" on the screen is towards smaller y, as cairo has it. The frame's
// own offset is an integer translation applied beforehand.

void footShadow(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.22) {
  // The scaling is used only to bend the circle into an ellipse. Cairo keeps the path when the
  // state is restored, so the gradient set afterwards stays round with radius rx: it fades to
  // nothing at the left and right tips, while the flat top and bottom cut it off earlier.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  setRadial(cr, x, y, 0, x, y, rx, {{0, palette::shadow, alpha}, {1, palette::shadow, 0}});
  cairo_fill(cr);
}

// Overlapping circles filled as one shape with a darker rim only outside.
void blobs(cairo_t* cr, const std::vector<std::array<double, 3>>& circles, Rgb light, Rgb base, Rgb dark,
           double gx, double gy, double gr) {
  // A new sub-path per circle keeps cairo from drawing a line from the end of one circle to the
  // start of the next.
  for (const auto& c : circles) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
  }
  setRgb(cr, darker(dark, 0.15), 0.55);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  // The circles are built again because the stroke consumed the path. Filling them over the
  // outline hides its inner half and the parts inside neighbouring circles, so of the 2.4 wide
  // line only about 1.2 remains, round the outside of the whole shape.
  for (const auto& c : circles) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, c[0], c[1], c[2], 0, 2 * M_PI);
  }
  setRadial(cr, gx - gr * 0.35, gy - gr * 0.45, gr * 0.1, gx, gy, gr * 1.25, {{0, light}, {0.5, base}, {1, dark}});
  cairo_fill(cr);
}

struct TreeTone {
  Rgb light, base, dark;
};

// Only the autumn draws from the generator, to pick one of three tones. The other biomes leave it
// untouched, so a tree keeps its crown's shape only while its biome's case makes the same number
// of draws.
TreeTone treeTone(int biome, Rand& r) {
  switch (biome) {
    case kForest: return {hexColor("#8fd66b"), hexColor("#3f9a45"), hexColor("#1f6a33")};
    case kAutumn: {
      const TreeTone autumn[] = {{hexColor("#ffd27a"), hexColor("#f0902f"), hexColor("#b2521a")},
                                 {hexColor("#ffb08a"), hexColor("#e0523a"), hexColor("#9a2a1f")},
                                 {hexColor("#fff0a0"), hexColor("#f2c23a"), hexColor("#b07f12")}};
      return autumn[static_cast<int>(r.uniform() * 3) % 3];
    }
    case kSky: return {hexColor("#d8ffb0"), hexColor("#7fd05a"), hexColor("#3f9a40")};
    default: return {hexColor("#c8f58f"), hexColor("#5fbf48"), hexColor("#2f8a36")};
  }
}

void drawTree(cairo_t* cr, const Item& it, Rand& r) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x + s * 0.1, y, s * 0.55, s * 0.18);
  roundedRect(cr, x - s * 0.08, y - s * 0.62, s * 0.16, s * 0.64, s * 0.05);
  setLinear(cr, x - s * 0.08, 0, x + s * 0.08, 0, {{0, hexColor("#a5713f")}, {1, hexColor("#6b4526")}});
  cairo_fill(cr);
  TreeTone t = treeTone(it.biome, r);
  // The crown's top circle ends 0.95 + 0.18 + 0.42 = 1.55 sizes above the foot, inside the 1.65
  // that setReach() allows for a tree.
  double cy = y - s * 0.95;
  blobs(cr,
        {{x - s * 0.28, cy + s * 0.12, s * 0.34}, {x + s * 0.3, cy + s * 0.1, s * 0.32},
         {x + r.range(-0.06, 0.06) * s, cy - s * 0.18, s * 0.42}},
        t.light, t.base, t.dark, x, cy, s * 0.6);
  ellipsePath(cr, x - s * 0.16, cy - s * 0.32, s * 0.14, s * 0.08, -0.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
}

void drawPine(cairo_t* cr, const Item& it, bool snowy) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x + s * 0.1, y, s * 0.45, s * 0.15);
  cairo_rectangle(cr, x - s * 0.06, y - s * 0.35, s * 0.12, s * 0.36);
  setRgb(cr, hexColor("#7a4e2a"));
  cairo_fill(cr);
  Rgb light = snowy ? hexColor("#5f9f84") : hexColor("#5fb06a"), dark = snowy ? hexColor("#2c5e58") : hexColor("#1f5f3a");
  // The highland tone replaces both others, whether or not the pine is snowy.
  if (it.biome == kHighland) {
    light = hexColor("#6f8fb0");
    dark = hexColor("#3a4f7a");
  }
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (int tier = 0; tier < 3; ++tier) {
    // The tiers go from bottom to top, each narrower and 0.36 sizes higher, while each is 0.62
    // high, so they overlap. The last one begins at 1.02 and its tip reaches 1.64 sizes, within
    // the 1.75 of setReach().
    double base = y - s * (0.3 + tier * 0.36), w = s * (0.5 - tier * 0.11), h = s * 0.62;
    cairo_move_to(cr, x, base - h);
    cairo_line_to(cr, x + w, base);
    cairo_line_to(cr, x - w, base);
    cairo_close_path(cr);
    setRgb(cr, darker(dark, 0.2), 0.6);
    cairo_set_line_width(cr, 3.5);
    // Stroked before the fill, so the fill covers the inner half of the line and leaves a soft rim
    // outside. The path is kept for both.
    cairo_stroke_preserve(cr);
    setLinear(cr, x - w, 0, x + w, 0, {{0, light}, {0.55, mix(light, dark, 0.4)}, {1, dark}});
    cairo_fill(cr);
    if (snowy) {
      cairo_move_to(cr, x, base - h);
      cairo_line_to(cr, x + w * 0.45, base - h * 0.55);
      cairo_curve_to(cr, x + w * 0.2, base - h * 0.42, x + w * 0.1, base - h * 0.6, x - w * 0.05, base - h * 0.48);
      cairo_curve_to(cr, x - w * 0.2, base - h * 0.4, x - w * 0.3, base - h * 0.55, x - w * 0.45, base - h * 0.55);
      cairo_close_path(cr);
      setRgb(cr, hexColor("#ffffff"), 0.95);
      cairo_fill(cr);
    }
  }
}

void drawBush(cairo_t* cr, const Item& it, Rand& r) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 1.1, s * 0.3);
  TreeTone t = treeTone(it.biome, r);
  blobs(cr, {{x - s * 0.55, y - s * 0.4, s * 0.5}, {x + s * 0.55, y - s * 0.38, s * 0.48}, {x, y - s * 0.7, s * 0.62}},
        t.light, t.base, t.dark, x, y - s * 0.6, s * 1.1);
  if (it.biome == kMeadow || it.biome == kSky) {
    for (int i = 0; i < 3; ++i) {
      cairo_arc(cr, x + r.range(-0.7, 0.7) * s, y - s * r.range(0.45, 0.95), s * 0.1, 0, 2 * M_PI);
      setRgb(cr, palette::bubble(1 + static_cast<int>(r.uniform() * 5) % 5).light);
      cairo_fill(cr);
    }
  }
}

void drawFlowers(cairo_t* cr, const Item& it, Rand& r) {
  // Gives 3 to 6 flowers. They spread up to one size sideways, which is why setReach() adds a
  // fixed 8 units to clusters for the blossoms at the rim.
  int n = 3 + static_cast<int>(r.uniform() * 4);
  for (int i = 0; i < n; ++i) {
    double x = it.x + r.range(-1, 1) * it.size, y = -it.y + r.range(-0.6, 0.6) * it.size;
    cairo_move_to(cr, x, y + 5);
    cairo_line_to(cr, x, y);
    setRgb(cr, hexColor("#3f8f3a"), 0.8);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    drawFlower(cr, x, y, r.range(2.6, 4), palette::bubble(1 + static_cast<int>(r.uniform() * 5) % 5).light, 0.95);
  }
}

// The blades take a darker shade of the biome's ground at the tuft's own height, so they blend
// with the land in each biome without a table of their own.
void drawTuft(cairo_t* cr, const Item& it, const Rgb& ground) {
  double x = it.x, y = -it.y, s = it.size;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, std::max(1.4, s * 0.16));
  // The outer blades lean further and are shorter: the middle one rises 0.9 sizes straight up, the
  // outermost ends 1.1 to the side at a height of 0.6.
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, x + i * s * 0.18, y);
    cairo_curve_to(cr, x + i * s * 0.2, y - s * 0.4, x + i * s * 0.45, y - s * 0.7, x + i * s * 0.55, y - s * (0.9 - std::abs(i) * 0.15));
  }
  setRgb(cr, darker(ground, 0.28), 0.8);
  cairo_stroke(cr);
}

void drawRock(cairo_t* cr, const Item& it, Rand& r, bool inWater) {
  double x = it.x, y = -it.y, s = it.size;
  if (inWater) {
    ellipsePath(cr, x, y, s * 1.4, s * 0.45);
    setRgb(cr, palette::white, 0.6);
    cairo_fill(cr);
  } else {
    footShadow(cr, x, y, s * 1.2, s * 0.35);
  }
  Rgb base = it.biome == kHighland ? hexColor("#8b84a8") : it.biome == kSnow ? hexColor("#a9b6c8") : hexColor("#a4a6a8");
  cairo_new_path(cr);
  int n = 7;
  for (int i = 0; i < n; ++i) {
    // The angles run from pi to 2 pi, which is the upper half because cairo's y points down. Seven
    // points at 30 degree steps with uneven radii give a rough dome, and closing the path makes
    // its flat base.
    double a = M_PI + i * M_PI / (n - 1);
    double rr = s * r.range(0.8, 1.05);
    cairo_line_to(cr, x + std::cos(a) * rr, y + std::sin(a) * rr * 0.85);
  }
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(cr, darker(base, 0.4), 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke_preserve(cr);
  setLinear(cr, 0, y - s, 0, y, {{0, lighter(base, 0.35)}, {1, darker(base, 0.15)}});
  cairo_fill(cr);
  if (it.biome == kSnow) {
    ellipsePath(cr, x - s * 0.1, y - s * 0.72, s * 0.6, s * 0.22);
    setRgb(cr, palette::white, 0.95);
    cairo_fill(cr);
  } else {
    ellipsePath(cr, x - s * 0.3, y - s * 0.55, s * 0.25, s * 0.12, -0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
  }
}

void drawMushroom(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 0.8, s * 0.25);
  roundedRect(cr, x - s * 0.22, y - s * 0.7, s * 0.44, s * 0.72, s * 0.15);
  setRgb(cr, hexColor("#fff3d6"));
  cairo_fill(cr);
  bool glow = it.biome == kHighland;
  Rgb cap = glow ? hexColor("#6fd6ff") : hexColor("#ec3b3b");
  cairo_move_to(cr, x - s * 0.8, y - s * 0.62);
  cairo_curve_to(cr, x - s * 0.8, y - s * 1.5, x + s * 0.8, y - s * 1.5, x + s * 0.8, y - s * 0.62);
  cairo_close_path(cr);
  setLinear(cr, 0, y - s * 1.3, 0, y - s * 0.6, {{0, lighter(cap, 0.35)}, {1, darker(cap, 0.2)}});
  cairo_fill(cr);
  for (auto [dx, dy] : {std::pair{-0.35, -0.9}, {0.25, -1.05}, {0.45, -0.75}}) {
    cairo_arc(cr, x + dx * s, y + dy * s, s * 0.12, 0, 2 * M_PI);
    setRgb(cr, palette::white, 0.95);
    cairo_fill(cr);
  }
}

void drawPalm(cairo_t* cr, const Item& it, Rand& r) {
  double x = it.x, y = -it.y, s = it.size;
  double lean = (r.uniform() < 0.5 ? -1 : 1) * s * 0.25;
  footShadow(cr, x + lean, y, s * 0.5, s * 0.15);
  double tx = x + lean, ty = y - s * 1.05;
  // The trunk in rings.
  for (int i = 0; i < 6; ++i) {
    double t = i / 6.0, t2 = (i + 1) / 6.0;
    // The sideways shift grows with the square of the height, so the trunk leaves the ground
    // upright and bends towards the top, where it arrives at (tx, ty), the root of the leaves.
    double x0 = x + lean * t * t, y0 = y - s * 1.05 * t, x1 = x + lean * t2 * t2, y1 = y - s * 1.05 * t2;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setRgb(cr, i % 2 ? hexColor("#b07a45") : hexColor("#c9925a"));
    cairo_set_line_width(cr, s * (0.14 - 0.04 * t));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  for (int k = 0; k < 6; ++k) {
    // Six leaves fan out on both sides of straight up, from -1.55 to +1.55 radians, each turned a
    // little at random. The outer ones therefore lie almost level.
    double a = -M_PI / 2 + (k - 2.5) * 0.62 + r.range(-0.1, 0.1);
    double ex = tx + std::cos(a) * s * 0.62, ey = ty + std::sin(a) * s * 0.42 + s * 0.12;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + std::cos(a - 0.35) * s * 0.4, ty + std::sin(a - 0.35) * s * 0.4 - s * 0.1, ex, ey - s * 0.1, ex, ey);
    cairo_curve_to(cr, ex - s * 0.05, ey, tx + std::cos(a + 0.35) * s * 0.3, ty + std::sin(a + 0.35) * s * 0.25, tx, ty);
    setLinear(cr, tx, ty, ex, ey, {{0, hexColor("#6fcf4a")}, {1, hexColor("#2f8f3a")}});
    cairo_fill(cr);
  }
  for (int i = 0; i < 2; ++i) {
    cairo_arc(cr, tx + (i ? 1 : -1) * s * 0.06, ty + s * 0.06, s * 0.07, 0, 2 * M_PI);
    setRgb(cr, hexColor("#7a4e2a"));
    cairo_fill(cr);
  }
}

void drawShell(cairo_t* cr, const Item& it, Rand& r) {
  double x = it.x, y = -it.y, s = it.size;
  // One kind covers two pictures: the first draw decides between a starfish and a shell.
  if (r.uniform() < 0.5) {
    starPath(cr, x, y, s * 0.7, s * 0.3, 5, r.range(0, 1));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRgb(cr, hexColor("#f28a5a"));
    cairo_set_line_width(cr, s * 0.18);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
  } else {
    cairo_move_to(cr, x, y + s * 0.3);
    cairo_arc(cr, x, y, s * 0.6, M_PI * 1.05, M_PI * 1.95);
    cairo_close_path(cr);
    setRgb(cr, hexColor("#ffe6e0"));
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#d98a7a"));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
}

void drawWave(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.2);
  for (int i = 0; i < 2; ++i) {
    double ox = x + i * s * 0.9 - s * 0.45, oy = y + i * s * 0.35;
    cairo_move_to(cr, ox - s * 0.6, oy);
    cairo_curve_to(cr, ox - s * 0.3, oy - s * 0.35, ox + s * 0.3, oy - s * 0.35, ox + s * 0.6, oy);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_stroke(cr);
}

void drawPumpkin(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 1.1, s * 0.3);
  for (int i = -1; i <= 1; ++i) {
    ellipsePath(cr, x + i * s * 0.35, y - s * 0.5, s * 0.45, s * 0.5);
    setLinear(cr, 0, y - s, 0, y, {{0, hexColor("#ffb14a")}, {1, hexColor("#d9641a")}});
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#a8480f"), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, x, y - s * 0.95);
  cairo_curve_to(cr, x + s * 0.05, y - s * 1.2, x + s * 0.25, y - s * 1.25, x + s * 0.3, y - s * 1.2);
  setRgb(cr, hexColor("#4f7a2a"));
  cairo_set_line_width(cr, s * 0.15);
  cairo_stroke(cr);
}

void drawHay(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 1.1, s * 0.3);
  cairo_move_to(cr, x - s, y);
  cairo_curve_to(cr, x - s, y - s * 1.3, x + s, y - s * 1.3, x + s, y);
  cairo_close_path(cr);
  setLinear(cr, x - s, 0, x + s, 0, {{0, hexColor("#ffe48a")}, {1, hexColor("#d9a53a")}});
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.2);
  setRgb(cr, hexColor("#b07f22"), 0.7);
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, x + i * s * 0.3, y - s * 0.1);
    cairo_line_to(cr, x + i * s * 0.22, y - s * 0.75);
  }
  cairo_stroke(cr);
}

void drawLeaves(cairo_t* cr, const Item& it, Rand& r) {
  for (int i = 0; i < 5; ++i) {
    double x = it.x + r.range(-1, 1) * it.size, y = -it.y + r.range(-0.5, 0.5) * it.size;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, r.range(0, 2 * M_PI));
    leafPath(cr, 0, 0, r.range(4, 6.5));
    // The state is restored before filling. The leaf keeps its place and turn, because cairo
    // stores the path already transformed.
    cairo_restore(cr);
    const char* tones[] = {"#e8702a", "#d9482a", "#f2b23a"};
    setRgb(cr, hexColor(tones[static_cast<int>(r.uniform() * 3) % 3]), 0.9);
    cairo_fill(cr);
  }
}

void drawSnowman(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 0.8, s * 0.22);
  for (auto [dy, rr] : {std::pair{-0.45, 0.5}, {-1.1, 0.36}}) {
    cairo_arc(cr, x, y + dy * s, rr * s, 0, 2 * M_PI);
    setRadial(cr, x - s * 0.15, y + dy * s - s * 0.15, 0, x, y + dy * s, rr * s, {{0, palette::white}, {1, hexColor("#c9dcf0")}});
    cairo_fill(cr);
  }
  cairo_move_to(cr, x, y - s * 1.1);
  cairo_line_to(cr, x + s * 0.35, y - s * 1.05);
  cairo_line_to(cr, x, y - s * 1.0);
  setRgb(cr, hexColor("#f28a2a"));
  cairo_fill(cr);
  roundedRect(cr, x - s * 0.3, y - s * 1.62, s * 0.6, s * 0.18, 2);
  roundedRect(cr, x - s * 0.2, y - s * 1.9, s * 0.4, s * 0.32, 2);
  setRgb(cr, palette::textBlue);
  cairo_fill(cr);
  roundedRect(cr, x - s * 0.38, y - s * 0.86, s * 0.76, s * 0.12, 2);
  setRgb(cr, palette::bubble(1).base);
  cairo_fill(cr);
}

void shard(cairo_t* cr, double x, double y, double w, double h, double tilt, Rgb tone, double alpha) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  cairo_move_to(cr, -w, 0);
  cairo_line_to(cr, -w * 0.8, -h * 0.75);
  cairo_line_to(cr, 0, -h);
  cairo_line_to(cr, w * 0.8, -h * 0.75);
  cairo_line_to(cr, w, 0);
  cairo_close_path(cr);
  // Only the outline is tilted. The gradient is set after the restore and runs straight from left
  // to right, so differently tilted shards are lit from the same side.
  cairo_restore(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setRgb(cr, darker(tone, 0.35), 0.7 * alpha);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke_preserve(cr);
  setLinear(cr, x - w, 0, x + w, 0, {{0, lighter(tone, 0.6), alpha}, {0.5, tone, alpha}, {1, darker(tone, 0.2), alpha}});
  cairo_fill(cr);
}

void drawCrystal(cairo_t* cr, const Item& it, Rand& r, bool ice) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 0.9, s * 0.25);
  // Ice has one fixed tone, and crystals draw one of three. The draw happens only for crystals.
  Rgb tone = ice ? hexColor("#bfe9ff")
                 : std::array<Rgb, 3>{hexColor("#e27ad8"), hexColor("#8a7ef0"), hexColor("#5fd0e8")}[static_cast<int>(r.uniform() * 3) % 3];
  // The two side shards come first so that the tall middle one covers their feet.
  shard(cr, x - s * 0.35, y, s * 0.2, s * 0.75, -0.35, tone, 0.95);
  shard(cr, x + s * 0.38, y, s * 0.18, s * 0.65, 0.4, tone, 0.95);
  shard(cr, x, y, s * 0.26, s * 1.1, 0.02, lighter(tone, 0.1), 1.0);
}

void drawCloudPiece(cairo_t* cr, const Item& it) {
  double w = it.size * 2, y = -it.y;
  puffyCloudPath(cr, it.x, y, w, it.seed);
  // With the winding rule, overlapping parts of the path that run the same way fill as one solid
  // shape; the even-odd rule would leave holes where two of them cross.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  setLinear(cr, 0, y - w * 0.35, 0, y + w * 0.1, {{0, palette::white, 0.85}, {1, hexColor("#d9e9ff"), 0.85}});
  cairo_fill(cr);
}

void drawIslet(cairo_t* cr, const Item& it, Rand& r) {
  double x = it.x, y = -it.y, s = it.size;
  // The rock underneath, tapering to a point, then the grass on top.
  cairo_move_to(cr, x - s, y);
  cairo_curve_to(cr, x - s * 0.7, y + s * 0.5, x - s * 0.2, y + s * 0.9, x + s * 0.05, y + s * 1.0);
  cairo_curve_to(cr, x + s * 0.3, y + s * 0.7, x + s * 0.8, y + s * 0.4, x + s, y);
  cairo_close_path(cr);
  setLinear(cr, 0, y, 0, y + s, {{0, hexColor("#c9925a")}, {1, hexColor("#7a5236")}});
  cairo_fill(cr);
  ellipsePath(cr, x, y, s, s * 0.28);
  setLinear(cr, 0, y - s * 0.28, 0, y + s * 0.28, {{0, hexColor("#c8f58f")}, {1, hexColor("#6fbf48")}});
  cairo_fill(cr);
  // A temporary tree at 0.55 of the islet's size, drawn with the same generator so it belongs to
  // this islet's seed. Its reaches stay 0 because drawTree() does not read them; its top ends
  // about 0.9 sizes up, inside the islet's own reach of 1.1.
  Item tree{Deco::kTree, it.x + r.range(-0.3, 0.3) * s, it.y + s * 0.05, s * 0.55, kSky, it.seed, 0, 0, 0};
  drawTree(cr, tree, r);
}

void sparkleShape(cairo_t* cr, double x, double y, double s, double alpha) {
  starPath(cr, x, y, s, s * 0.25, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

void drawLily(cairo_t* cr, const Item& it, Rand& r) {
  double x = it.x, y = -it.y, s = it.size;
  if (it.biome == kSnow) {
    // On the ice: a glint instead of a lily pad.
    sparkleShape(cr, x, y, s * 0.6, 0.9);
    return;
  }
  double a = r.range(0, 2 * M_PI);
  cairo_move_to(cr, x, y);
  // The arc leaves a gap of 0.7 radians round the direction a, and the lines to the centre turn it
  // into the pad's notch.
  cairo_arc(cr, x, y, s * 0.6, a + 0.35, a + 2 * M_PI - 0.35);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#4fae4a"));
  cairo_fill(cr);
  if (r.uniform() < 0.4) drawFlower(cr, x + s * 0.1, y - s * 0.1, s * 0.16, hexColor("#ffb8f2"), 0.95);
}

// ---- landmarks

void drawCottage(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 1.3, s * 0.3, 0.25);
  roundedRect(cr, x - s * 0.8, y - s * 0.9, s * 1.6, s * 0.9, s * 0.06);
  setLinear(cr, 0, y - s, 0, y, {{0, hexColor("#fff3d6")}, {1, hexColor("#f0d6a4")}});
  cairo_fill_preserve(cr);
  setRgb(cr, palette::creamEdge);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, x - s * 1.0, y - s * 0.85);
  cairo_line_to(cr, x, y - s * 1.65);
  cairo_line_to(cr, x + s * 1.0, y - s * 0.85);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  setLinear(cr, 0, y - s * 1.65, 0, y - s * 0.85, {{0, hexColor("#ff7a6a")}, {1, hexColor("#c8342a")}});
  cairo_fill_preserve(cr);
  setRgb(cr, hexColor("#8a1f1a"));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  roundedRect(cr, x - s * 0.18, y - s * 0.55, s * 0.36, s * 0.55, s * 0.08);
  setRgb(cr, hexColor("#9a6233"));
  cairo_fill(cr);
  for (int side = -1; side <= 1; side += 2) {
    roundedRect(cr, x + side * s * 0.52 - s * 0.16, y - s * 0.66, s * 0.32, s * 0.28, s * 0.04);
    setRgb(cr, hexColor("#8fd3ff"));
    cairo_fill_preserve(cr);
    setRgb(cr, palette::white);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  cairo_rectangle(cr, x + s * 0.45, y - s * 1.55, s * 0.22, s * 0.45);
  setRgb(cr, hexColor("#a8584a"));
  cairo_fill(cr);
}

void drawWindmill(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 0.9, s * 0.25, 0.25);
  cairo_move_to(cr, x - s * 0.55, y);
  cairo_line_to(cr, x - s * 0.32, y - s * 1.6);
  cairo_line_to(cr, x + s * 0.32, y - s * 1.6);
  cairo_line_to(cr, x + s * 0.55, y);
  cairo_close_path(cr);
  setLinear(cr, x - s * 0.55, 0, x + s * 0.55, 0, {{0, hexColor("#fff3d6")}, {1, hexColor("#e0c48e")}});
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 0.42, y - s * 1.55);
  cairo_curve_to(cr, x - s * 0.42, y - s * 2.05, x + s * 0.42, y - s * 2.05, x + s * 0.42, y - s * 1.55);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#2f8df2"));
  cairo_fill(cr);
  roundedRect(cr, x - s * 0.13, y - s * 0.5, s * 0.26, s * 0.5, s * 0.1);
  setRgb(cr, hexColor("#9a6233"));
  cairo_fill(cr);
  double hx = x, hy = y - s * 1.55;
  for (int k = 0; k < 4; ++k) {
    // The four sails stand a quarter turn apart, tilted by 0.35 so they do not form an upright
    // cross. A sail ends 1.03 sizes from the hub, so the highest point possible is 1.55 + 1.03 =
    // 2.58 sizes, below the reach of 2.7.
    double a = k * M_PI / 2 + 0.35;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    cairo_rotate(cr, a);
    cairo_rectangle(cr, s * 0.08, -s * 0.03, s * 0.95, s * 0.06);
    setRgb(cr, hexColor("#8a5a30"));
    cairo_fill(cr);
    roundedRect(cr, s * 0.3, -s * 0.22, s * 0.7, s * 0.2, 2);
    setRgb(cr, palette::white, 0.95);
    cairo_fill_preserve(cr);
    setRgb(cr, hexColor("#c9a06a"));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  cairo_arc(cr, hx, hy, s * 0.1, 0, 2 * M_PI);
  setRgb(cr, palette::gold);
  cairo_fill(cr);
}

void drawLighthouse(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 0.9, s * 0.25, 0.25);
  for (int band = 0; band < 4; ++band) {
    double y0 = y - band * s * 0.45, y1 = y0 - s * 0.45;
    // The upper width of a band equals the lower width of the next, 0.40 for the first pair, so
    // the tower's sides run straight through the colour changes.
    double w0 = s * (0.45 - band * 0.05), w1 = s * (0.4 - band * 0.05);
    cairo_move_to(cr, x - w0, y0);
    cairo_line_to(cr, x - w1, y1);
    cairo_line_to(cr, x + w1, y1);
    cairo_line_to(cr, x + w0, y0);
    cairo_close_path(cr);
    Rgb tone = band % 2 ? palette::white : hexColor("#ec3b3b");
    setLinear(cr, x - w0, 0, x + w0, 0, {{0, lighter(tone, 0.2)}, {1, darker(tone, 0.15)}});
    cairo_fill(cr);
  }
  double top = y - s * 1.8;
  roundedRect(cr, x - s * 0.3, top - s * 0.35, s * 0.6, s * 0.35, 3);
  setRgb(cr, hexColor("#fff59a"));
  cairo_fill(cr);
  // The glow fades to nothing at its own radius, so its circle shows no edge. It reaches 1.8 +
  // 0.18 + 0.8 = 2.78 sizes above the foot, which sets the lighthouse's reach rather than the roof
  // at 2.55.
  setRadial(cr, x, top - s * 0.18, 0, x, top - s * 0.18, s * 0.8, {{0, hexColor("#fff59a"), 0.6}, {1, hexColor("#fff59a"), 0}});
  cairo_arc(cr, x, top - s * 0.18, s * 0.8, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 0.4, top - s * 0.35);
  cairo_line_to(cr, x, top - s * 0.75);
  cairo_line_to(cr, x + s * 0.4, top - s * 0.35);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#c8342a"));
  cairo_fill(cr);
}

void drawBoat(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  ellipsePath(cr, x, y + s * 0.05, s * 1.3, s * 0.22);
  setRgb(cr, palette::white, 0.5);
  cairo_fill(cr);
  cairo_move_to(cr, x - s, y - s * 0.35);
  cairo_line_to(cr, x + s, y - s * 0.35);
  cairo_line_to(cr, x + s * 0.7, y);
  cairo_line_to(cr, x - s * 0.7, y);
  cairo_close_path(cr);
  setLinear(cr, 0, y - s * 0.35, 0, y, {{0, hexColor("#c9925a")}, {1, hexColor("#8a5a30")}});
  cairo_fill(cr);
  cairo_rectangle(cr, x - s * 0.04, y - s * 1.5, s * 0.08, s * 1.15);
  setRgb(cr, hexColor("#7a4e2a"));
  cairo_fill(cr);
  cairo_move_to(cr, x + s * 0.08, y - s * 1.45);
  cairo_line_to(cr, x + s * 0.85, y - s * 0.5);
  cairo_line_to(cr, x + s * 0.08, y - s * 0.5);
  cairo_close_path(cr);
  setRgb(cr, palette::white);
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 0.08, y - s * 1.2);
  cairo_line_to(cr, x - s * 0.65, y - s * 0.5);
  cairo_line_to(cr, x - s * 0.08, y - s * 0.5);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#ffc21a"));
  cairo_fill(cr);
}

void drawBarn(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 1.3, s * 0.3, 0.25);
  cairo_move_to(cr, x - s * 0.9, y);
  cairo_line_to(cr, x - s * 0.9, y - s * 0.8);
  cairo_line_to(cr, x - s * 0.55, y - s * 1.25);
  cairo_line_to(cr, x + s * 0.55, y - s * 1.25);
  cairo_line_to(cr, x + s * 0.9, y - s * 0.8);
  cairo_line_to(cr, x + s * 0.9, y);
  cairo_close_path(cr);
  setLinear(cr, 0, y - s * 1.25, 0, y, {{0, hexColor("#f0604a")}, {1, hexColor("#b0302a")}});
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 1.0, y - s * 0.78);
  cairo_line_to(cr, x - s * 0.6, y - s * 1.32);
  cairo_line_to(cr, x + s * 0.6, y - s * 1.32);
  cairo_line_to(cr, x + s * 1.0, y - s * 0.78);
  setRgb(cr, palette::white);
  cairo_set_line_width(cr, s * 0.1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_rectangle(cr, x - s * 0.35, y - s * 0.7, s * 0.7, s * 0.7);
  setRgb(cr, hexColor("#8a2a22"));
  cairo_fill(cr);
  cairo_move_to(cr, x - s * 0.35, y - s * 0.7);
  cairo_line_to(cr, x + s * 0.35, y);
  cairo_move_to(cr, x + s * 0.35, y - s * 0.7);
  cairo_line_to(cr, x - s * 0.35, y);
  cairo_rectangle(cr, x - s * 0.35, y - s * 0.7, s * 0.7, s * 0.7);
  setRgb(cr, palette::white);
  cairo_set_line_width(cr, s * 0.07);
  cairo_stroke(cr);
}

void drawIgloo(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  footShadow(cr, x, y, s * 1.3, s * 0.3, 0.2);
  cairo_arc(cr, x, y, s, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  setRadial(cr, x - s * 0.3, y - s * 0.7, s * 0.1, x, y, s * 1.1, {{0, palette::white}, {1, hexColor("#b8d3ee")}});
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.4);
  setRgb(cr, hexColor("#9ab8d8"));
  for (int row = 1; row <= 3; ++row) {
    // Half the width of the dome at this height, by Pythagoras, so the lines between the snow
    // blocks end on its outline. The first row, at a quarter of the radius, gets 0.97 of it on
    // each side.
    double yy = y - row * s * 0.25, half = std::sqrt(std::max(0.0, s * s - (row * s * 0.25) * (row * s * 0.25)));
    cairo_move_to(cr, x - half, yy);
    cairo_line_to(cr, x + half, yy);
  }
  cairo_stroke(cr);
  cairo_arc(cr, x + s * 0.45, y, s * 0.3, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  setRgb(cr, hexColor("#3a5a8a"));
  cairo_fill(cr);
}

void drawMountain(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  // Decided by height, because a landmark carries no real biome. The limit of 21420 is the upper
  // end of the blend from snow to highland.
  bool snowy = it.y < looks()[kHighland].from + kBlend;
  Rgb rock = snowy ? hexColor("#9fb3d0") : hexColor("#9a8cc8");
  for (int peak = 0; peak < 2; ++peak) {
    double px = x + (peak ? s * 0.55 : -s * 0.2), ph = s * (peak ? 0.9 : 1.25), pw = s * (peak ? 0.6 : 0.85);
    cairo_move_to(cr, px - pw, y);
    cairo_line_to(cr, px - pw * 0.15, y - ph * 0.95);
    cairo_curve_to(cr, px - pw * 0.05, y - ph, px + pw * 0.05, y - ph, px + pw * 0.15, y - ph * 0.95);
    cairo_line_to(cr, px + pw, y);
    cairo_close_path(cr);
    Rgb tone = peak ? lighter(rock, 0.1) : rock;
    // The two stops at 0.5 and 0.51 lie so close together that the tone changes sharply at the
    // middle, which reads as a ridge between a lit and a shaded side.
    setLinear(cr, px - pw, 0, px + pw, 0, {{0, lighter(tone, 0.25)}, {0.5, tone}, {0.51, darker(tone, 0.12)}, {1, darker(tone, 0.2)}});
    cairo_fill(cr);
    // The snow cap.
    cairo_move_to(cr, px - pw * 0.15, y - ph * 0.95);
    cairo_curve_to(cr, px - pw * 0.05, y - ph, px + pw * 0.05, y - ph, px + pw * 0.15, y - ph * 0.95);
    cairo_line_to(cr, px + pw * 0.42, y - ph * 0.6);
    cairo_line_to(cr, px + pw * 0.2, y - ph * 0.66);
    cairo_line_to(cr, px, y - ph * 0.58);
    cairo_line_to(cr, px - pw * 0.2, y - ph * 0.66);
    cairo_line_to(cr, px - pw * 0.42, y - ph * 0.6);
    cairo_close_path(cr);
    setRgb(cr, palette::white, 0.95);
    cairo_fill(cr);
  }
}

void drawBalloon(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  double cy = y - s * 0.6;
  cairo_move_to(cr, x - s * 0.2, cy + s * 0.8);
  cairo_line_to(cr, x - s * 0.55, cy + s * 0.2);
  cairo_move_to(cr, x + s * 0.2, cy + s * 0.8);
  cairo_line_to(cr, x + s * 0.55, cy + s * 0.2);
  setRgb(cr, hexColor("#7a4e2a"));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  roundedRect(cr, x - s * 0.22, cy + s * 0.78, s * 0.44, s * 0.3, 3);
  setRgb(cr, hexColor("#b07a45"));
  cairo_fill(cr);
  cairo_save(cr);
  cairo_arc(cr, x, cy - s * 0.1, s * 0.7, 0, 2 * M_PI);
  cairo_clip(cr);
  // Five stripes of 0.28 sizes make 1.4, exactly the width of the round envelope. The clip gives
  // them their round outline, and it must be lifted before the glint is drawn.
  for (int i = 0; i < 5; ++i) {
    cairo_rectangle(cr, x - s * 0.7 + i * s * 0.28, cy - s, s * 0.28, s * 2);
    setRgb(cr, palette::bubble(i + 1).base);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  glint(cr, x, cy - s * 0.1, s * 0.7, 0.7);
}

void drawRainbow(cairo_t* cr, const Item& it) {
  double x = it.x, y = -it.y, s = it.size;
  const char* bands[] = {"#ff7a7a", "#ffc36a", "#fff07a", "#8fe07a", "#7ac8ff", "#b79aff"};
  for (int i = 0; i < 6; ++i) {
    cairo_arc(cr, x, y, s - i * 9, M_PI, 2 * M_PI);
    setRgb(cr, hexColor(bands[i]), 0.55);
    // The bands are 9 apart and 9.5 wide, so neighbours overlap by half a unit and no ground shows
    // between them.
    cairo_set_line_width(cr, 9.5);
    cairo_stroke(cr);
  }
}

// Each piece starts from the same drawing state, whatever was drawn before
// it in this frame: what a frame holds must not depend on where it starts.
void drawItem(cairo_t* cr, const Item& it, const Rgb& ground) {
  // Seeded anew at each call, so a piece that crosses into a second frame repeats exactly the same
  // draws there.
  Rand r(it.seed);
  cairo_save(cr);
  // The current path is not part of the state that cairo saves, so points left over from an
  // earlier piece have to be dropped separately.
  cairo_new_path(cr);
  switch (it.kind) {
    case Deco::kTree: drawTree(cr, it, r); break;
    case Deco::kPine: drawPine(cr, it, false); break;
    case Deco::kSnowPine: drawPine(cr, it, true); break;
    case Deco::kBush: drawBush(cr, it, r); break;
    case Deco::kFlowers: drawFlowers(cr, it, r); break;
    case Deco::kTuft: drawTuft(cr, it, ground); break;
    case Deco::kRock: drawRock(cr, it, r, false); break;
    case Deco::kMushroom: drawMushroom(cr, it); break;
    case Deco::kPalm: drawPalm(cr, it, r); break;
    case Deco::kShell: drawShell(cr, it, r); break;
    case Deco::kWave: drawWave(cr, it); break;
    case Deco::kPumpkin: drawPumpkin(cr, it); break;
    case Deco::kHay: drawHay(cr, it); break;
    case Deco::kLeaves: drawLeaves(cr, it, r); break;
    case Deco::kSnowman: drawSnowman(cr, it); break;
    case Deco::kIce: drawCrystal(cr, it, r, true); break;
    case Deco::kCrystal: drawCrystal(cr, it, r, false); break;
    case Deco::kCloud: drawCloudPiece(cr, it); break;
    case Deco::kIslet: drawIslet(cr, it, r); break;
    case Deco::kSparkle: sparkleShape(cr, it.x, -it.y, it.size, 0.8); break;
    case Deco::kLily: drawLily(cr, it, r); break;
    case Deco::kWindmill: drawWindmill(cr, it); break;
    case Deco::kCottage: drawCottage(cr, it); break;
    case Deco::kLighthouse: drawLighthouse(cr, it); break;
    case Deco::kBoat: drawBoat(cr, it); break;
    case Deco::kBarn: drawBarn(cr, it); break;
    case Deco::kIgloo: drawIgloo(cr, it); break;
    case Deco::kMountain: drawMountain(cr, it); break;
    case Deco::kBalloon: drawBalloon(cr, it); break;
    case Deco::kRainbow: drawRainbow(cr, it); break;
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------- the ground, per pixel

struct Cell {
  // `land` and `lake` are positive inside their shape and negative outside, `patch` is noise for
  // the two ground tones, and `road` is the distance to the road, capped at 1200.
  double land = 0, lake = 0, patch = 0, road = 0;
};

// The land field and its companions on a grid anchored to the map, so that
// every frame samples the same values where it overlaps another.
class Field {
 public:
  Field(const Road& road, double yLow, double yHigh) {
    // The grid starts at a whole multiple of kGrid in map units and not at the strip's own edge.
    // Otherwise two strips would interpolate between different samples and differ slightly where
    // they overlap. One spare row at each end leaves room for the neighbour that at() reads.
    j0_ = static_cast<int>(std::floor(yLow / kGrid)) - 1;
    int j1 = static_cast<int>(std::ceil(yHigh / kGrid)) + 1;
    cols_ = static_cast<int>(kMapWidth / kGrid) + 2;
    rows_ = j1 - j0_ + 1;
    cells_.resize(static_cast<size_t>(cols_) * rows_);
    for (int j = 0; j < rows_; ++j) {
      double y = (j0_ + j) * kGrid;
      // The weights depend on the height alone, so they are computed once per row.
      Weights w = biomeWeights(y);
      for (int i = 0; i < cols_; ++i) {
        double x = i * kGrid;
        Nearest n = road.nearest(x, y, 1200);
        Cell& c = cells_[static_cast<size_t>(j) * cols_ + i];
        c.land = landField(w, x, y, n);
        c.lake = lakeField(w, x, y, n.d);
        c.patch = fbm2(x / 150, y / 150, kPatchSeed);
        c.road = n.d;
      }
    }
  }

  Cell at(double x, double y) const {
    // Points outside the grid take the value at its edge. The 1.001 keeps the cell index at least
    // one below the last, so reading i + 1 and j + 1 stays in range: with 92 columns the index
    // stops at 90 and its neighbour is 91.
    double gx = std::clamp(x / kGrid, 0.0, cols_ - 1.001), gy = std::clamp(y / kGrid - j0_, 0.0, rows_ - 1.001);
    int i = static_cast<int>(gx), j = static_cast<int>(gy);
    double u = gx - i, v = gy - j;
    const Cell& a = cells_[static_cast<size_t>(j) * cols_ + i];
    const Cell& b = cells_[static_cast<size_t>(j) * cols_ + i + 1];
    const Cell& c = cells_[static_cast<size_t>(j + 1) * cols_ + i];
    const Cell& d = cells_[static_cast<size_t>(j + 1) * cols_ + i + 1];
    auto lerp2 = [&](double Cell::*f) {
      double top = a.*f + (b.*f - a.*f) * u, bottom = c.*f + (d.*f - c.*f) * u;
      return top + (bottom - top) * v;
    };
    return {lerp2(&Cell::land), lerp2(&Cell::lake), lerp2(&Cell::patch), lerp2(&Cell::road)};
  }

 private:
  int j0_ = 0, cols_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
};

// The top of the cloud over the map's end (the top_cloud picture's gradient).
const Rgb kCloudTop = {0.84, 0.9, 1.0};

Rgb skyColour(double y) {
  return mix(hexColor("#8ccaff"), hexColor("#eef7ff"), smoothstep(looks()[kSky].from - kBlend, kMapTop - 200, y));
}

uint32_t packRgb(Rgb c) {
  // Adding 0.5 rounds to the nearest step, and the clamp keeps a colour above 1 from spilling into
  // the next channel. A value of 1.0 gives 255.5, which is clamped to 255. The top byte makes each
  // pixel opaque.
  auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v * 255 + 0.5, 0.0, 255.0)); };
  return 0xff000000u | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Paints the ground into `canvas`, whose row 0 is the map row just below
// `yTop`.
void paintGround(Canvas& canvas, const Field& field, double yTop) {
  static const Rgb sand = hexColor("#f6e3a8"), shallow = hexColor("#8ae6ee"), deep = hexColor("#3a9fd8");
  static const Rgb rockLow = hexColor("#7a5236"), rockHigh = hexColor("#c9925a");
  int h = canvas.height(), w = canvas.width();
  for (int row = 0; row < h; ++row) {
    // The centre of the pixel row, with y falling as the rows go down: row 0 is half a unit below
    // yTop. For tops a whole number of units apart, the same map row gets the same y in each
    // strip.
    double y = yTop - row - 0.5;
    Weights bw = biomeWeights(y);
    Rgb light = blendRgb(bw, &BiomeLook::light), dark = blendRgb(bw, &BiomeLook::dark);
    Rgb pond = blendRgb(bw, &BiomeLook::pond);
    double shore = bw[kShore], sky = bw[kSky];
    double open = shore + sky;
    Rgb skyTone = skyColour(y);
    // Towards the top everything fades into the colour of the cloud over the
    // map's end, so nothing shows above it.
    double haze = smoothstep(Cloud.y + 10, Cloud.y + 140, y);
    uint32_t* out = canvas.row(row);
    for (int col = 0; col < w; ++col) {
      double x = col + 0.5;
      Cell c = field.at(x, y);
      Rgb g = mix(dark, light, smoothstep(-0.35, 0.35, c.patch));
      // A lighter verge along the road.
      g = lighter(g, 0.16 * (1 - smoothstep(kRoadEdge, kRoadEdge + 46, c.road)));
      if (c.lake > -4) {
        // The shore of a pond comes in two steps: from -4 to 0 the ground darkens into a bank,
        // then over the first 1.5 units the water takes over. Further in, the pale rim deepens to
        // the full colour by 26.
        double t = smoothstep(-4, 0, c.lake);
        Rgb water = mix(lighter(pond, 0.45), pond, smoothstep(0, 26, c.lake));
        // Ice shows no depth, so where snow dominates the tone follows the ground noise, between
        // the pale and the full colour.
        if (bw[kSnow] > 0.5) water = mix(lighter(pond, 0.5), pond, 0.3 + 0.3 * c.patch);
        g = mix(mix(g, darker(g, 0.2), t), water, smoothstep(0, 1.5, c.lake));
      }
      if (open > 0) {
        // Sand along the shore, grass with a bright rim on the sky islands.
        if (shore > 0) g = mix(g, sand, shore / open * (1 - smoothstep(16, 32, c.land)));
        if (sky > 0) g = mix(g, lighter(g, 0.25), sky / open * (1 - smoothstep(3, 10, c.land)));
        // From 1 inward the land covers the pixel completely, so what lies beyond the edge is
        // worked out only where it can show.
        if (c.land < 1) {
          Rgb beyond;
          // Shore and sky never mix with each other, because three other biomes lie between them;
          // this picks the one that is present.
          if (shore >= sky) {
            double depth = -c.land;
            beyond = mix(shallow, deep, smoothstep(0, 120, depth));
            beyond = mix(beyond, lighter(beyond, 0.15), 0.5 + 0.5 * c.patch);
            // Foam along the coast: 80 percent white up to 2 units from the land, gone by 9.
            beyond = mix(beyond, palette::white, 0.8 * (1 - smoothstep(2, 9, depth)));
          } else {
            beyond = mix(skyTone, lighter(skyTone, 0.3), 0.5 + 0.5 * c.patch);
            // The rock under a sky island hangs below its edge, deeper
            // under the island's middle.
            double hang = 0;
            // Looks straight up in steps of 8 for land that could hang down to this point. The
            // grid reaches 96 units above the strip, so the look-up at 80 still reads real samples
            // and not the clamped edge.
            for (int t = 8; t <= 80; t += 8) {
              double above = field.at(x, y + t).land;
              // The further down the point is, the deeper inside the island the land above must
              // be: 8 units below asks for 0.8, 40 units below for 28. The rock is thus thin at
              // the rim and thick under the middle. The first hit is the nearest land, so `hang`
              // falls from 0.91 just below it to 0.09 at the tip.
              if (above > t * 0.85 - 6) {
                hang = 1.0 - t / 88.0;
                break;
              }
            }
            if (hang > 0) {
              Rgb rock = mix(rockLow, rockHigh, hang);
              rock = mix(rock, darker(rock, 0.12), 0.5 + 0.5 * std::sin(y * 0.35 + c.patch * 3));
              beyond = mix(beyond, rock, smoothstep(0, 0.06, hang));
            }
          }
          // Mixes over one unit across the edge, from all beyond at -0.5 to all ground at 0.5,
          // which smooths the coast without any further filtering.
          g = mix(beyond, g, std::clamp(c.land + 0.5, 0.0, 1.0));
        }
      }
      out[col] = packRgb(mix(g, kCloudTop, haze));
    }
  }
  // The pixels were written directly, past cairo, which has to be told so before the road and the
  // pieces are drawn on the same surface.
  canvas.markDirty();
}

// ---------------------------------------------------------------- the road

void piecePath(cairo_t* cr, const RoadPiece& p) {
  cairo_move_to(cr, p.x0, -p.y0);
  cairo_curve_to(cr, p.x1, -p.y1, p.x2, -p.y2, p.x3, -p.y3);
}

void drawRoad(Canvas& canvas, const Landscape& land, double yLow, double yHigh, double yTop) {
  cairo_t* cr = canvas.cr();
  const auto& pts = land.road.points();
  // The pieces near the rows [yLow, yHigh]; a piece lies within the box of
  // its control points.
  std::vector<const RoadPiece*> near;
  for (const RoadPiece& p : land.road.pieces()) {
    double lo = std::min({p.y0, p.y1, p.y2, p.y3}), hi = std::max({p.y0, p.y1, p.y2, p.y3});
    // The shade reaches at most 31 + 7 units from the road's middle plus a shift of 5, so 60 units
    // of slack miss no piece that could touch the strip.
    if (hi >= yLow - 60 && lo <= yHigh + 60) near.push_back(&p);
  }
  cairo_save(cr);
  cairo_translate(cr, 0, yTop);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A soft shadow under the road: a few widening strokes of faint shade,
  // which costs far less than blurring a layer the size of the frame.
  for (double grow : {14.0, 9.0, 4.0}) {
    cairo_new_path(cr);
    // The pieces are joined into one path per stroke, so the faint shade does not double where two
    // of them meet. The three widths of 76, 71 and 66 lie over each other: near the road they add
    // up to about 25 percent, at the rim only 9 percent is left.
    for (const RoadPiece* p : near) {
      cairo_save(cr);
      cairo_translate(cr, 0, 5);
      piecePath(cr, *p);
      cairo_restore(cr);
    }
    setRgb(cr, palette::shadow, 0.09);
    cairo_set_line_width(cr, kRoadEdge * 2 + grow);
    cairo_stroke(cr);
  }
  // The edge takes the biome's colour, the surface is the same cream all the
  // way, so the road reads as one road.
  for (const RoadPiece* p : near) {
    // Each piece needs its own stroke because its colour differs, taken at the mean height of its
    // two stops. The round caps close the joints between them.
    piecePath(cr, *p);
    setRgb(cr, blendRgb(biomeWeights((p->y0 + p->y3) / 2), &BiomeLook::roadEdge));
    cairo_set_line_width(cr, kRoadEdge * 2);
    cairo_stroke(cr);
  }
  // The surface goes on after all the edges. Done piece by piece, the round cap of the next edge
  // would lie across the surface already painted.
  for (const RoadPiece* p : near) piecePath(cr, *p);
  setRgb(cr, hexColor("#fff0c9"));
  cairo_set_line_width(cr, kRoadHalf * 2);
  cairo_stroke(cr);
  // Where the land does not reach, the road is a bridge: a rope each side,
  // planks between.
  for (const RoadPiece* p : near) {
    size_t i = p->first;
    while (i < p->last) {
      while (i < p->last && !bridgeAt(pts[i].y, pts[i].s)) ++i;
      size_t start = i;
      while (i < p->last && bridgeAt(pts[i].y, pts[i].s)) ++i;
      if (i <= start) continue;
      cairo_new_path(cr);
      // Includes the first sample past the bridge, so its planks meet the land without a gap. The
      // index never passes p->last, so it stays within the samples.
      for (size_t k = start; k <= i; ++k) cairo_line_to(cr, pts[k].x, -pts[k].y);
      // Flat caps end the bridge square at the land, where round ones would bulge onto the road.
      // The round caps are set again afterwards for the lines that follow.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
      setRgb(cr, hexColor("#8a5a30"));
      cairo_set_line_width(cr, kRoadEdge * 2);
      cairo_stroke_preserve(cr);
      setRgb(cr, hexColor("#d9a766"));
      cairo_set_line_width(cr, kRoadHalf * 2);
      cairo_stroke(cr);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
  }
  // Pebbles along the edges, and plank seams across a bridge, placed by the
  // distance along the road so they are the same in every frame.
  std::vector<std::array<double, 3>> pebbles;
  std::vector<std::array<double, 4>> seams;
  for (const RoadPiece* p : near) {
    // The first multiple of 14 at or after the start of the piece: a piece that begins at 100
    // places its first mark at 112. Counting from the road's start rather than from the piece
    // keeps the spacing even across stops.
    double next = std::ceil(pts[p->first].s / 14) * 14;
    for (size_t i = p->first; i < p->last; ++i) {
      const RoadPoint &a = pts[i], &b = pts[i + 1];
      while (next < b.s || (i + 1 == p->last && next <= b.s)) {
        // Places the mark between two samples by its share of the distance. The lower bounds here
        // and for the length avoid a division by zero should two samples coincide.
        double t = (next - a.s) / std::max(1e-6, b.s - a.s);
        double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t;
        double len = std::max(1e-6, std::hypot(b.x - a.x, b.y - a.y));
        // A unit vector at right angles to the road, used to step from its middle to either side.
        // The y values are negated only when the mark is stored, since the road is still in map
        // coordinates here.
        double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
        auto step = static_cast<int64_t>(std::llround(next / 14));
        if (bridgeAt(y, next)) {
          seams.push_back({x - nx * kRoadHalf, -(y - ny * kRoadHalf), x + nx * kRoadHalf, -(y + ny * kRoadHalf)});
        } else {
          // Pebbles alternate between the two sides by their running number. The number also feeds
          // the hash that sets their offset of 17 to 23 and their radius of 1.4 to 3.8, so a
          // pebble looks the same in each strip that shows it.
          double side = (step % 2) ? 1 : -1;
          double off = kRoadHalf - 5 + 3 * lattice(step, 1, 77);
          pebbles.push_back({x + nx * off * side, -(y + ny * off * side), 2.6 + 1.2 * lattice(step, 2, 77)});
        }
        next += 14;
      }
    }
  }
  cairo_new_path(cr);
  for (const auto& [x, y, r] : pebbles) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  }
  setRgb(cr, hexColor("#f0d8a8"));
  cairo_fill(cr);
  for (const auto& [x0, y0, x1, y1] : seams) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  }
  setRgb(cr, hexColor("#9a6a3a"), 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- a frame

// Draws the map rows from yTop down, `canvas.height()` of them, at full size.
void drawMapRows(Canvas& canvas, double yTop) {
  const Landscape& land = landscape();
  int h = canvas.height();
  double yLow = yTop - h, yHigh = yTop;
  // The field reaches further up than the strip because the rock under sky islands looks as much
  // as 80 units above a pixel. Cutting the 96 below that would change the rock near the top of the
  // strip.
  Field field(land.road, yLow - 8, yHigh + 96);
  paintGround(canvas, field, yTop);
  cairo_t* cr = canvas.cr();
  // The rainbow lies under the road, everything else stands beside it.
  auto draw = [&](bool underRoad) {
    cairo_save(cr);
    cairo_translate(cr, 0, yTop);
    for (const Item& it : land.items) {
      // Skips pieces whose reach ends above or below the strip, and those that belong to the other
      // pass.
      if ((it.kind == Deco::kRainbow) != underRoad || it.y - it.down > yHigh || it.y + it.up < yLow) continue;
      Weights w = biomeWeights(it.y);
      drawItem(cr, it, blendRgb(w, &BiomeLook::dark));
    }
    cairo_restore(cr);
  };
  // The order is ground, rainbow, road, then the remaining pieces. The ground comes first since it
  // writes each pixel outright and would erase whatever was there.
  draw(true);
  drawRoad(canvas, land, yLow, yHigh, yTop);
  draw(false);
}

// Draws the map rows from map y `yTop` downwards, one pixel a unit, into the
// whole canvas: with a margin beyond its edges, then cut.
void drawMapStrip(Canvas& canvas, double yTop) {
  Canvas work(canvas.width(), canvas.height() + 2 * kMargin);
  drawMapRows(work, yTop + kMargin);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  // Replaces the target's pixels instead of blending with them, so nothing already on the canvas
  // shows through.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // The working canvas starts 96 rows above the wanted top, so shifting it up by the margin puts
  // its row 96 on row 0. The margins fall outside the canvas and are cut.
  cairo_set_source_surface(cr, work.surface(), 0, -kMargin);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Any stretch of the map: the rows from map y `top` downwards, as many as the
// picture is high. Drawn with a margin beyond its edges and cut, so that it
// holds the same pixels as any other stretch where the two overlap.
void drawMapStripKind(Canvas& c, const Params& p) {
  if (c.width() != kMapWidth) throw std::runtime_error("the map is 720 wide");
  // Without a `top` the picture shows the lowest rows of the map, down to y = 0. Two stretches
  // match pixel for pixel only if their tops differ by whole units, because the pixel centres
  // follow the top.
  drawMapStrip(c, p.num("top", c.height()));
}

// Frame k of the map: 620 rows from the bottom for frame 1, then 720 each.
void drawMapFrame(Canvas& c, const Params& p) {
  int k = p.integer("index", 1);
  if (k < 1 || k > kFrameCount) throw std::runtime_error("map frames are numbered 1 to 40, not " + std::to_string(k));
  // A wrong size is refused rather than scaled, since a frame of another height would leave a gap
  // or an overlap in the map. Frame 1 must be 620 high, the others 720.
  if (c.width() != kMapWidth || c.height() != frameHeight(k))
    throw std::runtime_error("map frame " + std::to_string(k) + " must be 720 x " +
                             std::to_string(static_cast<int>(frameHeight(k))));
  // drawMapStrip() wants the top edge, so for frame 2 this is 620 + 720 = 1340.
  drawMapStrip(c, frameBottom(k) + frameHeight(k));
}

// Runs while the program starts, before main, so the kinds are known without an explicit call. The
// second kind is registered only if the first call returns true.
const bool registered = registerKind("map_frame", drawMapFrame, 720, 720) &&
                        registerKind("map_strip", drawMapStripKind, 720, 720);

}  // namespace

// Builds a contact sheet from the frame pictures on disk and marks the level buttons and locks on
// it. It draws no landscape itself, so the frames must have been written first, and a frame that
// cannot be read ends it with an exception.
void writeMapPreview(const std::string& resDir, const std::string& outPng) {
  constexpr double kScale = 0.3;
  constexpr int kColumns = 6;
  const double mapHeight = frameBottom(kFrameCount) + frameHeight(kFrameCount);
  // The map is 28700 high, so each of the six columns takes 4784 units, rounded up so that the
  // last one still holds the top. At a scale of 0.3 a column is 216 by 1436 pixels.
  const double perColumn = std::ceil(mapHeight / kColumns);
  int colW = static_cast<int>(kMapWidth * kScale), colH = static_cast<int>(std::ceil(perColumn * kScale));
  const int gap = 12;
  Canvas out(kColumns * (colW + gap), colH);
  cairo_t* cr = out.cr();
  cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
  cairo_paint(cr);
  // Map y to the preview: column and height within it.
  auto place = [&](double y, double& px, double& py, int& column) {
    // Columns run from left to right as the map climbs, and each is filled from its bottom. For y
    // = 5000 the column is 1, px is 228, and py lies (5000 - 4784) * 0.3 = 64.8 pixels above the
    // bottom. The minimum keeps a point at the very top in the last column.
    column = std::min(kColumns - 1, static_cast<int>(y / perColumn));
    px = column * (colW + gap);
    py = colH - (y - column * perColumn) * kScale;
  };
  for (int k = 1; k <= kFrameCount; ++k) {
    std::string path = resDir + "/Tex/map/images/map" + std::to_string(k) + ".png";
    cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
      // Cairo returns a surface object even when reading fails, so it is released before the
      // exception leaves the function.
      cairo_surface_destroy(img);
      throw std::runtime_error("cannot read " + path);
    }
    // A frame may straddle two columns: draw it into each, clipped.
    for (int column = 0; column < kColumns; ++column) {
      double x0 = column * (colW + gap);
      double top = frameBottom(k) + frameHeight(k);
      cairo_save(cr);
      // The frame is offered to all six columns, and the clip keeps only what belongs to each.
      // Frame 7 spans 4220 to 4940 and crosses the border at 4784, so its lower part ends column 0
      // and its upper part begins column 1.
      cairo_rectangle(cr, x0, 0, colW, colH);
      cairo_clip(cr);
      // Places the frame's top edge, measured from the bottom of this column. For frame 7 that is
      // above the sheet in column 0 and about 47 pixels from the bottom in column 1.
      cairo_translate(cr, x0, colH - (top - column * perColumn) * kScale);
      cairo_scale(cr, kScale, kScale);
      cairo_set_source_surface(cr, img, 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_surface_destroy(img);
  }
  auto mark = [&](double x, double y, double r, Rgb colour, const std::string& label) {
    double px, py;
    int column;
    place(y, px, py, column);
    cairo_arc(cr, px + x * kScale, py, r, 0, 2 * M_PI);
    setRgb(cr, colour, 0.9);
    cairo_fill_preserve(cr);
    setRgb(cr, palette::white);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!label.empty()) {
      TextStyle t;
      t.size = 9;
      t.outline = 1.5;
      drawText(cr, label, px + x * kScale, py - r - 6, t);
    }
  };
  // Each level gets a dot, but only level 1 and every fifteenth get a number, which keeps the
  // labels readable at this scale.
  for (const auto& [lv, row] : LvBtnInfo)
    mark(row.x, row.y, 3, hexColor("#36a8f0"), lv % 15 == 0 || lv == 1 ? std::to_string(lv) : "");
  for (const auto& [n, row] : LockBtnInfo) mark(row.x, row.y, 4, palette::gold, "");
  out.writePng(outPng);
}

}  // namespace assetgen
