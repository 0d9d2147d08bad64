#pragma once
// The achievement banner: it slides down from the top edge, shows one
// achievement with its progress and reward for 2.4 s and slides back (3.2 s
// in all). In a level it shows once at the start, only to spur the player
// on: the unfinished achievement closest to completion among stars, bubbles
// shot, skills used and kittens rescued, when it is at least three quarters
// done. On the map it shows each achievement just reached, one after the
// other. It only informs: its reward button does nothing.
//
// One banner per scene, made by the host on first use. A banner asked for
// while another slides waits for it, so two never cut each other short.

#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Node.h"
#include "engine/ui/LayoutNode.h"

class SceneBase;

class AchievementBoard : public engine::Node {
public:
    static std::shared_ptr<AchievementBoard> create(std::weak_ptr<SceneBase> scene);
    explicit AchievementBoard(std::weak_ptr<SceneBase> scene) : scene_(std::move(scene)) {}

    // pick true: the banner chooses among the kinds it follows and shows
    // the choice only while its progress is in [0.75, 1), falling back on
    // `kind` when none is a candidate. pick false: `kind`'s current tier,
    // whatever its progress.
    void show(bool pick, int kind);
    void hide();

    // The kind a pick chooses (or the fallback), and whether it would show;
    // nothing when its current tier has no state.
    static std::optional<int> chooseKind(bool pick, int kind);
    // The slide's length in design units: in a level by the frame, so that
    // it stops under the top bar; on the map the same on every frame and
    // platform, under the lives and diamonds bar.
    float slideDistance() const;
    bool sliding() const { return sliding_; }

    std::shared_ptr<engine::ui::LayoutNode> layout;

private:
    void init();
    bool inLevel() const;
    engine::Vec2 parkedPosition() const;
    void fill(int kind, int tier);
    // On the map, narrowed where the side panel's parked tabs stand beside
    // where it stops; its top edge stays. Full width in a level.
    void fitBesideTabs();
    void slide();

    std::weak_ptr<SceneBase> scene_;
    bool sliding_ = false;
    std::deque<std::pair<bool, int>> waiting_;
};
