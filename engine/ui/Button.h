#pragma once
// A push button: normal, pressed and disabled pictures (from sheets or
// files), drawn whole or scale-nine, an optional title, an optional zoom
// while pressed, and a sprite effect on its pictures. Without a given size
// it takes the normal picture's size; with one, the pictures stretch to it.
// It takes touches by default.

#include "engine/resources/Label.h"
#include "engine/ui/Widget.h"
#include "engine/ui/detail/Picture.h"

namespace engine::ui {

class Button : public Widget {
public:
    static std::shared_ptr<Button> create();
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "",
                                          TextureSource source = TextureSource::File);
    Button();

    // An empty name leaves out that picture (pressed and disabled then show
    // the normal one). A missing frame or file is a warning and keeps the
    // picture that was there.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureSource source = TextureSource::File);
    void loadTextureNormal(const std::string& name, TextureSource source = TextureSource::File);
    void loadTexturePressed(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::File);
    const std::string& getNormalTextureName() const { return normal_.name; }

    void setScale9Enabled(bool v) { scale9_ = v; }
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(Insets i) { insets_ = i; }

    // The title is a TrueType label centred on the button, drawn smaller
    // when it is wider than the button less a margin at each side.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& ttf);
    void setTitleFontSize(float size);
    void setTitleColor(Color3B c);
    // Nothing until a title is set.
    const LabelPtr& getTitleLabel() const { return title_; }

    // While pressed the pictures grow by this share (0.1 = 10 %) when enabled.
    void setPressedActionEnabled(bool v) { zoomOnPress_ = v; }
    void setZoomScale(float s) { zoomScale_ = s; }

    void setEffect(SpriteEffect e) { effect_ = e; }
    SpriteEffect getEffect() const { return effect_; }

    // What is shown now: "normal", "pressed" or "disabled".
    const char* shownState() const;

    void draw(Renderer& r, const DrawState& state) override;

protected:
    Size naturalSize() const override;
    void onSizeChanged() override;
    void onPressStateChanged() override;

private:
    void ensureTitle();
    void fitTitle();
    const detail::Picture& current() const;

    detail::Picture normal_, pressed_, disabled_;
    bool scale9_ = false;
    Insets insets_;
    LabelPtr title_;
    std::string titleFont_ = "Fonts/DejaVuSans.ttf";
    float titleSize_ = 24;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
    SpriteEffect effect_ = SpriteEffect::Normal;
};

using ButtonPtr = std::shared_ptr<Button>;

}  // namespace engine::ui
