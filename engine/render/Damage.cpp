#include "engine/render/Damage.h"

#include <algorithm>

namespace engine {

namespace {
// More rectangles than this cost more in repeated walks of the frame's
// drawing than the extra pixels of merging them.
constexpr size_t kMaxRects = 12;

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
    while (rects_.size() > kMaxRects) {
        // Join the pair whose union adds the fewest pixels.
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects_.size(); ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j) {
                long long grow = rects_[i].united(rects_[j]).area() - rects_[i].area() - rects_[j].area();
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        rects_[bi] = rects_[bi].united(rects_[bj]);
        rects_.erase(rects_.begin() + static_cast<long>(bj));
        mergeAround(bi < bj ? bi : bi - 1);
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
