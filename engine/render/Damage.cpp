#include "engine/render/Damage.h"

#include <algorithm>

namespace engine {

namespace {
// More rectangles than this cost more in repeated walks of the frame's
// drawing than the extra pixels of merging them. Many things moving apart
// (a board falling, particles) need many: twelve merged them into one
// rectangle over most of the frame.
constexpr size_t kMaxRects = 48;

// Two rectangles are drawn as their union when it is not much larger than
// both apart: a little overdraw is cheaper than a second walk.
bool worthMerging(const PixelRect& a, const PixelRect& b) {
    if (a.intersects(b)) return true;
    long long joined = a.united(b).area();
    return joined <= (a.area() + b.area()) * 5 / 4 + 64 * 64;
}
}  // namespace

PixelRect PixelRect::intersection(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(right(), o.right()), y1 = std::max(bottom(), o.bottom());
    return {x0, y0, x1 - x0, y1 - y0};
}

void Damage::add(const PixelRect& in) {
    PixelRect r = in.intersection(bounds_);
    if (r.empty() || covers(r)) return;
    rects_.push_back(r);
    mergeAround(rects_.size() - 1);
    if (rects_.size() > kMaxRects) {
        // The newest joins the one whose union with it adds the fewest
        // pixels: a walk of the list, where comparing every pair took a
        // frame's worth of time once hundreds of things moved.
        const size_t last = rects_.size() - 1;
        size_t best = 0;
        long long least = -1;
        for (size_t j = 0; j < last; ++j) {
            long long grow = rects_[last].united(rects_[j]).area() - rects_[j].area();
            if (least < 0 || grow < least) least = grow, best = j;
        }
        rects_[best] = rects_[best].united(rects_[last]);
        rects_.pop_back();
        mergeAround(best);
    }
}

void Damage::mergeAround(size_t index) {
    // A merge can make the union overlap others: repeat until it settles.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t j = 0; j < rects_.size(); ++j) {
            if (j == index || !worthMerging(rects_[index], rects_[j])) continue;
            rects_[index] = rects_[index].united(rects_[j]);
            rects_.erase(rects_.begin() + static_cast<long>(j));
            if (j < index) --index;
            merged = true;
            break;
        }
    }
}

bool Damage::intersects(const PixelRect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& d) { return d.intersects(r); });
}

bool Damage::covers(const PixelRect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& d) { return d.contains(r); });
}

long long Damage::area() const {
    long long a = 0;
    for (auto& r : rects_) a += r.area();
    return a;
}

}  // namespace engine
