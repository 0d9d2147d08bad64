// What the generator asks of a board before it keeps it: no single shot
// wins it, a "Pet" level's kittens sit in the rows a 16:9 screen shows
// once the board has settled, its need lies near its neighbours', and the
// figures hard levels take are dense.
#include <gtest/gtest.h>

#include <algorithm>

#include "Conf/Config.h"
#include "Design.h"
#include "Generator.h"
#include "Rng.h"
#include "Shapes.h"

namespace {

using levelgen::Board;
using levelgen::Cell;
using levelgen::Kind;

Cell plain(int colour) { return Cell{Kind::Plain, colour}; }

// Row 1 coloured by `colourOf(col)`, kittens hanging under it in row 2.
Board hangingKittens(int (*colourOf)(int)) {
  Board b(3);
  for (int c = 1; c <= 12; ++c) b.at({1, c}) = plain(colourOf(c));
  b.at({2, 4}) = Cell{Kind::Kitten, colourOf(4)};
  b.at({2, 8}) = Cell{Kind::Kitten, colourOf(8)};
  return b;
}

TEST(BoardRules, AOneShotWinIsFoundWhereOneBurstOrOneCutTakesTheWholeGoal) {
  struct Case {
    const char* what;
    Board board;
    bool star;
    bool oneShot;
  };
  Board twoAnchors(3), farAnchors(3);
  // Two row-1 stars side by side in one colour: one burst takes both.
  twoAnchors.at({1, 6}) = plain(1);
  twoAnchors.at({1, 7}) = plain(1);
  twoAnchors.at({2, 6}) = plain(2);
  // Two stars apart in two colours: two shots at the least.
  farAnchors.at({1, 2}) = plain(1);
  farAnchors.at({1, 11}) = plain(2);
  farAnchors.at({2, 2}) = plain(1);
  farAnchors.at({2, 10}) = plain(2);
  const Case cases[] = {
      {"kittens under a band of one colour", hangingKittens([](int) { return 1; }), false, true},
      {"kittens under a band of two colours", hangingKittens([](int c) { return c <= 6 ? 1 : 2; }), false, false},
      {"kittens under alternating colours", hangingKittens([](int c) { return 1 + c % 2; }), false, false},
      {"two row-1 stars in one group", twoAnchors, true, true},
      {"two row-1 stars apart", farAnchors, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(levelgen::winsInOneShot(c.board, c.star, 2), c.oneShot);
  }
}

class Generated : public ::testing::Test {
 protected:
  void SetUp() override { Config.reset(); }
  const levelgen::Design design = levelgen::Design::load(std::string(ORBALON_SOURCE_DIR) + "/assets/levels/design.json");
};

TEST_F(Generated, ABoardOneShotWinsIsDrawnAgainUnlessItsLessonAsksForIt) {
  // Level 12's full-width rows once let one shot drop all its kittens.
  for (int n : {12, 15, 25, 30, 84, 240, 257}) {
    const auto level = levelgen::generate(design, levelgen::planFor(design, n));
    EXPECT_FALSE(levelgen::winsInOneShot(level.board, level.plan.star, level.plan.colours)) << "level " << n;
  }
  // The first level's lesson is the one shot that frees its kittens.
  auto first = levelgen::planFor(design, 1);
  ASSERT_TRUE(first.oneShot);
  const auto level = levelgen::generate(design, first);
  EXPECT_TRUE(levelgen::winsInOneShot(level.board, first.star, first.colours));
}

TEST_F(Generated, KittensOfATallBoardSitInTheRowsShownOnceItHasSettled) {
  int pet = 2;
  while (levelgen::planFor(design, pet).star) ++pet;
  for (double depth : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(depth);
    auto plan = levelgen::planFor(design, pet);
    plan.shape = "block";
    plan.rows = 26;
    plan.depth = depth;
    plan.goal = 4;
    const auto level = levelgen::generate(design, plan);
    const Board& b = level.board;
    const int top = levelgen::firstShownRow(b);
    ASSERT_GT(top, 10) << "the board is taller than the screen";
    int highest = b.rows(), lowest = 0, kittens = 0;
    for (auto c : b.filled())
      if (b.at(c).kind == Kind::Kitten) {
        ++kittens;
        highest = std::min(highest, c.row);
        lowest = std::max(lowest, c.row);
      }
    EXPECT_EQ(kittens, 4);
    // Under the top shown row, which the level's top bar covers.
    EXPECT_GT(highest, top);
    // The depth still places them within what is shown.
    if (depth == 0.0) {
      EXPECT_LE(highest, top + 4);
    }
    if (depth == 1.0) {
      EXPECT_GE(lowest, b.lowestRow() - 3);
    }
  }
}

TEST_F(Generated, ABoardWhoseNeedStraysFromItsNeighboursIsDrawnAgainWithinItsBand) {
  // The band around the neighbours' median: a hard level may need more
  // but not less; lessons and the first levels keep their boards.
  int plainLevel = 300, hardLevel = 300;
  while (Config.isHardLevel(plainLevel) || levelgen::planFor(design, plainLevel).lesson) ++plainLevel;
  while (!Config.isHardLevel(hardLevel)) ++hardLevel;
  const double spread = design.steady.spread;
  ASSERT_GT(spread, 1);
  auto band = levelgen::needBand(design, levelgen::planFor(design, plainLevel), 10);
  ASSERT_TRUE(band);
  EXPECT_DOUBLE_EQ(band->low, 10 / spread);
  EXPECT_DOUBLE_EQ(band->high, 10 * spread);
  band = levelgen::needBand(design, levelgen::planFor(design, hardLevel), 10);
  ASSERT_TRUE(band);
  EXPECT_DOUBLE_EQ(band->low, 10);
  EXPECT_DOUBLE_EQ(band->high, 10 * spread * spread);
  for (int n : {121, 6, design.steady.from - 1}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(levelgen::needBand(design, levelgen::planFor(design, n), 10));
  }

  // A band that holds the first board keeps it; one no board reaches
  // gives the nearest board the tries drew.
  const auto plan = levelgen::planFor(design, plainLevel);
  const auto first = levelgen::generate(design, plan);
  const double need = first.estimate.shots;
  const auto kept = levelgen::generate(design, plan, levelgen::NeedBand{need / 2, need * 2});
  EXPECT_EQ(kept.board.codes(), first.board.codes());
  const auto nearest = levelgen::generate(design, plan, levelgen::NeedBand{0.01, 0.02});
  EXPECT_LE(nearest.estimate.shots, need);
  EXPECT_TRUE(nearest.estimate.solved());
}

TEST(BoardRules, TheHardLevelsFiguresAreDenseMirroredAndHangFromTheTop) {
  for (const char* shape : {"shield", "zigzag", "comb", "fortress"}) {
    SCOPED_TRACE(shape);
    for (int rows : {12, 20}) {
      levelgen::Rng rng(static_cast<std::uint64_t>(rows));
      auto mask = levelgen::shapeMask(shape, rows, rng);
      auto hanging = mask;
      levelgen::keepHanging(hanging);
      EXPECT_EQ(hanging, mask);
      int cells = 0, all = 0;
      for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= Board::colsOf(r); ++c) {
          ++all;
          cells += mask[r][c];
          auto m = Board::mirror({r, c});
          EXPECT_EQ(mask[r][c], mask[m.row][m.col]) << "row " << r << " col " << c;
        }
      EXPECT_GE(cells, all * 6 / 10) << rows << " rows";
    }
  }
}

}  // namespace
