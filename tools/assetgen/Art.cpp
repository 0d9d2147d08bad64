/*
 * Looks up recipe parameters with fallbacks, keeps the table of drawing kinds and supplies
 * repeatable random numbers. Kinds enter the table through registerKind and are fetched by name
 * with findKind. A parameter of the wrong JSON type counts as absent.
 */
#include "Art.h"

#include <map>
#include <stdexcept>

namespace assetgen {

double Params::num(const char* key, double fallback) const {
  auto it = j_.find(key);
  return (it != j_.end() && it->is_number()) ? it->get<double>() : fallback;
}
int Params::integer(const char* key, int fallback) const {
  auto it = j_.find(key);
  return (it != j_.end() && it->is_number()) ? static_cast<int>(it->get<double>()) : fallback;
}
std::string Params::str(const char* key, const std::string& fallback) const {
  auto it = j_.find(key);
  return (it != j_.end() && it->is_string()) ? it->get<std::string>() : fallback;
}
bool Params::flag(const char* key, bool fallback) const {
  auto it = j_.find(key);
  return (it != j_.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}
Rgb Params::colour(const char* key, Rgb fallback) const {
  auto it = j_.find(key);
  return (it != j_.end() && it->is_string()) ? hexColor(it->get<std::string>()) : fallback;
}

namespace {
std::map<std::string, Kind>& registry() {
  // Built on first use, so registrations made during static initialisation find it ready whatever
  // the order of the source files.
  static std::map<std::string, Kind> kinds;
  return kinds;
}
}  // namespace

bool registerKind(const std::string& name, DrawFn draw, int width, int height) {
  // A name registered twice keeps the later kind.
  registry()[name] = Kind{std::move(draw), width, height};
  return true;
}

const Kind& findKind(const std::string& name) {
  auto it = registry().find(name);
  if (it == registry().end()) throw std::runtime_error("unknown drawing kind \"" + name + "\"");
  return it->second;
}

std::vector<std::string> kindNames() {
  std::vector<std::string> names;
  for (auto& [name, kind] : registry()) names.push_back(name);
  return names;
}

uint64_t Rand::next() {
  // splitmix64: tiny, well mixed, identical everywhere.
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// The top 53 bits divided by 2^53 fit a double exactly, so the result stays below 1.
double Rand::uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

uint64_t hashText(const std::string& text) {
  // Unsigned arithmetic wraps, and changing either constant would reseed the pictures drawn from
  // it.
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace assetgen
