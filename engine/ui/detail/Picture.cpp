/*
 * Loads a widget's picture by name and draws it as one quad or as up to nine. Loading builds the
 * new frame in a local and stores it together with its name only once the lookup has succeeded, so
 * a failed load leaves the old pair in use. Drawing works out pairs of rectangles, one in picture
 * pixels and one in node space, and hands each pair to drawFramePart with the same texture, tint
 * and transform.
 */
#include "engine/ui/detail/Picture.h"

#include <algorithm>

#include "engine/render/FrameQuad.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Log.h"

namespace engine::ui::detail {

bool Picture::load(const std::string& n, TextureSource source, const char* what) {
    if (n.empty()) {
        frame.reset();
        name.clear();
        return true;
    }
    SpriteFramePtr f;
    if (source == TextureSource::SpriteFrame) {
        f = SpriteFrameCache::instance().getSpriteFrame(n);
        if (!f) {
            log::warn("%s: no frame '%s' in the loaded sheets", what, n.c_str());
            return false;
        }
    } else {
        std::string error;
        TexturePtr tex = TextureCache::instance().addImage(n, &error);
        if (!tex) {
            log::warn("%s: no picture '%s' (%s)", what, n.c_str(), error.c_str());
            return false;
        }
        f = SpriteFrame::createWholeTexture(tex);
    }
    frame = std::move(f);
    name = n;
    return true;
}

void Picture::draw(Renderer& r, const DrawState& s, Rect dest, bool scale9, const Insets& in, SpriteEffect effect,
                   float part, bool fromRight) const {
    if (empty() || dest.size.width <= 0 || dest.size.height <= 0 || part <= 0) return;
    const Texture* tex = &effectTexture(*frame->texture, effect);
    Color4B c = effectColor(Color4B(s.color, s.opacity), effect);
    part = std::min(part, 1.f);
    Size src = size();
    if (!scale9) {
        // Source and target are cut by the same share, so the picture is cropped, not squeezed.
        // With a 200 wide picture, a 100 wide dest and part 0.25 from the right, pixels 150 to 200
        // land on the last 25 units.
        float pw = src.width * part, dw = dest.size.width * part;
        Rect from{fromRight ? src.width - pw : 0, 0, pw, src.height};
        Rect to{fromRight ? dest.maxX() - dw : dest.minX(), dest.minY(), dw, dest.size.height};
        drawFramePart(r, tex, *frame, from, to, s.transform, c);
        return;
    }
    // A partial scale-nine bar is the whole picture squeezed into the part.
    float dw = dest.size.width * part;
    Rect box{fromRight ? dest.maxX() - dw : dest.minX(), dest.minY(), dw, dest.size.height};
    // Borders wider than the box shrink in proportion.
    auto split = [](float a, float b, float total, float room, float cuts[4], float out[4]) {
        // The first border takes its width before the second, which keeps the cuts in ascending
        // order: 20 and 20 on a picture 30 wide become 20 and 10.
        a = std::clamp(a, 0.f, total);
        b = std::clamp(b, 0.f, total - a);
        cuts[0] = 0; cuts[1] = a; cuts[2] = total - b; cuts[3] = total;
        // Borders of 20 and 20 in a room of 30 give k = 0.75 and edges 0, 15, 15, 30. The middle
        // piece then has no width and the loop below skips it.
        float k = a + b > room && a + b > 0 ? room / (a + b) : 1.f;
        out[0] = 0; out[1] = a * k; out[2] = room - b * k; out[3] = room;
    };
    float sx[4], dx[4], sy[4], dy[4];
    split(in.left, in.right, src.width, box.size.width, sx, dx);
    split(in.bottom, in.top, src.height, box.size.height, sy, dy);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Rect from{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            Rect to{box.minX() + dx[i], box.minY() + dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (to.size.width <= 0 || to.size.height <= 0) continue;
            drawFramePart(r, tex, *frame, from, to, s.transform, c);
        }
}

}  // namespace engine::ui::detail
