#pragma once
// A skeleton drawn from its atlas and posed by named animations playing on
// numbered tracks (higher tracks over lower ones). Time advances with the
// frame loop while the node runs.
//
//   auto girl = SkeletonAnimation::create("Anim/Girl/skeleton.json", "Anim/Girl/skeleton.atlas", 1);
//   girl->setMix("daiji", "fashe", 0.2f);
//   girl->setAnimation(0, "fashe", false);
//   girl->addAnimation(0, "daiji", true);

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/SkeletonData.h"

namespace engine {

class SkeletonAnimation : public Node {
public:
    // Runs on the game thread during the frame's updates, after the poses
    // have moved on; it may start other animations.
    using CompleteListener = std::function<void(int track, const std::string& animation)>;

    // Missing or damaged files give an empty skeleton (and one warning).
    static std::shared_ptr<SkeletonAnimation> create(const std::string& skeletonFile, const std::string& atlasFile,
                                                     float scale = 1);
    SkeletonAnimation();

    // Plays at once, dropping what was queued on the track; crossfades from
    // the animation that played when a mix is set for the pair. False (and
    // a warning) for an unknown name, which leaves the track as it was.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Plays after the last animation queued on the track (or the current
    // one) has played once through, plus `delay` seconds; at once, after
    // the delay, on an empty track.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // Crossfade time, in seconds, when `to` follows `from`.
    void setMix(const std::string& from, const std::string& to, float seconds);
    void clearTrack(int track);
    void clearTracks();
    // Called when a non-looping animation reaches its end, and at the end
    // of each loop of a looping one.
    void setCompleteListener(CompleteListener l) { onComplete_ = std::move(l); }

    // The animation playing on the track; empty when none.
    std::string getCurrentAnimationName(int track) const;
    bool isLooping(int track) const;
    // Seconds into the current animation of the track.
    float getTrackTime(int track) const;
    // Speed of time for all tracks (1 normal).
    void setTimeScale(float s) { timeScale_ = s; }

    const SkeletonData* getData() const { return data_.get(); }
    // World of a bone after the latest pose: its origin in this node's space.
    Vec2 getBonePosition(const std::string& bone) const;
    // The frame a slot shows now; empty when none.
    std::string getSlotAttachment(const std::string& slot) const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const DrawState& state) override;

private:
    struct Entry {
        const SkeletonAnimationData* animation = nullptr;
        bool loop = false;
        float time = 0;   // seconds played; negative while its delay runs
        float delay = 0;  // queued: after the previous one's first run through
        int loopsReported = 0;
        bool endReported = false;
    };
    struct Track {
        bool playing = false;
        Entry current;
        bool mixing = false;
        Entry previous;
        float mixTime = 0, mixDuration = 0;
        std::deque<Entry> queue;
    };
    struct BonePose {
        float x, y, rotation, scaleX, scaleY;
    };
    struct SlotPose {
        std::string attachment;
        Color4F color;
    };

    Track& track(int i);
    float mixFor(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const;
    void start(Track& t, Entry e);
    void pose();
    void applyAnimation(const Entry& e, std::vector<BonePose>& bones, std::vector<SlotPose>& slots) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<std::tuple<std::string, std::string, float>> mixes_;
    CompleteListener onComplete_;
    float timeScale_ = 1;
    std::vector<BonePose> bonePose_;
    std::vector<SlotPose> slotPose_;
    std::vector<AffineTransform> world_;
};

using SkeletonAnimationPtr = std::shared_ptr<SkeletonAnimation>;

}  // namespace engine
