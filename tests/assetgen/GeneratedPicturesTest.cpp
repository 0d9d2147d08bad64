// Checks the big single pictures the game loads by path: the level
// backgrounds, the world map's frames and the lesson pictures. Each exists at
// the size its screen draws it, covers its screen, and the map's frames join
// into one landscape whose road runs under every button.
#include <gtest/gtest.h>

#include "Conf/MapButtonPos.h"
#include "Conf/TeachConfig.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRes = ORBALON_RES_DIR;

engine::TexturePtr load(const std::string& name) {
  std::string error;
  auto t = engine::Texture::loadFromFile((kRes / name).string(), &error);
  EXPECT_TRUE(t) << name << ": " << error;
  return t;
}

std::string mapFrame(int k) { return "Tex/map/images/map" + std::to_string(k) + ".png"; }
// Frame 1 holds the bottom 620 units of the map, each later frame the next 720.
double frameBottom(int k) { return k == 1 ? 0 : 620 + 720.0 * (k - 2); }
int frameOf(double y) { return y < 620 ? 1 : 2 + static_cast<int>((y - 620) / 720); }

bool opaque(const engine::Texture& t) {
  const auto& px = t.pixels();
  for (size_t i = 3; i < px.size(); i += 4)
    if (px[i] != 255) return false;
  return true;
}

}  // namespace

TEST(GeneratedPictures, BackgroundsCoverTheLevelOnEveryFrameShape) {
  // Drawn at the design centre, scaled 4/3: 720 x 1280 pixels cover the 960
  // design units of a 4:3 tablet's width and a 19.5:9 phone's height.
  for (int i = 1; i <= 3; ++i) {
    std::string name = "GameScene/Bg/bg" + std::to_string(i) + ".png";
    auto t = load(name);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 720) << name;
    EXPECT_EQ(t->height(), 1280) << name;
    EXPECT_TRUE(opaque(*t)) << name << " lets the black behind it show";
  }
}

TEST(GeneratedPictures, EveryLessonHasAPictureOfItsOwnAtTheLessonPanelsSize) {
  // Every picture the lesson table names, and no two alike: each shows its
  // own lesson.
  std::map<std::vector<uint8_t>, std::string> seen;
  for (const auto& [level, row] : TeachConfig::create().GraphTeach) {
    auto t = load(row.PicName);
    ASSERT_TRUE(t) << "lesson of level " << level;
    EXPECT_EQ(t->width(), 480) << row.PicName;
    EXPECT_EQ(t->height(), 320) << row.PicName;
    auto [it, fresh] = seen.emplace(t->pixels(), row.PicName);
    EXPECT_TRUE(fresh) << row.PicName << " is the same picture as " << it->second;
  }
}

TEST(GeneratedMap, FortyOpaqueFramesFirstOneShorter) {
  for (int k = 1; k <= 40; ++k) {
    auto t = load(mapFrame(k));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 720) << k;
    EXPECT_EQ(t->height(), k == 1 ? 620 : 720) << k;
    EXPECT_TRUE(opaque(*t)) << mapFrame(k);
  }
}

TEST(GeneratedMap, NeighbouringFramesJoinWithoutASeam) {
  // The generator draws a strip of the map across every join in one piece;
  // the two frames must hold the same pixels there. A frame drawn off its
  // place, or a tree or a pond cut off at a frame's edge, differs from the
  // uncut strip.
  fs::path work = fs::path(ORBALON_TEST_BINARY_DIR) / "assetgen-test" / "map-joins";
  fs::remove_all(work);
  fs::create_directories(work / "assets/images");
  const int kReach = 24;  // rows of each frame the strip covers
  {
    std::ofstream recipe(work / "assets/images/joins.json");
    recipe << "{\"images\": [";
    for (int k = 1; k < 40; ++k)
      recipe << (k > 1 ? "," : "") << "{\"name\": \"join" << k << ".png\", \"kind\": \"map_strip\", \"top\": "
             << frameBottom(k + 1) + kReach << ", \"size\": [720, " << 2 * kReach << "]}";
    recipe << "]}";
  }
  fs::path tool = fs::path(ORBALON_TEST_BINARY_DIR) / "tools/assetgen/assetgen";
  std::string cmd = "\"" + tool.string() + "\" \"" + (work / "assets").string() + "\" \"" + (work / "out").string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (int k = 1; k < 40; ++k) {
    auto strip = engine::Texture::loadFromFile((work / "out" / ("join" + std::to_string(k) + ".png")).string());
    auto below = load(mapFrame(k)), above = load(mapFrame(k + 1));
    ASSERT_TRUE(strip && below && above);
    int worst = 0, differing = 0;
    for (int row = 0; row < 2 * kReach; ++row) {
      const engine::Texture& frame = row < kReach ? *above : *below;
      int frameRow = row < kReach ? above->height() - kReach + row : row - kReach;
      for (int x = 0; x < 720; ++x) {
        engine::Color4B p = strip->pixelAt(x, row), q = frame.pixelAt(x, frameRow);
        int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        worst = std::max(worst, d);
        differing += d > 0;
      }
    }
    // Gradients may round a level differently where they start elsewhere.
    EXPECT_LE(worst, 2) << "between map" << k << " and map" << k + 1;
    EXPECT_LT(differing, 720 * 2 * kReach / 200) << "between map" << k << " and map" << k + 1;
  }
}

TEST(GeneratedMap, EveryButtonStandsOnTheRoad) {
  std::vector<engine::TexturePtr> frames(41);
  for (int k = 1; k <= 40; ++k) frames[k] = load(mapFrame(k));
  // The map's pixel at map units (x, y), whichever frame holds it.
  auto pixel = [&](double x, double y) {
    int k = frameOf(y);
    const engine::Texture& t = *frames[k];
    return t.pixelAt(static_cast<int>(x), static_cast<int>(t.height() - (y - frameBottom(k))));
  };
  // The road's cream surface, or the planks where it crosses on a bridge.
  auto onRoad = [&](double x, double y) {
    int hits = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        engine::Color4B p = pixel(x + dx, y + dy);
        auto near = [&](int r, int g, int b) { return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) < 60; };
        hits += near(0xff, 0xf0, 0xc9) || near(0xd9, 0xa7, 0x66);
      }
    return hits >= 30;  // of 49: a pebble or the seams between planks may lie there
  };
  for (const auto& [lv, row] : LvBtnInfo) EXPECT_TRUE(onRoad(row.x, row.y)) << "level " << lv;
  for (const auto& [n, row] : LockBtnInfo) EXPECT_TRUE(onRoad(row.x, row.y)) << "lock " << n;
}
