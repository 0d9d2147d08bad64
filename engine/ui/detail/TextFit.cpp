/*
 * Picks the font size at which a text stays within the control it sits on. The room comes from the
 * parent's box and the text's position, anchor and scale; a search over whole sizes then sets the
 * label at each candidate and measures it. A room of 0 means no bound, and the label takes the
 * asked size.
 */
#include "engine/ui/detail/TextFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/resources/Label.h"

namespace engine::ui::detail {

float roomOnParent(const Node& text) {
    const Node* parent = text.getParent();
    if (!parent) return 0;
    Size box = parent->getContentSize();
    Vec2 at = text.getPosition();
    if (box.width <= 0 || box.height <= 0 || at.x < 0 || at.x > box.width || at.y < 0 || at.y > box.height) return 0;
    float margin = box.width * kControlMargin;
    float left = std::max(0.f, at.x - margin), right = std::max(0.f, box.width - margin - at.x);
    float anchor = text.getAnchorPoint().x;
    float room = box.width - 2 * margin;
    // The anchor splits the text's width around its position, so the tighter side decides. With a
    // box 100 wide, x at 30 and anchor 0.5, left is 22 and right 62, giving min(84, 44, 124) = 44.
    if (anchor > 0) room = std::min(room, left / anchor);
    if (anchor < 1) room = std::min(room, right / (1 - anchor));
    float scale = std::fabs(text.getScaleX());
    // At least 1 is kept before dividing, since 0 would read as no bound.
    return scale > 0 ? std::max(room, 1.f) / scale : 0;
}

float fittingFontSize(float asked, const std::function<bool(float)>& fits) {
    if (fits(asked)) return asked;
    // The text shrinks as its size does; the largest size that fits is found
    // by halving the range between the smallest and the asked one.
    int lo = kMinFontSize, hi = static_cast<int>(std::ceil(asked)) - 1, best = kMinFontSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(static_cast<float>(mid))) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(best);
}

void fitToWidth(Label& label, const std::string& font, float asked, float room) {
    auto drawAt = [&](float size) {
        if (label.getFontSize() != size || label.getFontFile() != font) label.setTTFFont(font, size);
    };
    if (room <= 0) return drawAt(asked);
    // The search may end on a size that did not fit, so the outer call sets the label to the
    // chosen one.
    drawAt(fittingFontSize(asked, [&](float size) {
        drawAt(size);
        return label.getContentSize().width <= room;
    }));
}

}  // namespace engine::ui::detail
