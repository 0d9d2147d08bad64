#pragma once
// A panel: a rectangle that holds other controls, may be filled with a
// colour or a picture, and may clip what its children draw and take.
// Anchored at its lower-left corner; takes no touches unless enabled
// (then it swallows what lands on it, as a modal backdrop would).

#include "engine/ui/Widget.h"
#include "engine/ui/detail/Picture.h"

namespace engine::ui {

class Layout : public Widget {
public:
    static std::shared_ptr<Layout> create();
    Layout();

    // A solid fill; alpha 0 (the default) for none.
    void setBackGroundColor(Color4B c) { background_ = c; }
    Color4B getBackGroundColor() const { return background_; }
    bool setBackGroundImage(const std::string& name, TextureSource source = TextureSource::File);
    void setBackGroundImageScale9Enabled(bool v) { scale9_ = v; }
    void setBackGroundImageCapInsets(Insets i) { insets_ = i; }

    // Clips to the panel's rectangle as it lies on screen (its axis-aligned
    // bounds when turned).
    void setClippingEnabled(bool v) { clip_ = v; }
    bool isClippingEnabled() const { return clip_; }
    bool clipsChildren() const override { return clip_; }

    void visit(Renderer& r, const DrawState& parent) override;
    void draw(Renderer& r, const DrawState& state) override;

private:
    Color4B background_{0, 0, 0, 0};
    detail::Picture image_;
    bool scale9_ = false;
    Insets insets_;
    bool clip_ = false;
};

using LayoutPtr = std::shared_ptr<Layout>;

}  // namespace engine::ui
