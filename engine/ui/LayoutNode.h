#pragma once
// The root of a loaded layout, with the layout's timeline: keyframes for
// named nodes of the layout, played at 60 frames a second, one frame per
// game frame, from frame a to frame b, once or looping.
//
//   auto ui = ui::loadLayout("Common/SettingWidgetArch.csb");
//   ui->gotoFrameAndPlay(0, 30, false);

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine::ui {

enum class KeyEase { Linear, EaseIn, EaseOut, EaseInOut, Step };

// One animated property of one node.
struct TimelineTrack {
    enum class Property { Position, X, Y, Scale, ScaleX, ScaleY, Rotation, Opacity, Visible, Color };
    struct Key {
        int frame = 0;
        float a = 0, b = 0, c = 0;  // x, y | value | r, g, b
        KeyEase ease = KeyEase::Linear;  // how the value comes to this key from the one before
    };
    std::weak_ptr<Node> node;
    Property property = Property::Position;
    std::vector<Key> keys;  // by frame
};

class LayoutNode : public Node {
public:
    static std::shared_ptr<LayoutNode> create();

    // The file it was loaded from (as asked for); empty when made in code.
    const std::string& getFile() const { return file_; }
    void setFile(std::string f) { file_ = std::move(f); }

    void setTimeline(std::vector<TimelineTrack> tracks, int duration);
    bool hasTimeline() const { return !tracks_.empty(); }
    // The last frame of the timeline.
    int getDuration() const { return duration_; }

    // Shows frame `start` now and plays on to `end`; once played, it stays on
    // `end` and calls the last-frame callback; looping, it starts again at
    // `start` in the frame after `end` (and calls the callback each time it
    // reaches `end`). Frames are clamped to 0..duration.
    void gotoFrameAndPlay(int start, int end, bool loop);
    void gotoFrameAndPause(int frame);
    void pauseTimeline();
    void resumeTimeline();
    bool isPlaying() const { return playing_; }
    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    void setLastFrameCallback(std::function<void()> cb) { onLastFrame_ = std::move(cb); }

    // Applies the timeline's values at `frame` to its nodes.
    void applyFrame(int frame);

private:
    class Player;
    void advance(int frames);

    std::string file_;
    std::vector<TimelineTrack> tracks_;
    int duration_ = 0;
    int start_ = 0, end_ = 0, current_ = 0;
    bool loop_ = false, playing_ = false;
    std::function<void()> onLastFrame_;
    std::weak_ptr<class Action> player_;
};

using LayoutNodePtr = std::shared_ptr<LayoutNode>;

}  // namespace engine::ui
