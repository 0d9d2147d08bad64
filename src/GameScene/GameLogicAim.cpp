// The aim: whether it is allowed, the path with its wall bounces, the
// attach cell, and the guide dots laid along the path and flowing on it.
#include <cmath>

#include "Common/ScreenFit.h"
#include "GameScene/AimPath.h"
#include "GameScene/GameLogic.h"

using namespace GameConfig;

namespace {

const engine::Vec2 kParked{-1000, -1000};
constexpr float kMaxAimDegrees = 70;
// A touch exactly at the limit must not be refused by rounding.
constexpr float kAngleTolerance = 1e-4f;
// A new dot leaves the launcher every 60 / 1.5 frames.
constexpr int kDotEntryFrames = static_cast<int>(GUIDE_LINE_GAP / GUIDE_LINE_POINT_SHOOT_SPEED);

void park(GuideDot& d) {
    d.used = false;
    d.setPosition(kParked);
    d.setVisible(false);
}

void place(GuideDot& d, engine::Vec2 at) {
    d.setPosition(at);
    d.setVisible(true);
}

}  // namespace

DotPool GameLogicObject::makePool(const std::string& frame) {
    auto lay = layer();
    DotPool pool;
    for (int i = 0; i < GuidelinePointNum; ++i) {
        auto d = GuideDot::create(frame);
        park(*d);
        if (lay) lay->addChild(d, 0);
        pool.dots.push_back(d);
    }
    return pool;
}

DotPool& GameLogicObject::poolFor(bool longAim, int c) {
    // The pools are made for the level's colours; a bubble of another
    // colour (a scripted launcher bubble, a skill's index) gets its pool
    // when it first needs one. No colour at all takes colour 1's pool.
    if (c < 1 || c > MAX_COLOR) c = 1;
    auto& pools = longAim ? superPointQueue : pointQueueTable;
    auto it = pools.find(c);
    if (it == pools.end())
        it = pools.emplace(c, makePool((longAim ? "line_other_" : "line_") + std::to_string(c) + ".png")).first;
    return it->second;
}

void GameLogicObject::createGuideLinePoints() {
    for (int c = 1; c <= levelData.ColorNum; ++c) {
        poolFor(false, c);
        poolFor(true, c);
    }
    colorBubblePointQueue = makePool("line_wucai.png");
    pointQueueCount = 1;
    updateGuideLinePoints();
}

void GameLogicObject::updateGuideLinePoints(std::optional<int> color) {
    pointQueue = &poolFor(guideLineUsed, color.value_or(readyBubble ? readyBubble->color : 1));
}

void GameLogicObject::setSuperGuideLine() {
    int c = 1;
    if (readyBubble) {
        if (readyBubble->type == BubbleType::SKILL_BUBBLE) {
            if (int skill = skillIndex(readyBubble->skill)) c = skill;
        } else if (readyBubble->type != BubbleType::COLOR_BUBBLE) {
            c = readyBubble->color;
        }
    }
    pointQueue = &poolFor(true, c);
}

void GameLogicObject::resetGuideLine() {
    if (pointQueue) pointQueueCount = pointQueue->last();
}

void GameLogicObject::hideGuideLine() {
    if (pointQueue)
        for (auto& d : pointQueue->dots) park(*d);
    showGuideLine = false;
}

void GameLogicObject::simGuideLine(engine::Vec2 touch) {
    resetGuideLine();
    engine::Vec2 p = touch;
    p.y -= LevelLayerLift();
    p.x -= gVisibleOffsetX;
    engine::Vec2 d = p - readyBubblePos;
    float angle = d.y <= 0 ? 90.f : static_cast<float>(std::atan(std::fabs(d.x) / d.y) * 180 / M_PI);
    // The goal counts kittens and stars still flying as collected; a level
    // without a goal count (a "Star" level won by clearing) is never "in".
    bool goalIn = levelData.GoalNum > 0 && collectingCount + goalNum >= levelData.GoalNum;
    bool refused = d.y < 0 || angle > kMaxAimDegrees + kAngleTolerance || initMoving || bubblesMoving ||
                   bubblesMovingUp || changingBubble || changingColor || changingSkillBubble || !canShootBubble ||
                   levelComplete || ballNum <= 0 || hitDeathBubble || removeCount > 0 || goalIn;
    if (refused || !pointQueue) {
        guideLineOk = false;
        hideGuideLine();
        return;
    }
    engine::Vec2 u = d.normalized();
    simShootVec = u;
    AimInput in;
    in.start = readyBubblePos;
    in.u = u;
    in.s0 = std::fmod(static_cast<float>(simCount) * GUIDE_LINE_POINT_SHOOT_SPEED, GUIDE_LINE_GAP);
    in.topY = getTopBubbleY();
    in.longAim = guideLineUsed;
    in.maxDots = static_cast<size_t>(std::max(0LL, pointQueueCount - pointQueue->first + 1));
    AimWalk walk = walkAimPath(in, [this](Cell c) {
        auto b = getBubble(c);
        return b && b->hideStatus != "On";
    });
    showGuideLine = true;
    for (const AimDot& dot : walk.dots) {
        if (!pointQueue->holds(pointQueueCount)) break;
        GuideDot& g = pointQueue->at(pointQueueCount--);
        place(g, dot.pos);
        g.used = true;
        g.brokenCount = dot.brokenCount;
    }
    brokenLineCount = walk.brokenLineCount;
    brokenPoint = walk.brokenPoint;
    if (walk.hit) {
        guideLinePointRow = walk.hit->row;
        guideLinePointCol = walk.hit->col;
    } else {
        guideLinePointRow.reset();
        guideLinePointCol.reset();
    }
    prevGuideLinePointRow = walk.attach.row;
    prevGuideLinePointCol = walk.attach.col;
    // Dots left over from an earlier, longer line.
    for (long long pos = pointQueueCount; pos >= pointQueue->first; --pos) {
        GuideDot& g = pointQueue->at(pos);
        if (g.used) park(g);
    }
    guideLineOk = true;
}

void GameLogicObject::updateGuideLinePointPosition() {
    if (!showGuideLine || !pointQueue) return;
    // Once the level is decided there is no cell to flow toward.
    if (levelComplete) {
        hideGuideLine();
        return;
    }
    const engine::Vec2 u = simShootVec;
    const float topY = getTopBubbleY();
    const float topLine = topY + BubbleRadius;
    std::optional<Cell> hit;
    if (guideLinePointRow && guideLinePointCol) hit = Cell{*guideLinePointRow, *guideLinePointCol};
    bool visitedUsed = false;
    int firstBounceDots = 0;
    for (long long pos = pointQueue->last(); pos >= pointQueue->first; --pos) {
        GuideDot& dot = pointQueue->at(pos);
        if (!dot.used) break;
        visitedUsed = true;
        engine::Vec2 at = dot.getPosition();
        engine::Vec2 n = stepAlong(at, u, dot.brokenCount, GUIDE_LINE_POINT_SHOOT_SPEED);
        if (n.y >= topLine) {
            park(dot);
            continue;
        }
        if (!(n.x > LeftWall && n.x <= RightWall)) {
            place(dot, n);
            ++dot.brokenCount;
            continue;
        }
        bool allowed = true;
        if (!guideLineUsed && brokenLineCount > 0) {
            if (dot.brokenCount == 1) allowed = firstBounceDots++ < 2;
            else if (dot.brokenCount > 1) allowed = false;
        }
        if (!hit) {
            place(dot, n);
        } else if (cellAt(topY, n) == *hit || !allowed) {
            park(dot);
            break;
        } else {
            place(dot, n);
        }
    }
    if (!visitedUsed) return;
    ++simCount;
    if (simCount % kDotEntryFrames == 0 && !pointQueue->dots.empty()) {
        GuideDot& d = pointQueue->recycle();
        d.used = true;
        d.brokenCount = 0;
        place(d, readyBubblePos);
    }
}
