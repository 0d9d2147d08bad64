// Every text key the game's code reads through gLanguage["..."] exists in
// all five tables. A failure lists the missing keys by language, with the
// file that reads each.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "Lang/Language.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Key -> the source files (relative to src/) that read it.
std::map<std::string, std::set<std::string>> keysReadBySources() {
    const fs::path src = fs::path(ORBALON_SOURCE_DIR) / "src";
    const std::regex read(R"re(gLanguage\s*\[\s*"([^"]+)"\s*\])re");
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), read), end; it != end; ++it)
            keys[(*it)[1].str()].insert(fs::relative(entry.path(), src).string());
    }
    return keys;
}

TEST(KeysRead, EveryKeyTheCodeReadsIsInEveryLanguage) {
    auto keys = keysReadBySources();
    // The title alone reads several; an empty scan means the pattern broke.
    ASSERT_TRUE(keys.count("Start") && keys.count("WelcomeBack") && keys.count("WelcomeBackInfo"))
        << "the scan of the sources found too little";
    std::string missing;
    for (auto language : {Language::English, Language::French, Language::German, Language::Spanish,
                          Language::Portuguese}) {
        const TextTable& table = textTable(language);
        std::string list;
        for (const auto& [key, files] : keys) {
            if (table.contains(key)) continue;
            list += "\n    " + key + " (read in";
            for (const auto& f : files) list += " " + f;
            list += ")";
        }
        if (!list.empty()) missing += "\n  " + table.name() + ":" + list;
    }
    EXPECT_TRUE(missing.empty()) << "keys missing from the language tables:" << missing;
}

TEST(KeysRead, TheWordCarryingPicturesAreFramesOfTheUiSheet) {
    // gRes names sprite frames of Tex/stageui, drawn with each language's words.
    std::ifstream in(std::string(ORBALON_RES_DIR) + "/Tex/stageui.plist");
    ASSERT_TRUE(in) << "the generated sheet is there";
    std::stringstream text;
    text << in.rdbuf();
    std::string plist = text.str();
    std::set<std::string> names;
    for (auto language : {Language::English, Language::French, Language::German, Language::Spanish,
                          Language::Portuguese}) {
        const TextTable& images = imageTable(language);
        for (const char* key : {"SuperSaleHourImg", "SuperSaleDiamondImg", "FreeBoosterImg"}) {
            auto name = images.find(key);
            ASSERT_TRUE(name) << images.name() << " " << key;
            EXPECT_NE(plist.find("<key>" + *name + "</key>"), std::string::npos) << *name << " is a frame of stageui";
            names.insert(*name);
        }
    }
    EXPECT_EQ(names.size(), 15u) << "each language has pictures of its own";
}

}  // namespace
