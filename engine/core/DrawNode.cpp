/*
 * Turns filled shapes into triangles as they are added and keeps them in one flat list, three
 * vertices to a triangle, in the node's own space. The shape methods all end in addTriangle(), and
 * draw() maps the whole list through the node's transform, tints it and hands it to the renderer
 * in one call. Triangles stay in the order they were added.
 */
#include "engine/core/DrawNode.h"

#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The signs of the three cross products tell on which side of each edge p lies; mixed signs mean
// outside. A zero counts for neither side, so a point on an edge is inside, whichever way the
// triangle turns.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}
}  // namespace

std::shared_ptr<DrawNode> DrawNode::create() { return std::make_shared<DrawNode>(); }

void DrawNode::addTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    vertices_.push_back({a, color});
    vertices_.push_back({b, color});
    vertices_.push_back({c, color});
}

void DrawNode::drawPolygon(const std::vector<Vec2>& pts, Color4F fill, float borderWidth, Color4F border) {
    size_t n = pts.size();
    if (n < 3) return;
    // Ear clipping; counter-clockwise order first.
    std::vector<Vec2> poly = pts;
    // Twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives 2, and -2 when
    // listed backwards. The ear test below relies on the positive order, where a convex corner has
    // a positive cross product.
    float area = 0;
    for (size_t i = 0; i < n; ++i) area += poly[i].x * poly[(i + 1) % n].y - poly[(i + 1) % n].x * poly[i].y;
    if (area < 0) std::reverse(poly.begin(), poly.end());
    std::vector<size_t> idx(n);
    for (size_t i = 0; i < n; ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            Vec2 a = poly[idx[(i + idx.size() - 1) % idx.size()]], b = poly[idx[i]], c = poly[idx[(i + 1) % idx.size()]];
            if (cross(a, b, c) <= 0) continue;
            bool empty = true;
            for (size_t j : idx) {
                Vec2 p = poly[j];
                // Compared by value, not index, so a repeated point equal to a corner does not
                // block the ear.
                if (p == a || p == b || p == c) continue;
                if (inTriangle(p, a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            if (fill.a > 0) addTriangle(a, b, c, fill);
            idx.erase(idx.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon; draw what is left as a fan
    }
    if (fill.a > 0)
        for (size_t i = 1; i + 1 < idx.size(); ++i) addTriangle(poly[idx[0]], poly[idx[i]], poly[idx[i + 1]], fill);
    // Added after the fill to lie over it; half the width falls on each side of the outline.
    if (borderWidth > 0 && border.a > 0)
        for (size_t i = 0; i < n; ++i) drawSegment(pts[i], pts[(i + 1) % n], borderWidth / 2, border);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, Color4F color) {
    drawPolygon({o, {d.x, o.y}, d, {o.x, d.y}}, color);
}

void DrawNode::drawDot(Vec2 c, float radius, Color4F color) {
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
        addTriangle(c, c + Vec2{std::cos(a0), std::sin(a0)} * radius, c + Vec2{std::cos(a1), std::sin(a1)} * radius,
                    color);
    }
}

// A rectangle with flat ends: from (0,0) to (10,0) with radius 2, n is (0,2) and the corners lie
// at y 2 and -2.
void DrawNode::drawSegment(Vec2 a, Vec2 b, float radius, Color4F color) {
    Vec2 d = (b - a).normalized();
    Vec2 n{-d.y * radius, d.x * radius};
    addTriangle(a + n, a - n, b + n, color);
    addTriangle(b + n, a - n, b - n, color);
}

void DrawNode::clear() { vertices_.clear(); }

void DrawNode::draw(Renderer& r, const DrawState& s) {
    if (vertices_.empty()) return;
    std::vector<Vertex2D> out(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const auto& v = vertices_[i];
        // Colour parts must lie in 0..1 for the product to fit a byte: 0.5 with a tint of 255
        // gives 128.
        auto ch = [](float x, uint8_t tint) { return static_cast<uint8_t>(std::lround(x * tint)); };
        out[i] = {s.transform.apply(v.p),
                  {ch(v.c.r, s.color.r), ch(v.c.g, s.color.g), ch(v.c.b, s.color.b), ch(v.c.a, s.opacity)},
                  {}};
    }
    r.drawTriangles(nullptr, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

}  // namespace engine
