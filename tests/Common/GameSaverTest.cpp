/*
 * Checks how values pass through GameSaver: saves turn them into text in the key-value store, and
 * reads turn the text back or give nothing when it does not fit. The store has two levels here:
 * stored sees a value as soon as it is saved, onDisk sees it after a flush. The flags of a save
 * choose whether it flushes and whether it may be mirrored as an upload, which the fixture
 * collects in uploads.
 */
#include "Common/GameSaver.h"

#include <gtest/gtest.h>

#include "GameDataFixture.h"

using testsupport::GameDataTest;

namespace {

class GameSaverTest : public GameDataTest {};

TEST_F(GameSaverTest, ValuesAreStoredInTheirTextForms) {
    struct Case {
        Value value;
        const char* text;
    };
    // In binary, 0.1 + 0.2 is 0.30000000000000004; cut to 14 significant digits it becomes 0.3.
    // Minus zero loses its sign.
    const Case cases[] = {
        {true, "true"},
        {false, "false"},
        {-1, "-1"},
        {42, "42"},
        {3.0, "3"},                 // a whole number has no decimal point
        {-0.0, "0"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},         // 14 significant digits
        {1.0 / 3, "0.33333333333333"},
        {1773144000, "1773144000"},  // a time stamp keeps every digit
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // saveString is given values of every kind on purpose: the text follows the kind of the
        // value, not the name of the save.
        GameSaver::saveString("k", c.value, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
        EXPECT_EQ(stored("k"), c.text) << c.value.describe();
    }
    // Whatever the save's name, the value is written by its own kind.
    GameSaver::saveBool("UnlimitedLifeStartTM", -1, JF::NO_UPLOAD_DATA);
    EXPECT_EQ(stored("UnlimitedLifeStartTM"), "-1");
    EXPECT_EQ(GameSaver::readInt("UnlimitedLifeStartTM"), -1);
    // The text "-1" is neither "true" nor "false", so the boolean read finds nothing although it
    // was written by saveBool.
    EXPECT_EQ(GameSaver::readBool("UnlimitedLifeStartTM"), std::nullopt);
    GameSaver::saveInt("n", true);
    EXPECT_EQ(stored("n"), "true");
}

TEST_F(GameSaverTest, ReadsFollowTheStoredText) {
    // One stored text and what each kind of read makes of it. asNumber serves readInt and
    // readFloat alike, since both give the same number.
    struct Case {
        std::optional<std::string> text;  // nothing: the key is missing
        std::optional<bool> asBool;
        std::optional<double> asNumber;
        std::optional<std::string> asText;
    };
    using std::nullopt;
    // A number counts when the whole text is one finite decimal number. strtod alone would take 12
    // from "12abc", skip the space in " 5" and accept "0x10", "nan" and "inf"; here all of these
    // give nothing.
    const Case cases[] = {
        {nullopt, nullopt, nullopt, nullopt},
        {"", nullopt, nullopt, nullopt},  // the empty text is nothing, for every read
        {"true", true, nullopt, "true"},
        {"false", false, nullopt, "false"},
        {"TRUE", nullopt, nullopt, "TRUE"},  // exact and case-sensitive
        {"1", nullopt, 1, "1"},
        {"-1", nullopt, -1, "-1"},
        {"12.5", nullopt, 12.5, "12.5"},  // readInt keeps the fraction
        {"1e3", nullopt, 1000, "1e3"},
        {"-0.25", nullopt, -0.25, "-0.25"},
        {"12abc", nullopt, nullopt, "12abc"},
        {" 5", nullopt, nullopt, " 5"},
        {"0x10", nullopt, nullopt, "0x10"},
        {"nan", nullopt, nullopt, "nan"},
        {"inf", nullopt, nullopt, "inf"},
        {"1e400", nullopt, nullopt, "1e400"},  // no finite number
    };
    for (const Case& c : cases) {
        // Written straight to the store, since several of these texts would never come from saving
        // a number or a boolean.
        auto& kv = engine::KeyValueStore::instance();
        if (c.text) kv.setString("k", *c.text);
        else kv.remove("k");
        std::string label = c.text ? "\"" + *c.text + "\"" : "missing";
        EXPECT_EQ(GameSaver::readBool("k"), c.asBool) << label;
        EXPECT_EQ(GameSaver::readInt("k"), c.asNumber) << label;
        EXPECT_EQ(GameSaver::readFloat("k"), c.asNumber) << label;
        EXPECT_EQ(GameSaver::readString("k"), c.asText) << label;
        // The old layout's reads are the same reads.
        EXPECT_EQ(GameSaver::readXMLBool("k"), c.asBool) << label;
        EXPECT_EQ(GameSaver::readXMLInt("k"), c.asNumber) << label;
        EXPECT_EQ(GameSaver::readXMLFloat("k"), c.asNumber) << label;
        EXPECT_EQ(GameSaver::readXMLString("k"), c.asText) << label;
    }
}

TEST_F(GameSaverTest, OnlyASaveWithoutTheSkipFlagReachesTheDisk) {
    // NO_FLUSH_DATA leaves the value in the store's memory, where reads find it but a restart
    // would not.
    GameSaver::saveInt("Pending", 7, JF::NO_UPLOAD_DATA, JF::NO_FLUSH_DATA);
    EXPECT_EQ(GameSaver::readInt("Pending"), 7);  // visible at once
    EXPECT_EQ(onDisk("Pending"), std::nullopt);

    GameSaver::saveInt("Flushed", 8, JF::NO_UPLOAD_DATA, JF::FLUSH_DATA);
    EXPECT_EQ(onDisk("Flushed"), "8");
    EXPECT_EQ(onDisk("Pending"), "7");  // a flush commits everything before it

    GameSaver::saveBool("Plain", true);  // no flags: flush
    EXPECT_EQ(onDisk("Plain"), "true");

    // Asking for an upload does not bring a flush with it; the value waits for the next one.
    GameSaver::saveString("Later", "x", JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    EXPECT_EQ(onDisk("Later"), std::nullopt);
    GameSaver::flush();
    EXPECT_EQ(onDisk("Later"), "x");
}

TEST_F(GameSaverTest, OnlyBooleanSavesAreMirroredAndOnlyWithASocialLogin) {
    // Besides showing that nothing is mirrored without a login, this leaves "false" in the store,
    // which the last check relies on.
    GameSaver::saveBool("Music", false);
    EXPECT_TRUE(uploads.empty()) << "no social login";

    GlobalData["FacebookID"] = "fb42";
    // Starts as "unset" so that a signal that never came can be told from one that found the key
    // missing.
    std::optional<std::string> storedWhenMirrored = std::string("unset");
    auto heard = DataSignals::singleKeyUpload.subscribe(
        [&](const std::string&, const std::string& key, const std::string&) { storedWhenMirrored = stored(key); });
    GameSaver::saveBool("Music", true);
    // Of the saves from here on none is mirrored: this one declines the upload, saveXMLBool does
    // not mirror, and numbers and texts stay local even with UPLOAD_DATA.
    GameSaver::saveBool("Sound", true, JF::NO_UPLOAD_DATA);
    GameSaver::saveXMLBool("Rated", true);
    GameSaver::saveInt("Gold", 5, JF::UPLOAD_DATA);
    GameSaver::saveFloat("MapY", 5, JF::UPLOAD_DATA);
    GameSaver::saveString("Name", "x", JF::UPLOAD_DATA);
    EXPECT_EQ(uploads, std::vector<std::string>{"fb42:Music=true"});
    EXPECT_EQ(storedWhenMirrored, "false") << "the mirror goes out before the store is written";
}

}  // namespace
