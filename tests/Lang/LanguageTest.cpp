/*
 * Checks the text and image tables of five languages, first as data and then through the lookups
 * the game uses. English is the reference: its keys decide what each translation must hold. The
 * byte-level helpers judge single strings, and the table tests apply them to raw entries and to
 * sentences joined as the screens join them. Those tests read textTable and imageTable directly,
 * while the tests on SelectedLanguage go through gLanguage and gRes, whose selection is shared by
 * the whole process and so is reset around each test.
 */
#include "Lang/Language.h"

#include "engine/sys/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace {

// English is left out because these are the tables compared against it; checks that judge a text
// by itself use the full list below.
constexpr std::array kTranslations = {Language::French, Language::German, Language::Spanish,
                                      Language::Portuguese};
constexpr std::array kAllLanguages = {Language::English, Language::French, Language::German,
                                      Language::Spanish, Language::Portuguese};

// Texts that a screen glues to a number with nothing in between, so they
// carry the space themselves.
const std::vector<std::string> kEndsWithSpace = {"SpinEarnLife1", "SpinEarnDiamond1", "UnlimiteTMRemain"};
// Both lists bind in two directions: a key named here must have its blank, and a key not named
// must have none. A new text that is glued to a number has to be added.
const std::vector<std::string> kStartsWithSpace = {"SpinEarnLife2", "SpinEarnDiamond2", "SpinEarnDiamond2_1"};

bool contains(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    // Plain char may be signed, and a negative value would spoil the comparison and the shifts
    // below.
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 0xC3 shifted right by 5 is 6, so two bytes. A continuation
    // byte such as 0xA9 fits no pattern and gives 0, so it cannot begin a sequence.
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // Also catches a sequence cut off by the end of the string, before the loop would read past
    // it.
    if (n == 0 || i + n > s.size()) return 0;
    // Each following byte must begin with the bits 10, so 0xA9 shifted right by 6 is 2 and passes.
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
    return n;
}

// Advances by whole sequences, so a stray continuation byte is met as a first byte and rejected.
// An empty string passes; emptiness is checked separately.
bool isValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = utf8Length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Any whitespace a label would show at its edge: ASCII or a no-break space.
bool startsWithBlank(const std::string& s) {
    // The no-break space takes two bytes in UTF-8, which isspace cannot recognise one at a time.
    // Searching backwards from position 0 tests the beginning only.
    return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) || s.rfind("\u00a0", 0) == 0);
}
bool endsWithBlank(const std::string& s) {
    // The size is tested first because size() - 2 is unsigned and would wrap around for a string
    // of one byte.
    return !s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) ||
                          (s.size() >= 2 && s.compare(s.size() - 2, 2, "\u00a0") == 0));
}

// Compares the key sets both ways and ignores the values. Equal sets give an empty string, which
// the caller takes as nothing to report; otherwise the result reads like "French missing: Buy;
// extra: none".
std::string describeKeyDifferences(const TextTable& reference, const TextTable& table) {
    std::string missing, extra;
    for (const auto& key : reference.keys())
        if (!table.contains(key)) missing += " " + key;
    for (const auto& key : table.keys())
        if (!reference.contains(key)) extra += " " + key;
    if (missing.empty() && extra.empty()) return {};
    return table.name() + " missing:" + (missing.empty() ? " none" : missing) +
           "; extra:" + (extra.empty() ? " none" : extra);
}

// Collects warnings while alive; puts the previous log sink back afterwards.
class WarningCapture {
public:
    WarningCapture() {
        // The sink holds a pointer to this object, so it must be taken out again before the object
        // goes; the destructor does that by putting the previous sink back.
        previous_ = engine::log::setSink([this](engine::log::Level level, const std::string& line) {
            if (level == engine::log::Level::Warn) lines.push_back(line);
        });
    }
    ~WarningCapture() { engine::log::setSink(previous_); }
    std::vector<std::string> lines;

private:
    engine::log::Sink previous_;
};

// Resets before a test as well as after it, so neither an earlier selection nor a failed test can
// change what the next one reads.
class SelectedLanguage : public ::testing::Test {
protected:
    void SetUp() override { resetBoth(); }
    void TearDown() override { resetBoth(); }
    static void resetBoth() {
        gLanguage.reset();
        gRes.reset();
    }
};

}  // namespace

TEST(LanguageTables, EveryLanguageHoldsExactlyTheEnglishKeys) {
    std::string report;
    for (Language language : kTranslations) {
        // Texts and images are compared apart, and all differences are gathered before the one
        // check, so a single run lists every language that is off.
        for (const auto& diff : {describeKeyDifferences(textTable(Language::English), textTable(language)),
                                 describeKeyDifferences(imageTable(Language::English), imageTable(language))})
            if (!diff.empty()) report += diff + "\n";
    }
    EXPECT_TRUE(report.empty()) << report;
}

TEST(LanguageTables, EveryTextIsPlainUtf8WithBlanksOnlyWhereAJoinNeedsThem) {
    for (Language language : kAllLanguages) {
        for (const TextTable* table : {&textTable(language), &imageTable(language)}) {
            for (const auto& key : table->keys()) {
                // The key comes from this same table, so the lookup has a value to dereference.
                const std::string text = *table->find(key);
                SCOPED_TRACE(table->name() + " " + key + ": \"" + text + "\"");
                EXPECT_FALSE(text.empty());
                EXPECT_TRUE(isValidUtf8(text));
                // Rules out format placeholders, markup, escapes and line breaks, so a text can be
                // shown just as it stands.
                EXPECT_EQ(text.find_first_of("%{}<>\\\t\n\r"), std::string::npos) << "not plain";
                EXPECT_EQ(text.find("  "), std::string::npos);
                EXPECT_EQ(endsWithBlank(text), contains(kEndsWithSpace, key));
                EXPECT_EQ(startsWithBlank(text), contains(kStartsWithSpace, key));
            }
        }
    }
}

// Builds every text the screens join with numbers or names, the way they join
// them, and checks the result reads as one sentence: single spaces, nothing
// dangling at the edges, and no number glued to a word.
TEST(LanguageTables, JoinedTextsReadWellInEveryLanguage) {
    for (Language language : kAllLanguages) {
        const TextTable& t = textTable(language);
        // The spaces written here are those the screens add. Where a number stands without them,
        // as the 5 between SpinEarnLife1 and SpinEarnLife2, the texts must bring their own.
        std::vector<std::string> joins = {
            t["Achievement2Dec1"] + " 40 " + t["Achievement2Dec2"],
            t["Achievement3Dec"] + " 20",
            t["Level"] + " 12",
            t["HardLevel"] + " 12",
            t["Save"] + " 30%",
            t["SpinEarnLife1"] + "5" + t["SpinEarnLife2"],
            t["SpinEarnDiamond1"] + "3" + t["SpinEarnDiamond2"],
            t["SpinEarnDiamond1"] + "1" + t["SpinEarnDiamond2_1"],
            "Ann " + t["AskYouForLife"],
            "Ann " + t["GiveYouLife"],
            "- " + t["StreakTip1"],
            "- " + t["UseStreakRewardTip"],
            "2 " + t["Days"],
            "2 " + t["Hours"],
            t["UnlimiteTMRemain"] + "2 " + t["Days"],
            t["UnlimiteTMRemain"] + "10:00",
        };
        // These kinds share one shape, a number between two parts; kinds 2 and 3 are listed above
        // because 3 has a single part with the number last.
        for (int kind = 4; kind <= 8; ++kind) {
            const std::string k = "Achievement" + std::to_string(kind);
            joins.push_back(t[k + "Dec1"] + " 500 " + t[k + "Dec2"]);
        }
        for (const char* count : {" 1 ", " 2 ", " 3 "})
            joins.push_back(t["WatchVideo1"] + count + t["WatchVideo2"]);

        for (const auto& s : joins) {
            SCOPED_TRACE(t.name() + ": \"" + s + "\"");
            EXPECT_EQ(s.find("  "), std::string::npos);
            EXPECT_FALSE(startsWithBlank(s));
            EXPECT_FALSE(endsWithBlank(s));
            // Looks at neighbouring bytes and counts those from 0x80 up as letters, so accented
            // words are covered. "5Leben" fails at 0, while "30%" and "10:00" pass. A no-break
            // space beside a number fails as well, since its bytes are in that range.
            for (std::size_t i = 0; i + 1 < s.size(); ++i) {
                const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
                const bool letterThenDigit = (std::isalpha(a) || a >= 0x80) && std::isdigit(b);
                const bool digitThenLetter = std::isdigit(a) && (std::isalpha(b) || b >= 0x80);
                EXPECT_FALSE(letterThenDigit || digitThenLetter) << "number glued to a word at " << i;
            }
        }
    }
}

TEST(LanguageTables, TheTitleStaysOrbalonInEveryLanguage) {
    const TextTable& english = textTable(Language::English);
    for (Language language : kTranslations) {
        const TextTable& table = textTable(language);
        EXPECT_EQ(table["Achievement4Name"], "Orbalon") << table.name();
        for (const auto& key : english.keys()) {
            // The English text decides where the name is required; keys that do not mention it
            // there are skipped.
            if (english[key].find("Orbalon") == std::string::npos) continue;
            EXPECT_NE(table[key].find("Orbalon"), std::string::npos) << table.name() << " " << key;
        }
    }
}

TEST(LanguageTables, WordCarryingPicturesFollowTheLanguage) {
    struct Row {
        Language language;
        const char* hours;
        const char* diamonds;
        const char* freeBooster;
    };
    const Row rows[] = {
        {Language::English, "cuxiao_2hours.png", "cuxiao_dia.png", "anniu_kanshipin_yingyu.png"},
        {Language::German, "cuxiao_2hours_de.png", "cuxiao_dia_de.png", "anniu_kanshipin_deyu.png"},
        {Language::Spanish, "cuxiao_2hours_sp.png", "cuxiao_dia_sp.png", "anniu_kanshipin_xiyu.png"},
        {Language::French, "cuxiao_2hours_fr.png", "cuxiao_dia_fr.png", "anniu_kanshipin_fr.png"},
        {Language::Portuguese, "cuxiao_2hours_pt.png", "cuxiao_dia_pt.png", "anniu_kanshipin_pt.png"},
    };
    for (const Row& row : rows) {
        const TextTable& images = imageTable(row.language);
        SCOPED_TRACE(images.name());
        // Exactly the three pictures compared below, so adding a picture key means extending the
        // rows here too.
        EXPECT_EQ(images.size(), 3u);
        EXPECT_EQ(images["SuperSaleHourImg"], row.hours);
        EXPECT_EQ(images["SuperSaleDiamondImg"], row.diamonds);
        EXPECT_EQ(images["FreeBoosterImg"], row.freeBooster);
    }
}

TEST_F(SelectedLanguage, ReadsEnglishUntilALanguageIsSelected) {
    EXPECT_EQ(gLanguage["Buy"], "Buy");
    EXPECT_EQ(gRes["FreeBoosterImg"], "anniu_kanshipin_yingyu.png");

    gLanguage.select(Language::German);
    gRes.select(Language::German);
    EXPECT_EQ(gLanguage.language(), Language::German);
    EXPECT_EQ(gLanguage["Buy"], "Kaufen");
    EXPECT_EQ(gLanguage.find("Buy"), std::optional<std::string>("Kaufen"));
    EXPECT_EQ(gRes["FreeBoosterImg"], "anniu_kanshipin_deyu.png");

    // Only the texts change language here; gRes is left on German on purpose to show that the two
    // selections do not follow each other.
    gLanguage.select(Language::Portuguese);
    EXPECT_EQ(gLanguage["Buy"], "Comprar");
    EXPECT_EQ(gRes["FreeBoosterImg"], "anniu_kanshipin_deyu.png") << "the image table is chosen on its own";
}

TEST_F(SelectedLanguage, AMissingKeyReadsEmptyAndIsReportedOncePerKey) {
    // Must exist before the table is built, because the repeated key is reported during
    // construction.
    WarningCapture warnings;
    const TextTable table("Fixture", {{"Here", "text"}, {"Twice", "first"}, {"Twice", "second"}});
    ASSERT_EQ(warnings.lines.size(), 1u) << "a repeated key is reported when the table is built";
    EXPECT_NE(warnings.lines[0].find("Twice"), std::string::npos);
    EXPECT_EQ(table["Twice"], "first");
    // Emptied so that the counts and positions below cover lookups alone.
    warnings.lines.clear();

    EXPECT_EQ(table["Here"], "text");
    EXPECT_EQ(table["Gone"], "");
    EXPECT_EQ(table["Gone"], "");
    EXPECT_EQ(table["Lost"], "");
    // Three failed reads but two warnings: the second read of "Gone" adds none, and "Lost" is a
    // key of its own.
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_NE(warnings.lines[0].find("Fixture"), std::string::npos);
    EXPECT_NE(warnings.lines[0].find("Gone"), std::string::npos);
    EXPECT_NE(warnings.lines[1].find("Lost"), std::string::npos);

    // Asking whether a text exists is not a fault and stays quiet.
    EXPECT_EQ(table.find("Nowhere"), std::nullopt);
    EXPECT_FALSE(table.contains("Nowhere"));
    EXPECT_EQ(table.find("Here"), std::optional<std::string>("text"));
    EXPECT_EQ(warnings.lines.size(), 2u);

    // The same holds through the global the game reads (a fresh key each
    // run, since the shared table reports a key only once).
    static int run = 0;
    // The counter grows when the test is repeated within one process, giving NoSuchKeyAnywhere1,
    // then NoSuchKeyAnywhere2, so the warning expected below appears each time.
    const std::string absent = "NoSuchKeyAnywhere" + std::to_string(++run);
    EXPECT_EQ(gLanguage[absent], "");
    ASSERT_EQ(warnings.lines.size(), 3u);
    EXPECT_NE(warnings.lines[2].find(absent), std::string::npos);
    EXPECT_FALSE(gLanguage.contains(absent));
}
