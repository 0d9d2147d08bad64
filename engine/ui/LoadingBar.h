#pragma once
// A progress bar: its picture shown from one side up to a percentage of
// its width.

#include "engine/ui/Widget.h"
#include "engine/ui/detail/Picture.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };  // the side the bar grows from

    static std::shared_ptr<LoadingBar> create();
    static std::shared_ptr<LoadingBar> create(const std::string& name, TextureSource source = TextureSource::File,
                                              float percent = 0);

    bool loadTexture(const std::string& name, TextureSource source = TextureSource::File);
    // 0..100; other values are clamped.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setScale9Enabled(bool v) { scale9_ = v; }
    void setCapInsets(Insets i) { insets_ = i; }

    void draw(Renderer& r, const DrawState& state) override;

protected:
    Size naturalSize() const override { return picture_.size(); }

private:
    detail::Picture picture_;
    float percent_ = 100;
    Direction direction_ = Direction::Left;
    bool scale9_ = false;
    Insets insets_;
};

using LoadingBarPtr = std::shared_ptr<LoadingBar>;

}  // namespace engine::ui
