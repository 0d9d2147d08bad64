/*
 * Walks a shot's path in fixed steps from the launcher to the first stopping bubble or the top
 * line, and turns where it ended into the cell the shot takes. Each turn of the walk either
 * advances one step or, once the point has left the walls, bounces it; both share one bounce
 * count, whose parity gives the x direction. After the walk it goes one step back, and a search
 * for the nearest free cell corrects that point's cell when it cannot hold the shot. No state
 * outlives a call.
 */
#include "GameScene/AimPath.h"

#include <cmath>
#include <limits>

#include "GameScene/GameConfig.h"

namespace {

using engine::Vec2;
using namespace GameConfig;

constexpr float kStep = GUIDELINE_SIM_SPEED;  // 30

bool adjacent(Cell a, Cell b) {
    for (Neighbour n : kMatchOrder)
        if (Board::neighbour(a, n) == b) return true;
    return false;
}

// The free cell nearest to `near` among the cells next to the hit, or in
// row 1 when the path ended at the top line.
std::optional<Cell> nearestFree(const AimWalk& w, float topY, Vec2 near, const std::function<bool(Cell)>& blocks) {
    // After a hit the candidates are the six cells around it, otherwise the whole of row 1. Cells
    // outside the grid are dropped below, since neighbours are computed without a range test.
    std::vector<Cell> candidates;
    if (w.hit) {
        for (Neighbour n : kMatchOrder) candidates.push_back(Board::neighbour(*w.hit, n));
    } else {
        for (int c = 1; c <= Board::getColNum(1); ++c) candidates.push_back({1, c});
    }
    std::optional<Cell> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (Cell c : candidates) {
        if (!Board::isInGrid(c) || blocks(c)) continue;
        float d = cellCentreAt(topY, c).distance(near);
        // The strict comparison lets the earlier candidate win a tie, so the order of kMatchOrder
        // decides between two equally near cells.
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

}  // namespace

Vec2 stepAlong(Vec2 q, Vec2 u, int bounces, float by) {
    // Only x is mirrored: with u = (0.6, 0.8) and a step of 30, the point moves by (18, 24) after
    // an even number of bounces and by (-18, 24) after an odd one.
    return bounces % 2 == 0 ? Vec2{q.x + by * u.x, q.y + by * u.y} : Vec2{q.x - by * u.x, q.y + by * u.y};
}

Cell cellAt(float topY, Vec2 p) {
    int row = Board::rowAt(topY, p.y);
    return {row, Board::colAt(row, p.x)};
}

Vec2 cellCentreAt(float topY, Cell c) {
    Vec2 centre = Board::cellCentre(c);
    // Board::cellCentre knows nothing of scrolling; the difference between topY and
    // BubbleTopLinePos moves its result into the level layer.
    return {centre.x, centre.y - BubbleTopLinePos + topY};
}

AimWalk walkAimPath(const AimInput& in, const std::function<bool(Cell)>& blocks) {
    AimWalk w;
    const Vec2 u = in.u;
    const float topLine = in.topY + BubbleRadius;
    Vec2 q = in.start + u * in.s0;
    int i = 0;
    int laidAfterFirstBounce = 0;
    auto lay = [&](Vec2 at) {
        // Without the long aim, at most two dots follow the first bounce and none follow the
        // second.
        bool allowed = in.longAim || w.brokenLineCount == 0 || (w.brokenLineCount == 1 && laidAfterFirstBounce < 2);
        if (!allowed || w.dots.size() >= in.maxDots) return;
        if (w.brokenLineCount >= 1) ++laidAfterFirstBounce;
        w.dots.push_back({at, w.brokenLineCount});
    };
    while (!w.hit && q.y < topLine) {
        if (q.x >= LeftWall && q.x <= RightWall) {
            // Dots go on every other sample, 60 units apart. Bounces leave i alone, so the
            // alternation runs on across a wall.
            if (i % 2 == 0) lay(q);
            ++i;
            q = stepAlong(q, u, w.brokenLineCount, kStep);
            Cell c = cellAt(in.topY, q);
            if (Board::isInGrid(c) && blocks(c)) w.hit = c;
        } else {
            ++w.brokenLineCount;
            if (w.brokenLineCount == 1) {
                bool left = u.x <= 0;
                w.brokenPoint = {left ? LeftWall : RightWall, q.y};
                // The first bounce folds the overshoot back inside: at the left wall, x = 12
                // becomes 2 * 30 - 12 = 48.
                q.x = left ? 2 * LeftWall - q.x : 2 * RightWall - q.x;
            } else {
                bool even = w.brokenLineCount % 2 == 0;
                float wall = (even && u.x <= 0) || (!even && u.x > 0) ? RightWall : LeftWall;
                // Later bounces start exactly on the wall. The height grows by what the path
                // climbs while crossing the full width, measured from the previous bounce point.
                q = {wall, w.brokenPoint.y + (RightWall - LeftWall) * std::fabs(u.y / u.x)};
                w.brokenPoint = q;
            }
        }
    }
    // The point one step back: a sample point or a bounce point.
    Vec2 back = stepAlong(q, u, w.brokenLineCount, -kStep);
    w.walkedAttach = cellAt(in.topY, back);
    w.attach = w.walkedAttach;
    Cell a = w.walkedAttach;
    // In row 1 the shot hangs from the top; in lower rows it must touch the bubble it hit.
    bool connected = a.row == 1 || (w.hit && adjacent(a, *w.hit));
    if (!Board::isInGrid(a) || blocks(a) || !connected) {
        if (auto free = nearestFree(w, in.topY, back, blocks)) w.attach = *free;
    }
    return w;
}
