#pragma once
// The view maps the design space onto the frame (the drawable area in
// pixels). A fit policy decides the scale and which part of the design
// space is visible.

#include <string>

#include "engine/math/Geometry.h"

namespace engine {

enum class ResolutionPolicy {
    ExactFit,     // both axes stretched to the frame
    NoBorder,     // fills the frame, overhang cut off
    ShowAll,      // all of the design shown, bars at the sides
    FixedHeight,  // the design height fills the frame; the width follows it
    FixedWidth,   // the design width fills the frame; the height follows it
};

class View {
public:
    View(std::string title, Size frameSize);

    const std::string& getTitle() const { return title_; }
    Size getFrameSize() const { return frame_; }
    void setFrameSize(Size s);

    // Fixed-height and fixed-width policies change the design size they are
    // given so that it matches the frame's aspect along the free axis.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design rectangle lies in the frame, in pixels, origin at
    // the frame's lower-left corner.
    Rect getViewport() const { return viewport_; }

    // Conversions between design units and frame pixels. Frame pixels here
    // have their origin at the top-left corner, as window and screenshot do.
    Vec2 frameToDesign(Vec2 pixel) const;
    Vec2 designToFrame(Vec2 design) const;

private:
    void refresh();

    std::string title_;
    Size frame_;
    Size requested_{720, 1280};
    Size design_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
};

}  // namespace engine
