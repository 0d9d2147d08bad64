/*
 * Plays named animations on numbered tracks and turns them into the bone transforms and slot
 * states that draw() uses. Whatever changes what plays ends in pose(), which rebuilds everything
 * from the setup pose and lays the tracks over one another from the lowest up; drawing and the
 * bone and slot queries only read that result. A track holds one current animation, at most one
 * older one fading out, and a queue. Entries point straight into the animations held by data_, so
 * data_ must not be replaced while tracks use it.
 */
#include "engine/resources/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FrameQuad.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
// Tolerance for summed frame times, so that an end missed by rounding alone still counts as
// reached.
constexpr float kEps = 1e-5f;

// The last key at or before t (the first key before any).
template <class K>
size_t keyBefore(const std::vector<K>& keys, float t) {
    // Keys must be in time order. With keys at 0, 1 and 2, t = 1.5 gives index 1. An empty list
    // gives 0 as well, so callers check for keys first.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    return i;
}

// The keys around t and the share of the way from one to the other: before
// the first key its value, after the last the last one's, linear (or held)
// between.
template <class K>
struct KeySpan {
    const K& from;
    const K& to;
    float f;
};
template <class K>
KeySpan<K> spanAt(const std::vector<K>& keys, float t) {
    // Needs at least one key. After these two returns t lies strictly inside the list, so keys[i +
    // 1] exists below.
    if (t <= keys.front().time) return {keys.front(), keys.front(), 0};
    if (t >= keys.back().time) return {keys.back(), keys.back(), 0};
    size_t i = keyBefore(keys, t);
    const K& k0 = keys[i];
    const K& k1 = keys[i + 1];
    float span = k1.time - k0.time;
    // With keys at 1 and 3 seconds, t = 1.5 gives 0.25. A stepped key gives 0, which holds its
    // value until the next key.
    return {k0, k1, k0.curve == KeyCurve::Stepped || span <= 0 ? 0.f : (t - k0.time) / span};
}

void sample(const std::vector<SkeletonKey>& keys, float t, float& a, float& b) {
    auto k = spanAt(keys, t);
    a = k.from.a + (k.to.a - k.from.a) * k.f;
    b = k.from.b + (k.to.b - k.from.b) * k.f;
}

Color4F sampleColor(const std::vector<SkeletonColorKey>& keys, float t) {
    auto k = spanAt(keys, t);
    auto lerp = [f = k.f](float x, float y) { return x + (y - x) * f; };
    const Color4F &c0 = k.from.color, &c1 = k.to.color;
    return {lerp(c0.r, c1.r), lerp(c0.g, c1.g), lerp(c0.b, c1.b), lerp(c0.a, c1.a)};
}

// Seconds into the animation itself.
float localTime(const SkeletonAnimationData& a, float time, bool loop) {
    if (time <= 0) return 0;
    // At 5 seconds, a 2 second animation is at 1 when looping; otherwise it stays at 2, its last
    // pose.
    if (loop && a.duration > 0) return std::fmod(time, a.duration);
    return std::min(time, a.duration);
}
}  // namespace

std::shared_ptr<SkeletonAnimation> SkeletonAnimation::create(const std::string& skeletonFile,
                                                             const std::string& atlasFile, float scale) {
    auto s = std::make_shared<SkeletonAnimation>();
    s->data_ = SkeletonData::load(skeletonFile, atlasFile, scale);
    s->pose();
    return s;
}

SkeletonAnimation::SkeletonAnimation() = default;

SkeletonAnimation::Track& SkeletonAnimation::track(int i) {
    // Numbers outside 0..15 fall on the nearest track. The resize may move the tracks, so a Track
    // reference must not be kept across another call.
    size_t index = static_cast<size_t>(std::clamp(i, 0, 15));  // a handful of tracks is plenty
    if (tracks_.size() <= index) tracks_.resize(index + 1);
    return tracks_[index];
}

// Mixes match by name and direction: one set from a to b does not serve b to a. Zero means a hard
// cut.
float SkeletonAnimation::mixFor(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const {
    if (!from || !to) return 0;
    for (auto& [a, b, s] : mixes_)
        if (a == from->name && b == to->name) return s;
    return 0;
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float seconds) {
    for (auto& [a, b, s] : mixes_)
        if (a == from && b == to) {
            s = seconds;
            return;
        }
    mixes_.emplace_back(from, to, seconds);
}

void SkeletonAnimation::start(Track& t, Entry e) {
    float mix = t.playing ? mixFor(t.current.animation, e.animation) : 0;
    if (mix > 0) {
        // The old animation keeps its time and goes on moving while it fades. A change during a
        // running crossfade drops the one that was fading until then.
        t.previous = t.current;
        t.mixing = true;
        t.mixTime = 0;
        t.mixDuration = mix;
    } else {
        t.mixing = false;
    }
    t.current = e;
    t.playing = true;
}

bool SkeletonAnimation::setAnimation(int i, const std::string& name, bool loop) {
    const SkeletonAnimationData* a = data_ ? data_->findAnimation(name) : nullptr;
    if (!a) {
        log::warn("skeleton: no animation '%s'", name.c_str());
        return false;
    }
    Track& t = track(i);
    t.queue.clear();
    start(t, Entry{a, loop, 0, 0});
    // Posing now lets queries see the change before the next update. A new crossfade begins at
    // share 0, so the old pose still shows.
    pose();
    return true;
}

bool SkeletonAnimation::addAnimation(int i, const std::string& name, bool loop, float delay) {
    const SkeletonAnimationData* a = data_ ? data_->findAnimation(name) : nullptr;
    if (!a) {
        log::warn("skeleton: no animation '%s'", name.c_str());
        return false;
    }
    Track& t = track(i);
    if (!t.playing) {
        // The delay is stored as negative time: 0.5 starts the entry at -0.5, and pose() skips the
        // track until 0. The track already counts as playing, so a further add goes to the queue.
        start(t, Entry{a, loop, -std::max(0.f, delay), 0});
        pose();
    } else {
        t.queue.push_back(Entry{a, loop, 0, delay});
    }
    return true;
}

void SkeletonAnimation::clearTrack(int i) {
    if (i < 0 || static_cast<size_t>(i) >= tracks_.size()) return;
    // Emptied in place, so higher tracks keep their numbers.
    tracks_[static_cast<size_t>(i)] = Track{};
    pose();
}

void SkeletonAnimation::clearTracks() {
    tracks_.clear();
    pose();
}

std::string SkeletonAnimation::getCurrentAnimationName(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= tracks_.size()) return {};
    const Track& t = tracks_[static_cast<size_t>(i)];
    return t.playing ? t.current.animation->name : std::string();
}

bool SkeletonAnimation::isLooping(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= tracks_.size()) return false;
    const Track& t = tracks_[static_cast<size_t>(i)];
    return t.playing && t.current.loop;
}

float SkeletonAnimation::getTrackTime(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= tracks_.size()) return 0;
    const Track& t = tracks_[static_cast<size_t>(i)];
    return t.playing ? localTime(*t.current.animation, t.current.time, t.current.loop) : 0;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    dt *= timeScale_;
    // Completions are reported after the loop: a listener may start animations, which can resize
    // tracks_ and invalidate t and c.
    std::vector<std::pair<int, std::string>> completed;
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track& t = tracks_[ti];
        if (!t.playing) continue;
        Entry& c = t.current;
        c.time += dt;
        if (t.mixing) {
            t.previous.time += dt;
            t.mixTime += dt;
            if (t.mixTime >= t.mixDuration) t.mixing = false;
        }
        float dur = c.animation->duration;
        if (c.time >= 0) {
            if (c.loop && dur > 0) {
                // Reports loops finished since the last report: at 6.1 seconds of a 2 second
                // animation floor(3.05) is 3, so with 2 reported one more follows. A long step can
                // report several.
                auto loops = static_cast<int>(std::floor(c.time / dur + kEps));
                for (; c.loopsReported < loops; ++c.loopsReported) completed.emplace_back(int(ti), c.animation->name);
            } else if (!c.endReported && c.time + kEps >= dur) {
                c.endReported = true;
                completed.emplace_back(int(ti), c.animation->name);
            }
        }
        // Comes after the completion test, so an animation that ends and hands over in the same
        // step is still reported.
        if (!t.queue.empty()) {
            float startAt = dur + t.queue.front().delay;
            if (c.time + kEps >= startAt) {
                Entry next = t.queue.front();
                t.queue.pop_front();
                // The overshoot carries over: with a length of 1 and a delay of 0.5, a current
                // time of 1.52 starts the next entry at 0.02.
                next.time = std::max(0.f, c.time - startAt);
                next.delay = 0;
                start(t, next);
            }
        }
    }
    pose();
    if (!onComplete_ || completed.empty()) return;
    auto listener = onComplete_;  // the listener may replace itself
    std::weak_ptr<Node> self = weak_from_this();
    for (auto& [ti, name] : completed) {
        // An earlier call may have released this node; the remaining completions are then dropped.
        if (self.expired()) return;
        listener(ti, name);
    }
}

// Rotation and translation keys add to the setup pose, scale keys multiply it. A keyed value
// replaces what lower tracks left, and the rest shows through: setup rotation 30 with a sampled 15
// gives 45, whatever lies below.
void SkeletonAnimation::applyAnimation(const Entry& e, std::vector<BonePose>& bones,
                                       std::vector<SlotPose>& slots) const {
    const SkeletonAnimationData& a = *e.animation;
    float t = localTime(a, e.time, e.loop);
    for (auto& tl : a.bones) {
        const SkeletonBone& setup = data_->bones[static_cast<size_t>(tl.bone)];
        BonePose& p = bones[static_cast<size_t>(tl.bone)];
        float x, y;
        if (!tl.rotate.empty()) {
            sample(tl.rotate, t, x, y);
            p.rotation = setup.rotation + x;
        }
        if (!tl.translate.empty()) {
            sample(tl.translate, t, x, y);
            p.x = setup.x + x;
            p.y = setup.y + y;
        }
        if (!tl.scale.empty()) {
            sample(tl.scale, t, x, y);
            p.scaleX = setup.scaleX * x;
            p.scaleY = setup.scaleY * y;
        }
    }
    for (auto& tl : a.slots) {
        SlotPose& p = slots[static_cast<size_t>(tl.slot)];
        if (!tl.attachment.empty()) p.attachment = tl.attachment[keyBefore(tl.attachment, t)].name;
        if (!tl.color.empty()) p.color = sampleColor(tl.color, t);
    }
}

void SkeletonAnimation::pose() {
    if (!data_) return;
    // Starting from the setup pose each time keeps values that no animation moves any more from
    // sticking.
    bonePose_.clear();
    for (auto& b : data_->bones) bonePose_.push_back({b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    slotPose_.clear();
    for (auto& s : data_->slots) slotPose_.push_back({s.attachment, s.color});
    for (auto& t : tracks_) {
        if (!t.playing || t.current.time < 0) continue;
        if (t.mixing && t.mixDuration > 0) {
            // The pose of each animation over what lies below, then one blend,
            // so that what only the old one moved eases back too.
            auto oldBones = bonePose_;
            auto oldSlots = slotPose_;
            applyAnimation(t.previous, oldBones, oldSlots);
            applyAnimation(t.current, bonePose_, slotPose_);
            // At 0.05 seconds of a 0.2 second mix a is 0.25, so a bone at 40 degrees in the old
            // pose and 0 in the new one shows 30.
            float a = std::clamp(t.mixTime / t.mixDuration, 0.f, 1.f);
            auto lerp = [a](float from, float to) { return from + (to - from) * a; };
            for (size_t i = 0; i < bonePose_.size(); ++i) {
                BonePose& p = bonePose_[i];
                const BonePose& o = oldBones[i];
                p = {lerp(o.x, p.x), lerp(o.y, p.y), lerp(o.rotation, p.rotation), lerp(o.scaleX, p.scaleX),
                     lerp(o.scaleY, p.scaleY)};
            }
            // Only colours blend; the attachment comes from the new animation's side from the
            // first moment.
            for (size_t i = 0; i < slotPose_.size(); ++i) {
                Color4F& c = slotPose_[i].color;
                const Color4F& o = oldSlots[i].color;
                c = {lerp(o.r, c.r), lerp(o.g, c.g), lerp(o.b, c.b), lerp(o.a, c.a)};
            }
        } else {
            applyAnimation(t.current, bonePose_, slotPose_);
        }
    }
    world_.resize(data_->bones.size());
    // Parents must stand before their children in the list, since each world transform builds on a
    // parent computed earlier in this pass.
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        const BonePose& p = bonePose_[i];
        // The rightmost factor applies first: scale, then rotate, then move. The minus sign makes
        // positive bone angles turn counter-clockwise.
        AffineTransform local = AffineTransform::translation(p.x, p.y) *
                                AffineTransform::rotationClockwise(-p.rotation) *
                                AffineTransform::scaling(p.scaleX, p.scaleY);
        int parent = data_->bones[i].parent;
        world_[i] = parent >= 0 ? world_[static_cast<size_t>(parent)] * local : local;
    }
}

// An unknown bone gives the zero point, just like a bone lying at the origin.
Vec2 SkeletonAnimation::getBonePosition(const std::string& bone) const {
    if (!data_) return {};
    for (size_t i = 0; i < data_->bones.size(); ++i)
        if (data_->bones[i].name == bone && i < world_.size()) return world_[i].apply({0, 0});
    return {};
}

std::string SkeletonAnimation::getSlotAttachment(const std::string& slot) const {
    if (!data_) return {};
    for (size_t i = 0; i < data_->slots.size(); ++i)
        if (data_->slots[i].name == slot && i < slotPose_.size()) return slotPose_[i].attachment;
    return {};
}

void SkeletonAnimation::draw(Renderer& r, const DrawState& st) {
    if (!data_) return;
    for (size_t i = 0; i < data_->slots.size() && i < slotPose_.size(); ++i) {
        const SkeletonSlot& s = data_->slots[i];
        const SlotPose& p = slotPose_[i];
        if (p.attachment.empty()) continue;
        SpriteFramePtr f = data_->frame(p.attachment);
        if (!f || !f->texture) continue;
        // The slot's own placement is relative to its bone, and the bone's to this node.
        AffineTransform t = st.transform * world_[static_cast<size_t>(s.bone)] *
                            AffineTransform::translation(s.x, s.y) * AffineTransform::rotationClockwise(-s.rotation) *
                            AffineTransform::scaling(s.scaleX, s.scaleY);
        float w = f->originalSize.width * data_->scale, h = f->originalSize.height * data_->scale;
        auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        // The slot colour multiplies the node's: a node value of 128 and a slot value of 0.5,
        // which rounds to 128, give 128 * 128 / 255 = 64.
        Color4B c{static_cast<uint8_t>(st.color.r * byte(p.color.r) / 255),
                  static_cast<uint8_t>(st.color.g * byte(p.color.g) / 255),
                  static_cast<uint8_t>(st.color.b * byte(p.color.b) / 255),
                  static_cast<uint8_t>(st.opacity * byte(p.color.a) / 255)};
        drawFramePart(r, f->texture.get(), *f, {0, 0, f->originalSize.width, f->originalSize.height},
                      {-w / 2, -h / 2, w, h}, t, c);
    }
}

}  // namespace engine
