/*
 * Turns JSON sound recipes into 16-bit mono WAV files by adding up synthesized layers. The job
 * list holds one closure per named sound; running one renders float samples and writes them out.
 * Effects and tunes share the same layer renderer, which mixes an oscillator, filter and envelope
 * into a growing buffer; tunes compose their layers in code as small JSON objects. Levels are set
 * only after all layers are mixed, since the sum can exceed full scale. Effects then fade at both
 * ends, while tunes fold their tail back onto the start.
 */
#include "Synth.h"

#include "Art.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace assetgen {
namespace fs = std::filesystem;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// "A4" -> 440, "C#5", "Eb3"; a plain number is taken as Hz.
double noteHz(const nlohmann::json& v, const std::string& where) {
  if (v.is_number()) return v.get<double>();
  if (!v.is_string()) throw std::runtime_error(where + ": a note is a name or a frequency");
  std::string s = v.get<std::string>();
  static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
  if (s.size() < 2 || !steps.count(s[0])) throw std::runtime_error(where + ": bad note \"" + s + "\"");
  int semis = steps.at(s[0]);
  size_t i = 1;
  // Note letters are upper case, so a lower-case b here can only mean a flat. The octave digits
  // start after the accidental, if there is one.
  if (s[i] == '#') { ++semis; ++i; } else if (s[i] == 'b') { --semis; ++i; }
  int octave = std::stoi(s.substr(i));
  // Semitones are counted from A4. "C#5" gives -9 + 1 + 12 = 4, so 440 * 2^(4/12) is about 554.4
  // Hz.
  return 440.0 * std::pow(2.0, (semis + (octave - 4) * 12) / 12.0);
}

// Phase is in cycles, not radians, and only its fraction counts, so callers may let it grow or go
// negative. Noise ignores the phase and takes a fresh random number per call. Square and saw peak
// at 0.6 and 0.7 instead of 1.
double wave(const std::string& kind, double phase, Rand& rng) {
  double p = phase - std::floor(phase);
  if (kind == "sine") return std::sin(kTwoPi * p);
  if (kind == "triangle") return 1.0 - 4.0 * std::fabs(p - 0.5);
  if (kind == "square") return p < 0.5 ? 0.6 : -0.6;
  if (kind == "saw") return (2.0 * p - 1.0) * 0.7;
  if (kind == "noise") return rng.uniform() * 2.0 - 1.0;
  throw std::runtime_error("unknown wave \"" + kind + "\"");
}

// Simple resonant low- or high-pass (state-variable filter); cutoff may glide.
struct Filter {
  std::string type;
  // State carried from one sample to the next: use a new Filter for each layer and feed it the
  // samples in order.
  double low = 0, band = 0;
  double process(double in, double cutoff, double q, int rate) {
    if (type.empty()) return in;
    // The cutoff is held to 0.24 of the sample rate, so at 22050 Hz anything above 5292 Hz acts as
    // 5292.
    double f = 2.0 * std::sin(M_PI * std::min(cutoff, rate * 0.24) / rate);
    double damp = 1.0 / std::max(0.5, q);
    // The order matters: high uses the previous low and band, then band takes in the new high, and
    // low the new band.
    double high = in - low - damp * band;
    band += f * high;
    low += f * band;
    if (type == "lowpass") return low;
    if (type == "highpass") return high;
    if (type == "bandpass") return band;
    throw std::runtime_error("unknown filter \"" + type + "\"");
  }
};

// Adds one layer of a recipe into `out`, starting `offset` seconds in.
void renderLayer(const nlohmann::json& L, std::vector<float>& out, int rate, double offset, uint64_t seed,
                 const std::string& where) {
  std::string kind = L.value("wave", std::string("sine"));
  double f0 = L.contains("freq") ? noteHz(L["freq"], where) : 440.0;
  double f1 = L.contains("to") ? noteHz(L["to"], where) : f0;
  double start = offset + L.value("start", 0.0);
  // The floors on attack and decay keep the envelope's divisions away from zero, even when a
  // recipe asks for 0.
  double attack = std::max(0.0005, L.value("attack", 0.005));
  double hold = L.value("hold", 0.0);
  double decay = std::max(0.005, L.value("decay", 0.2));
  double gain = L.value("gain", 0.5);
  double glide = L.value("glide", attack + hold + decay);  // seconds over which f0 moves to f1
  double vibRate = 0, vibDepth = 0;
  if (L.contains("vibrato")) {
    vibRate = L["vibrato"].value("rate", 5.0);
    vibDepth = L["vibrato"].value("depth", 0.2);  // semitones
  }
  double fmRatio = 0, fmIndex = 0;
  if (L.contains("fm")) {
    fmRatio = L["fm"].value("ratio", 2.0);
    fmIndex = L["fm"].value("index", 1.0);
  }
  Filter filter;
  double cut0 = 20000, cut1 = 20000, q = 0.7;
  if (L.contains("filter")) {
    const auto& F = L["filter"];
    filter.type = F.value("type", std::string("lowpass"));
    cut0 = F.value("cutoff", 2000.0);
    cut1 = F.value("to", cut0);
    q = F.value("q", 0.7);
  }
  Rand rng(seed);
  double length = attack + hold + decay;
  // A start before time zero is moved to the first sample. The buffer grows to fit the layer but
  // is never shortened here, so layers can be rendered in any order and simply add up.
  auto first = static_cast<size_t>(std::max(0.0, start * rate));
  auto count = static_cast<size_t>(length * rate);
  if (out.size() < first + count) out.resize(first + count, 0.f);
  double phase = 0, modPhase = 0;
  for (size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    double g = std::min(1.0, t / glide);
    // The glide is geometric, so equal times cover equal musical intervals: from 440 to 880 Hz,
    // halfway is about 622, not 660.
    double freq = f0 * std::pow(f1 / f0, g);
    if (vibDepth > 0) freq *= std::pow(2.0, vibDepth / 12.0 * std::sin(kTwoPi * vibRate * t));
    double env;
    if (t < attack) env = t / attack;
    else if (t < attack + hold) env = 1.0;
    else {
      double d = (t - attack - hold) / decay;
      env = std::exp(-5.0 * d) * (1.0 - d);  // reaches zero exactly at the end: no click
    }
    double fm = fmIndex > 0 ? fmIndex * std::sin(kTwoPi * modPhase) : 0.0;
    // The fm index is a phase swing in radians; dividing by two pi turns it into the cycles that
    // wave() expects.
    double s = wave(kind, phase + fm / kTwoPi, rng);
    // The cutoff glides geometrically over the whole layer, not over `glide`. Filtering comes
    // before the envelope, so the envelope still brings the filtered sound to zero.
    s = filter.process(s, cut0 * std::pow(cut1 / cut0, std::min(1.0, t / length)), q, rate);
    out[first + i] += static_cast<float>(s * env * gain);
    // Phases are accumulated instead of computed as frequency times t, so a glide or vibrato bends
    // the pitch without a jump in the waveform. The modulator follows the same bent frequency,
    // which keeps its ratio fixed.
    phase += freq / rate;
    modPhase += freq * fmRatio / rate;
  }
}

// A layer may stand for several: "notes" plays it once per note, `step` apart;
// "repeat" plays it again every `every` seconds, softer each time by `fade`.
void renderLayers(const nlohmann::json& layers, std::vector<float>& out, int rate, double offset, uint64_t seed,
                  const std::string& where) {
  // Counts every rendered layer across repeats and notes, so each gets its own seed and repeated
  // noise does not sound identical.
  uint64_t n = 0;
  for (const auto& L : layers) {
    int repeat = L.value("repeat", 1);
    double every = L.value("every", 0.1), fade = L.value("fade", 1.0);
    for (int r = 0; r < repeat; ++r) {
      double at = offset + r * every;
      nlohmann::json layer = L;
      // With gain 0.5 and fade 0.6, the repeats play at 0.5, 0.3 and 0.18.
      layer["gain"] = L.value("gain", 0.5) * std::pow(fade, r);
      if (L.contains("notes")) {
        double step = L.value("step", 0.08);
        int i = 0;
        for (const auto& note : L["notes"]) {
          layer["freq"] = note;
          if (!L.contains("to")) layer.erase("to");
          renderLayer(layer, out, rate, at + i * step, seed + (n++), where);
          ++i;
        }
      } else {
        renderLayer(layer, out, rate, at, seed + (n++), where);
      }
    }
  }
}

void finish(std::vector<float>& s, double peak) {
  double m = 0;
  for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
  // Scales the loudest sample to `peak` before the soft clip; a silent buffer keeps a factor of 1.
  // The curve maps 1 to 1 but lifts what lies below, so a peak of 0.8 comes out near 0.88.
  double k = m > 0 ? peak / m : 1.0;
  for (float& v : s) v = static_cast<float>(std::tanh(v * k * 1.1) / std::tanh(1.1));
  // A few ms of fade at both ends, so nothing clicks when it starts or stops.
  size_t fade = std::min<size_t>(s.size() / 4, 40);
  // The ramp is at most 40 samples, about 1.8 ms at 22050 Hz, and at most a quarter of the sound,
  // so the two ends never overlap. The first and last samples become zero.
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / fade;
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

}  // namespace

std::vector<float> renderEffect(const nlohmann::json& recipe, int rate, const std::string& where) {
  std::vector<float> out;
  renderLayers(recipe.at("layers"), out, rate, 0.0, hashText(where), where);
  double length = recipe.value("length", 0.0);
  // A given length cuts the sound or pads it with silence. This must precede finish(), so that the
  // peak is measured on what remains and the fade lands on the new end.
  if (length > 0) out.resize(static_cast<size_t>(length * rate), 0.f);
  if (out.empty()) throw std::runtime_error(where + ": the sound is empty");
  finish(out, recipe.value("peak", 0.8));
  return out;
}

// A gentle tune: a chord progression played as a soft pad with a bass, and a
// melody drawn from the scale by a seeded walk that favours chord tones. The
// phrase structure (A A' B A) makes it sound composed rather than random; the
// length is whole bars, so it loops without a seam.
std::vector<float> renderTune(const nlohmann::json& r, int rate, const std::string& where) {
  double bpm = r.value("bpm", 96.0);
  int bars = r.value("bars", 16);
  // Four beats to the bar: at 96 bpm a beat is 0.625 s, a bar 2.5 s and 16 bars 40 s.
  double beat = 60.0 / bpm, bar = beat * 4;
  std::vector<std::string> prog = r.value("progression", std::vector<std::string>{"C", "Am", "F", "G"});
  Rand rng(r.value("seed", 1));
  double tonic = noteHz(r.value("tonic", std::string("C4")), where);
  bool minor = r.value("minor", false);
  std::vector<int> scale = minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
  static const std::map<std::string, int> roots{{"Cm", 0}, {"C", 0}, {"D", 2}, {"E", 4}, {"F", 5}, {"G", 7}, {"A", 9}, {"B", 11},
                                                {"Bb", 10}, {"Eb", 3}, {"Ab", 8}};
  auto chordOf = [&](const std::string& name) {
    // Chord roots are semitones above the tonic, so progressions are spelled as if in C whatever
    // the tonic is. "Am" gives 9, 12, 16; "Bb" takes two letters as its root.
    std::string root = name.substr(0, (name.size() > 1 && (name[1] == 'b')) ? 2 : 1);
    bool isMinor = name.size() > root.size() && name[root.size()] == 'm';
    if (!roots.count(root)) throw std::runtime_error(where + ": unknown chord " + name);
    int s = roots.at(root);
    return std::vector<int>{s, s + (isMinor ? 3 : 4), s + 7};
  };
  auto hz = [&](double semis) { return tonic * std::pow(2.0, semis / 12.0); };

  std::vector<float> out(static_cast<size_t>(bars * bar * rate) + 1, 0.f);
  double padGain = r.value("pad", 0.12), bassGain = r.value("bass", 0.22), leadGain = r.value("lead", 0.2);
  std::string leadWave = r.value("leadWave", std::string("triangle"));
  double bellGain = r.value("bell", 0.0);
  // Melody of one 4-bar phrase, as (start beat, length in beats, scale degree).
  struct Note { double at, len; int degree; };
  auto makePhrase = [&](int seedShift) {
    // A phrase has its own generator, so its melody depends only on the seed and the shift, not on
    // how many numbers the rest of the tune has drawn.
    Rand local(r.value("seed", 1) * 31 + seedShift);
    std::vector<Note> notes;
    int degree = 4;
    // Each rhythm must add up to 4 beats, or a bar would leave a gap or run into the next one.
    static const std::vector<std::vector<double>> rhythms{
        {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {2, 1, 1}, {1, 0.5, 0.5, 2}, {1, 1, 2}};
    for (int b = 0; b < 4; ++b) {
      const auto& rh = rhythms[local.next() % rhythms.size()];
      double at = b * 4;
      for (double len : rh) {
        int moveChoice = static_cast<int>(local.next() % 7);
        // Of seven equal choices, two step down, two step up, one leaps down by two, one leaps up
        // by two and one stays.
        int move = moveChoice < 2 ? -1 : moveChoice < 4 ? 1 : moveChoice < 5 ? -2 : moveChoice < 6 ? 2 : 0;
        degree = std::clamp(degree + move, 0, 9);
        notes.push_back({at, len, degree});
        at += len;
      }
      // Each phrase's last bar comes home: end on the tonic, held.
      if (b == 3) { notes.back().degree = 7; }
    }
    return notes;
  };
  std::vector<Note> phraseA = makePhrase(1), phraseB = makePhrase(2), phraseA2 = phraseA;
  // Every rhythm has at least three notes, so this varies a note in the last bar and leaves the
  // closing tonic alone.
  if (phraseA2.size() > 3) phraseA2[phraseA2.size() - 3].degree = std::clamp(phraseA2[phraseA2.size() - 3].degree + 2, 0, 9);
  const std::vector<Note>* order[4] = {&phraseA, &phraseA2, &phraseB, &phraseA};
  // Degrees from 7 up continue in the next octave: in major, degree 9 is 4 + 12 = 16 semitones.
  auto degreeSemis = [&](int d) { return scale[d % 7] + 12 * (d / 7); };

  for (int b = 0; b < bars; ++b) {
    double t0 = b * bar;
    std::vector<int> chord = chordOf(prog[b % prog.size()]);
    // Pad: the chord, held through the bar, soft attack.
    for (int n : chord) {
      // Attack, hold and decay add up to the bar plus 0.2 s, so each chord overlaps the next one's
      // attack.
      nlohmann::json pad = {{"wave", "sine"}, {"freq", hz(n)}, {"attack", 0.25}, {"hold", bar - 0.45},
                            {"decay", 0.4}, {"gain", padGain}, {"vibrato", {{"rate", 4.5}, {"depth", 0.06}}}};
      renderLayer(pad, out, rate, t0, rng.next(), where);
      nlohmann::json air = pad;
      air["wave"] = "triangle";
      air["freq"] = hz(n + 12);
      air["gain"] = padGain * 0.25;
      renderLayer(air, out, rate, t0, rng.next(), where);
    }
    // Bass on beats 1 and 3.
    for (int k = 0; k < 2; ++k) {
      // Two octaves below the chord's root, and a fifth higher on the second stroke.
      nlohmann::json bass = {{"wave", "triangle"}, {"freq", hz(chord[0] - 24 + (k == 1 ? 7 : 0))},
                             {"attack", 0.01}, {"hold", beat * 0.8}, {"decay", beat * 1.0}, {"gain", bassGain},
                             {"filter", {{"type", "lowpass"}, {"cutoff", 700}}}};
      renderLayer(bass, out, rate, t0 + k * 2 * beat, rng.next(), where);
    }
    // Soft bell on the off-beats for a music-box sparkle.
    if (bellGain > 0) {
      for (int k = 0; k < 4; ++k) {
        nlohmann::json bell = {{"wave", "sine"}, {"freq", hz(chord[k % 3] + 24)}, {"attack", 0.003},
                               {"decay", beat * 1.2}, {"gain", bellGain}, {"fm", {{"ratio", 3.5}, {"index", 1.2}}}};
        renderLayer(bell, out, rate, t0 + (k + 0.5) * beat, rng.next(), where);
      }
    }
  }
  // Melody phrases of four bars each.
  for (int p = 0; p * 4 < bars; ++p) {
    const auto& notes = *order[p % 4];
    for (const auto& n : notes) {
      double t = p * 4 * bar + n.at * beat;
      // Notes are in time order, so the first one past the end finishes the phrase. This trims the
      // last phrase when the bars are not a multiple of four.
      if (t >= bars * bar) break;
      double len = n.len * beat;
      nlohmann::json lead = {{"wave", leadWave}, {"freq", hz(degreeSemis(n.degree) + 12)}, {"attack", 0.02},
                             {"hold", len * 0.5}, {"decay", len * 0.9}, {"gain", leadGain},
                             {"vibrato", {{"rate", 5.5}, {"depth", 0.1}}},
                             {"filter", {{"type", "lowpass"}, {"cutoff", 3200}}}};
      renderLayer(lead, out, rate, t, rng.next(), where);
    }
  }
  // Whatever rings past the end wraps to the start, so the loop is seamless.
  size_t loopLen = static_cast<size_t>(bars * bar * rate);
  // Must run before the resize, which drops the tail, and before the peak is measured, since the
  // folded tail can make the start louder. No end fades follow, as they would leave a dip at the
  // loop point.
  for (size_t i = loopLen; i < out.size(); ++i) out[i - loopLen] += out[i];
  out.resize(loopLen);
  double m = 0;
  for (float v : out) m = std::max(m, static_cast<double>(std::fabs(v)));
  double k = m > 0 ? r.value("peak", 0.7) / m : 1.0;
  for (float& v : out) v = static_cast<float>(std::tanh(v * k * 1.05) / std::tanh(1.05));
  return out;
}

void writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  // Bytes go out lowest first, as WAV requires, whatever the host's own byte order.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff)); };
  auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xff)); out.put(static_cast<char>(v >> 8)); };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 100 samples make 200 data bytes, a
  // size field of 236 and a file of 244 bytes.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float s : samples) {
    // Clamping first keeps the scaled value within plus or minus 32767, so the cast to 16 bits
    // cannot overflow.
    auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.0));
    u16(static_cast<uint16_t>(v));
  }
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<std::function<void()>> soundJobs(const nlohmann::json& recipe, const std::string& where,
                                             const std::string& resDir) {
  std::vector<std::function<void()>> jobs;
  int rate = recipe.value("sampleRate", 22050);
  // Only queues work: rendering and its errors happen when a job runs. Effects and tunes share one
  // folder, so their names must differ or one overwrites the other.
  auto add = [&](const char* key, bool tune) {
    if (!recipe.contains(key)) return;
    for (const auto& [name, body] : recipe[key].items()) {
      fs::path out = fs::path(resDir) / (name + ".wav");
      // The label seeds the noise and names errors: keep it free of machine paths.
      std::string label = fs::path(where).filename().string() + ": " + name;
      // "body = body": clang 14 captures no structured binding by name.
      jobs.push_back([body = body, out, rate, tune, label] {
        fs::create_directories(out.parent_path());
        writeWav(out.string(), tune ? renderTune(body, rate, label) : renderEffect(body, rate, label), rate);
      });
    }
  };
  add("effects", false);
  add("tunes", true);
  return jobs;
}

}  // namespace assetgen
