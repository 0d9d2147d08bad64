#pragma once
// A picture as a widget, from a sheet or a file, drawn whole, stretched to
// a given size, or scale-nine; it can take a sprite effect. Takes no touches
// unless enabled.

#include "engine/ui/Widget.h"
#include "engine/ui/detail/Picture.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create();
    static std::shared_ptr<ImageView> create(const std::string& name, TextureSource source = TextureSource::File);

    // A missing frame or file is a warning and keeps the picture.
    bool loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    const std::string& getTextureName() const { return picture_.name; }
    void setScale9Enabled(bool v) { scale9_ = v; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Insets i) { insets_ = i; }
    void setEffect(SpriteEffect e) { effect_ = e; }
    SpriteEffect getEffect() const { return effect_; }

    void draw(Renderer& r, const DrawState& state) override;

protected:
    Size naturalSize() const override { return picture_.size(); }

private:
    detail::Picture picture_;
    bool scale9_ = false;
    Insets insets_;
    SpriteEffect effect_ = SpriteEffect::Normal;
};

using ImageViewPtr = std::shared_ptr<ImageView>;

}  // namespace engine::ui
