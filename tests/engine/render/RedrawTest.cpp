// Frames are drawn only where something changed. What a frame drawn in
// part shows must be exactly what the whole frame drawn afresh shows, and
// every kind of change must reach the screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "Headless.h"
#include "engine/core/Actions.h"
#include "engine/core/ClippingNode.h"
#include "engine/core/Display.h"
#include "engine/core/DrawNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"
#include "engine/render/detail/Bands.h"
#include "engine/render/detail/ScaleBlit.h"
#include "engine/resources/Label.h"
#include "engine/resources/Sprite.h"

using namespace engine;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A picture with detail everywhere, so a shifted or missing part shows.
TexturePtr pattern(int w, int h, uint8_t alpha = 255) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<uint8_t>((x ^ y) * 5);
            p[2] = static_cast<uint8_t>(y * 11);
            p[3] = (x + y) % 5 == 0 ? alpha / 2 : alpha;
        }
    return Texture::fromPixels(w, h, std::move(px));
}

// The same detail with nothing see-through.
TexturePtr opaquePattern(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = static_cast<uint8_t>(i * 7 / 4), px[i + 1] = static_cast<uint8_t>(i / 13);
    return Texture::fromPixels(w, h, std::move(px));
}

class Redraw : public testsupport::HeadlessTest {
protected:
    Renderer& renderer() { return Director::instance().getDisplay()->renderer(); }

    // One frame of the loop, drawn as a window draws it.
    void frame() {
        step();
        Director::instance().drawScene();
    }
    std::vector<uint8_t> pixels() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer().readPixels(px, w, h));
        return px;
    }
    // The frame as drawn whole from nothing.
    std::vector<uint8_t> drawnAfresh() {
        renderer().invalidate();
        Director::instance().drawScene();
        return pixels();
    }

    // A full-frame backdrop and 24 pictures of 60 x 60 in a grid, far enough
    // apart that joining any two would draw about as much again as the two.
    std::vector<std::shared_ptr<Sprite>> backdropAndGrid(const TexturePtr& art) {
        auto bg = Sprite::createWithTexture(pattern(720, 1280));
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        std::vector<std::shared_ptr<Sprite>> bits;
        for (int i = 0; i < 24; ++i) {
            auto s = Sprite::createWithTexture(art);
            s->setPosition(90.f + (i % 4) * 180, 100.f + (i / 4) * 210);
            scene->addChild(s);
            bits.push_back(s);
        }
        return bits;
    }

    // A background, pictures scaled, turned, mirrored, tinted and
    // see-through, a label and a stencil clip: what screens are made of.
    void buildBusyScene() {
        auto bg = Sprite::createWithTexture(pattern(720, 1280));
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        auto art = pattern(64, 48, 200);
        for (int i = 0; i < 6; ++i) {
            auto s = Sprite::createWithTexture(art);
            s->setPosition(100.f + i * 100, 300.f + i * 120);
            s->setScale(0.5f + i * 0.4f);
            if (i % 3 == 1) s->setRotation(20.f * i);
            if (i % 3 == 2) s->setFlippedX(true);
            s->setColor({255, static_cast<uint8_t>(120 + i * 20), 200});
            sprites.push_back(s);
            scene->addChild(s);
        }
        label = Label::createWithTTF("Score 0", kDejaVu, 40);
        label->setPosition(360, 1100);
        scene->addChild(label);
        auto stencil = DrawNode::create();
        stencil->drawSolidRect({200, 500}, {520, 760}, {1, 1, 1, 1});
        auto clip = ClippingNode::create(stencil);
        clipped = Sprite::createWithTexture(pattern(200, 200));
        clipped->setPosition(360, 630);
        clip->addChild(clipped);
        scene->addChild(clip);
    }

    std::vector<std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Sprite> clipped;
    std::shared_ptr<Label> label;
};

// A picture shown at a new size is drawn from a scaled copy from its
// second frame on; the frame that switches redraws it once.
TEST_F(Redraw, AStillFrameIsNotDrawnAgain) {
    buildBusyScene();
    frame();
    EXPECT_TRUE(renderer().lastFrameDrawn());
    frame();
    auto before = pixels();
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FALSE(renderer().lastFrameDrawn()) << "frame " << i;
    }
    EXPECT_EQ(pixels(), before);
}

TEST_F(Redraw, EveryKindOfChangeIsDrawn) {
    buildBusyScene();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a node moved", [&] { sprites[0]->setPosition(sprites[0]->getPosition() + Vec2{3, 0}); }},
        {"a node scaled", [&] { sprites[1]->setScale(1.3f); }},
        {"a node turned", [&] { sprites[2]->setRotation(33); }},
        {"a node faded", [&] { sprites[3]->setOpacity(90); }},
        {"a node tinted", [&] { sprites[4]->setColor({10, 200, 10}); }},
        {"a node hidden", [&] { sprites[5]->setVisible(false); }},
        {"a node reordered", [&] { sprites[0]->setLocalZOrder(5); }},
        {"a child added", [&] { scene->addChild(Sprite::createWithTexture(pattern(30, 30))); }},
        {"a child removed", [&] { scene->removeChild(sprites[3]); }},
        {"a picture changed in place",
         [&] {
             auto t = sprites[0]->getTexture();
             std::vector<uint8_t> px(static_cast<size_t>(t->width()) * t->height() * 4, 90);
             t->setPixels(t->width(), t->height(), std::move(px));
         }},
        {"a label's text changed", [&] { label->setString("Score 10"); }},
        {"what a stencil clips moved", [&] { clipped->setPositionX(300); }},
        {"a dialog opened", [&] { scene->addChild(ColorLayer::create({0, 0, 0, 150}), 100); }},
    };
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frame();
        EXPECT_TRUE(renderer().lastFrameDrawn());
        auto drawn = pixels();
        EXPECT_EQ(drawn, drawnAfresh());
        frame();
        EXPECT_FALSE(renderer().lastFrameDrawn()) << "still afterwards";
    }
}

// A large picture drawn enlarged (a level's backdrop) is mapped from its own
// pixels; an opaque one hides what lay there before, a see-through or faded
// one must be drawn over the cleared frame each time it is drawn again.
TEST_F(Redraw, WhatMovesOverAnEnlargedBackdropLeavesItAsItWas) {
    struct Case {
        const char* what;
        uint8_t alpha, opacity;
    };
    const Case cases[] = {{"opaque", 255, 255}, {"see-through", 200, 255}, {"faded", 255, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        auto backdrop = Sprite::createWithTexture(c.alpha == 255 ? opaquePattern(720, 1280) : pattern(720, 1280, c.alpha));
        backdrop->setAnchorPoint({0, 0});
        backdrop->setScale(1.5f);
        backdrop->setOpacity(c.opacity);
        backdrop->setColor({255, 230, 200});
        scene->addChild(backdrop);
        auto moving = Sprite::createWithTexture(pattern(60, 60, 220));
        moving->setPosition(200, 300);
        scene->addChild(moving);
        frame();
        frame();
        const auto before = pixels();
        for (float x : {260.f, 330.f, 200.f}) {
            moving->setPositionX(x);
            frame();
            EXPECT_TRUE(renderer().lastFrameDrawn());
        }
        EXPECT_EQ(pixels(), before);
    }
}

TEST_F(Redraw, RunningActionsAreDrawnEveryFrameTheyChangeSomething) {
    buildBusyScene();
    sprites[1]->runAction(MoveBy::create(0.1f, {60, 0}));  // six frames
    sprites[2]->runAction(RotateBy::create(0.1f, 45));
    frame();
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_TRUE(renderer().lastFrameDrawn()) << "frame " << i;
        EXPECT_EQ(pixels(), drawnAfresh()) << "frame " << i;
    }
    frame();
    frame();
    EXPECT_FALSE(renderer().lastFrameDrawn()) << "the actions are over";
}

TEST_F(Redraw, ASmallChangeRedrawsASmallPart) {
    buildBusyScene();
    frame();
    frame();
    sprites[0]->setPosition(sprites[0]->getPosition() + Vec2{4, 2});  // 32 x 24 units, one pixel a unit
    frame();
    long long area = renderer().lastDamage().area();
    EXPECT_GT(area, 0);
    EXPECT_LT(area, 60 * 50);
}

TEST_F(Redraw, AnInvalidatedFrameIsDrawnWhole) {
    buildBusyScene();
    frame();
    renderer().invalidate();  // as when a window's back buffer is lost
    frame();
    ASSERT_EQ(renderer().lastDamage().rects().size(), 1u);
    EXPECT_EQ(renderer().lastDamage().rects()[0], (PixelRect{0, 0, 720, 1280}));
}

TEST_F(Redraw, DrawnPicturesAreHeldOnceAndReadBackWhenAskedFor) {
    auto tex = pattern(40, 40);
    std::vector<uint8_t> original = tex->pixels();
    auto s = Sprite::createWithTexture(tex);
    s->setPosition(360, 640);
    scene->addChild(s);
    frame();
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_EQ(tex->pixels(), original);
    EXPECT_TRUE(tex->holdsPixels());
    // Released again when drawn anew, and given back when the renderer goes.
    tex->setPixels(40, 40, original);
    frame();
    EXPECT_FALSE(tex->holdsPixels());
    Director::instance().reset();
    EXPECT_TRUE(tex->holdsPixels());
    EXPECT_EQ(tex->pixels(), original);
}

// Copies of pictures at their drawn size make redrawing cheap; they must
// neither outgrow the pictures nor be dropped while every frame draws them.
TEST_F(Redraw, CopiesForDrawingStaySmallAndStayWhileInUse) {
    {
        SCOPED_TRACE("a backdrop drawn larger than it is stored");
        auto bg = Sprite::createWithTexture(pattern(540, 960));
        bg->setScale(4.f / 3);
        bg->setPosition(360, 640);
        scene->addChild(bg);
        auto mover = Sprite::createWithTexture(pattern(30, 30));
        scene->addChild(mover);
        for (int i = 0; i < 6; ++i) {
            mover->setPosition(100.f + i * 90, 300.f + i * 120);
            frame();
        }
        EXPECT_EQ(pixels(), drawnAfresh());
        EXPECT_LT(renderer().copiesHeld(), 545u * 965 * 4) << "more than the backdrop itself";
        scene->removeAllChildren();
    }
    {
        SCOPED_TRACE("three pictures whose copies pass the budget, each changing every frame");
        std::vector<std::shared_ptr<Sprite>> big;
        for (int i = 0; i < 3; ++i) {
            auto s = Sprite::createWithTexture(pattern(1000, 800));
            s->setScale(0.95f);
            s->setPosition(360, 300.f + i * 340);
            scene->addChild(s);
            big.push_back(s);
        }
        for (int i = 0; i < 6; ++i) {
            for (auto& s : big) s->setOpacity(i % 2 ? 255 : 250);
            frame();
        }
        EXPECT_GE(renderer().copiesHeld(), 3u * 950 * 760 * 4) << "a copy in use was dropped, to be made again";
        EXPECT_EQ(pixels(), drawnAfresh());
    }
}

// A stencil clip draws through two offscreen layers the size of the frame;
// a clip shown once (a lesson's spotlight) must not hold them for the run,
// and one shown again draws as before.
TEST_F(Redraw, TheLayersOfAStencilClipGoSoonAfterItDoes) {
    auto bg = Sprite::createWithTexture(opaquePattern(720, 1280));
    bg->setAnchorPoint({0, 0});
    scene->addChild(bg);
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({200, 500}, {520, 760}, {1, 1, 1, 1});
    auto clip = ClippingNode::create(stencil);
    auto inside = Sprite::createWithTexture(pattern(200, 200));
    inside->setPosition(360, 630);
    clip->addChild(inside);
    scene->addChild(clip);
    frame();
    const size_t frameBytes = 720u * 1280 * 4;
    EXPECT_GE(renderer().copiesHeld(), 2 * frameBytes) << "the clip's layers";
    const auto shown = pixels();
    clip->setVisible(false);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_LT(renderer().copiesHeld(), frameBytes);
    clip->setVisible(true);
    frame();
    EXPECT_EQ(pixels(), shown);
}

// Pictures in quads as particles and labels draw them: a batch of
// triangles, each quad turned, sized, tinted and faded on its own.
class Quads : public Node {
public:
    static std::shared_ptr<Quads> create(TexturePtr tex, bool batched, BlendMode blend) {
        auto q = std::make_shared<Quads>();
        q->tex = std::move(tex), q->batched = batched, q->blend = blend;
        return q;
    }
    void draw(Renderer& r, const DrawState& st) override {
        std::vector<Vertex2D> v;
        std::vector<int> idx;
        static const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        static const Vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
        for (int i = 0; i < 12; ++i) {
            Vec2 centre{80.f + (i % 4) * 170 + shift, 200.f + (i / 4) * 300};
            float size = 30.f + i * 9, turn = 0.4f * i + 0.2f + shift * 0.01f, cs = std::cos(turn), sn = std::sin(turn);
            Color4B c{255, static_cast<uint8_t>(100 + i * 12), static_cast<uint8_t>(250 - i * 15),
                      static_cast<uint8_t>(120 + i * 11)};
            int base = static_cast<int>(v.size());
            Vec2 corners[4];
            for (int k = 0; k < 4; ++k) {
                Vec2 o = corner[k] * size;
                corners[k] = st.transform.apply({centre.x + o.x * cs - o.y * sn, centre.y + o.x * sn + o.y * cs});
                v.push_back({corners[k], c, uv[k]});
            }
            for (int k : {0, 1, 2, 2, 1, 3}) idx.push_back(base + k);
            if (!batched) r.drawQuad(tex.get(), corners, uv, c, blend);
        }
        if (batched) r.drawTriangles(tex.get(), v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), blend);
    }
    TexturePtr tex;
    bool batched = true;
    BlendMode blend = BlendMode::Normal;
    float shift = 0;
};

TEST_F(Redraw, PicturesInQuadsDrawAsEachQuadDrawnAloneAndRedrawExactlyAsTheyMove) {
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Additive}) {
        SCOPED_TRACE(blend == BlendMode::Normal ? "normal" : "additive");
        scene->removeAllChildren();
        auto bg = Sprite::createWithTexture(pattern(720, 1280));
        bg->setAnchorPoint({0, 0});
        scene->addChild(bg);
        auto art = pattern(32, 32, 180);
        auto alone = Quads::create(art, false, blend);
        scene->addChild(alone);
        frame();
        auto reference = pixels();
        scene->removeChild(alone);
        auto batch = Quads::create(art, true, blend);
        scene->addChild(batch);
        frame();
        EXPECT_EQ(pixels(), reference);
        for (int i = 1; i <= 4; ++i) {
            batch->shift = 7.5f * i;
            frame();
            ASSERT_EQ(pixels(), drawnAfresh()) << "frame " << i;
        }
    }
}

// A window smaller than the frame is drawn at its own scale: what it shows
// is the frame scaled down, and a part drawn again is the whole drawn anew.
TEST_F(Redraw, AFrameDrawnAtHalfScaleShowsTheFrameHalvedAndRedrawsExactly) {
    buildBusyScene();
    const Vec2 at = sprites[0]->getPosition();
    const float turn = sprites[2]->getRotation();
    // Drawn by a renderer of its own first: a picture is drawable by one
    // renderer at a time, and takes its pixels back when that one goes.
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(half);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(half);
    ASSERT_TRUE(sdl);
    std::vector<uint8_t> first;
    {
        Renderer r(sdl, Director::instance().getView(), half);
        r.setDrawScale(0.5f);
        auto draw = [&](bool whole) {
            if (whole) r.invalidate();
            r.beginFrame({0, 0, 0, 255});
            scene->visit(r, DrawState{});
            r.endFrame();
            std::vector<uint8_t> px;
            int w = 0, h = 0;
            EXPECT_TRUE(r.readPixels(px, w, h));
            EXPECT_EQ(w, 360);
            EXPECT_EQ(h, 640);
            return px;
        };
        draw(true);
        first = draw(false);
        sprites[0]->setPosition(at + Vec2{9, 5});
        sprites[2]->setRotation(71);
        auto drawn = draw(false);
        EXPECT_LT(r.lastDamage().area(), 360 * 640 / 2);
        EXPECT_EQ(drawn, draw(true));
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(half);
    sprites[0]->setPosition(at);
    sprites[2]->setRotation(turn);
    frame();
    frame();
    auto full = pixels();
    // Each pixel against the four frame pixels it covers.
    long long off = 0, far = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x)
            for (int ch = 0; ch < 3; ++ch) {
                int sum = 0;
                for (int k = 0; k < 4; ++k) sum += full[(static_cast<size_t>(2 * y + k / 2) * 720 + 2 * x + k % 2) * 4 + ch];
                int d = std::abs(first[(static_cast<size_t>(y) * 360 + x) * 4 + ch] - (sum + 2) / 4);
                off += d;
                far += d > 48;
            }
    EXPECT_LT(static_cast<double>(off) / (360 * 640 * 3), 4.0);
    EXPECT_LT(far, 360 * 640 * 3 / 100);
}

// The drawing threads, put back as they were at the end of a test.
struct DrawThreads {
    int before = detail::Bands::instance().threads();
    explicit DrawThreads(int n) { detail::Bands::instance().setThreads(n); }
    ~DrawThreads() { detail::Bands::instance().setThreads(before); }
};

// The frame is drawn in horizontal bands at once on several threads: each
// band must show what one thread draws there, whole frames and parts alike.
TEST_F(Redraw, TheFrameDrawnInBandsOnSeveralThreadsIsTheFrameDrawnOnOne) {
    DrawThreads restore(1);
    buildBusyScene();
    auto art = pattern(32, 32, 180);
    auto normal = Quads::create(art, true, BlendMode::Normal), added = Quads::create(art, true, BlendMode::Additive);
    added->setPosition(13, 47);
    scene->addChild(normal);
    scene->addChild(added);
    scene->addChild(ColorLayer::create({20, 60, 200, 90}), 50);
    auto onThreads = [&](int n) {
        detail::Bands::instance().setThreads(n);
        return drawnAfresh();
    };
    frame();
    const auto reference = onThreads(1);
    for (int n : {2, 4, 7}) EXPECT_EQ(onThreads(n), reference) << n << " threads, whole";
    for (int i = 1; i <= 4; ++i) {
        normal->shift = added->shift = 9.5f * i;
        sprites[1]->setRotation(17.f * i);
        sprites[4]->setPositionX(sprites[4]->getPositionX() + 31);
        detail::Bands::instance().setThreads(4);
        frame();
        const auto inParts = pixels();
        ASSERT_EQ(inParts, onThreads(1)) << "frame " << i << " drawn in part on 4 threads";
    }
}

// Many small things moving apart (a board falling) redraw about where they
// are, not one rectangle around them all.
TEST_F(Redraw, ThingsMovingApartRedrawLittleMoreThanWhereTheyAre) {
    auto bits = backdropAndGrid(pattern(60, 60));
    frame();
    frame();
    for (int i = 1; i <= 3; ++i) {
        for (auto& s : bits) s->setPosition(s->getPosition() + Vec2{0, -3});
        frame();
        // Each touches its old and new place: 62 x 65 pixels with the rounding's margin.
        EXPECT_LT(renderer().lastDamage().area(), 24 * 62 * 65 * 13 / 10) << "frame " << i;
        ASSERT_EQ(pixels(), drawnAfresh()) << "frame " << i;
    }
}

// One of many going or coming redraws where it was, not everything drawn
// after it (a board's bubble bursting under the HUD).
TEST_F(Redraw, OneOfManyGoingOrComingRedrawsOnlyWhereItLies) {
    auto art = pattern(60, 60, 200);
    auto bits = backdropAndGrid(art);
    auto panel = Sprite::createWithTexture(pattern(640, 900, 120));
    panel->setPosition(360, 640);
    scene->addChild(panel);
    frame();
    frame();
    const long long one = 62 * 62;
    struct Case {
        const char* what;
        std::function<void()> change;
        long long most;
    };
    const Case cases[] = {
        {"one went", [&] { scene->removeChild(bits[3]); }, one},
        {"two went apart", [&] { scene->removeChild(bits[5]), scene->removeChild(bits[17]); }, 2 * one},
        {"one came", [&] { scene->addChild(Sprite::createWithTexture(art), 0); }, one},
        {"one went as another moved", [&] {
             scene->removeChild(bits[8]);
             bits[20]->setPositionX(bits[20]->getPositionX() + 4);
         }, one + 66 * 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frame();
        EXPECT_GT(renderer().lastDamage().area(), 0);
        EXPECT_LE(renderer().lastDamage().area(), c.most);
        ASSERT_EQ(pixels(), drawnAfresh());
    }
}

// Every band of every batch is drawn once, whatever the threads.
TEST(DrawBands, EveryBandIsDrawnOnceAndTheCallWaitsForAll) {
    const int before = detail::Bands::instance().threads();
    for (int threads : {1, 3, 8}) {
        detail::Bands::instance().setThreads(threads);
        for (int batch = 0; batch < 300; ++batch) {
            const int count = 1 + batch % 37;
            std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
            detail::Bands::instance().run(count, [&](int b) { hits[static_cast<size_t>(b)].fetch_add(1); });
            for (int b = 0; b < count; ++b)
                ASSERT_EQ(hits[static_cast<size_t>(b)].load(), 1) << threads << " threads, batch " << batch << ", band " << b;
        }
    }
    detail::Bands::instance().setThreads(before);
}

// The window shows the frame scaled; a rectangle scaled alone must match
// the same window pixels scaled with the whole frame.
TEST(WindowScaling, APartScaledAloneMatchesTheWholeFrameScaled) {
    auto src = pattern(720, 1280);
    std::vector<uint32_t> frame(720 * 1280);
    for (size_t i = 0; i < frame.size(); ++i) {
        const uint8_t* p = &src->pixels()[i * 4];
        frame[i] = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    }
    struct Case { int w, h; };
    for (Case win : {Case{530, 942}, Case{720, 1280}, Case{1000, 1100}, Case{300, 900}}) {
        SCOPED_TRACE(testing::Message() << win.w << "x" << win.h);
        auto fit = detail::FrameFit::centred(720, 1280, win.w, win.h);
        std::vector<uint32_t> whole(static_cast<size_t>(win.w) * win.h), part(whole.size());
        detail::PixelBuffer f{frame.data(), 720, 1280, 720};
        detail::PixelBuffer a{whole.data(), win.w, win.h, win.w}, b{part.data(), win.w, win.h, win.w};
        detail::scaleBlit(f, a, fit, {0, 0, win.w, win.h});
        PixelRect r = fit.toWindow({123, 456, 77, 91});
        detail::scaleBlit(f, b, fit, r);
        PixelRect shown = r.intersection(fit.covered(720, 1280));
        ASSERT_FALSE(shown.empty());
        for (int y = shown.y; y < shown.bottom(); ++y)
            for (int x = shown.x; x < shown.right(); ++x)
                ASSERT_EQ(part[static_cast<size_t>(y) * win.w + x], whole[static_cast<size_t>(y) * win.w + x])
                    << x << "," << y;
        if (win.w == 720) {
            EXPECT_EQ(whole, frame);  // shown at its own size: a plain copy
        }
    }
}

}  // namespace
