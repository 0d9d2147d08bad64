// Runs the generator itself: a full run is byte-for-byte repeatable, and a bad
// recipe stops it with a message that names the file instead of writing junk.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(ORBALON_TEST_BINARY_DIR) / "tools/assetgen/assetgen";
const fs::path kAssets = fs::path(ORBALON_SOURCE_DIR) / "assets";
// Each test works in its own folder: CTest runs them side by side.
fs::path kWork;

// A file that can't be opened reads as an empty string, so a missing output shows up as a failed
// comparison. Binary mode keeps the bytes exact, which the repeatability and verbatim checks
// depend on.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs the tool; returns its exit status and leaves its error output in `err`.
int run(const std::string& args, std::string& err) {
  // The redirection truncates this file on each call, so `err` holds only the latest run's
  // messages.
  fs::path errFile = kWork / "stderr.txt";
  // Only the tool and error file paths are quoted here. `args` goes to the shell as it stands, so
  // callers must quote their own paths.
  std::string cmd = "\"" + kTool.string() + "\" " + args + " 2>\"" + errFile.string() + "\"";
  int rc = std::system(cmd.c_str());
  err = readFile(errFile);
  // A command ended by a signal has no exit status and gives -1, which still counts as a failure
  // for callers comparing with 0.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// Keys are paths relative to `root`, so trees under different folders can be compared. Empty
// directories leave no entry.
std::map<std::string, std::string> tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readFile(e.path());
  return files;
}

class AssetgenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, which keeps parallel tests apart as long as test
    // names in this fixture differ.
    kWork = fs::path(ORBALON_TEST_BINARY_DIR) / "assetgen-test" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Leftovers from an earlier run could satisfy a check the tool no longer meets, so each test
    // starts empty.
    fs::remove_all(kWork);
    fs::create_directories(kWork);
    // A fatal failure in SetUp skips the test body, so a missing tool is reported once, by its
    // path.
    ASSERT_TRUE(fs::exists(kTool)) << kTool;
  }
};

}  // namespace

TEST_F(AssetgenRun, TwoFullRunsWriteTheSameBytes) {
  std::string err;
  ASSERT_EQ(run("\"" + kAssets.string() + "\" \"" + (kWork / "a").string() + "\"", err), 0) << err;
  ASSERT_EQ(run("\"" + kAssets.string() + "\" \"" + (kWork / "b").string() + "\"", err), 0) << err;
  auto a = tree(kWork / "a"), b = tree(kWork / "b");
  // Without a lower bound, two runs that wrote almost nothing would pass as identical.
  ASSERT_GT(a.size(), 200u);
  ASSERT_EQ(a.size(), b.size());
  // Equal sizes plus every name of `a` found in `b` means both hold the same set of files. `count`
  // comes first because `b[name]` would insert an empty entry for a missing name.
  for (const auto& [name, bytes] : a) EXPECT_TRUE(b.count(name) && b[name] == bytes) << name << " differs";
}

TEST_F(AssetgenRun, BadRecipesFailNamingTheFileAndTheFault) {
  struct Case {
    const char* file;
    const char* text;
    const char* expect;
  };
  // `expect` is the text the error must contain besides the file name. For example, a range with
  // the name "x_%s.png" must produce a message mentioning "%d". The second row is JSON cut off
  // midway, so only the file name is asked for.
  const Case cases[] = {
      {"sheets/Bad.json", R"({"frames": [{"name": "x.png", "kind": "no_such_kind"}]})", "no_such_kind"},
      {"sheets/Bad.json", R"({"frames": [{"name": "x.png", "kind": "bubble"}, )", "Bad.json"},
      {"sheets/Bad.json", R"({"frames": [{"name": "x_%s.png", "range": [1, 2], "kind": "bubble"}]})", "%d"},
      {"sheets/Bad.json", R"({"frames": [{"name": "x.png", "kind": "bubble", "size": [4096, 10]}]})", "size"},
      {"sheets/Bad.json", R"({"frames": [{"name": "x.png", "kind": "bubble_special", "type": "banana"}]})", "banana"},
      {"sheets/Bad.json", R"({"frames": [{"name": "x%d.png", "range": ["a", 2], "kind": "bubble"}]})", "type"},
      {"images/bad.json", R"({"images": [{"name": "P/x.png", "kind": "glow", "colour": "red"}]})", "#rrggbb"},
      {"sounds/bad.json", R"({"effects": {"Sound/x": {"layers": [{"wave": "kazoo"}]}}})", "kazoo"},
      {"fonts/bad.json", R"({"bitmapFonts": [{"chars": "0123"}]})", "fnt"},
  };
  for (const Case& c : cases) {
    fs::path assets = kWork / "assets";
    // Rows share this folder. A bad sheet left from an earlier row would also be read in the
    // images row and could fail the run for the wrong reason.
    fs::remove_all(assets);
    fs::create_directories((assets / c.file).parent_path());
    // The temporary stream closes at the end of the statement, so the recipe is fully on disk
    // before the tool starts.
    std::ofstream(assets / c.file) << c.text;
    std::string err;
    EXPECT_NE(run("\"" + assets.string() + "\" \"" + (kWork / "out").string() + "\"", err), 0) << c.text;
    EXPECT_NE(err.find(c.expect), std::string::npos) << "error output \"" << err << "\" should mention " << c.expect;
    EXPECT_NE(err.find(fs::path(c.file).filename().string()), std::string::npos) << err << " should name " << c.file;
  }
}

TEST_F(AssetgenRun, LayoutsAndParticleDescriptionsAreCopiedVerbatimKeepingTheirPaths) {
  fs::path assets = kWork / "assets", out = kWork / "out";
  // The spacing and final newline would probably change if the tool parsed and rewrote the JSON,
  // so comparing bytes shows a plain copy.
  const std::string layout = "{\"name\": \"MainLayer\", \"children\": []}\n";
  const std::string particle = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>\n";
  fs::create_directories(assets / "layouts/MainScene");
  fs::create_directories(assets / "particles/phoenix");
  std::ofstream(assets / "layouts/MainScene/MainLayer.json", std::ios::binary) << layout;
  std::ofstream(assets / "particles/phoenix/trail.plist", std::ios::binary) << particle;
  std::string err;
  ASSERT_EQ(run("\"" + assets.string() + "\" \"" + out.string() + "\"", err), 0) << err;
  // The `layouts` folder drops out of the output path, while `particles` becomes `Particle`; the
  // subfolders below them stay.
  EXPECT_EQ(readFile(out / "MainScene/MainLayer.json"), layout);
  EXPECT_EQ(readFile(out / "Particle/phoenix/trail.plist"), particle);
}

TEST_F(AssetgenRun, ContactSheetDrawsASheet) {
  std::string err;
  fs::path out = kWork / "contact.png";
  ASSERT_EQ(run("--contact-sheet \"" + (fs::path(ORBALON_RES_DIR) / "Tex/stageui.plist").string() + "\" \"" +
                    out.string() + "\"",
                err),
            0)
      << err;
  // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(readFile(out).substr(1, 3), "PNG");
  // `out` still exists from the first run, so failure is judged by exit status and message, not by
  // a missing picture.
  EXPECT_NE(run("--contact-sheet \"" + (kWork / "missing.plist").string() + "\" \"" + out.string() + "\"", err), 0);
  EXPECT_NE(err.find("missing.plist"), std::string::npos) << err;
}

TEST_F(AssetgenRun, MapPreviewStacksTheMapsFrames) {
  std::string err;
  fs::path out = kWork / "map.png";
  ASSERT_EQ(run("--map-preview \"" + fs::path(ORBALON_RES_DIR).string() + "\" \"" + out.string() + "\"", err), 0) << err;
  EXPECT_EQ(readFile(out).substr(1, 3), "PNG");
  // A resource tree without the frames names the first one it misses.
  EXPECT_NE(run("--map-preview \"" + kWork.string() + "\" \"" + out.string() + "\"", err), 0);
  EXPECT_NE(err.find("map1.png"), std::string::npos) << err;
}
