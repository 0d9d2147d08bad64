// The shots and star scores a level gets from the bots' plays: the
// person-like bot's plays at the level's win rate, the plan's win rate
// along the map, and the plays file that carries both bots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Conf/Config.h"
#include "Design.h"
#include "Estimate.h"
#include "Generator.h"
#include "Plays.h"

namespace {

using levelgen::Sample;

std::vector<Sample> plays(std::initializer_list<int> shots) {
  // 0: a play lost when its shots ran out (it was measured with
  // kMeasureShots); below 0: one lost to the board at that many shots.
  std::vector<Sample> out;
  for (int s : shots) out.push_back({s > 0, s == 0 ? levelgen::kMeasureShots : std::abs(s), 5000});
  return out;
}

TEST(ShotsFromPlays, TheFewestShotsWithWhichTheShareOfPlaysWins) {
  struct Case {
    std::vector<Sample> plays;
    double rate;
    std::optional<int> shots;
  };
  const Case cases[] = {
      {plays({10, 12, 14, 16, 18, 20, 22, 24, 26, 28}), 0.5, 18},
      {plays({10, 12, 14, 16, 18, 20, 22, 24, 26, 28}), 0.95, 28},
      {plays({10, 12, 14, 16, 18, 20, 22, 24, 26, 28}), 0.9, 26},
      {plays({28, 10, 26, 12, 24, 14, 22, 16, 20, 18}), 0.5, 18},  // in any order
      {plays({10, 12, 14, 16, 18, 20, 22, 24, 26, 28}), 0.0, 10},  // at least one win
      // Lost plays need more than any: the share cannot reach them, so the
      // worst win's shots.
      {plays({10, 0, 14, 0, 18, 20, 22, 0, 26, 28}), 0.6, 26},
      {plays({10, 0, 14, 0, 18, 20, 22, 0, 26, 28}), 0.9, 28},
      {plays({0, 0, 0}), 0.5, std::nullopt},
      // A play a death bubble ended says nothing of the shots: the share is
      // of the others.
      {plays({10, 12, 14, 16, 18, -4, -6, -3, -9, -2}), 0.6, 14},
      {plays({10, -4, 14, 0, 18}), 0.75, 18},
      {plays({-4, -6}), 0.5, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(levelgen::shotsForWinRate(c.plays, c.rate), c.shots);
  }
}

TEST(ShotsFromPlays, ThreeStarsAskForTheGreedyBotsShotsAndTwoForAPersonsUsualWin) {
  levelgen::StarRule rule;
  rule.one = 0.8;
  rule.round = 100;
  const auto person = plays({14, 16, 18, 20, 22});
  const auto greedy = levelgen::summarise(plays({10, 10, 12}));
  auto stars = levelgen::starScoresFromPlays(person, greedy, 24, rule);
  ASSERT_TRUE(stars);
  EXPECT_EQ((*stars)[0], 4000);                                    // 0.8 of a win's points
  EXPECT_EQ((*stars)[1], 5000 + levelgen::bonusPoints(24 - 18));   // the median person-like win
  EXPECT_EQ((*stars)[2], 5000 + levelgen::bonusPoints(24 - 11));   // the greedy bot's mean
  // A usual person-like win earns two stars, not three.
  const long long usual = 5000 + levelgen::bonusPoints(24 - 18);
  EXPECT_GE(usual, (*stars)[1]);
  EXPECT_LT(usual, (*stars)[2]);
  // Only wins within the shots count; none: nothing.
  EXPECT_FALSE(levelgen::starScoresFromPlays(person, greedy, 12, rule));
}

TEST(ShotsFromPlays, ThePlaysFileKeepsBothBotsPlays) {
  levelgen::Plays p;
  p.seeds = {1, 2};
  p.personSeeds = {1, 2, 3};
  p.levels[7] = {"abc", plays({9, 11}), plays({12, 0, 15})};
  p.levels[8] = {"def", plays({5, 6}), {}};
  const auto path = std::filesystem::temp_directory_path() / "levelgen-plays-test.json";
  std::ofstream(path) << p.text();
  auto back = levelgen::Plays::load(path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(back.personSeeds, p.personSeeds);
  ASSERT_TRUE(back.personFor(7, "abc"));
  EXPECT_EQ(back.personFor(7, "abc")->size(), 3u);
  EXPECT_FALSE(back.personFor(7, "other")) << "another board";
  EXPECT_FALSE(back.personFor(8, "def")) << "not played by the person-like bot";
  EXPECT_EQ(back.text(), p.text());
}

TEST(ShotsFromPlays, TheWinRateFallsAlongTheMapDipsOnHardLevelsAndStaysGentleOnLessons) {
  const auto design = levelgen::Design::load(std::string(ORBALON_SOURCE_DIR) + "/assets/levels/design.json");
  Config.reset();
  auto rate = [&](int n) { return levelgen::planFor(design, n).winRate; };
  // An ordinary level at or after n.
  auto plain = [&](int n) {
    while (Config.isHardLevel(n) || levelgen::planFor(design, n).lesson) ++n;
    return rate(n);
  };
  EXPECT_GE(plain(2), 0.9);
  EXPECT_GT(plain(30), plain(300));
  EXPECT_GT(plain(300), plain(600));
  for (int hard : Config.HardLevels) {
    const auto plan = levelgen::planFor(design, hard);
    if (plan.lesson) continue;
    int n = hard + 1;
    while (n < design.levels && (Config.isHardLevel(n) || levelgen::planFor(design, n).lesson)) ++n;
    if (n == hard || Config.isHardLevel(n)) continue;
    EXPECT_LT(plan.winRate, rate(n) - 0.1) << "hard level " << hard;
  }
  // The lessons: the first of each kind, at least the lesson rate.
  for (int lesson : {1, 6, 10, 121, 391, 571}) {
    EXPECT_TRUE(levelgen::planFor(design, lesson).lesson) << lesson;
    EXPECT_GE(rate(lesson), design.lessonWinRate) << lesson;
  }
}

}  // namespace
