/*
 * Checks the platform the program claims to run on and the language it reports for the device.
 * Both have a value worked out by default and a setter that overrides it for the whole process,
 * until resetPlatformFacts drops the override.
 */
#include "engine/sys/Platform.h"

#include <gtest/gtest.h>

#include "support/EnvVar.h"

using namespace engine;
using testsupport::EnvVar;

TEST(Platform, NamesReadBackInAnyLetterCase) {
    for (Platform p : {Platform::Android, Platform::iPhone, Platform::iPad, Platform::Windows, Platform::Mac})
        EXPECT_EQ(parsePlatform(platformName(p)), p);
    EXPECT_EQ(parsePlatform("iphone"), Platform::iPhone);
    EXPECT_EQ(parsePlatform("ANDROID"), Platform::Android);
    // The whole name must match: a beginning such as "Win" or a space at the end is refused.
    for (const char* bad : {"", "Linux", "ios", "iPhone ", "Win"}) EXPECT_EQ(parsePlatform(bad), std::nullopt) << bad;
}

TEST(Platform, ALinuxDesktopIsWindowsUntilToldOtherwise) {
    resetPlatformFacts();
    EXPECT_EQ(platform(), Platform::Windows);
    EXPECT_STREQ(platformName(), "Windows");
    setPlatform(Platform::iPad);
    EXPECT_EQ(platform(), Platform::iPad);
    EXPECT_STREQ(platformName(), "iPad");
    resetPlatformFacts();
    EXPECT_EQ(platform(), Platform::Windows);
}

// The first usable variable decides, in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. "pt_BR:en"
// is a list whose first entry is cut to "pt". An empty LANGUAGE or the one-letter "x" is passed
// over, but "C" in LC_ALL is an answer, English, and hides the French LANG.
TEST(Platform, TheDeviceLanguageComesFromTheEnvironment) {
    resetPlatformFacts();
    using V = std::optional<std::string>;
    struct Case {
        // An empty optional stands for an unset variable, which differs from one set to "".
        V language, lcAll, lcMessages, lang;
        const char* expected;
    } cases[] = {
        {{}, {}, {}, {}, "en"},
        {{}, {}, {}, "fr_FR.UTF-8", "fr"},
        {{}, {}, "de_DE.UTF-8", "fr_FR.UTF-8", "de"},
        {{}, "es_ES", "de_DE", "fr_FR", "es"},
        {"pt_BR:en", "es_ES", {}, {}, "pt"},
        {"", {}, {}, "zh_CN.GB2312", "zh"},
        {{}, "C", {}, "fr_FR.UTF-8", "en"},
        {{}, {}, {}, "POSIX", "en"},
        {{}, {}, {}, "DE", "de"},
        {"x", {}, {}, "fr", "fr"},
    };
    for (const auto& c : cases) {
        // All four are set or unset in each pass, so the environment of the test run cannot leak
        // in.
        EnvVar a("LANGUAGE", c.language), b("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages),
            l("LANG", c.lang);
        EXPECT_EQ(deviceLanguage(), c.expected) << c.language.value_or("-") << " " << c.lcAll.value_or("-")
                                                << " " << c.lcMessages.value_or("-") << " "
                                                << c.lang.value_or("-");
    }
}

TEST(Platform, TheSetterOverridesTheEnvironment) {
    EnvVar l("LANG", "fr_FR.UTF-8"), a("LC_ALL", std::nullopt), g("LANGUAGE", std::nullopt);
    setDeviceLanguage("de");
    EXPECT_EQ(deviceLanguage(), "de");
    // An empty language lifts the override, and the environment counts again.
    setDeviceLanguage("");
    EXPECT_EQ(deviceLanguage(), "fr");
    resetPlatformFacts();
}
