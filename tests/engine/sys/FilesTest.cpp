/*
 * Checks how the files functions find, read, write and remove files. A resource name is first
 * mapped to the format in use and then looked up in the search paths in the order they were added,
 * while readFile takes its path literally. Relative names for writing and removing lie under the
 * writable directory. Search paths, writable directory and product name are settings of the whole
 * process, so the fixture resets them around each of its tests and gives each a temporary
 * directory of its own.
 */
#include "engine/sys/Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/EnvVar.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::EnvVar;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

class Files : public ::testing::Test {
protected:
    // Clears whatever an earlier test outside this fixture may have set.
    void SetUp() override { files::reset(); }
    // Runs before dir is destroyed, so no setting outlives the directory it points to.
    void TearDown() override { files::reset(); }
    TempDir dir;
};

// Returns the bare names, sorted because a directory iterator promises no order.
std::vector<std::string> entriesOf(const std::string& path) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// The mapping looks at the end of the name only: "notes.csb.txt" stays as it is. The double ending
// .pvr.ccz is replaced as one, giving map_01.png, while .pvr alone is not mapped. No file has to
// exist, so the test needs no fixture.
TEST(FileResolver, MapsOnlyTheFormatsWeDoNotShip) {
    struct Case {
        const char* name;
        const char* resolved;
    } cases[] = {
        {"MainScene/MainLayer.csb", "MainScene/MainLayer.json"},
        {"Tex/map_01.pvr.ccz", "Tex/map_01.png"},
        {"Sound/click.mp3", "Sound/click.wav"},
        {"Music/bg.ogg", "Music/bg.wav"},
        {"Tex/stageui.plist", "Tex/stageui.plist"},
        {"Tex/stageui.png", "Tex/stageui.png"},
        {"Levels/Level_1.json", "Levels/Level_1.json"},
        {"Tex/a.pvr", "Tex/a.pvr"},
        {"notes.csb.txt", "notes.csb.txt"},
        {"/abs/Sound/x.mp3", "/abs/Sound/x.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(files::resolvedName(c.name), c.resolved) << c.name;
}

TEST_F(Files, TheFirstSearchPathHoldingANameWins) {
    dir.write("a/Tex/both.plist", "from a");
    dir.write("b/Tex/both.plist", "from b");
    dir.write("b/Tex/only-b.plist", "only b");
    files::addSearchPath(dir.file("a"));
    // The slash at the end must make no difference to the lookups in b.
    files::addSearchPath(dir.file("b") + "/");

    EXPECT_EQ(files::fullPathFor("Tex/both.plist"), dir.file("a/Tex/both.plist"));
    EXPECT_EQ(files::getStringFromFile("Tex/both.plist"), "from a");
    EXPECT_EQ(files::getStringFromFile("Tex/only-b.plist"), "only b");
    EXPECT_TRUE(files::isFileExist("Tex/only-b.plist"));

    // A miss is an empty string from fullPathFor, but nullopt from the readers, which keeps a
    // missing file distinct from an empty one.
    EXPECT_EQ(files::fullPathFor("Tex/missing.plist"), "");
    EXPECT_FALSE(files::isFileExist("Tex/missing.plist"));
    EXPECT_EQ(files::getStringFromFile("Tex/missing.plist"), std::nullopt);
    EXPECT_EQ(files::getDataFromFile("Tex/missing.plist"), std::nullopt);
    // A folder of that name is no file.
    EXPECT_FALSE(files::isFileExist("Tex"));
}

TEST_F(Files, ADirectoryAddedAgainKeepsItsFirstPlace) {
    dir.write("a/Tex/both.plist", "from a");
    dir.write("b/Tex/both.plist", "from b");
    files::addSearchPath(dir.file("a") + "/");
    files::addSearchPath(dir.file("b"));
    // Had this moved a behind b, the lookup below would read "from b".
    files::addSearchPath(dir.file("a"));
    // Slashes at the end are dropped before comparing, so this is the b already listed.
    files::addSearchPath(dir.file("b") + "//");

    EXPECT_EQ(files::searchPaths(), (std::vector<std::string>{dir.file("a"), dir.file("b")}));
    EXPECT_EQ(files::getStringFromFile("Tex/both.plist"), "from a");
}

TEST_F(Files, AForeignNameIsReadFromOurFormat) {
    // Only the .json exists on disk, so both lookups below succeed only if the name is mapped
    // before the search.
    dir.write("res/MainScene/MainLayer.json", "{\"layout\":1}");
    files::addSearchPath(dir.file("res"));
    EXPECT_EQ(files::getStringFromFile("MainScene/MainLayer.csb"), "{\"layout\":1}");
    EXPECT_TRUE(files::isFileExist("MainScene/MainLayer.csb"));
}

TEST_F(Files, AbsolutePathsSkipTheSearch) {
    // The explicit length keeps the zero byte, at which a plain literal would end; the data read
    // back must hold all three bytes.
    std::string path = dir.write("elsewhere/data.bin", std::string("a\0b", 3));
    // This folder is never created; adding it must not disturb an absolute path.
    files::addSearchPath(dir.file("res"));
    EXPECT_EQ(files::fullPathFor(path), path);
    auto data = files::getDataFromFile(path);
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, (std::vector<std::uint8_t>{'a', 0, 'b'}));
}

TEST_F(Files, AFileNamedOnTheCommandLineIsReadAsGiven) {
    dir.write("res/only-in-res.json", "a resource");
    files::addSearchPath(dir.file("res"));
    std::string path = dir.write("given/answers.mp3", "as given");
    EXPECT_EQ(files::readFile(path), "as given");
    EXPECT_EQ(files::getStringFromFile(path), std::nullopt) << "as a resource the name is mapped to .wav";
    EXPECT_EQ(files::readFile("only-in-res.json"), std::nullopt) << "the working directory, not the search paths";

    // Capturing starts here, so only the two readFile calls below can put a warning into it.
    LogCapture log;
    EXPECT_EQ(files::readFile(dir.file("given/missing.json")), std::nullopt);
    EXPECT_EQ(files::readFile(dir.file("given")), std::nullopt) << "a folder is no file";
    EXPECT_TRUE(log.warnings().empty()) << "a missing file is no error here";
}

TEST_F(Files, TheWritableDirectoryComesFromTheOptionAndIsMadeOnDemand) {
    std::string wanted = dir.file("deep/data");
    files::setWritablePath(wanted);
    // The path comes back with a slash at the end, ready for a file name to be appended.
    EXPECT_EQ(files::getWritablePath(), wanted + "/");
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
}

TEST_F(Files, TheDefaultWritableDirectoryFollowsXdgThenHomeUnderTheProductsName) {
    // No writable path is set in this test, so the default applies. It is worked out anew on each
    // request: the second block gets another answer without a reset in between.
    files::setProductName("tetra");
    {
        EnvVar xdg("XDG_DATA_HOME", dir.file("xdg"));
        EXPECT_EQ(files::getWritablePath(), dir.file("xdg/tetra/"));
    }
    {
        EnvVar xdg("XDG_DATA_HOME", std::nullopt);
        EnvVar home("HOME", dir.file("home"));
        EXPECT_EQ(files::getWritablePath(), dir.file("home/.local/share/tetra/"));
        EXPECT_TRUE(std::filesystem::is_directory(dir.file("home/.local/share/tetra")));
    }
}

TEST_F(Files, WritingReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    files::setWritablePath(dir.file("w"));
    ASSERT_TRUE(files::writeStringToFile("OrbalonAnalytics.txt", "first version, rather long"));
    // The absolute path names the same file as the relative one above. The new text is shorter, so
    // writing over the old one in place would leave its tail behind.
    ASSERT_TRUE(files::writeStringToFile(dir.file("w/OrbalonAnalytics.txt"), "second"));
    EXPECT_EQ(dir.read("w/OrbalonAnalytics.txt"), "second");
    EXPECT_EQ(entriesOf(dir.file("w")), std::vector<std::string>{"OrbalonAnalytics.txt"});

    // Empty text is a valid content: the write succeeds and leaves a file of zero bytes.
    ASSERT_TRUE(files::writeStringToFile("OrbalonAnalytics.txt", ""));
    EXPECT_EQ(dir.read("w/OrbalonAnalytics.txt"), "");

    struct stat st {};
    ASSERT_EQ(::stat(dir.file("w/OrbalonAnalytics.txt").c_str(), &st), 0);
    // S_IRGRP is the read bit of the group, which a file of mode 0600 lacks.
    EXPECT_TRUE(st.st_mode & S_IRGRP) << "a plain file, not an owner-only temporary";
}

TEST_F(Files, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    files::setWritablePath(dir.file("w"));
    // A folder holds the name, so no file can be put in its place.
    std::filesystem::create_directories(dir.file("w/taken"));
    LogCapture log;
    EXPECT_FALSE(files::writeStringToFile("taken", "text"));
    EXPECT_TRUE(log.has(log::Level::Error, {"taken"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("w/taken")));
    // The failed attempt must clear away its temporary file too.
    EXPECT_EQ(entriesOf(dir.file("w")), std::vector<std::string>{"taken"});

    // Missing parent folders of a target are not created; the write fails instead.
    EXPECT_FALSE(files::writeStringToFile(dir.file("no/such/dir/f.txt"), "text"));
}

TEST_F(Files, RemovingAFile) {
    files::setWritablePath(dir.file("w"));
    ASSERT_TRUE(files::writeStringToFile("gone.txt", "x"));
    EXPECT_TRUE(files::removeFile("gone.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("w/gone.txt")));
    // True means that a file was really removed, so the second call answers false.
    EXPECT_FALSE(files::removeFile("gone.txt"));
}
