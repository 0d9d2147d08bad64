/*
 * Plays keyframe tracks on a layout's nodes. setTimeline supplies the tracks, gotoFrameAndPlay
 * picks a range and starts a Player action, and the Player turns elapsed time into whole frames
 * for advance, which moves current_ and has applyFrame write the interpolated values. playing_ is
 * the shared switch: clearing it ends both the advance loop and the Player.
 */
#include "engine/ui/LayoutNode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Action.h"
#include "engine/core/Director.h"

namespace engine::ui {

// Steps the timeline with the node's actions, so it pauses and dies with
// the node like any action.
class LayoutNode::Player : public Action {
public:
    explicit Player(LayoutNode* owner) : owner_(owner) {}
    void step(float dt) override {
        if (stopped_) return;
        time_ += dt;
        // The remainder stays in time_: 0.04 s gives 2 frames and carries about 0.0067 s over. The
        // small addition keeps a 1/60 s step that rounds to just under one frame from being lost.
        auto frames = static_cast<int>(std::floor(time_ * 60 + 1e-4));
        time_ -= frames / 60.0;
        if (frames > 0) owner_->advance(frames);
    }
    bool isDone() const override { return stopped_ || !owner_->playing_; }

private:
    LayoutNode* owner_;  // the action's own node
    double time_ = 0;
};

std::shared_ptr<LayoutNode> LayoutNode::create() { return std::make_shared<LayoutNode>(); }

void LayoutNode::setTimeline(std::vector<TimelineTrack> tracks, int duration) {
    tracks_ = std::move(tracks);
    // Keeps 0..duration_ a valid range, which the std::clamp calls on frames need.
    duration_ = std::max(0, duration);
}

void LayoutNode::gotoFrameAndPlay(int start, int end, bool loop) {
    start_ = std::clamp(start, 0, duration_);
    // An end before the start collapses onto it: 20 to 10 in a 30-frame timeline shows frame 20
    // and, without looping, calls the callback at once.
    end_ = std::clamp(end, start_, duration_);
    loop_ = loop;
    current_ = start_;
    applyFrame(current_);
    // Two Players at once would both advance current_.
    if (auto p = player_.lock()) stopAction(p.get());
    playing_ = start_ != end_ || loop_;
    if (!playing_) {
        if (onLastFrame_) {
            auto cb = onLastFrame_;
            cb();
        }
        return;
    }
    auto p = std::make_shared<Player>(this);
    player_ = p;
    runAction(p);
}

void LayoutNode::gotoFrameAndPause(int frame) {
    if (auto p = player_.lock()) stopAction(p.get());
    playing_ = false;
    current_ = std::clamp(frame, 0, duration_);
    applyFrame(current_);
}

void LayoutNode::pauseTimeline() {
    if (auto p = player_.lock()) stopAction(p.get());
    playing_ = false;
}

void LayoutNode::resumeTimeline() {
    if (playing_ || (current_ == end_ && !loop_)) return;
    playing_ = true;
    auto p = std::make_shared<Player>(this);
    player_ = p;
    runAction(p);
}

void LayoutNode::advance(int frames) {
    auto self = shared_from_this();  // a callback may drop the layout
    for (int i = 0; i < frames && playing_; ++i) {
        if (current_ >= end_) {
            current_ = start_;  // only a looping timeline gets here
        } else {
            ++current_;
        }
        applyFrame(current_);
        if (current_ == end_) {
            if (!loop_) playing_ = false;
            if (onLastFrame_) {
                // Called through a copy, since the callback may replace onLastFrame_ while it
                // runs.
                auto cb = onLastFrame_;
                cb();
            }
        }
    }
}

namespace {
float ease(KeyEase e, float t) {
    switch (e) {
        case KeyEase::EaseIn: return t * t;
        case KeyEase::EaseOut: return 1 - (1 - t) * (1 - t);
        case KeyEase::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case KeyEase::Step: return 0;
        default: return t;
    }
}
}  // namespace

void LayoutNode::applyFrame(int frame) {
    for (auto& tr : tracks_) {
        auto node = tr.node.lock();
        if (!node || tr.keys.empty()) continue;
        const auto& k = tr.keys;
        TimelineTrack::Key v = k.front();
        if (frame >= k.back().frame) {
            v = k.back();
        } else if (frame > k.front().frame) {
            // Finds the last key at or before frame. The checks above put frame before the last
            // key, so k[i + 1] exists and lies later than k0, which keeps the divisor below above
            // zero.
            size_t i = 0;
            while (i + 1 < k.size() && k[i + 1].frame <= frame) ++i;
            const auto& k0 = k[i];
            const auto& k1 = k[i + 1];
            // Visible must not blend: between 0 and 1 any part-way value is nonzero and would show
            // the node early.
            bool stepped = k1.ease == KeyEase::Step || tr.property == TimelineTrack::Property::Visible;
            float t = stepped ? 0 : ease(k1.ease, float(frame - k0.frame) / float(k1.frame - k0.frame));
            // With EaseIn, keys of 0 at frame 0 and 100 at frame 10 give 25 at frame 5.
            v.a = k0.a + (k1.a - k0.a) * t;
            v.b = k0.b + (k1.b - k0.b) * t;
            v.c = k0.c + (k1.c - k0.c) * t;
        }
        // Clamped before the cast, so an out-of-range value cannot wrap around.
        auto byte = [](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.f, 255.f))); };
        using P = TimelineTrack::Property;
        switch (tr.property) {
            case P::Position: node->setPosition(v.a, v.b); break;
            case P::X: node->setPositionX(v.a); break;
            case P::Y: node->setPositionY(v.a); break;
            case P::Scale: node->setScale(v.a, v.b); break;
            case P::ScaleX: node->setScaleX(v.a); break;
            case P::ScaleY: node->setScaleY(v.a); break;
            case P::Rotation: node->setRotation(v.a); break;
            case P::Opacity: node->setOpacity(byte(v.a)); break;
            case P::Visible: node->setVisible(v.a != 0); break;
            case P::Color: node->setColor({byte(v.a), byte(v.b), byte(v.c)}); break;
        }
    }
}

}  // namespace engine::ui
