// The drawing kinds that recipes name. Each kind draws one picture into a
// canvas of the requested size from a JSON object of parameters.
#pragma once

#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace assetgen {

// What a kind sees: the recipe entry's own keys, plus `k` (0-based step of a
// numbered range) and `n` (steps in the range; 1 for a single picture).
class Params {
 public:
  explicit Params(const nlohmann::json& j) : j_(j) {}
  double num(const char* key, double fallback) const;
  int integer(const char* key, int fallback) const;
  std::string str(const char* key, const std::string& fallback) const;
  bool flag(const char* key, bool fallback) const;
  Rgb colour(const char* key, Rgb fallback) const;
  bool has(const char* key) const { return j_.contains(key); }
  const nlohmann::json& json() const { return j_; }

  int k() const { return integer("k", 0); }
  int n() const { return integer("n", 1); }
  // Phase of a looping animation: 0 <= loop() < 1, wraps smoothly.
  double loop() const { return static_cast<double>(k()) / n(); }
  // Progress of a one-shot animation: 0 on the first frame, 1 on the last.
  double progress() const { return n() > 1 ? static_cast<double>(k()) / (n() - 1) : 1.0; }
  // The colour number 1..5 of a bubble picture: "colour", else the range index.
  int bubbleColour() const { return integer("colour", integer("index", 1)); }

 private:
  const nlohmann::json& j_;
};

using DrawFn = std::function<void(Canvas&, const Params&)>;

struct Kind {
  DrawFn draw;
  int width = 64, height = 64;  // used when the recipe gives no "size"
};

// Registers a kind at static initialisation; the returned value only anchors it.
bool registerKind(const std::string& name, DrawFn draw, int width, int height);
// Throws std::runtime_error naming the kind when it is unknown.
const Kind& findKind(const std::string& name);
std::vector<std::string> kindNames();

// A small deterministic generator: recipes fix the seed, so the bytes of every
// picture and sound are the same on each run and each machine.
class Rand {
 public:
  explicit Rand(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next();
  double uniform();  // [0, 1)
  double range(double a, double b) { return a + (b - a) * uniform(); }

 private:
  uint64_t s_;
};
uint64_t hashText(const std::string& text);

}  // namespace assetgen
