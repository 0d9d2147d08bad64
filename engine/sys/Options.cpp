/*
 * Reads the command line into an Options value, driven by a table. Each table entry gives an
 * option's name, whether it takes a value, and a function that checks the value and stores it.
 * parseOptions splits the arguments, looks up the entry and calls that function; the first problem
 * ends the parse with an error text, and options stored before it stay in the result. Options
 * apply from left to right, so a repeated one overwrites the earlier value.
 */
#include "engine/sys/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/sys/Files.h"

namespace engine {

namespace {

// Accepts the text only when the number fills all of it. "12x", " 12", "+12" and an empty text
// give nothing, as does a value too large for T or a minus sign when T is unsigned.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The largest frame side: beyond the largest screens made, and every frame
// is held whole in memory several times over (the drawn frame, the window's
// or the software target, a screenshot), so 4096 x 4096 still costs some
// hundred megabytes where 16384 x 16384 would take gigabytes.
constexpr int kMaxFrameSide = 4096;
// The latest device time the game can hold: 9999-12-31 23:59:59 UTC. Later
// times no longer fit the calendar functions, and the game's whole-second
// times (stored as decimal integers) would leave the 64-bit range first
// near 9.2e18 and go negative.
constexpr double kMaxClock = 253402300799;

std::optional<std::string> applyFrame(Options& o, std::string_view v) {
    // The split is at the first x. "1080x2340" gives 1080 and 2340; in "10x20x30" the second part
    // is "20x30", which parseNumber refuses.
    size_t x = v.find('x');
    if (x == std::string_view::npos) return "expects WIDTHxHEIGHT, e.g. 1080x2340";
    auto w = parseNumber<int>(v.substr(0, x));
    auto h = parseNumber<int>(v.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxFrameSide || *h > kMaxFrameSide)
        return "expects WIDTHxHEIGHT with sides from 1 to " + std::to_string(kMaxFrameSide) + ", e.g. 1080x2340";
    // Stored only after both sides have passed, so a refused size leaves the earlier frame
    // untouched.
    o.frameWidth = *w;
    o.frameHeight = *h;
    return std::nullopt;
}

struct OptionDef {
    std::string_view name;
    bool takesValue;
    // Returns nothing on success, otherwise the end of an error message; parseOptions puts the
    // option's name and value in front.
    std::function<std::optional<std::string>(Options&, std::string_view)> apply;
};

// An option without a value: present means on.
OptionDef flag(std::string_view name, bool Options::*field) {
    // The member pointer is captured, not an object, so one table entry works for whichever
    // Options is being filled.
    return {name, false, [field](Options& o, std::string_view) -> std::optional<std::string> {
                o.*field = true;
                return std::nullopt;
            }};
}

// An option whose value is a file or folder name, kept as given.
OptionDef path(std::string_view name, std::string Options::*field) {
    return {name, true, [field](Options& o, std::string_view v) -> std::optional<std::string> {
                o.*field = v;
                return std::nullopt;
            }};
}

// The entries hold std::function objects and are built during static initialization, so
// parseOptions must not be called from another static object's constructor.
const OptionDef kOptionDefs[] = {
    {"--frame", true, applyFrame},
    flag("--headless", &Options::headless),
    {"--frames", true, [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseNumber<std::int64_t>(v);
         if (!n || *n < 1) return "expects a whole number of frames, 1 or more";
         o.frames = *n;
         return std::nullopt;
     }},
    path("--script", &Options::script),
    path("--screenshot", &Options::screenshot),
    path("--data-dir", &Options::dataDir),
    {"--platform", true, [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto p = parsePlatform(v);
         if (!p) return "expects one of Android, iPhone, iPad, Windows, Mac";
         o.platform = *p;
         return std::nullopt;
     }},
    path("--native-config", &Options::nativeConfig),
    {"--seed", true, [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto n = parseNumber<std::uint64_t>(v);
         if (!n) return "expects a whole number from 0 to 18446744073709551615";
         o.seed = *n;
         return std::nullopt;
     }},
    {"--clock", true, [](Options& o, std::string_view v) -> std::optional<std::string> {
         auto t = parseNumber<double>(v);
         // from_chars also reads "inf" and "nan". A not-a-number would slip past both range
         // comparisons, since they are false for it, so the finiteness test has to be there.
         if (!t || !std::isfinite(*t) || *t < 0 || *t > kMaxClock)
             return "expects seconds since the epoch from 0 to " + std::to_string(static_cast<long long>(kMaxClock)) +
                    " (the end of the year 9999), fractions allowed";
         o.clock = *t;
         return std::nullopt;
     }},
    flag("--help", &Options::help),
};

}  // namespace

OptionsResult parseOptions(int argc, const char* const* argv) {
    OptionsResult result;
    // argv[0] is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first "=", so "--script=a=b" gives the value "a=b". Arguments that do not
        // begin with "--" stay whole and appear in full in the error.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionDef* def = nullptr;
        // Names must match exactly; abbreviations are not accepted, which also keeps "--frame" and
        // "--frames" apart.
        for (const auto& s : kOptionDefs)
            if (s.name == name) def = &s;
        if (!def) {
            result.error = arg.starts_with("-")
                               ? "unknown option '" + std::string(name) + "' (see --help)"
                               : "unexpected argument '" + std::string(arg) + "' (see --help)";
            return result;
        }
        std::string_view value;
        if (def->takesValue) {
            // The next argument is taken whatever it looks like, and ++i keeps the loop from
            // reading it again as an option. So "--clock -5" reaches the clock's own range check
            // instead of being reported as an unknown option.
            if (inlineValue) value = *inlineValue;
            else if (i + 1 < argc) value = argv[++i];
            // Catches both an option at the end of the line and an empty value as in "--seed=".
            if (value.empty()) {
                result.error = std::string(name) + " needs a value (see --help)";
                return result;
            }
        } else if (inlineValue) {
            // A flag refuses even "--headless=1", since its presence alone turns it on.
            result.error = std::string(name) + " takes no value";
            return result;
        }
        // The parts join into one message: "--frames 0" gives "--frames '0': expects a whole
        // number of frames, 1 or more".
        if (auto err = def->apply(result.options, value)) {
            result.error = std::string(name) + " '" + std::string(value) + "': " + *err;
            return result;
        }
    }
    return result;
}

std::string optionsUsage(const char* program) {
    // The product's name stands in when program is null. It also appears in the --data-dir line,
    // so the game should set it before asking for this text.
    std::string p = program ? program : files::productName();
    return "Usage: " + p + " [options]\n"
           "  --frame WxH           frame size in pixels (default 720x1280)\n"
           "  --headless            no window and no audio device\n"
           "  --frames N            stop after N frames\n"
           "  --script FILE         run the scripted input of FILE\n"
           "  --screenshot FILE     write the last frame to FILE (PNG)\n"
           "  --data-dir DIR        the writable directory (default ~/.local/share/" + files::productName() + ")\n"
           "  --platform NAME       behave as Android, iPhone, iPad, Windows or Mac\n"
           "                        (default Windows)\n"
           "  --native-config FILE  answers of the simulated native layer (JSON)\n"
           "  --seed N              seed of the random generator\n"
           "  --clock T             fix the device clock at T seconds since the epoch;\n"
           "                        it then advances with game time only\n"
           "  --help                this text\n";
}

}  // namespace engine
