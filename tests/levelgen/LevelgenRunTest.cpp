// Runs the level generator itself: a run is byte-for-byte repeatable and
// gives what the build put in the resource tree, and a design that breaks
// its rules stops it with a message naming the fault instead of writing
// levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tool comes from the build tree and its inputs from the source tree, so an edited design is
// read at once, while the tool must have been built first.
const fs::path kTool = fs::path(ORBALON_TEST_BINARY_DIR) / "tools/levelgen/levelgen";
const fs::path kDesign = fs::path(ORBALON_SOURCE_DIR) / "assets/levels/design.json";
const fs::path kPlays = fs::path(ORBALON_SOURCE_DIR) / "assets/levels/plays.json";

// Binary mode keeps the bytes as they are, which the comparison of runs relies on. A file that
// cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Maps each bare file name to its whole contents, so comparing two maps with == checks names and
// bytes whatever order the directory lists them in. Subdirectories are not entered, and a missing
// root throws.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(root))
    if (e.is_regular_file()) files[e.path().filename().string()] = readFile(e.path());
  return files;
}

class LevelgenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work = fs::path(ORBALON_TEST_BINARY_DIR) / "levelgen-test" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted run may have left. The directory bears the test's name, so tests
    // do not share files.
    fs::remove_all(work);
    fs::create_directories(work);
    // A fatal failure here keeps the test body from running; TearDown still removes the directory.
    ASSERT_TRUE(fs::exists(kTool)) << kTool;
  }
  void TearDown() override { fs::remove_all(work); }

  // Runs the tool; answers its exit status, its error output in `err`.
  // As the build runs it, with the bot's plays.
  int run(const fs::path& design, const fs::path& out, std::string& err, const fs::path& plays = kPlays) {
    fs::path errFile = work / "stderr.txt";
    // The quotes keep paths with spaces whole in the shell, and 2> empties the file first, so err
    // holds this run's output alone.
    std::string cmd = "\"" + kTool.string() + "\" \"" + design.string() + "\" \"" + out.string() + "\" --plays \"" +
                      plays.string() + "\" 2>\"" + errFile.string() + "\"";
    int rc = std::system(cmd.c_str());
    err = readFile(errFile);
    // std::system gives a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which also counts as nonzero.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  // The shipped design with one text replaced.
  fs::path designWith(const std::string& from, const std::string& to) {
    // Replaces the first occurrence only, and from must match the design's text to the space. If
    // it is not found, the test is marked failed but goes on with the unchanged design.
    std::string text = readFile(kDesign);
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    fs::path p = work / "design.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // tool reads it.
    std::ofstream(p) << text;
    return p;
  }

  fs::path work;
};

TEST_F(LevelgenRun, TwoRunsWriteTheSameBytesAsTheBuild) {
  std::string err;
  ASSERT_EQ(run(kDesign, work / "a", err), 0) << err;
  ASSERT_EQ(run(kDesign, work / "b", err), 0) << err;
  auto a = tree(work / "a"), b = tree(work / "b");
  // Without the count, two empty directories would compare as equal.
  EXPECT_EQ(a.size(), 615u);
  EXPECT_TRUE(a == b) << "two runs differ";
  EXPECT_TRUE(a == tree(fs::path(ORBALON_RES_DIR) / "Levels")) << "the build's level files are not the design's";
}

TEST_F(LevelgenRun, ADesignThatBreaksItsRulesIsRefusedWithItsFault) {
  struct Case {
    const char* what;
    std::string from, to;
    std::string message;
  };
  // Each case makes one edit: ending the last range at 600, for example, leaves levels 601 to 615
  // in no range.
  const Case cases[] = {
      {"a kind before its lesson", "\"21\": {\"shape\": \"mushroom\", \"pattern\": \"rows\", \"goal\": 4, \"feature\": {\"crystal\": 8}}",
       "\"21\": {\"shape\": \"mushroom\", \"pattern\": \"rows\", \"goal\": 4, \"feature\": {\"crystal\": 8, \"death\": 2}}",
       "level 21: \"death\" is taught only at level 121"},
      {"a one-shot win outside a lesson", "\"43\": {\"shape\": \"teeth\"}", "\"43\": {\"shape\": \"teeth\", \"oneShot\": true}",
       "level 43: \"oneShot\" is for a lesson level only"},
      {"levels no range holds", "{\"levels\": [451, 615]", "{\"levels\": [451, 600]", "cover levels 1 to 615"},
      {"an unknown figure", "\"shape\": \"funnel\", \"pattern\": \"rows\", \"rows\": 6",
       "\"shape\": \"spiral\", \"pattern\": \"rows\", \"rows\": 6", "unknown name \"spiral\""},
      {"broken JSON", "\"seed\": 615,", "\"seed\": 615", "parse error"},
      {"a steady band that holds nothing", "\"spread\": 1.5", "\"spread\": 0.9", "spread must be above 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path out = work / "out";
    // Files left by an earlier case would otherwise count as written by this one.
    fs::remove_all(out);
    std::string err;
    EXPECT_NE(run(designWith(c.from, c.to), out, err), 0);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(out) && !fs::is_empty(out)) << "levels written from a broken design";
  }
  // A damaged file of the bot's plays stops it too, naming the file.
  fs::path plays = work / "plays.json";
  // The play has two entries where three are needed; the design is the shipped one, so only this
  // file is at fault.
  std::ofstream(plays) << "{\"seeds\": [1], \"levels\": {\"7\": {\"key\": \"ab\", \"plays\": [[1, 2]]}}}";
  std::string err;
  EXPECT_NE(run(kDesign, work / "out", err, plays), 0);
  EXPECT_NE(err.find("plays.json: level 7: a play is not [won, shots, score]"), std::string::npos) << err;
}

}  // namespace
