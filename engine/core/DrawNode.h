#pragma once
// Filled shapes drawn in the node's own space. Shapes accumulate until
// clear().

#include <vector>

#include "engine/core/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static std::shared_ptr<DrawNode> create();

    // A filled polygon (convex or simple concave, listed in either turning
    // direction) with an optional border.
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth = 0, Color4F border = {});
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void drawDot(Vec2 centre, float radius, Color4F color);
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void clear();
    size_t triangleCount() const { return vertices_.size() / 3; }

    void draw(Renderer& r, const DrawState& state) override;

private:
    void addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    struct V { Vec2 p; Color4F c; };
    std::vector<V> vertices_;
};

}  // namespace engine
