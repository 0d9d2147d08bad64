/*
 * Checks where a setting's value comes from: the environment variable with the ORBALON_ prefix,
 * then settings.json in the writable path, then the caller's default. The fixture points the
 * writable path at a temporary folder. Settings are read again with reload after the file or the
 * path changes, while a changed environment variable counts at once.
 */
#include "Lib/Settings.h"

#include <gtest/gtest.h>

#include "engine/sys/Files.h"
#include "support/EnvVar.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WorkingDir.h"

using testsupport::EnvVar;
using testsupport::LogCapture;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files::setWritablePath(dir.path());
        Settings::reload();
    }
    // Puts the engine's paths back before reloading, so that later tests do not keep values from
    // the temporary folder.
    void TearDown() override {
        engine::files::reset();
        Settings::reload();
    }
    void writeSettings(const std::string& text) {
        dir.write("settings.json", text);
        Settings::reload();
    }

    testsupport::TempDir dir;
    // Both variables are unset for the test, as a value from the machine's own environment would
    // win over the file.
    EnvVar noId{"ORBALON_ACCOUNT_APP_ID", std::nullopt};
    EnvVar noSecret{"ORBALON_ACCOUNT_APP_SECRET", std::nullopt};
};

}  // namespace

TEST_F(SettingsTest, TheEnvironmentComesBeforeTheFileAndTheFileBeforeTheDefault) {
    EXPECT_EQ(Settings::get("ACCOUNT_APP_ID", "none"), "none");
    writeSettings(R"({"ACCOUNT_APP_ID": "from-file", "ACCOUNT_APP_SECRET": "file-secret"})");
    EXPECT_EQ(Settings::get("ACCOUNT_APP_ID", "none"), "from-file");
    EnvVar id("ORBALON_ACCOUNT_APP_ID", "from-env");
    EXPECT_EQ(Settings::get("ACCOUNT_APP_ID", "none"), "from-env");
    EXPECT_EQ(Settings::get("ACCOUNT_APP_SECRET", ""), "file-secret");
}

// --data-dir rel/data: the file lies in the working directory's rel/data,
// not in the resource search paths, and stays found when the working
// directory changes later.
TEST_F(SettingsTest, ARelativeDataDirectoryIsReadFromTheWorkingDirectory) {
    dir.write("rel/data/settings.json", R"({"ACCOUNT_APP_ID": "relative"})");
    {
        // The working directory is changed only within this block, so the later reload finds the
        // file only if the relative path was made a full one here.
        testsupport::WorkingDir here(dir.path());
        engine::files::setWritablePath("rel/data");
    }
    engine::files::addSearchPath(dir.file("res"));
    Settings::reload();
    EXPECT_EQ(Settings::get("ACCOUNT_APP_ID", "none"), "relative");
    EXPECT_EQ(engine::files::getWritablePath(), dir.file("rel/data/"));
}

TEST_F(SettingsTest, ABadFileGivesTheDefaultsAndAWarningThatQuotesNothingOfIt) {
    // An object cut off in the middle, a value without quotes, and valid JSON that is an array
    // instead of an object.
    for (const char* text : {R"({"ACCOUNT_APP_SECRET": "s3cr3t-value)", R"({"ACCOUNT_APP_SECRET": s3cr3t})",
                             R"(["s3cr3t-value"])"}) {
        LogCapture log;
        writeSettings(text);
        EXPECT_EQ(Settings::get("ACCOUNT_APP_SECRET", "default"), "default") << text;
        ASSERT_EQ(log.warnings().size(), 1u) << text;
        EXPECT_NE(log.warnings()[0].find(dir.file("settings.json")), std::string::npos) << log.warnings()[0];
        EXPECT_EQ(log.warnings()[0].find("s3cr3t"), std::string::npos) << log.warnings()[0];
    }
}

// A wrong type costs only its own entry: the number is dropped and the text beside it still loads.
// The warning names the key but not the value.
TEST_F(SettingsTest, AnEntryThatIsNoTextIsIgnoredByName) {
    LogCapture log;
    writeSettings(R"({"ACCOUNT_APP_ID": 123456, "ACCOUNT_APP_SECRET": "kept"})");
    EXPECT_EQ(Settings::get("ACCOUNT_APP_ID", "none"), "none");
    EXPECT_EQ(Settings::get("ACCOUNT_APP_SECRET", ""), "kept");
    EXPECT_TRUE(log.has(engine::log::Level::Warn, {"ACCOUNT_APP_ID"}));
    EXPECT_EQ(log.count("123456"), 0u);
}
