/*
 * Computes the key that identifies a level's board and moves recorded bot plays between JSON text
 * and memory. load() and text() share one format: what text() writes, load() reads back. The
 * lookups compare a stored key with the caller's, so plays made on another board come back as null
 * rather than as stale scores.
 */
#include "Plays.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace levelgen {

namespace {

// FNV-1a: stable across runs and machines, which std::hash is not.
std::uint64_t digest(const std::string& text) {
  std::uint64_t h = 1469598103934665603ULL;
  // Reading bytes as unsigned char keeps those above 127 from sign-extending and flipping the high
  // bits of h.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

}  // namespace

std::string playKey(const nlohmann::json& levelFile) {
  // Works on a copy, so the caller's level keeps its fields. The default json type stores object
  // keys sorted, so the field order in the file does not change the key.
  nlohmann::json play = levelFile;
  for (const char* field : {"BallNum", "Star1Score", "Star2Score", "Star3Score"}) play.erase(field);
  // 16 zero-padded digits plus the terminator, so keys have one fixed length.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest(play.dump())));
  return hex;
}

Plays Plays::load(const std::string& path) {
  Plays plays;
  std::ifstream in(path);
  if (!in) return plays;
  auto fail = [&](const std::string& why) { return std::runtime_error(path + ": " + why); };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw fail(e.what());
  }
  if (!j.is_object() || !j.contains("seeds") || !j.contains("levels")) throw fail("no \"seeds\" and \"levels\"");
  // Errors made by fail() inside this block are plain runtime_errors; neither handler below
  // matches them, so their text arrives unwrapped.
  try {
    plays.seeds = j["seeds"].get<std::vector<std::uint64_t>>();
    if (j.contains("personSeeds")) plays.personSeeds = j["personSeeds"].get<std::vector<std::uint64_t>>();
    for (const auto& [n, entry] : j["levels"].items()) {
      LevelPlays lp;
      lp.key = entry.at("key").get<std::string>();
      // Each sample is [won, shots, score].
      auto read = [&](const nlohmann::json& list, std::vector<Sample>& out) {
        for (const auto& s : list) {
          if (!s.is_array() || s.size() != 3) throw fail("level " + n + ": a play is not [won, shots, score]");
          out.push_back({s[0].get<int>() != 0, s[1].get<int>(), s[2].get<int>()});
        }
      };
      read(entry.at("plays"), lp.samples);
      if (entry.contains("person")) read(entry["person"], lp.person);
      // "person" may be absent, but if present it needs one play per person seed, because sample i
      // is paired with seed i by position alone.
      if (!lp.person.empty() && lp.person.size() != plays.personSeeds.size())
        throw fail("level " + n + ": the person-like plays do not match \"personSeeds\"");
      // The integer key makes text() list level 2 before level 10; as strings "10" would sort
      // first.
      plays.levels[std::stoi(n)] = std::move(lp);
    }
  } catch (const nlohmann::json::exception& e) {
    throw fail(e.what());
  } catch (const std::invalid_argument&) {
    throw fail("a level that is not a number");
  }
  return plays;
}

std::string Plays::text() const {
  std::ostringstream out;
  out << "{\n  \"seeds\": " << nlohmann::json(seeds).dump() << ",\n  \"personSeeds\": "
      << nlohmann::json(personSeeds).dump() << ",\n  \"levels\": {";
  auto list = [&](const std::vector<Sample>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
      const Sample& s = samples[i];
      out << (i ? ", " : "") << "[" << (s.won ? 1 : 0) << ", " << s.shots << ", " << s.score << "]";
    }
  };
  bool first = true;
  for (const auto& [n, lp] : levels) {
    out << (first ? "\n" : ",\n") << "    \"" << n << "\": {\"key\": \"" << lp.key << "\", \"plays\": [";
    list(lp.samples);
    out << "]";
    // Left out when empty; load() reads a missing "person" as an empty list.
    if (!lp.person.empty()) {
      out << ", \"person\": [";
      list(lp.person);
      out << "]";
    }
    out << "}";
    first = false;
  }
  out << "\n  }\n}\n";
  return out.str();
}

// The pointer refers into `levels`, so it is valid only while that entry exists and its vector is
// not replaced.
const std::vector<Sample>* Plays::samplesFor(int level, const std::string& key) const {
  auto it = levels.find(level);
  return it != levels.end() && it->second.key == key ? &it->second.samples : nullptr;
}

const std::vector<Sample>* Plays::personFor(int level, const std::string& key) const {
  auto it = levels.find(level);
  return it != levels.end() && it->second.key == key && !it->second.person.empty() ? &it->second.person : nullptr;
}

}  // namespace levelgen
