// The map's button positions: the first episode where its art puts it, one
// road climbing the map, a lock after every 15th level from 45, and the
// table in step with the map button layout it is generated from.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Conf/MapButtonPos.h"
#include "Conf/Config.h"
#include "GenMapButtonPos.h"
#include "LoadingScene/TableGenerators.h"
#include "engine/sys/Platform.h"
#include "TempDir.h"
#include "engine/core/Director.h"
#include "engine/sys/Files.h"

#include <gtest/gtest.h>

namespace {

TEST(MapButtonPos, TheFirstLevelsStandWhereTheFirstEpisodesArtPutsThem) {
    struct Row {
        int lv;
        double x, y;
    };
    const Row first[] = {
        {1, 357.635, 211.843},    {2, 260.377, 200.5266},   {3, 174.0483, 214.8365},  {4, 98.3931, 257.1734},
        {5, 87.4518, 329.6176},   {6, 119.7251, 390.4046},  {7, 190.936, 428.3035},   {8, 275.9827, 452.7074},
        {9, 362.9392, 466.3279},  {10, 562.9521, 510.2598}, {11, 581.8781, 584.6628}, {12, 506.4496, 613.2012},
        {13, 418.3096, 628.3017}, {14, 306.7835, 639.2216}, {15, 226.4421, 673.2943}, {16, 155.8138, 714.5399},
        {17, 140.693, 780.2424},  {18, 241.2804, 806.1886}, {19, 335.8773, 796.2427}, {20, 422.0344, 783.8772},
        {21, 510.0746, 804.4762}, {22, 515.389, 877.4576},  {23, 426.7825, 917.6282}, {24, 339.4487, 939.2692},
        {25, 251.1554, 948.2837}, {26, 171.0767, 981.0061}, {27, 102.5737, 1029.2341}, {28, 171.0994, 1084.5028},
        {29, 262.4312, 1101.79956},
    };
    for (const auto& r : first) {
        ASSERT_TRUE(LvBtnInfo.count(r.lv)) << r.lv;
        const auto& row = LvBtnInfo.at(r.lv);
        EXPECT_EQ(row.btnType, "LvBtn");
        EXPECT_EQ(row.lv, r.lv);
        // The positions above are rounded, so they are compared within 0.001 rather than exactly.
        EXPECT_NEAR(row.x, r.x, 1e-3) << r.lv;
        EXPECT_NEAR(row.y, r.y, 1e-3) << r.lv;
    }
}

TEST(MapButtonPos, OneRoadClimbsTheMapWithALockAfterEvery15thLevelFrom45) {
    ASSERT_EQ(LvBtnInfo.size(), 615u);
    ASSERT_EQ(LvBtnInfo.begin()->first, 1);
    ASSERT_EQ(LvBtnInfo.rbegin()->first, 615);
    // Locks follow levels 45, 60 and so on to 600: (600 - 45) / 15 + 1 = 38. None follows 615, the
    // end of the road.
    ASSERT_EQ(LockBtnInfo.size(), 38u);
    ASSERT_EQ(LockBtnInfo.begin()->first, 1);
    ASSERT_EQ(LockBtnInfo.rbegin()->first, 38);

    // The road in order: levels, and lock n right after level 45 + 15 (n - 1).
    std::vector<const MapBtnRow*> road;
    for (int lv = 1; lv <= 615; ++lv) {
        road.push_back(&LvBtnInfo.at(lv));
        // Level 60 gives (60 - 45) / 15 + 1 = 2, so lock 2 enters the road between levels 60 and
        // 61.
        if (lv >= 45 && (lv - 45) % 15 == 0 && lv <= 600) road.push_back(&LockBtnInfo.at((lv - 45) / 15 + 1));
    }
    // From the end of the first episode's path on, every step climbs.
    for (size_t i = 28; i + 1 < road.size(); ++i)
        EXPECT_LT(road[i]->y, road[i + 1]->y) << road[i + 1]->btnType << road[i + 1]->lv;
    for (size_t i = 0; i + 1 < road.size(); ++i) {
        // Levels 9 and 10 lie 200.0 apart across and 43.9 up, which makes about 204.8, not far
        // inside the upper bound of 220.
        double d = std::hypot(road[i]->x - road[i + 1]->x, road[i]->y - road[i + 1]->y);
        EXPECT_GT(d, 60) << "neighbours do not overlap: " << road[i + 1]->btnType << road[i + 1]->lv;
        EXPECT_LT(d, 220) << "the road has no gap: " << road[i + 1]->btnType << road[i + 1]->lv;
    }
    for (const auto* row : road) {
        EXPECT_GE(row->x, 60) << row->btnType << row->lv;
        EXPECT_LE(row->x, 660) << row->btnType << row->lv;
        EXPECT_LT(row->y, Cloud.y - 200) << "below the cloud: " << row->btnType << row->lv;
    }
    for (const auto& [n, row] : LockBtnInfo) {
        EXPECT_EQ(row.btnType, "Lock");
        EXPECT_EQ(row.lv, n);
    }
    EXPECT_EQ(Cloud.y, 27788.93359375);
    EXPECT_EQ(Cloud.x, 360);
    // The road reaches the top frames of the map.
    EXPECT_GT(LvBtnInfo.at(615).y, 27000);
}

TEST(GenMapButtonPos, NamesSplitIntoKindAndNumber) {
    using Split = std::optional<std::pair<std::string, int>>;
    EXPECT_EQ(GenMapButtonPos::splitName("LvBtn12"), (Split{{"LvBtn", 12}}));
    EXPECT_EQ(GenMapButtonPos::splitName("Lock3"), (Split{{"Lock", 3}}));
    // A name needs letters first and a number at its end: the digits in Lv12Btn are not last, the
    // sign in Lock-1 is refused, and the last number does not fit an int.
    for (const char* bad : {"", "LvBtn", "12", "Lv12Btn", "Lock-1", "LvBtn99999999999"})
        EXPECT_FALSE(GenMapButtonPos::splitName(bad)) << bad;
}

// Runs the generator on the map button layout of the resource tree.
class MapTableGeneration : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files::addSearchPath(std::string(ORBALON_RES_DIR) + "/");
        // Generate writes to the global tables, so they are copied here and put back in TearDown.
        // The order must match the members of Tables: levels and locks have the same type, and
        // swapped they would still compile.
        saved = {LvBtnInfo, LockBtnInfo, Cloud};
    }
    void TearDown() override {
        LvBtnInfo = saved.levels;
        LockBtnInfo = saved.locks;
        Cloud = saved.cloud;
    }
    struct Tables {
        std::map<int, MapBtnRow> levels, locks;
        CloudPos cloud;
    } saved;
    testsupport::TempDir dir;
};

TEST_F(MapTableGeneration, TheCommittedTableIsWhatTheLayoutGenerates) {
    std::string out = dir.file("MapButtonPos.cpp");
    ASSERT_TRUE(GenMapButtonPos::Generate(GenMapButtonPos::kLayout, out));
    // The files are compared as whole text, so even a changed space counts; the streams open only
    // after Generate has written its output.
    std::ifstream generated(out), committed(std::string(ORBALON_SOURCE_DIR) + "/src/Conf/MapButtonPos.cpp");
    std::stringstream a, b;
    a << generated.rdbuf();
    b << committed.rdbuf();
    // Compared with == inside EXPECT_TRUE, so a mismatch prints this hint and not two whole files.
    EXPECT_TRUE(a.str() == b.str()) << "src/Conf/MapButtonPos.cpp is out of step with the map button layout; run "
                                       "`tablegen map-table build/res src/Conf/MapButtonPos.cpp`";
    EXPECT_EQ(LvBtnInfo.size(), saved.levels.size());
}

// A layout lacking buttons must fail before anything is changed: neither the global tables nor an
// output file may be touched.
TEST_F(MapTableGeneration, ALayoutWithoutButtonsLeavesTheTablesAlone) {
    EXPECT_FALSE(GenMapButtonPos::Generate("Common/InfoDlg.csb", dir.file("out.cpp")));
    EXPECT_EQ(LvBtnInfo.size(), 615u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.cpp")));
}

// Both conditions must hold, the PROCESS_LEVEL switch and a desktop platform. Each is missing
// once, Windows with the switch off and Android with it on, before Mac with it on runs the
// generators into the writable path.
TEST_F(MapTableGeneration, TheLoadingRunsTheGeneratorsOnlyWhenSwitchedOnOnADesktop) {
    Config.reset();
    engine::files::setWritablePath(dir.path());
    engine::setPlatform(engine::Platform::Windows);
    EXPECT_FALSE(RunTableGenerators()) << "switched off as configured";
    Config["PROCESS_LEVEL"] = true;
    engine::setPlatform(engine::Platform::Android);
    EXPECT_FALSE(RunTableGenerators());
    engine::setPlatform(engine::Platform::Mac);
    EXPECT_TRUE(RunTableGenerators());
    EXPECT_TRUE(std::filesystem::exists(dir.file("MapButtonPos.cpp")));
    // The checks above use EXPECT, which goes on after a failure; an ASSERT would return early and
    // leave platform, path and Config changed for later tests.
    engine::resetPlatformFacts();
    engine::files::setWritablePath("");
    Config.reset();
}

}  // namespace
