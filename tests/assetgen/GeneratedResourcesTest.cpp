// Checks the generated resource tree as the engine's loaders will read it:
// every frame the game names is in its sheet, sheets are well formed and
// tightly packed without overlaps, fonts and sounds are sound.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build passes the root of the resource tree as a macro, and the tests below form their paths
// from it.
const fs::path kRes = ORBALON_RES_DIR;

// Binary mode keeps the bytes as stored, because pngSize and readWav work with fixed offsets and
// the exact file size. A file that cannot be opened gives an empty string, which both of them turn
// down by their length checks.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The width and height mean something when ok is set; otherwise both stay 0.
struct PngSize {
  int w = 0, h = 0;
  bool ok = false;
};

// Reads the header and decodes no pixels. The 24 bytes it needs are the 8-byte signature, the IHDR
// chunk's 4-byte length and 4-byte tag, then two 4-byte numbers for width and height.
PngSize pngSize(const fs::path& p) {
  std::string b = readFile(p);
  PngSize s;
  // The length test has to come first, since the comparisons and be32 index straight into the
  // buffer.
  if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0) return s;
  // PNG stores numbers with the high byte first, so 00 00 08 00 reads as 2048. The casts matter
  // where char is signed: a byte of 0x80 or more would otherwise spread its sign over the higher
  // bytes.
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(b[at]) << 24) | (static_cast<unsigned char>(b[at + 1]) << 16) |
           (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
  };
  s.w = be32(16);
  s.h = be32(20);
  s.ok = true;
  return s;
}

// Ignores braces and commas and keeps the numbers in reading order, so "{{2,4},{30,40}}" gives 2,
// 4, 30, 40. Text without digits gives an empty list, which is how loadSheet notices a missing
// field.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  static const std::regex num(R"(-?[0-9]+(\.[0-9]+)?)");
  for (std::sregex_iterator it(text.begin(), text.end(), num), end; it != end; ++it) out.push_back(std::stod(it->str()));
  return out;
}

// The frame vector holds x, y, width and height, with the size as it was before any turning. The
// accessors index it unchecked, so they need a frame from a sheet whose error is empty.
struct Frame {
  std::string name;
  std::vector<double> frame, offset, colorRect, sourceSize;
  bool rotated = false;
  // The area the frame occupies in the sheet image.
  int x() const { return static_cast<int>(frame[0]); }
  int y() const { return static_cast<int>(frame[1]); }
  // A turned frame swaps its sides in the sheet: a 720 by 10 picture takes up an area 10 wide and
  // 720 high.
  int areaW() const { return static_cast<int>(rotated ? frame[3] : frame[2]); }
  int areaH() const { return static_cast<int>(rotated ? frame[2] : frame[3]); }
};

// An empty error means the sheet loaded in full, so callers test it before they use the other
// fields.
struct Sheet {
  std::string texture;
  std::vector<double> size;
  std::map<std::string, Frame> frames;
  std::string error;
};

// A plist dict is a flat run of key and value siblings, so the value is whatever element follows
// the matching key, be it a string, a dict or a bare true. Without a match it returns a null node.
// pugixml answers queries on such a node with empty text and an empty name, which lets callers
// chain lookups without testing each step.
pugi::xml_node valueOf(pugi::xml_node dict, const char* key) {
  for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key"))
    if (std::strcmp(k.text().get(), key) == 0) return k.next_sibling();
  return {};
}

// Problems are returned in the error field rather than asserted here, so that the calling test
// stops with a message naming the file.
Sheet loadSheet(const fs::path& plist) {
  Sheet s;
  pugi::xml_document doc;
  if (!doc.load_file(plist.c_str())) {
    s.error = "cannot parse " + plist.string();
    return s;
  }
  pugi::xml_node top = doc.child("plist").child("dict");
  pugi::xml_node meta = valueOf(top, "metadata"), frames = valueOf(top, "frames");
  // A missing format reads as 0, so the one comparison refuses both an absent and a different
  // format.
  if (!meta || !frames || valueOf(meta, "format").text().as_int() != 2) {
    s.error = "no frames, metadata or format 2 in " + plist.string();
    return s;
  }
  s.texture = valueOf(meta, "textureFileName").text().get();
  s.size = numbers(valueOf(meta, "size").text().get());
  for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
    // Each frame name is a key, and the next dict after it holds that frame's fields.
    pugi::xml_node d = k.next_sibling("dict");
    Frame f;
    f.name = k.text().get();
    f.frame = numbers(valueOf(d, "frame").text().get());
    f.offset = numbers(valueOf(d, "offset").text().get());
    f.colorRect = numbers(valueOf(d, "sourceColorRect").text().get());
    f.sourceSize = numbers(valueOf(d, "sourceSize").text().get());
    // A plist boolean is an element named true or false with no text, so the element's name is
    // compared. An absent key counts as not rotated.
    f.rotated = std::strcmp(valueOf(d, "rotated").name(), "true") == 0;
    // The counts guard the indexing done later by the accessors and the geometry test. The loop
    // carries on after a bad frame, so the error names the last one found.
    if (f.frame.size() != 4 || f.offset.size() != 2 || f.colorRect.size() != 4 || f.sourceSize.size() != 2)
      s.error = "frame " + f.name + " of " + plist.string() + " lacks a field";
    // Frames are keyed by name, so a name that occurs twice keeps its later entry.
    s.frames[f.name] = f;
  }
  return s;
}

// The image a sheet names, with the one name rule of the engine's resolver.
fs::path sheetImage(const fs::path& plist, const std::string& texture) {
  // The suffix is 8 characters long, so the 20 characters of "BubbleRemove.pvr.ccz" are cut to 12
  // and become "BubbleRemove.png". Other names pass through unchanged, and the result is looked up
  // beside the plist.
  std::string t = texture;
  if (t.size() > 8 && t.ends_with(".pvr.ccz")) t = t.substr(0, t.size() - 8) + ".png";
  return plist.parent_path() / t;
}

// Both ends are included: "fenghuang_000%02d.png" from 9 to 19 gives 11 names, starting with
// fenghuang_00009.png. The pattern goes to snprintf as its format, so it must hold exactly one int
// conversion, and a name longer than 127 characters would be cut.
std::vector<std::string> expand(const std::string& pattern, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern.c_str(), i);
    out.push_back(buf);
  }
  return out;
}

// Subfolders are searched too, in no fixed order. A missing directory throws instead of giving an
// empty list, so a test cannot pass by finding nothing there.
std::vector<fs::path> plistsUnder(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".plist") out.push_back(e.path());
  return out;
}

}  // namespace

// ------------------------------------------------------------------ inventory

TEST(GeneratedSheets, EveryNamedFrameIsInItsSheet) {
  // Pairs a sheet's path below the resource root with the frame names that must be found in it.
  struct Group {
    std::string sheet;
    std::vector<std::string> names;
  };
  // The coloured pieces come in five variants, numbered 1 to 5.
  auto colours = [](const std::string& pattern) { return expand(pattern, 1, 5); };
  std::vector<Group> groups;
  Group game{"Tex/gamesceneui.plist",
             {"+2qiu.png", "-2qiu.png", "bubble_cloud.png", "bubble_dead.png", "bubble_giftball.png",
              "bubble_smoke.png", "caiyunqiu.png", "ciqiu.png", "dingbuxiantiao.png", "fenghuangdan_xiao.png",
              "jinengqiu_xiaoshi.png", "line_wucai.png", "mubiao_xingxing.png", "shuijing.png", "smoke1.png",
              "smoke2.png", "soutou_dan.png", "soutou_shuang.png", "suolian.png", "suolianwei.png",
              "switch_bubble_close.png", "switch_bubble_open.png", "tieqiu.png", "tong.png", "tupaoqiu_1.png",
              "tupaoqiu_2.png", "wenhao_fugai.png", "xiaomiao.png", "youwin.png"}};
  // Eleven patterns with five numbers each add 55 names to the fixed ones above.
  for (const char* p : {"bubble_%d.png", "bingqiu_%d.png", "wenhao_%d.png", "jiahao_%d.png", "jianhao_%d.png",
                        "jinengqiu_%d.png", "xiaomaoqiu_%d.png", "yinshen_%d.png", "line_%d.png", "line_other_%d.png",
                        "fasheqiudiguang%d.png"})
    for (auto& n : colours(p)) game.names.push_back(n);
  groups.push_back(game);
  Group stage{"Tex/stageui.plist",
              {"+5qiu.png", "3qiutihuan.png", "caisezhadan.png", "caisezhadan60.png", "cebian_tong.png",
               "cebian_yin.png", "chaojimiaozhun.png", "chengjiutubiao_shoujixingxing.png",
               "chengjiutubiao_tongguanka.png", "chongjibo_hui.png", "dtgk_jiaoyin.png", "dtgk_xingxing.png",
               "dtgk_ludian_guoguan_1.png", "dtgk_ludian_weikaiqi_1.png", "dtgk_ludian_guoguan_2.png",
               "dtgk_ludian_weikaiqi_2.png", "dtgk_ludian_hard_1.png", "dtgk_ludian_hard2_1.png",
               "dtgk_ludian_hard_2.png", "dtgk_ludian_hard2_2.png", "dtgk_xing_zhong.png", "fenghuangdan.png",
               "gemtaskzuanshi1.png", "gemtaskzuanshi2.png", "jia5qiu_hui.png", "jngm_1.png", "jngm_2.png",
               "jngm_3.png", "jngm_4.png", "sc_zuanshi_135.png", "sjjnp.png", "sjjnp_1.png", "sjjnp_2.png",
               "top_cloud.png", "xin_wuxiantili.png", "xingxingjiesuo.png", "xsyd_jiantou.png", "zuanshi.png"}};
  // Each stem stands for two frames, such as chengjiujiangli_caisezhadan.png and
  // chengjiujiangli_caisezhadangreen.png.
  for (const char* stem : {"3qiutihuan", "caisezhadan", "fenghuangdan", "suijijineng"}) {
    stage.names.push_back(std::string("chengjiujiangli_") + stem + ".png");
    stage.names.push_back(std::string("chengjiujiangli_") + stem + "green.png");
  }
  groups.push_back(stage);
  // An animation's frames differ in their number alone, so a pattern and an inclusive range
  // describe them. The zero padding in the pattern is part of the name: %02d gives 01 where %d
  // gives 1.
  struct Anim {
    const char* plist;
    const char* pattern;
    int first, last;
  };
  const Anim anims[] = {
      {"Anim/Bottle/BlueBottleFull.plist", "blue_skill_full_%02d.png", 1, 14},
      {"Anim/Bottle/GreenBottleFull.plist", "green_skill_full_%02d.png", 1, 14},
      {"Anim/Bottle/RedBottleFull.plist", "red_skill_full_%02d.png", 1, 14},
      {"Anim/Bottle/YellowBottleFull.plist", "yellow_skill_full_%02d.png", 1, 14},
      {"Anim/BubbleRemove.plist", "deaf_%02d.png", 1, 13},
      {"Anim/CannonSmoke/cannon_smoke.plist", "tpq_fashe_%d.png", 1, 5},
      {"Anim/JSSD/JSSD.plist", "jssd_%02d.png", 1, 12},
      {"Anim/MaskBubble/mask_blue.plist", "mask_blue_%d.png", 1, 5},
      {"Anim/MaskBubble/mask_green.plist", "mask_green_%d.png", 1, 5},
      {"Anim/MaskBubble/mask_pink.plist", "mask_pink_%d.png", 1, 5},
      {"Anim/MaskBubble/mask_red.plist", "mask_red_%d.png", 1, 5},
      {"Anim/MaskBubble/mask_yellow.plist", "mask_yellow_%d.png", 1, 5},
      {"Anim/Phoenix.plist", "fenghuang_000%02d.png", 9, 19},
      {"Anim/Skills/FireSkillStandby.plist", "huo_daiji_%02d.png", 1, 15},
      {"Anim/Skills/FireSkillUse.plist", "huo_shifang_%02d.png", 1, 10},
      {"Anim/Skills/FlashSkillStandby.plist", "shandian_daiji_%02d.png", 1, 16},
      {"Anim/Skills/FlashSkillUse.plist", "flash_shifang_%02d.png", 1, 11},
      {"Anim/Skills/IceSkillStandby.plist", "bing_daiji_%02d.png", 1, 15},
      {"Anim/Skills/IceSkillUse.plist", "bing_shifang_%02d.png", 1, 10},
      {"Anim/Skills/WindSkillStandby.plist", "feng_daiji_%02d.png", 1, 15},
      {"Anim/Skills/WindSkillUse.plist", "feng_shifang_%02d.png", 1, 20},
      {"Anim/Sparkle/Sparkle.plist", "sparkle_%d.png", 1, 10},
  };
  for (const auto& a : anims) groups.push_back({a.plist, expand(a.pattern, a.first, a.last)});

  // A sheet that fails to load ends the test, because its frame list would be meaningless. Missing
  // names are gathered with EXPECT, so one run lists them all.
  for (const auto& g : groups) {
    Sheet s = loadSheet(kRes / g.sheet);
    ASSERT_TRUE(s.error.empty()) << s.error;
    for (const auto& name : g.names) EXPECT_TRUE(s.frames.count(name)) << name << " missing from " << g.sheet;
  }
  // This sheet names a .pvr.ccz texture while a PNG lies on disk, which is the case sheetImage
  // translates.
  EXPECT_EQ(loadSheet(kRes / "Anim/BubbleRemove.plist").texture, "BubbleRemove.pvr.ccz");
  EXPECT_TRUE(fs::exists(kRes / "Anim/BubbleRemove.png"));
}

// ------------------------------------------------------------------ sheet geometry

TEST(GeneratedSheets, FramesLieInsideTheirImageAndNeverOverlap) {
  // Both totals are checked after the loops, so that the test cannot pass on a tree with too few
  // sheets or without a turned frame.
  int rotated = 0, sheets = 0;
  for (const fs::path& dir : {kRes / "Tex", kRes / "Anim"}) {
    for (const auto& plist : plistsUnder(dir)) {
      ++sheets;
      Sheet s = loadSheet(plist);
      ASSERT_TRUE(s.error.empty()) << s.error;
      // The image's own header is compared with the size the plist claims, because texture
      // coordinates go wrong when the two disagree.
      PngSize img = pngSize(sheetImage(plist, s.texture));
      ASSERT_TRUE(img.ok) << "no PNG for " << plist;
      // loadSheet does not check the size field, so its count is asserted before it is indexed.
      ASSERT_EQ(s.size.size(), 2u);
      EXPECT_EQ(img.w, s.size[0]) << plist;
      EXPECT_EQ(img.h, s.size[1]) << plist;
      EXPECT_LE(img.w, 2048);
      EXPECT_LE(img.h, 2048);
      // The pointers lead into the sheet's map, which is not changed again and lives until the end
      // of this round.
      std::vector<const Frame*> all;
      for (const auto& [name, f] : s.frames) {
        all.push_back(&f);
        rotated += f.rotated;
        EXPECT_GE(f.x(), 0) << name;
        EXPECT_GE(f.y(), 0) << name;
        // The right and bottom edges use the stored area, since a turned frame reaches as far to
        // the right as its height.
        EXPECT_LE(f.x() + f.areaW(), img.w) << name << " leaves " << plist;
        EXPECT_LE(f.y() + f.areaH(), img.h) << name << " leaves " << plist;
        // The trimmed rect sits inside the source, and the offset is its centre
        // minus the source's, with y up.
        EXPECT_EQ(f.colorRect[2], f.frame[2]) << name;
        EXPECT_EQ(f.colorRect[3], f.frame[3]) << name;
        // The colour rect is measured in the untrimmed picture, so its left edge plus its width
        // may at most reach the source width.
        EXPECT_LE(f.colorRect[0] + f.colorRect[2], f.sourceSize[0]) << name;
        EXPECT_LE(f.colorRect[1] + f.colorRect[3], f.sourceSize[1]) << name;
        // With a source 100 wide and a trimmed rect 60 wide starting at 10, the offset is 10 + 30
        // - 50 = -10, so the rect's centre lies 10 left of the middle. Odd sizes give halves,
        // which a double holds exactly.
        EXPECT_DOUBLE_EQ(f.offset[0], f.colorRect[0] + f.colorRect[2] / 2 - f.sourceSize[0] / 2) << name;
        // The rect counts y downwards and the offset counts it upwards, hence the minus. A rect 40
        // high starting at 10 in a source 80 high gives 10 + 20 - 40 = -10, so the offset is +10.
        EXPECT_DOUBLE_EQ(f.offset[1], -(f.colorRect[1] + f.colorRect[3] / 2 - f.sourceSize[1] / 2)) << name;
      }
      // Starting the inner loop at i + 1 compares each pair once and no frame with itself.
      for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
          const Frame &a = *all[i], &b = *all[j];
          // Two rectangles are apart as soon as one ends before the other begins on either axis.
          // Touching edges count as apart: a frame at x 0 with width 10 may have a neighbour at x
          // 10.
          bool apart = a.x() + a.areaW() <= b.x() || b.x() + b.areaW() <= a.x() || a.y() + a.areaH() <= b.y() ||
                       b.y() + b.areaH() <= a.y();
          EXPECT_TRUE(apart) << a.name << " overlaps " << b.name << " in " << plist;
        }
    }
  }
  EXPECT_GE(sheets, 26);  // at least those of the level, the map and the level end; events add their own
  EXPECT_GT(rotated, 0) << "no rotated frame anywhere: the loader's rotation path goes untested";
}

TEST(GeneratedSheets, RotatedFrameIsStoredTurnedClockwise) {
  // The long thin top line is packed on its side; its stored area is h x w.
  Sheet s = loadSheet(kRes / "Tex/gamesceneui.plist");
  // The name must be known to exist before the lookup below, because operator[] would insert an
  // empty Frame, and indexing its empty vectors is undefined.
  ASSERT_TRUE(s.frames.count("dingbuxiantiao.png"));
  const Frame& f = s.frames["dingbuxiantiao.png"];
  ASSERT_TRUE(f.rotated);
  // The plist keeps the size from before the turn, so 720 is still the width here and becomes the
  // height of the stored area.
  EXPECT_EQ(f.frame[2], 720);
  EXPECT_EQ(f.areaW(), f.frame[3]);
  EXPECT_EQ(f.areaH(), 720);
}

// ------------------------------------------------------------------ particles

TEST(GeneratedParticles, DescriptionsParseAndTheirTexturesExist) {
  // These keys are tested for presence. The particle limit and the texture are also tested for
  // their values below.
  const char* required[] = {"maxParticles", "duration", "emitterType", "angle", "speed", "particleLifespan",
                            "startParticleSize", "finishParticleSize", "startColorAlpha", "finishColorAlpha",
                            "blendFuncSource", "blendFuncDestination", "textureFileName"};
  int count = 0;
  for (const auto& plist : plistsUnder(kRes / "Particle")) {
    ++count;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(plist.c_str())) << plist;
    pugi::xml_node dict = doc.child("plist").child("dict");
    for (const char* key : required) EXPECT_TRUE(valueOf(dict, key)) << key << " missing in " << plist;
    EXPECT_GT(valueOf(dict, "maxParticles").text().as_int(), 0) << plist;
    // The texture name is resolved against the folder of the plist that names it, not against the
    // Particle root.
    fs::path tex = plist.parent_path() / valueOf(dict, "textureFileName").text().get();
    EXPECT_TRUE(pngSize(tex).ok) << tex << " (used by " << plist << ")";
  }
  // The count is exact, so adding or removing a particle description means changing it here.
  EXPECT_EQ(count, 41);
  // These textures are listed by path below Particle, without the extension, whether or not a
  // description mentions them.
  const char* preloaded[] = {
      "guangdian1", "bingqiu", "xx2", "guangquan4", "shuijing", "shine_wucai", "suolian", "shine_jinshu",
      "shine_pengzhuang", "shine_baoxing3", "siwangyan", "jinengjihuo_1", "jinengjihuo_2", "jinengjihuo_3",
      "jinengjihuo_4", "tong_light", "fst_jineng_light_1", "fst_jineng_light_2", "fst_jineng_light_3",
      "fst_jineng_light_4", "yunqiu", "light", "tong_baoxing1", "tong_baoxing2", "tong_baoxing3",
      "mianjuqiu_baoxing", "tpq_huohua", "snow_lan", "Bingxue", "baoquan", "phoenix/3xiaolizi_1",
      "phoenix/fenghuangtuowei", "lv_open", "phoenix/fenghuangdi", "ice_skill/snow"};
  for (const char* name : preloaded) EXPECT_TRUE(pngSize(kRes / "Particle" / (std::string(name) + ".png")).ok) << name;
  // This series counts from 1 to 5, while the two in the next loop count from 0 to 4.
  for (int i = 1; i <= 5; ++i)
    EXPECT_TRUE(fs::exists(kRes / "Particle/test/switch_bubble" / ("bianxingqiusuikuai" + std::to_string(i) + ".png")));
  for (int i = 0; i <= 4; ++i) {
    EXPECT_TRUE(fs::exists(kRes / "Particle/bubble_smoke" / ("bubble_smoke_suikuai" + std::to_string(i) + ".png")));
    EXPECT_TRUE(fs::exists(kRes / "Particle/mask" / ("bubble_2_off_posui" + std::to_string(i) + ".png")));
  }
  EXPECT_TRUE(fs::exists(kRes / "Particle/gift_bubble/bubble_giftball_posui5.png"));
  // An unreadable mask leaves the size at 0 by 0, so the two comparisons also cover a missing
  // file.
  PngSize mask = pngSize(kRes / "Masks/180x180.png");
  EXPECT_EQ(mask.w, 180);
  EXPECT_EQ(mask.h, 180);
}

// ------------------------------------------------------------------ fonts

TEST(GeneratedFonts, BitmapFontGlyphsLieInsideTheirPage) {
  struct Case {
    const char* fnt;
    std::string chars;
  };
  std::string ascii;
  // The printable ASCII characters run from space (32) to tilde (126). Stopping at 127 keeps the
  // counter within a signed char.
  for (char c = 32; c < 127; ++c) ascii += c;
  // The first font needs just the digits and three signs, the second the whole printable range.
  for (const Case& c : {Case{"Fonts/zhandoufenshu.fnt", "0123456789+-x"}, Case{"Fonts/narkisim.fnt", ascii}}) {
    std::istringstream in(readFile(kRes / c.fnt));
    std::string line, page;
    int scaleW = 0, scaleH = 0, lineHeight = 0, base = 0;
    std::set<int> ids;
    // The font description is plain text, with a tag at the start of each line and key=value pairs
    // after it.
    while (std::getline(in, line)) {
      // Returns the value as written, with the quotes still around a string. The word boundary
      // keeps a short key from matching the tail of a longer one. A missing key gives an empty
      // string, on which std::stoi throws and so fails the test.
      auto field = [&](const char* key) {
        std::smatch m;
        std::regex re(std::string("\\b") + key + "=(\"[^\"]*\"|-?[0-9]+)");
        return std::regex_search(line, m, re) ? m[1].str() : std::string();
      };
      // Searching backwards from position 0 matches at the start of the line alone. The space
      // after each tag matters: it keeps a "chars" count line from being read as a "char" line.
      if (line.rfind("common ", 0) == 0) {
        scaleW = std::stoi(field("scaleW"));
        scaleH = std::stoi(field("scaleH"));
        lineHeight = std::stoi(field("lineHeight"));
        base = std::stoi(field("base"));
      } else if (line.rfind("page ", 0) == 0) {
        page = field("file");
        // Strips the quotes: "a.png" with its quotes is 7 characters long, and 5 are kept from the
        // second on.
        page = page.substr(1, page.size() - 2);
      } else if (line.rfind("char ", 0) == 0) {
        int id = std::stoi(field("id")), x = std::stoi(field("x")), y = std::stoi(field("y"));
        int w = std::stoi(field("width")), h = std::stoi(field("height"));
        ids.insert(id);
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        // The page size comes from the common line, which must stand before the glyphs; until it
        // is read the limit is 0.
        EXPECT_LE(x + w, scaleW) << c.fnt << " char " << id;
        EXPECT_LE(y + h, scaleH) << c.fnt << " char " << id;
        EXPECT_GT(std::stoi(field("xadvance")), 0) << c.fnt << " char " << id;
      }
    }
    EXPECT_GT(lineHeight, 0);
    EXPECT_GT(base, 0);
    // The baseline is measured from the top of the line, so it cannot lie deeper than the line is
    // high.
    EXPECT_LE(base, lineHeight);
    // The page image is named relative to the folder of the font description.
    PngSize img = pngSize((kRes / c.fnt).parent_path() / page);
    ASSERT_TRUE(img.ok) << c.fnt << " page " << page;
    EXPECT_EQ(img.w, scaleW);
    EXPECT_EQ(img.h, scaleH);
    // Glyph ids are character codes, and unsigned char keeps them from turning negative.
    for (unsigned char ch : c.chars) EXPECT_TRUE(ids.count(ch)) << c.fnt << " lacks '" << ch << "'";
  }
  PngSize digits = pngSize(kRes / "Fonts/dtgk_shuzi.png");
  // The characters from '.' to '9' are codes 46 to 57 without a gap, so twelve cells of 20 pixels
  // make a strip 240 wide.
  EXPECT_EQ(digits.w, 12 * 20);  // ". / 0 1 ... 9"
  EXPECT_EQ(digits.h, 28);
  // The size floor catches an empty or cut-off font file; a missing one makes file_size throw.
  EXPECT_GT(fs::file_size(kRes / "Fonts/DejaVuSans.ttf"), 10000u);
  EXPECT_GT(fs::file_size(kRes / "Fonts/DejaVuSans-Bold.ttf"), 10000u);
}

// ------------------------------------------------------------------ sounds

namespace {
// When ok is false, why holds the first check that failed and seconds stays 0.
struct Wav {
  bool ok = false;
  std::string why;
  double seconds = 0;
};
// Accepts one layout: a 44-byte header with the data chunk straight after the format chunk. A file
// with another chunk in between is refused, because the fields are read at fixed offsets.
Wav readWav(const fs::path& p) {
  Wav w;
  std::string b = readFile(p);
  // Reads n bytes with the low byte first by starting from the last one: 22 56 00 00 gives 0x5622,
  // which is 22050.
  auto le = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  // The 8 characters compared at offset 8 cover the WAVE tag and the format chunk's tag in one go.
  // From here on a file has at least 44 bytes, so the subtractions below cannot wrap around.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) {
    w.why = "not a RIFF WAVE file";
    return w;
  }
  // The RIFF size leaves out its own tag and size field: a file of 1000 bytes must say 992 here
  // and 956 for its data. The checks form one chain, so the first failure supplies the reason.
  if (le(4, 4) != b.size() - 8) w.why = "RIFF size does not match the file";
  else if (le(20, 2) != 1 || le(22, 2) != 1 || le(34, 2) != 16) w.why = "not 16-bit mono PCM";
  else if (b.compare(36, 4, "data") != 0 || le(40, 4) != b.size() - 44) w.why = "data chunk does not match the file";
  else if (le(28, 4) != le(24, 4) * 2 || le(40, 4) == 0) w.why = "byte rate or length wrong";
  else {
    w.ok = true;
    // Data bytes divided by bytes per second: 88200 bytes at 44100 per second last 2 seconds.
    w.seconds = static_cast<double>(le(40, 4)) / le(28, 4);
  }
  return w;
}
}  // namespace

TEST(GeneratedSounds, EveryEffectAndTuneIsAValidWav) {
  const char* effects[] = {
      "affair_cloudball", "affair_skill", "attach_bubble", "ball_enter_bucket_2", "ball_match_1", "ball_swipe",
      "blocker_cloud", "booster_receive", "bubble_explode_effect", "cannon_shoot", "cat_rescue", "click_generic",
      "color_bubble", "combo1", "crystalballbreak", "death_bubble", "end_streak", "extra_score",
      "extraBubbleHelper_hit", "fire_skill", "game_win_effect", "get_star1", "get_star2", "get_star3", "GhostBall",
      "gift_ball", "goldenbubble_map", "hit_dec_bubble", "hit_empty_skill", "icebreak", "icefrozen", "ignite",
      "ironballbreak", "lightning", "padlock_explosion", "phoenix", "PhoenixHL", "potion_appear", "shoot_ball",
      "show_reward", "skill_bubble_appear", "skill_ready", "smoke", "spike", "Spinner_Final",
      "star_gui_counter_pling", "streak_win", "update_vary_bubble", "WinStar1", "WinStar2", "WinStar3"};
  for (const char* name : effects) {
    Wav w = readWav(kRes / "Sound" / (std::string(name) + ".wav"));
    EXPECT_TRUE(w.ok) << name << ": " << w.why;
    // A file that failed to load has 0 seconds and passes this limit, so it is reported once, by
    // the check above.
    EXPECT_LT(w.seconds, 3.0) << name << " is too long for an effect";
  }
  // This piece has to be valid, but its length is left open, unlike that of the tunes below.
  Wav before = readWav(kRes / "Music/BeforeInGame.wav");
  EXPECT_TRUE(before.ok) << before.why;
  const char* tunes[] = {"background_map", "background_normalmode", "background_savemode", "beyond_friends",
                         "game_fail", "game_win", "new_record", "reward_shoot_music_", "story_danger"};
  for (const char* name : tunes) {
    Wav w = readWav(kRes / "Music" / (std::string(name) + ".wav"));
    EXPECT_TRUE(w.ok) << name << ": " << w.why;
    // Here a file that failed to load fails twice, since 0 seconds is below the minimum.
    EXPECT_GE(w.seconds, 20.0) << name;
    EXPECT_LE(w.seconds, 40.0) << name;
  }
}
