#pragma once
// Texts come in five languages of very different lengths: a text drawn on a
// control (a button, a ribbon, a panel) is kept inside it by drawing it
// smaller. Shared by Text, the bitmap labels and the button's title, so that
// every screen gets it without code of its own.

#include <functional>
#include <string>

namespace engine {
class Label;
class Node;
}

namespace engine::ui::detail {

// The share of a control's width kept free at each side of its text.
constexpr float kControlMargin = 0.08f;
// No text is drawn smaller than this (design units), however long.
constexpr int kMinFontSize = 10;

// The widest `text` may be drawn, in its own units, when its anchor point
// lies on its parent's box: the box less the margins, as far as its
// position and anchor leave room on either side. 0 means no bound: the
// parent has no size, or the anchor point lies outside it (a caption beside
// its control).
float roomOnParent(const Node& text);

// The largest whole font size from `asked` down to kMinFontSize at which
// `fits` holds (`asked` itself when it fits; kMinFontSize when nothing
// does). `fits` draws the text at the size it is given.
float fittingFontSize(float asked, const std::function<bool(float size)>& fits);

// Draws `label` in `font` at the largest size (see fittingFontSize) up to
// `asked` at which it is no wider than `room`; at `asked` when `room` is 0
// or less (no bound). The label is set anew only when its font or size is
// not the one wanted.
void fitToWidth(Label& label, const std::string& font, float asked, float room);

}  // namespace engine::ui::detail
