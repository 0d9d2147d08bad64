/*
 * Checks how command line arguments become an Options value. parseOptions returns a result holding
 * the options and an error text, and ok() tells whether the options may be used. The tests go
 * through a small helper that supplies the program name, and cover defaults, accepted forms,
 * refusals with their messages, and the limits.
 */
#include "engine/sys/Options.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {
// Takes the list by value because it puts the program name in front, where argv[0] belongs;
// without it the first real argument would be taken for the name.
OptionsResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "orbalon");
    return parseOptions(static_cast<int>(args.size()), args.data());
}
}  // namespace

TEST(Options, NoArgumentsGiveTheDefaults) {
    auto r = parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.frameWidth, 720);
    EXPECT_EQ(r.options.frameHeight, 1280);
    EXPECT_FALSE(r.options.headless);
    // Options without a default test as false until they are given.
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.platform);
    EXPECT_FALSE(r.options.seed);
    EXPECT_FALSE(r.options.clock);
    EXPECT_FALSE(r.options.help);
}

TEST(Options, EveryOptionIsRead) {
    // A value may follow as the next argument or after an equals sign; both forms are mixed here.
    // The seed is 2^64 - 1, the largest that 64 bits hold, so reading it as a signed number would
    // fail.
    auto r = parse({"--frame", "1080x2340", "--headless", "--frames=120", "--script", "s.script",
                    "--screenshot", "out.png", "--data-dir=/tmp/d", "--platform", "iphone",
                    "--native-config", "n.json", "--seed", "18446744073709551615", "--clock",
                    "1700000000.5", "--help"});
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 2340);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.script, "s.script");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.platform, Platform::iPhone);
    EXPECT_EQ(o.nativeConfig, "n.json");
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.clock, 1700000000.5);
    EXPECT_TRUE(o.help);
}

// Each case is refused for one reason, and the message must contain the given text: mostly the
// option, sometimes the accepted values. "-1" is listed because strtoull would turn it into 2^64 -
// 1 without complaint, and "nan" because comparisons with it are false, so it slips past a plain
// test for too small or too large. An empty value, as in "--data-dir=", counts as missing, and a
// switch such as --headless takes none.
TEST(Options, BadArgumentsAreErrorsThatNameTheOption) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--fullscreen"}, "--fullscreen"},
        {{"-x"}, "-x"},
        {{"level5"}, "level5"},
        {{"--frame"}, "--frame"},
        {{"--frame", "720"}, "--frame"},
        {{"--frame", "0x1280"}, "--frame"},
        {{"--frame", "720x1280x3"}, "--frame"},
        {{"--frame", "axb"}, "--frame"},
        {{"--frame", "99999x100"}, "--frame"},
        {{"--frame", "16384x16384"}, "sides from 1 to 4096"},  // gigabytes of frame buffers
        {{"--frame", "720x4097"}, "--frame"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},
        {{"--platform", "Linux"}, "Android, iPhone, iPad, Windows, Mac"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1e3"}, "--seed"},
        {{"--clock", "soon"}, "--clock"},
        {{"--clock", "-5"}, "--clock"},
        {{"--clock", "nan"}, "--clock"},
        {{"--clock", "1e20"}, "253402300799"},  // past what whole seconds hold
        {{"--clock", "253402300800"}, "--clock"},
        {{"--headless=yes"}, "--headless"},
        {{"--data-dir="}, "--data-dir"},
        {{"--script"}, "--script"},
    };
    for (const auto& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

// Both limits are inclusive: 4096 and 253402300799 pass, while 4097 and 253402300800 are refused
// above.
TEST(Options, TheLimitsThemselvesAreAccepted) {
    auto r = parse({"--frame", "4096x4096", "--clock", "253402300799"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.frameWidth, 4096);
    EXPECT_EQ(r.options.clock, 253402300799.0);
}

// A double streamed with default formatting would read 2.53402e+11, which tells the user no usable
// limit, so the whole message is compared.
TEST(Options, AClockPastTheLimitIsToldTheLimitInWholeDigits) {
    auto r = parse({"--clock", "1e20"});
    EXPECT_EQ(r.error,
              "--clock '1e20': expects seconds since the epoch from 0 to 253402300799 (the end of the year 9999), "
              "fractions allowed");
}

TEST(Options, TheHelpTextListsEveryOption) {
    std::string usage = optionsUsage("orbalon");
    // A new option has to be added to this list by hand for its help text to be checked.
    for (const char* o : {"--frame", "--headless", "--frames", "--script", "--screenshot", "--data-dir",
                          "--platform", "--native-config", "--seed", "--clock", "--help"})
        EXPECT_NE(usage.find(o), std::string::npos) << o;
}
