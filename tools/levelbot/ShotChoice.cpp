#include "ShotChoice.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "Design.h"
#include "GameScene/GameLogic.h"

namespace levelbot {

namespace {

// The launcher allows aims up to 70 degrees from the vertical; a step of
// half a degree meets every cell a finger can reach on a board 12 cells
// wide, even after a bounce or two.
constexpr double kMaxAngle = 69.75;
constexpr double kAngleStep = 0.5;
constexpr double kPi = 3.14159265358979323846;

// What a shot's work is worth.
constexpr double kBurst = 1.0;      // each bubble burst
constexpr double kDrop = 1.4;       // each bubble dropped (they also score in the buckets)
constexpr double kGoalItem = 30.0;  // each kitten freed or star taken
constexpr double kGoalDone = 1000.0;
constexpr double kPair = 0.7;       // a shot beside its colour: the next one can burst them
constexpr double kGrowth = 0.9;     // per row a shot adds below the board
constexpr double kLoose = -0.6;     // a shot beside nothing of its colour
constexpr double kDiscard = -0.3;   // a shot a thorn takes: gone without a trace
constexpr double kEmptySkill = -3;  // the bottles' charge lost
constexpr double kRisky = -200;     // a gift opened by a blast may set off a death bubble

// The skill index of a skill bubble; a name the levels never use counts as
// fire.
int skillOf(const Bubble& b) {
    int s = levelgen::skillIndex(b.skill);
    return s ? s : 1;
}

// The board as far as a shot reaches it: cells as indexes of one vector.
class Weigher {
public:
    explicit Weigher(const GameLogicObject& g) : g_(g), rows_(g.rowTableCount() + 2) {}

    double weigh(Cell shot, Load load) const {
        std::vector<char> removed(size(), 0);
        bool consumed = false, matched = false;
        double extra = 0;
        for (Neighbour n : kHazardOrder) {
            BubblePtr b = g_.getNeighbour(shot, n);
            if (b && b->type == BubbleType::DEATH_BUBBLE) return kFatal;
        }
        if (load.kind == Load::Skill) {
            blast(shot, load.skill, removed);
            consumed = true;
        } else if (load.kind == Load::Egg) {
            // The band the egg sweeps: up to four rows above and below it.
            for (int r = std::max(1, shot.row - 4); r <= shot.row + 4; ++r)
                for (int c = 1; c <= Board::getColNum(r); ++c) takeBySkill({r, c}, removed);
            consumed = true;
        } else if (load.kind == Load::Rainbow) {
            // Every coloured neighbour takes its whole group, one bubble too.
            for (Neighbour n : kHazardOrder) {
                Cell c = Board::neighbour(shot, n);
                BubblePtr b = g_.getBubble(c);
                if (!b || b->color < 1 || !g_.isRemoveableBubble(*b)) continue;
                removed[index(c)] = 1;
                for (Cell m : colourGroup(c, b->color)) removed[index(m)] = 1;
            }
            consumed = true;
        } else if (!neighboursOf(shot, BubbleType::SKILL_BUBBLE).empty()) {
            // Skill bubbles beside a plain shot go off instead of a match
            // (below, with those beside any other shot but the egg's).
            consumed = true;
        } else {
            auto group = colourGroup(shot, load.colour);
            if (group.size() + 1 >= 3) {
                matched = true;
                for (Cell c : group) removed[index(c)] = 1;
            }
        }
        if (load.kind != Load::Egg)
            for (Cell c : neighboursOf(shot, BubbleType::SKILL_BUBBLE)) removed[index(c)] = 1;
        for (auto kind : {BubbleType::SMOKE_BUBBLE, BubbleType::CLOUD_BUBBLE, BubbleType::EMPTY_SKILL_BUBBLE})
            for (Cell c : neighboursOf(shot, kind)) {
                removed[index(c)] = 1;
                if (kind == BubbleType::EMPTY_SKILL_BUBBLE) extra += kEmptySkill;
            }
        if (!matched && !consumed)
            consumed = !neighboursOf(shot, BubbleType::THORN_BUBBLE).empty() || openSwitchBeside(shot);

        // Skill bubbles that go with the others go off in turn; a gift a
        // skill opens may hold a skill bubble that the blast then sets off.
        bool risky = false;
        std::vector<char> chained(size(), 0);
        for (bool again = true; again;) {
            again = false;
            forEachCell([&](Cell c, const Bubble& b) {
                const size_t i = index(c);
                if (!removed[i] || chained[i]) return;
                if (b.type == BubbleType::SKILL_BUBBLE) {
                    chained[i] = 1;
                    blast(c, skillOf(b), removed);
                    again = true;
                } else if (b.type == BubbleType::GIFT_BUBBLE && (load.kind != Load::Plain || consumed)) {
                    chained[i] = 1;
                    for (int skill = 1; skill <= 4; ++skill) {
                        auto maybe = removed;
                        blast(c, skill, maybe);
                        risky |= takesDeath(maybe);
                    }
                }
            });
        }
        // A death bubble that bursts ends the level, whatever took it.
        if (takesDeath(removed)) return kFatal;
        int burst = 0;
        for (char r : removed) burst += r;
        if (burst == 0) {
            if (consumed) return kDiscard + extra;
            return extra + placeValue(shot, load.colour);
        }
        const bool shotStays = !matched && !consumed;
        auto held = heldCells(removed, shotStays ? &shot : nullptr);
        double value = extra;
        int goal = 0;
        forEachCell([&](Cell c, const Bubble& b) {
            const size_t i = index(c);
            if (removed[i]) {
                value += kBurst;
                goal += isGoalItem(b, true);
            } else if (!held[i]) {
                value += kDrop;
                goal += isGoalItem(b, false);
            }
        });
        value += goal * kGoalItem;
        if (risky) value += kRisky;
        const int wanted = g_.levelData.GoalNum - g_.goalNum - g_.collectingCount;
        if (goal > 0 && goal >= wanted) value += kGoalDone;
        return value;
    }

private:
    const GameLogicObject& g_;
    int rows_;

    bool takesDeath(const std::vector<char>& removed) const {
        bool death = false;
        forEachCell([&](Cell c, const Bubble& b) { death |= removed[index(c)] && b.type == BubbleType::DEATH_BUBBLE; });
        return death;
    }

    size_t size() const { return static_cast<size_t>((rows_ + 1) * 13); }
    size_t index(Cell c) const { return static_cast<size_t>(c.row * 13 + c.col); }
    bool inside(Cell c) const { return Board::isInGrid(c) && c.row <= rows_; }

    template <class F>
    void forEachCell(F&& f) const {
        for (int r = 1; r <= g_.rowTableCount(); ++r)
            for (int c = 1; c <= Board::getColNum(r); ++c)
                if (BubblePtr b = g_.getBubble(r, c)) f(Cell{r, c}, *b);
    }

    std::vector<Cell> neighboursOf(Cell at, BubbleType kind) const {
        std::vector<Cell> out;
        for (Neighbour n : kHazardOrder) {
            Cell c = Board::neighbour(at, n);
            if (BubblePtr b = g_.getBubble(c); b && b->type == kind && !b->removed) out.push_back(c);
        }
        return out;
    }

    bool openSwitchBeside(Cell at) const {
        for (Neighbour n : kHazardOrder)
            if (BubblePtr b = g_.getNeighbour(at, n); b && b->type == BubbleType::SWITCH_BUBBLE && b->switchStatus == 1)
                return true;
        return false;
    }


    // The bubbles of that colour the shot would join, the search passing no
    // lock, as the rules' match does.
    std::vector<Cell> colourGroup(Cell shot, int colour) const {
        std::vector<Cell> group;
        if (colour < 1) return group;
        std::vector<char> seen(size(), 0);
        seen[index(shot)] = 1;
        std::deque<Cell> queue{shot};
        while (!queue.empty()) {
            Cell at = queue.front();
            queue.pop_front();
            if (!(at == shot)) {
                group.push_back(at);
                if (g_.getBubble(at)->type == BubbleType::LOCK_BUBBLE) continue;
            }
            for (Neighbour n : kMatchOrder) {
                Cell c = Board::neighbour(at, n);
                if (!inside(c) || seen[index(c)]) continue;
                BubblePtr b = g_.getBubble(c);
                if (!b || b->removed || !g_.joinsColourGroup(*b, colour)) continue;
                seen[index(c)] = 1;
                queue.push_back(c);
            }
        }
        return group;
    }

    void takeBySkill(Cell c, std::vector<char>& removed) const {
        if (!inside(c)) return;
        BubblePtr b = g_.getBubble(c);
        if (!b || b->removed || b->hideStatus == "On" || !g_.isRemoveableBubble(*b)) return;
        if (b->type == BubbleType::BUBBLE && b->lockGroup) return;
        removed[index(c)] = 1;
    }

    // The cells a skill going off at `at` takes.
    void blast(Cell at, int skill, std::vector<char>& removed) const {
        if (BubblePtr b = g_.getBubble(at)) takeBySkill(at, removed);
        switch (skill) {
            case 1:  // fire: two steps all round
            case 2:  // flash: two steps in each direction (then its yellow group)
                for (Neighbour n : kHazardOrder) {
                    Cell one = Board::neighbour(at, n);
                    takeBySkill(one, removed);
                    for (Neighbour m : kHazardOrder) {
                        if (skill == 2 && m != n) continue;
                        takeBySkill(Board::neighbour(one, m), removed);
                    }
                }
                break;
            case 3:  // ice: the whole row
                for (int c = 1; c <= Board::getColNum(at.row); ++c) takeBySkill({at.row, c}, removed);
                break;
            case 4:  // wind: a stripe from the row below to six rows above
                for (int r = at.row + 1; r >= std::max(1, at.row - 6); --r) {
                    takeBySkill({r, at.col}, removed);
                    if (Board::isWideRow(r) != Board::isWideRow(at.row))
                        takeBySkill({r, Board::isWideRow(at.row) ? at.col - 1 : at.col + 1}, removed);
                }
                break;
        }
    }

    // What still hangs once `removed` is gone: reached from row 1 or from a
    // cloud, through bubbles (and the shot, where it stays).
    std::vector<char> heldCells(const std::vector<char>& removed, const Cell* shot) const {
        std::vector<char> held(size(), 0);
        auto present = [&](Cell c) {
            if (!inside(c) || removed[index(c)]) return false;
            if (shot && c == *shot) return true;
            BubblePtr b = g_.getBubble(c);
            return b && !b->removed;
        };
        std::deque<Cell> queue;
        auto reach = [&](Cell c) {
            if (present(c) && !held[index(c)]) held[index(c)] = 1, queue.push_back(c);
        };
        for (int c = 1; c <= 12; ++c) reach({1, c});
        for (Cell cloud : g_.cloudBubbleList) reach(cloud);
        while (!queue.empty()) {
            Cell at = queue.front();
            queue.pop_front();
            for (Neighbour n : kMatchOrder) reach(Board::neighbour(at, n));
        }
        return held;
    }

    bool isGoalItem(const Bubble& b, bool burst) const {
        if (g_.levelData.GameMode == "Pet") return b.type == BubbleType::ANIMAL_BUBBLE;
        // "Star": the stars ride on the bubbles of row 1, which only burst.
        return burst && b.star != nullptr;
    }

    // A shot that bursts nothing: beside its colour it prepares a burst;
    // every row it adds below the board brings the board closer.
    double placeValue(Cell shot, int colour) const {
        int same = 0;
        for (Neighbour n : kMatchOrder)
            if (BubblePtr b = g_.getNeighbour(shot, n); b && colour > 0 && g_.joinsColourGroup(*b, colour)) ++same;
        double value = same ? kPair * same : kLoose;
        const int lowest = g_.getTotalRowNum().value_or(0);
        if (shot.row > lowest) value -= kGrowth * (shot.row - lowest);
        return value;
    }
};

Load loadOf(const Bubble& b) {
    Load load;
    if (b.type == BubbleType::SKILL_BUBBLE) {
        load.kind = Load::Skill;
        load.skill = skillOf(b);
    } else if (b.type == BubbleType::COLOR_BUBBLE) {
        load.kind = Load::Rainbow;
    } else if (b.type == BubbleType::DRAGON_BUBBLE) {
        load.kind = Load::Egg;
    } else {
        load.colour = b.color;
    }
    return load;
}

}  // namespace

engine::Vec2 aimPoint(GameLogicObject& g, double angle) {
    const double rad = std::clamp(angle, -kMaxAngle, kMaxAngle) * kPi / 180;
    return g.layer()->convertToWorldSpace(
        g.readyBubblePos +
        engine::Vec2{static_cast<float>(400 * std::sin(rad)), static_cast<float>(400 * std::cos(rad))});
}

std::vector<Aim> aims(GameLogicObject& g) {
    std::vector<Aim> out;
    auto layer = g.layer();
    if (!g.readyBubble || !layer) return out;
    // The angles that reach each cell, in angle order.
    std::vector<std::pair<Cell, std::vector<Aim>>> reach;
    for (double a = -kMaxAngle; a <= kMaxAngle + 1e-9; a += kAngleStep) {
        engine::Vec2 point = aimPoint(g, a);
        // As a touch-down does: the dots start again at the launcher.
        g.simCount = 0;
        g.simGuideLine(point);
        if (!g.guideLineOk) continue;
        Cell attach{g.prevGuideLinePointRow, g.prevGuideLinePointCol};
        Aim aim{point, attach, a, g.brokenLineCount};
        auto it = std::find_if(reach.begin(), reach.end(), [&](const auto& r) { return r.first == attach; });
        if (it == reach.end()) reach.push_back({attach, {aim}});
        else it->second.push_back(aim);
    }
    for (auto& [cell, angles] : reach) out.push_back(angles[angles.size() / 2]);
    return out;
}

double weigh(const GameLogicObject& g, Cell cell, Load load) { return Weigher(g).weigh(cell, load); }

std::optional<Shot> chooseShot(GameLogicObject& g, const std::vector<int>& chargedBottles, int maxBounces) {
    auto options = aims(g);
    if (options.empty()) return std::nullopt;
    if (maxBounces >= 0) {
        std::vector<Aim> seen;
        for (const Aim& a : options)
            if (a.bounces <= maxBounces) seen.push_back(a);
        // With nothing in sight a player still shoots somewhere.
        if (!seen.empty()) options = std::move(seen);
    }
    Weigher w(g);
    struct Choice {
        Load load;
        bool swap = false;
        int bottle = 0;
        double cost = 0;  // a swap or a bottle spent: only for a clearly better shot
    };
    std::vector<Choice> choices = {{loadOf(*g.readyBubble)}};
    // The waiting bubble, when the launcher can swap it in.
    if (g.bubbleSwitchable() && g.ballNum > 1 && g.shootBubbleList[0] && !g.threeBallUsed)
        choices.push_back({loadOf(*g.shootBubbleList[0]), true, 0, 0.5});
    if (g.canUseSkill())
        for (int skill : chargedBottles) choices.push_back({{Load::Skill, -1, skill}, false, skill, 2.0});
    std::optional<Shot> best;
    for (const Choice& choice : choices)
        for (const Aim& aim : options) {
            double v = w.weigh(aim.attach, choice.load) - choice.cost;
            if (!best || v > best->value) best = Shot{aim, v, choice.swap, choice.bottle};
        }
    return best;
}

}  // namespace levelbot
