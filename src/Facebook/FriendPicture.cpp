#include "Facebook/FriendPicture.h"

#include <cmath>
#include <vector>

#include "engine/core/DrawNode.h"

namespace FriendPicture {
namespace {

constexpr const char* kPlaceholderName = "FriendPicturePlaceholder";

// A cream tile with a dark-blue head and shoulders, in the palette of the
// panels, drawn in a side x side square with its origin at the centre.
std::shared_ptr<engine::Node> makePlaceholder(float side) {
    auto d = engine::DrawNode::create();
    const float h = side / 2;
    const engine::Color4F cream{0.99f, 0.93f, 0.80f, 1}, rim{0.80f, 0.62f, 0.42f, 1}, ink{0.22f, 0.30f, 0.50f, 1};
    d->drawPolygon({{-h, -h}, {h, -h}, {h, h}, {-h, h}}, cream, std::max(1.f, side * 0.04f), rim);
    d->drawDot({0, side * 0.12f}, side * 0.2f, ink);
    std::vector<engine::Vec2> shoulders;
    const int n = 16;
    for (int i = 0; i <= n; ++i) {
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / n;
        shoulders.push_back({std::cos(a) * side * 0.34f, -h * 0.92f + std::sin(a) * side * 0.34f});
    }
    d->drawPolygon(shoulders, ink);
    d->setName(kPlaceholderName);
    return d;
}

}  // namespace

void show(const std::shared_ptr<engine::Node>& holder, const std::string& friendId, const std::string& url,
          float side) {
    (void)friendId;
    (void)url;
    if (!holder || side <= 0) return;
    auto placeholder = makePlaceholder(side);
    const auto size = holder->getContentSize();
    placeholder->setPosition(size.width / 2, size.height / 2);
    holder->addChild(placeholder);
}

}  // namespace FriendPicture
