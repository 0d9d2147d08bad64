// The map scrolled by drag and fling, within the map's bounds.
#include <algorithm>
#include <cmath>

#include "Common/RunGlobals.h"
#include "Common/ScreenFit.h"
#include "Common/UserData.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/sys/Clock.h"

namespace {

// Moves the map with the finger and lets it glide on after release. onTouchBegan notes the start
// point and time, onTouchMoved shifts the map step by step, and onTouchEnded turns the whole drag
// into a speed that onUpdate spends frame by frame. The dragging flag holds the glide back while a
// finger is down, and touchMoved tells doLvEnter that the touch was a drag. An open dialog or the
// walk's mask keeps the touch handlers from moving the map.
constexpr float kTapSlop = 20;
constexpr float kMaxFlingY = 40;

bool blocked(const std::shared_ptr<WorldSceneUI>& host) { return host && (host->hasDlgActive() || host->forwardMaskLayer); }

}  // namespace

void WorldScene::AddListener() {
    // The drag listener stands in front of everything in the scene and lets
    // every touch through, so a level button sees the same touch.
    if (!touchNode_) {
        touchNode_ = engine::Node::create();
        addChild(touchNode_, 100000);
    }
    // Clearing first matters when this is called again: two listeners would each add the same step
    // and the map would run ahead of the finger.
    touchNode_->removeAllListeners();
    listener_ = engine::TouchListener::create();
    listener_->swallowTouches = false;
    std::weak_ptr<WorldScene> weak = std::static_pointer_cast<WorldScene>(shared_from_this());
    listener_->onTouchBegan = [weak](const engine::Touch& t) {
        auto self = weak.lock();
        return self && self->onTouchBegan(t);
    };
    listener_->onTouchMoved = [weak](const engine::Touch& t) {
        if (auto self = weak.lock()) self->onTouchMoved(t);
    };
    listener_->onTouchEnded = [weak](const engine::Touch& t) {
        if (auto self = weak.lock()) self->onTouchEnded(t);
    };
    // A cancelled touch ends the drag where it was, so the next fling runs.
    listener_->onTouchCancelled = listener_->onTouchEnded;
    touchNode_->addTouchListener(listener_);
    installBackKey();
}

float WorldScene::maxMapY() const { return gVisibleOrigin.y; }
// With the origin at 0, a map 27960 high and 1280 visible, the lowest position is -26680, where
// the map's top edge meets the top of the view.
float WorldScene::minMapY() const {
    return gVisibleOrigin.y - (mapNode ? mapNode->mapHeight : 27960.f) + gVisibleSize.height;
}
float WorldScene::minMapX() const { return -(mapNode ? mapNode->mapWidth : 720.f) + gVisibleSize.width; }

void WorldScene::clampMap() {
    if (!mapNode) return;
    auto p = mapNode->getPosition();
    // std::clamp needs its low bound not to exceed the high one; the inner min keeps that true for
    // a map shorter than the view.
    p.y = std::clamp(p.y, std::min(minMapY(), maxMapY()), maxMapY());
    if (IsTallFrame())
        p.x = 0;
    else
        p.x = std::clamp(p.x, std::min(minMapX(), gVisibleOrigin.x), gVisibleOrigin.x);
    mapNode->setPosition(p);
}

bool WorldScene::onTouchBegan(const engine::Touch& t) {
    dragging = true;
    if (blocked(mapUI())) return false;
    dragStartTM = engine::clock::now();
    touchX = beginX = t.location.x;
    touchY = beginY = t.location.y;
    // A touch on a gliding map stops it, since no speed is left for onUpdate to spend.
    dragSpeedX = dragSpeedY = 0;
    touchMoved = false;
    return true;
}

void WorldScene::onTouchMoved(const engine::Touch& t) {
    if (blocked(mapUI())) return;
    const engine::Vec2 step{t.location.x - beginX, t.location.y - beginY};
    // Measured from the start of the touch, not from the last step, so a slow drag made of tiny
    // steps still counts once it is 20 away. Coming back to the start does not clear it.
    if (std::fabs(t.location.x - touchX) >= kTapSlop || std::fabs(t.location.y - touchY) >= kTapSlop) touchMoved = true;
    auto p = mapNode->getPosition() + step;
    if (IsTallFrame()) p.x = 0;
    mapNode->setPosition(p);
    mapNeedPreload = true;
    beginX = t.location.x;
    beginY = t.location.y;
    clampMap();
}

void WorldScene::onTouchEnded(const engine::Touch& t) {
    dragging = false;
    if (blocked(mapUI())) return;
    // Wall-clock time of the game (not processor time, which hardly moves
    // while the program waits for the finger).
    dragEndTM = engine::clock::now();
    beginX = t.location.x;
    beginY = t.location.y;
    // followFlag puts the map back at these stored values before a walk.
    UserData["MapX"] = mapNode->getPositionX();
    UserData["MapY"] = mapNode->getPositionY();
    dragDis = {t.location.x - touchX, t.location.y - touchY};
    dragTM = dragEndTM - dragStartTM;
    // With no time elapsed the division is skipped and the speeds stay at the 0 set by
    // onTouchBegan.
    if (dragTM > 0) {
        dragSpeedX = static_cast<float>(dragDis.x / dragTM / 100);
        dragSpeedY = static_cast<float>(dragDis.y / dragTM / 100);
        // A dragDis.y of 600 over a dragTM of 0.1 gives 60, which is cut to 40.
        dragSpeedY = std::clamp(dragSpeedY, -kMaxFlingY, kMaxFlingY);
    }
    mapNode->preloadMap(mapNode->getPositionY());
}

void WorldScene::onUpdate(float) {
    if (dragging || !mapNode) return;
    // The speed shrinks by 1 before it is used, so a release speed of 3 moves the map by 2, then
    // by 1, then stops. The sideways speed does not shrink; it applies only while the vertical
    // glide lasts.
    if (dragDis.y > 0)
        dragSpeedY = dragSpeedY > 0 ? dragSpeedY - 1 : 0;
    else if (dragDis.y < 0)
        dragSpeedY = dragSpeedY < 0 ? dragSpeedY + 1 : 0;
    else
        dragSpeedY = 0;
    if (dragSpeedY != 0) {
        auto p = mapNode->getPosition() + engine::Vec2{dragSpeedX, dragSpeedY};
        if (IsTallFrame()) {
            p.x = 0;
        } else if (p.x <= minMapX()) {
            p.x = minMapX();
        } else if (p.x >= 0) {
            p.x = -1;
        }
        p.y = std::clamp(p.y, std::min(minMapY(), maxMapY()), maxMapY());
        mapNode->setPosition(p);
    } else if (mapNeedPreload) {
        mapNode->preloadMap(mapNode->getPositionY());
        mapNeedPreload = false;
    }
}

void WorldScene::update(float dt) { onUpdate(dt); }
