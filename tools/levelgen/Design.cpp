/*
 * Reads the level design from JSON and turns one level number at a time into a LevelPlan. load()
 * hands the file to parse(), which checks names and level ranges up front so that plan() can rely
 * on them. plan() then works in layers, each able to change the one before: the range's values,
 * the hard adjustments, the level's own entry, and last the limits. Its random draws are seeded
 * from the design's seed with a level number, so they don't depend on which levels were planned
 * earlier.
 */
#include "Design.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Rng.h"
#include "Shapes.h"

namespace levelgen {

namespace {

// "chain" maps to Plain because a chain is a link laid over a plain bubble, not a kind of its own.
// "mask" and "hidden" name only the closed and the faded form; the other form of each has no name
// here.
const std::map<std::string, Kind>& kindNames() {
  static const std::map<std::string, Kind> names = {
      {"kitten", Kind::Kitten},     {"skill", Kind::Skill},         {"iron", Kind::Iron},
      {"crystal", Kind::Crystal},   {"thorn", Kind::Thorn},         {"vary", Kind::Vary},
      {"ice", Kind::Ice},           {"chain", Kind::Plain},         {"minus", Kind::Minus},
      {"plus", Kind::Plus},         {"death", Kind::Death},         {"cloud", Kind::Cloud},
      {"charge", Kind::Charge},     {"emptySkill", Kind::EmptySkill}, {"gift", Kind::Gift},
      {"smoke", Kind::Smoke},       {"switch", Kind::Switch},       {"mask", Kind::MaskClosed},
      {"cannon", Kind::Cannon},     {"hidden", Kind::HiddenFaded},  {"colourCloud", Kind::ColourCloud},
  };
  return names;
}

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error("design: " + where + ": " + what);
}

// A value that may be one number or a pair [first level's, last level's].
double interpolate(const nlohmann::json& v, double t, const std::string& where) {
  // A single number holds for the whole range. A pair moves in a straight line with t, from 0 to
  // 1: [4, 8] at t = 0.25 gives 5.
  if (v.is_number()) return v.get<double>();
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return v[0].get<double>() + (v[1].get<double>() - v[0].get<double>()) * t;
  fail(where, "expected a number or a pair of numbers");
}

// lround() takes halves away from zero, so 8.5 becomes 9.
int roundInt(double v) { return static_cast<int>(std::lround(v)); }

// Besides checking the spelling, this refuses an empty list, which inTurn() depends on: it divides
// by the list's size.
std::vector<std::string> names(const nlohmann::json& v, const std::vector<std::string>& known, const std::string& where) {
  if (!v.is_array() || v.empty()) fail(where, "expected a list of names");
  std::vector<std::string> out;
  for (const auto& e : v) {
    if (!e.is_string()) fail(where, "expected a list of names");
    std::string name = e.get<std::string>();
    if (std::find(known.begin(), known.end(), name) == known.end()) fail(where, "unknown name \"" + name + "\"");
    out.push_back(name);
  }
  return out;
}

// The range's names shuffled once for the range, then taken in turn, so
// that neighbouring levels never repeat a figure while the list lasts.
std::string inTurn(const std::vector<std::string>& list, std::uint64_t seed, int first, int level, int purpose) {
  std::vector<std::string> order = list;
  // Seeded with the range's first level, not the current one, so that each level of the range sees
  // the same shuffled order. The purpose number sets the shuffles for shapes, patterns and hard
  // shapes apart.
  Rng rng = Rng::forLevel(seed, first, static_cast<std::uint64_t>(purpose));
  rng.shuffle(order);
  // With three names and a range from level 11, level 11 takes entry 0, level 13 entry 2, and
  // level 14 starts again at 0.
  return order[static_cast<size_t>(level - first) % order.size()];
}

}  // namespace

Kind kindOf(const std::string& name) {
  auto it = kindNames().find(name);
  if (it == kindNames().end()) throw std::runtime_error("unknown kind \"" + name + "\"");
  return it->second;
}

// An unknown name gives 0, which parse() reads as "no such skill"; the real indexes start at 1.
int skillIndex(const std::string& name) {
  static const std::map<std::string, int> index = {{"fire", 1}, {"flash", 2}, {"ice", 3}, {"wind", 4}};
  auto it = index.find(name);
  return it == index.end() ? 0 : it->second;
}

Design Design::load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open the design " + path);
  try {
    // The two handlers below are both needed to put the path before the message: the JSON
    // library's exceptions don't derive from runtime_error, which fail() throws.
    return parse(nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

Design Design::parse(const nlohmann::json& json) {
  Design d;
  if (!json.is_object()) fail("top", "expected an object");
  d.seed = json.value("seed", std::uint64_t{1});
  d.levels = json.value("levels", 615);
  d.practice_ = json.value("practice", 0);
  d.spareShots = json.value("spareShots", d.spareShots);
  d.minShots = json.value("minShots", d.minShots);
  d.minShotsUntil = json.value("minShotsUntil", d.minShotsUntil);
  d.lessonWinRate = json.value("lessonWinRate", d.lessonWinRate);

  const auto& kinds = json.at("kinds");
  // The JSON library keeps object keys sorted, so the kinds end up in order of name, whatever
  // their order in the file. plan() fills its pool in this order, so renaming a kind can change
  // which kinds a level draws.
  for (auto it = kinds.begin(); it != kinds.end(); ++it) {
    if (!kindNames().count(it.key())) fail("kinds", "unknown kind \"" + it.key() + "\"");
    KindInfo info{it.key(), it->at("first").get<int>(), it->value("place", std::string("scatter"))};
    d.kinds.push_back(info);
  }
  for (const auto& [name, first] : json.at("skillBubbles").items()) {
    if (!skillIndex(name)) fail("skillBubbles", "unknown skill \"" + name + "\"");
    d.skillBubbleFirst[name] = first.get<int>();
  }

  // The ranges and level entries below look their kind names up with d.kind(), so the kinds must
  // be loaded before this point.
  d.ranges_ = json.at("ranges");
  int expect = 1;
  // The ranges must join without gap or overlap: after [1, 20], expect is 21 and the next range
  // has to start there. After the last one it must be one past the number of levels.
  for (const auto& range : d.ranges_) {
    auto span = range.at("levels");
    std::string where = "range " + span.dump();
    if (!span.is_array() || span.size() != 2) fail(where, "levels must be [first, last]");
    if (span[0].get<int>() != expect) fail(where, "ranges must follow each other from level 1");
    if (span[1].get<int>() < span[0].get<int>()) fail(where, "the last level comes before the first");
    expect = span[1].get<int>() + 1;
    names(range.at("shapes"), shapeNames(), where + " shapes");
    names(range.at("patterns"), patternNames(), where + " patterns");
    if (range.contains("kinds"))
      for (const auto& [name, weight] : range["kinds"].items())
        if (!d.kind(name)) fail(where, "unknown kind \"" + name + "\"");
  }
  if (expect != d.levels + 1) fail("ranges", "the ranges must cover levels 1 to " + std::to_string(d.levels));

  d.hard_ = json.value("hard", nlohmann::json::object());
  if (d.hard_.contains("shapes")) names(d.hard_["shapes"], shapeNames(), "hard shapes");
  d.levelEntries_ = json.value("levelPlans", nlohmann::json::object());
  // The keys are level numbers written as text, the form in which plan() looks them up.
  for (const auto& [key, entry] : d.levelEntries_.items()) {
    std::string where = "level " + key;
    if (entry.contains("shape")) names(nlohmann::json::array({entry["shape"]}), shapeNames(), where);
    if (entry.contains("pattern")) names(nlohmann::json::array({entry["pattern"]}), patternNames(), where);
    // A named copy, because items() only refers to its object and would outlive a temporary in the
    // loop below.
    nlohmann::json feature = entry.value("feature", nlohmann::json::object());
    for (const auto& [name, n] : feature.items())
      if (!d.kind(name)) fail(where, "unknown kind \"" + name + "\"");
  }

  if (json.contains("steady")) {
    const auto& s = json["steady"];
    d.steady.from = s.value("from", d.steady.from);
    d.steady.spread = s.value("spread", d.steady.spread);
    d.steady.tries = s.value("tries", d.steady.tries);
    if (d.steady.spread <= 1) fail("steady", "spread must be above 1");
    if (d.steady.tries < 1) fail("steady", "tries must be at least 1");
  }
  if (json.contains("stars")) {
    const auto& s = json["stars"];
    d.stars.one = s.value("one", d.stars.one);
    d.stars.twoLeft = s.value("twoLeft", d.stars.twoLeft);
    d.stars.threeLeft = s.value("threeLeft", d.stars.threeLeft);
    d.stars.round = s.value("round", d.stars.round);
  }
  return d;
}

// The pointer leads into the kinds vector, so it holds only while that vector isn't changed. An
// unknown name gives nullptr.
const KindInfo* Design::kind(const std::string& name) const {
  for (const auto& k : kinds)
    if (k.name == name) return &k;
  return nullptr;
}

LevelPlan Design::plan(int level, bool starMode, bool hard, const std::array<int, 4>& skillFirst) const {
  const nlohmann::json* range = nullptr;
  // parse() has made sure that ranges don't overlap, so at most one matches and the loop needs no
  // early exit.
  for (const auto& r : ranges_)
    if (level >= r["levels"][0].get<int>() && level <= r["levels"][1].get<int>()) range = &r;
  if (!range) fail("level " + std::to_string(level), "no range holds it");
  int first = (*range)["levels"][0].get<int>(), last = (*range)["levels"][1].get<int>();
  // The range's first level gets 0 and its last gets 1: in [11, 20], level 14 gets 3/9, so a pair
  // [8, 11] comes to 9. A range of one level would divide by zero, so it stays at 0 and takes the
  // first value of each pair.
  double t = last > first ? double(level - first) / (last - first) : 0.0;
  std::string where = "range " + (*range)["levels"].dump();
  auto num = [&](const char* key, double fallback) {
    return range->contains(key) ? interpolate((*range)[key], t, where + " " + key) : fallback;
  };
  // One stream serves the row count first and the mixed-in kinds after it. A draw added or moved
  // between them changes the later results for the same seed.
  Rng rng = Rng::forLevel(seed, level, 1);

  LevelPlan p;
  p.level = level;
  p.hard = hard;
  p.star = starMode;
  p.shape = inTurn((*range)["shapes"].get<std::vector<std::string>>(), seed, first, level, 2);
  p.pattern = inTurn((*range)["patterns"].get<std::vector<std::string>>(), seed, first, level, 3);
  p.rows = roundInt(num("rows", 8) + rng.range(-1, 1));
  p.colours = roundInt(num("colours", 3));
  p.patch = num("patch", 4);
  p.noise = num("noise", 0);
  p.goal = roundInt(starMode ? num("stars", 3) : num("kittens", 3));
  p.depth = num("depth", 0.8);
  p.slack = num("slack", 1.5);
  p.winRate = num("winRate", 0);
  int chargeBase = roundInt(num("charge", 10));
  // A base of 10 gives 10, 12, 12, 10, in the order of the four skills.
  p.charge = {chargeBase, chargeBase + 2, chargeBase + 2, chargeBase};
  for (int i = 0; i < 4; ++i) {
    p.skills[i] = level >= skillFirst[i] ? 1 : 0;
    p.lesson = p.lesson || level == skillFirst[i];
  }
  for (const auto& [name, first] : skillBubbleFirst) {
    if (level >= first) p.skillBubbles.push_back(name);
    p.lesson = p.lesson || level == first;
  }
  // The first level teaches the game itself (the kittens' lesson).
  p.lesson = p.lesson || level == 1;

  // The kinds learnt before this level that it may mix in.
  int mix = roundInt(num("mix", 0));
  // The lesson and practice kinds below take this amount as it stands here. The hard adjustment
  // comes later and so reaches only the kinds drawn from the pool.
  int amount = roundInt(num("amount", 3));
  std::vector<std::pair<std::string, double>> pool;
  for (const auto& k : kinds) {
    // Kittens are kept out of the mix; their number goes into the goal above.
    if (k.name == "kitten" || k.first > level) continue;
    if (k.first == level) {
      // Twice the amount, and at least 8: an amount of 3 gives 8, and 6 gives 12.
      p.kinds[k.name] = std::max(amount, 4) * 2;  // the lesson's kind, shown plainly
      p.lesson = true;
      continue;
    }
    // With practice at 3, a kind first seen at level 20 is certain to be in levels 21 to 23,
    // whatever weight the range gives it.
    if (practice_ > 0 && level - k.first <= practice_) {
      p.kinds[k.name] = amount;  // just learnt: practised for a few levels
      continue;
    }
    double weight = 1;
    // Once a range lists kinds, those it leaves out weigh 0 and can't be drawn. Without a list,
    // each learnt kind weighs 1.
    if (range->contains("kinds")) weight = (*range)["kinds"].value(k.name, 0.0);
    if (weight > 0) pool.push_back({k.name, weight});
  }

  if (hard) {
    // Hard levels take their figure from the dense ones.
    if (hard_.contains("shapes")) p.shape = inTurn(hard_["shapes"].get<std::vector<std::string>>(), seed, first, level, 4);
    p.rows += hard_.value("rows", 0);
    p.colours += hard_.value("colours", 0);
    p.patch *= hard_.value("patch", 1.0);
    p.noise += hard_.value("noise", 0.0);
    p.slack *= hard_.value("slack", 1.0);
    // A rate of 0 stays 0 on a hard level, rather than becoming a target through the adjustment.
    if (p.winRate > 0) p.winRate += hard_.value("winRate", 0.0);
    p.goal += hard_.value("goal", 0);
    p.depth += hard_.value("depth", 0.0);
    amount += hard_.value("amount", 0);
    mix += hard_.value("mix", 0);
  }

  // Lesson and practice kinds count towards the mix: with a mix of 3 and one of them present, two
  // more are drawn. If they already fill it, nothing is drawn.
  int wanted = mix - static_cast<int>(p.kinds.size());
  while (wanted-- > 0 && !pool.empty()) {
    double total = 0;
    for (const auto& e : pool) total += e.second;
    double pick = rng.unit() * total;
    size_t i = 0;
    // A weighted draw: with weights 1, 2, 1 and a pick of 2.0, the first weight is taken off,
    // leaving 1.0, which falls within the second. The bound on i leaves the last entry to catch a
    // remainder due to rounding.
    for (; i + 1 < pool.size() && pick >= pool[i].second; ++i) pick -= pool[i].second;
    p.kinds[pool[i].first] = std::max(1, amount + rng.range(-1, 1));
    // Drawn kinds leave the pool, so the next draw can't name the same one and overwrite its
    // amount.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  }

  // The level's own entry has the last word.
  auto entry = levelEntries_.find(std::to_string(level));
  // Values here replace the computed ones, hard adjustments included, and a field left out keeps
  // what it had. The limits further down still apply, so an entry asking for 50 rows gets 40.
  if (entry != levelEntries_.end()) {
    const auto& e = *entry;
    p.shape = e.value("shape", p.shape);
    p.pattern = e.value("pattern", p.pattern);
    p.rows = e.value("rows", p.rows);
    p.colours = e.value("colours", p.colours);
    p.patch = e.value("patch", p.patch);
    p.noise = e.value("noise", p.noise);
    p.goal = e.value("goal", p.goal);
    p.depth = e.value("depth", p.depth);
    p.slack = e.value("slack", p.slack);
    p.winRate = e.value("winRate", p.winRate);
    p.favour = e.value("favour", 0);
    p.balls = e.value("balls", 0);
    p.oneShot = e.value("oneShot", false);
    // A lesson the design cannot see itself (a booster's, whose free
    // booster the level hands over).
    p.lesson = p.lesson || e.value("lesson", false);
    p.variant = e.value("variant", 0);
    if (e.contains("charge")) p.charge = e["charge"].get<std::array<int, 4>>();
    if (e.contains("order")) {
      if (e["order"].is_string()) p.order = e["order"].get<std::string>();
      else p.orderColours = e["order"].get<std::vector<int>>();
    }
    if (e.contains("feature")) {
      // Only the kinds it names (and the one its lesson teaches).
      std::map<std::string, int> keep;
      for (const auto& k : kinds)
        if (k.first == level && p.kinds.count(k.name)) keep[k.name] = p.kinds[k.name];
      // The entry's number also wins over the lesson's own. A 0 is allowed and takes the kind off
      // the level, as the clean-up below drops counts that aren't positive.
      for (const auto& [name, n] : e["feature"].items()) keep[name] = n.get<int>();
      p.kinds = keep;
    }
    nlohmann::json cells = e.value("cells", nlohmann::json::array());
    for (const auto& c : cells)
      p.cells.push_back({c.at("row").get<int>(), c.at("col").get<int>(), c.at("kind").get<std::string>(),
                         c.value("colour", 0)});
  }
  // A lesson is gentle, also on a hard level.
  if (p.lesson && p.winRate > 0) p.winRate = std::max(p.winRate, lessonWinRate);
  // The limits come after the last layer because hard adjustments and entries can both push a
  // value out of range.
  p.winRate = std::clamp(p.winRate, 0.0, 1.0);
  p.rows = std::clamp(p.rows, 3, 40);
  p.colours = std::clamp(p.colours, 1, 5);
  p.goal = std::max(1, p.goal);
  p.depth = std::clamp(p.depth, 0.0, 1.0);
  if (p.oneShot && !p.lesson) fail("level " + std::to_string(level), "\"oneShot\" is for a lesson level only");
  // erase() returns the next iterator, which keeps the loop valid while entries go. In the check
  // that follows, kind(name) can't be null: the names come from the kinds list or from a feature
  // that parse() checked. Only a feature can fail it, since kinds not yet learnt were skipped
  // earlier.
  for (auto it = p.kinds.begin(); it != p.kinds.end();)
    it = it->second > 0 ? std::next(it) : p.kinds.erase(it);
  // A kind never shows before the level whose lesson teaches it.
  for (const auto& [name, n] : p.kinds)
    if (kind(name)->first > level)
      fail("level " + std::to_string(level), "\"" + name + "\" is taught only at level " + std::to_string(kind(name)->first));
  return p;
}

// Reads numbers and spans between commas into a sorted list without duplicates: "7-9,3,8" gives 3,
// 7, 8, 9. A span that runs backwards, such as "9-7", adds nothing.
std::vector<int> levelList(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    int a = 0, b = 0;
    char dash = 0;
    std::stringstream p(part);
    if (!(p >> a)) return {};
    b = a;
    // One bad part, such as "7-" or "7x", empties the whole result instead of being skipped, so a
    // caller can take an empty list as a failed read.
    if (p >> dash && (dash != '-' || !(p >> b))) return {};
    for (int n = a; n <= b; ++n) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace levelgen
