#pragma once
// A level scene on a small fixture board, for the tests of how a shot
// resolves: the board is given row by row as bubble codes, a shot lands in
// a cell as the flight hands it over, and the frames run until the turn's
// counters are back at rest.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BoardScene.h"

namespace boardtest {

// Codes row by row from the top; a row may stop early (the rest is empty).
using Rows = std::vector<std::vector<long long>>;

// The level map of those rows: 12 cells on odd rows, 11 on even ones.
std::vector<long long> mapOf(const Rows& rows);

class BoardRulesTest : public BoardScene {
protected:
    // Enters the level on that board; `changes` are merged into the fixture
    // level (mode, colours, shots...). Answers when the board takes shots.
    void startLevel(const Rows& rows, const nlohmann::json& changes = nlohmann::json::object());

    // A shot made from `code` arrives in `cell`, as the flight hands it over.
    void land(long long code, Cell cell);
    // Runs frames until every counter of the turn is at rest and nothing
    // falls; false if that takes more than `maxFrames`.
    bool settle(int maxFrames = 60 * 20);
    // The counters and flags that gate the next shot are at rest.
    bool atRest() const;

    // The bubble in a cell, or null.
    BubblePtr at(Cell cell) const { return g.getBubble(cell); }
    // The cells that hold a bubble, row by row.
    std::vector<Cell> occupied() const;
    // Frames the last settle took.
    int settledAfter = 0;
};

// The same on a level whose lessons and boosters are those of the game:
// the lesson and booster tables built as the loading screen builds them,
// and emptied again afterwards, so that other tests meet no lessons.
class WithGameTables : public BoardRulesTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Enters one of the game's own levels, from the generated level files
    // (its lessons are keyed by its number).
    void enterGameLevel(int n);
};

}  // namespace boardtest
