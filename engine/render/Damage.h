#pragma once
// The part of a frame that must be drawn again: a short list of pixel
// rectangles (origin top-left, y down). Rectangles that overlap, or whose
// union costs little more than the two apart, are merged, so the list stays
// short and a region is never drawn twice over.

#include <cstddef>
#include <vector>

namespace engine {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    bool contains(const PixelRect& o) const {
        return o.empty() || (x <= o.x && y <= o.y && right() >= o.right() && bottom() >= o.bottom());
    }
    PixelRect intersection(const PixelRect& o) const;
    PixelRect united(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class Damage {
public:
    // Everything outside `bounds` (the frame) is dropped.
    explicit Damage(PixelRect bounds = {}) : bounds_(bounds) {}

    void add(const PixelRect& r);
    // The whole frame.
    void addAll() { add(bounds_); }
    bool empty() const { return rects_.empty(); }
    bool intersects(const PixelRect& r) const;
    // True when one rectangle of the list holds all of r.
    bool covers(const PixelRect& r) const;
    const std::vector<PixelRect>& rects() const { return rects_; }
    long long area() const;
    void clear() { rects_.clear(); }

private:
    void mergeAround(size_t index);

    PixelRect bounds_;
    std::vector<PixelRect> rects_;
};

}  // namespace engine
