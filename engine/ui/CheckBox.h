#pragma once
// A check box: a background and, while selected, a mark over it. A tap
// (released on the box) toggles it and reports the new state.

#include "engine/ui/Widget.h"
#include "engine/ui/detail/Picture.h"

namespace engine::ui {

class CheckBox : public Widget {
public:
    enum class Event { Selected, Unselected };
    using Listener = std::function<void(CheckBox* sender, Event e)>;

    static std::shared_ptr<CheckBox> create();
    // background, background while pressed, mark, and their disabled looks;
    // empty names leave a picture out.
    static std::shared_ptr<CheckBox> create(const std::string& background, const std::string& mark,
                                            TextureSource source = TextureSource::File);
    CheckBox();

    void loadTextures(const std::string& background, const std::string& backgroundPressed, const std::string& mark,
                      const std::string& backgroundDisabled, const std::string& markDisabled,
                      TextureSource source = TextureSource::File);
    // Setting it in code reports nothing.
    void setSelected(bool v) { selected_ = v; }
    bool isSelected() const { return selected_; }
    void setEventListener(Listener l) { onEvent_ = std::move(l); }

    void draw(Renderer& r, const DrawState& state) override;

protected:
    Size naturalSize() const override { return background_.size(); }
    void onTouchEnded(const Touch& t) override;

private:
    detail::Picture background_, backgroundPressed_, mark_, backgroundDisabled_, markDisabled_;
    bool selected_ = false;
    Listener onEvent_;
};

using CheckBoxPtr = std::shared_ptr<CheckBox>;

}  // namespace engine::ui
