/*
 * Derives a scale per axis and a centred viewport from the frame size, the requested design size
 * and the policy, then converts points with them. Both setters end in refresh(), which recomputes
 * these values together, so the conversions only read them.
 */
#include "engine/render/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

View::View(std::string title, Size frameSize) : title_(std::move(title)), frame_(frameSize) { refresh(); }

void View::setFrameSize(Size s) {
    frame_ = s;
    // Starts again from the requested size, since a fixed policy may have fitted design_ to the
    // previous frame.
    setDesignResolutionSize(requested_.width, requested_.height, policy_);
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    requested_ = {width, height};
    policy_ = policy;
    refresh();
}

void View::refresh() {
    design_ = requested_;
    if (design_.width <= 0 || design_.height <= 0 || frame_.width <= 0 || frame_.height <= 0) {
        // Scales of 1 keep the divisions by them below from dividing by zero.
        scaleX_ = scaleY_ = 1;
        viewport_ = {0, 0, frame_.width, frame_.height};
        return;
    }
    float sx = frame_.width / design_.width, sy = frame_.height / design_.height;
    switch (policy_) {
        case ResolutionPolicy::ExactFit: break;
        case ResolutionPolicy::NoBorder: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::ShowAll: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            // Rounded up to whole units: 720x1280 in a 1000x2400 frame has scale 1.875 and gets
            // width 534, not 533.33.
            design_.width = std::ceil(frame_.width / sx);
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            design_.height = std::ceil(frame_.height / sy);
            break;
    }
    scaleX_ = sx;
    scaleY_ = sy;
    float w = design_.width * sx, h = design_.height * sy;
    // Negative origin where the design overhangs: NoBorder with 720x1280 in 1080x2400 is 1350
    // wide, so x is -135.
    viewport_ = {(frame_.width - w) / 2, (frame_.height - h) / 2, w, h};
}

Size View::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder) return {frame_.width / scaleX_, frame_.height / scaleY_};
    return design_;
}

Vec2 View::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size v = getVisibleSize();
        // In that example 576 units are visible, starting at 72.
        return {(design_.width - v.width) / 2, (design_.height - v.height) / 2};
    }
    return {};
}

Vec2 View::frameToDesign(Vec2 px) const {
    float yUp = frame_.height - px.y;
    return {(px.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_};
}

Vec2 View::designToFrame(Vec2 d) const {
    float x = viewport_.origin.x + d.x * scaleX_;
    float yUp = viewport_.origin.y + d.y * scaleY_;
    return {x, frame_.height - yUp};
}

}  // namespace engine
