// Turned pictures on the software frame: every pixel the picture covers
// shows the picture's own pixel under it, whatever part of it lies past
// the frame's edges, and nothing is drawn outside it.
#include <gtest/gtest.h>

#include <cmath>

#include "Headless.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Display.h"
#include "engine/core/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/resources/Sprite.h"

using namespace engine;

namespace {

// Blocks of flat colour, so that away from their borders a pixel's colour
// does not depend on how it was sampled.
constexpr int kBlocks = 3;
Color4B blockColour(int bx, int by) {
    return {static_cast<uint8_t>(40 + bx * 90), static_cast<uint8_t>(30 + by * 100),
            static_cast<uint8_t>(200 - (bx + by) * 30), 255};
}

TexturePtr blocks(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    int b = size / kBlocks;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color4B c = blockColour(std::min(x / b, kBlocks - 1), std::min(y / b, kBlocks - 1));
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return Texture::fromPixels(size, size, std::move(px));
}

// A picture with detail everywhere (and see-through pixels, unless
// opaque), and the same picture stored turned clockwise, as a sheet stores
// a turned frame.
struct Detailed {
    int w, h;
    std::vector<uint8_t> upright, turned;
    Detailed(int w, int h, bool opaque = false) : w(w), h(h), upright(static_cast<size_t>(w) * h * 4), turned(upright.size()) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                uint8_t px[4] = {static_cast<uint8_t>(c * 7 + r * 3), static_cast<uint8_t>((c ^ r) * 5),
                                 static_cast<uint8_t>(r * 11), static_cast<uint8_t>((c + r) % 5 == 0 && !opaque ? 90 : 255)};
                std::copy(px, px + 4, &upright[(static_cast<size_t>(r) * w + c) * 4]);
                // Stored turned: the picture's left column is the stored top row, read leftward from its end.
                std::copy(px, px + 4, &turned[(static_cast<size_t>(c) * h + (h - 1 - r)) * 4]);
            }
    }
    SpriteFramePtr frame(bool storedTurned) const {
        if (!storedTurned) return SpriteFrame::createWholeTexture(Texture::fromPixels(w, h, upright));
        auto f = SpriteFrame::create(Texture::fromPixels(h, w, turned), {0, 0, static_cast<float>(w), static_cast<float>(h)});
        f->rotated = true;
        return f;
    }
};

class TurnedPicture : public testsupport::HeadlessTest {};

TEST_F(TurnedPicture, ALargeTurnedPicturePastTheFrameEdgesShowsItsOwnPixels) {
    struct Case {
        const char* what;
        int size;
        float scale, rotation;
        Vec2 at;
    };
    const Case cases[] = {
        {"rays behind a dialog, a little wider than the frame", 360, 1.5f, 45, {360, 700}},
        {"rays behind a dialog, twice the frame", 360, 4.f, 20, {360, 640}},
        {"huge, over every edge", 90, 30.f, 33, {360, 640}},
        {"centred on a corner", 300, 2.5f, 70, {10, 1270}},
        {"beyond the bottom edge", 200, 3.f, -15, {500, -150}},
        {"a quarter turn", 240, 3.5f, 90, {360, 640}},
    };
    const Color4B background{0, 0, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        scene->addChild(ColorLayer::create(background));
        auto s = Sprite::createWithTexture(blocks(c.size));
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setPosition(c.at);
        scene->addChild(s);
        auto shot = screenshot();
        ASSERT_TRUE(shot);
        // Design units are frame pixels here; design y runs up.
        float margin = 2.f / c.scale + 1.5f;  // texels from a border where sampling may mix colours
        int block = c.size / kBlocks, wrong = 0, checked = 0;
        for (int py = 0; py < 1280; py += 5)
            for (int px = 0; px < 720; px += 5) {
                Vec2 t = s->convertToNodeSpace({px + 0.5f, 1280 - (py + 0.5f)});
                float tx = t.x, ty = static_cast<float>(c.size) - t.y;  // texel, rows from the top
                Color4B want;
                if (tx < -margin || ty < -margin || tx > c.size + margin || ty > c.size + margin) {
                    want = background;
                } else {
                    if (tx < margin || ty < margin || tx > c.size - margin || ty > c.size - margin) continue;
                    float fx = std::fmod(tx, static_cast<float>(block)), fy = std::fmod(ty, static_cast<float>(block));
                    if (fx < margin || fy < margin || fx > block - margin || fy > block - margin) continue;
                    want = blockColour(static_cast<int>(tx) / block, static_cast<int>(ty) / block);
                }
                ++checked;
                if (!(shot->pixelAt(px, py) == want) && ++wrong <= 5) {
                    Color4B got = shot->pixelAt(px, py);
                    ADD_FAILURE() << "pixel " << px << "," << py << " is " << int(got.r) << "," << int(got.g) << ","
                                  << int(got.b) << " not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
                }
            }
        EXPECT_EQ(wrong, 0) << "of " << checked;
    }
}

// A frame stored turned in its sheet shows, drawn upright, exactly what the
// same picture stored upright shows: placed on the same pixels, as sharp,
// blended alike.
TEST_F(TurnedPicture, AFrameStoredTurnedDrawsAsTheSamePictureStoredUpright) {
    struct Case {
        const char* what;
        Vec2 at;
        float scale;
        Color3B tint;
        uint8_t opacity;
        BlendMode blend;
    };
    const Case cases[] = {
        {"on whole pixels", {200, 300}, 1, {255, 255, 255}, 255, BlendMode::Normal},
        {"between pixels", {200.4f, 300.7f}, 1, {255, 255, 255}, 255, BlendMode::Normal},
        {"tinted and faded", {411.6f, 905.2f}, 1, {255, 120, 40}, 150, BlendMode::Normal},
        {"added", {97.5f, 1200.5f}, 1, {255, 255, 255}, 200, BlendMode::Additive},
        {"past the frame's corner", {5.3f, 8.8f}, 1, {255, 255, 255}, 255, BlendMode::Normal},
        {"mirrored", {333.3f, 444.4f}, -1, {255, 255, 255}, 255, BlendMode::Normal},
    };
    Detailed picture(37, 23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> shots[2];
        for (bool storedTurned : {false, true}) {
            scene->removeAllChildren();
            scene->addChild(ColorLayer::create({30, 60, 90, 255}));
            auto s = Sprite::createWithSpriteFrame(picture.frame(storedTurned));
            s->setPosition(c.at);
            s->setScaleX(c.scale);
            s->setColor(c.tint);
            s->setOpacity(c.opacity);
            s->setBlendMode(c.blend);
            scene->addChild(s);
            // A mirrored upright picture is drawn from a mirrored copy from its second frame on.
            for (int i = 0; i < 2; ++i) Director::instance().drawScene();
            auto shot = screenshot();
            ASSERT_TRUE(shot);
            shots[storedTurned] = shot->pixels();
        }
        EXPECT_TRUE(shots[0] == shots[1]);
    }
}

// Inside a stencil clip the picture is drawn on an offscreen layer first.
// (Opaque: a layer keeps see-through pixels' colours premultiplied, upright
// pictures' too.)
TEST_F(TurnedPicture, ATurnedPictureInsideAStencilClipShowsAsItDoesUnclipped) {
    Detailed picture(120, 90, true);
    const Vec2 stencilFrom{250, 500}, stencilTo{470, 760};
    std::vector<uint8_t> shots[2];
    for (bool clipped : {false, true}) {
        scene->removeAllChildren();
        scene->addChild(ColorLayer::create({30, 60, 90, 255}));
        auto s = Sprite::createWithSpriteFrame(picture.frame(false));
        s->setPosition(360.3f, 640.6f);
        s->setScale(1.7f);
        s->setRotation(27);
        if (clipped) {
            auto stencil = DrawNode::create();
            stencil->drawSolidRect(stencilFrom, stencilTo, {1, 1, 1, 1});
            auto clip = ClippingNode::create(stencil);
            clip->addChild(s);
            scene->addChild(clip);
        } else {
            scene->addChild(s);
        }
        auto shot = screenshot();
        ASSERT_TRUE(shot);
        shots[clipped] = shot->pixels();
    }
    int wrong = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            size_t i = (static_cast<size_t>(y) * 720 + x) * 4;
            // Design y runs up; the stencil's edges are left out (its own rounding).
            bool inside = x > stencilFrom.x + 1 && x < stencilTo.x - 2 && 1280 - y > stencilFrom.y + 2 && 1280 - y < stencilTo.y - 1;
            bool outside = x < stencilFrom.x - 2 || x > stencilTo.x + 2 || 1280 - y < stencilFrom.y - 2 || 1280 - y > stencilTo.y + 2;
            if (inside && !std::equal(&shots[0][i], &shots[0][i] + 4, &shots[1][i])) ++wrong;
            if (outside && !(shots[1][i] == 30 && shots[1][i + 1] == 60 && shots[1][i + 2] == 90)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// Sizes no screen asks for must neither crash nor draw outside the picture.
TEST_F(TurnedPicture, DegenerateTurnedPicturesDrawNothingAmiss) {
    struct Case {
        const char* what;
        float scaleX, scaleY;
    };
    const Case cases[] = {{"far larger than any frame", 1e9f, 1e9f}, {"squeezed to a line", 1e6f, 1e-6f},
                          {"squeezed to a point", 1e-7f, 1e-7f}, {"flat", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        scene->addChild(ColorLayer::create({0, 0, 0, 255}));
        auto s = Sprite::createWithTexture(blocks(90));
        s->setScale(c.scaleX, c.scaleY);
        s->setRotation(33);
        s->setPosition(360, 640);
        scene->addChild(s);
        auto shot = screenshot();
        ASSERT_TRUE(shot);
        // Whatever is drawn is the picture's own colours.
        for (int y = 0; y < 1280; y += 7)
            for (int x = 0; x < 720; x += 7) {
                Color4B p = shot->pixelAt(x, y);
                bool known = p == Color4B{0, 0, 0, 255};
                for (int b = 0; b < kBlocks * kBlocks && !known; ++b) known = p == blockColour(b % kBlocks, b / kBlocks);
                ASSERT_TRUE(known) << x << "," << y;
            }
    }
}

}  // namespace
