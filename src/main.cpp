// Orbalon's entry point.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Actions.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/DrawNode.h"
#include "engine/core/Scene.h"
#include "engine/render/View.h"

using namespace engine;

static std::shared_ptr<Scene> makeWelcomeScene() {
    auto scene = Scene::create();
    scene->setName("Welcome");
    auto bg = ColorLayer::create({250, 240, 220, 255});
    scene->addChild(bg);
    const Color4F colours[5] = {{0.91f, 0.26f, 0.27f, 1}, {0.98f, 0.80f, 0.20f, 1}, {0.23f, 0.51f, 0.91f, 1},
                                {0.30f, 0.75f, 0.35f, 1}, {0.93f, 0.45f, 0.71f, 1}};
    for (int i = 0; i < 5; ++i) {
        auto b = DrawNode::create();
        b->drawDot({0, 0}, 48, colours[i]);
        b->drawDot({-16, 16}, 12, {1, 1, 1, 0.6f});
        b->setPosition(120.f + i * 120.f, 640);
        b->runAction(RepeatForever::create(Sequence::create(
            {EaseInOut::create(MoveBy::create(0.6f, {0, 60}), 2), EaseInOut::create(MoveBy::create(0.6f, {0, -60}), 2)})));
        scene->addChild(b);
    }
    return scene;
}

int main(int argc, char** argv) {
    RunConfig config;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--headless") config.headless = true;
        else if (a == "--frames") config.frames = std::atol(next().c_str());
        else if (a == "--script") config.script = next();
        else if (a == "--screenshot") config.screenshot = next();
        else if (a == "--frame") {
            int w = 0, h = 0;
            if (sscanf(next().c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                config.frameSize = {static_cast<float>(w), static_cast<float>(h)};
        }
    }
    return Application::run(config, [] {
        auto& view = Director::instance().createView("Bubble");
        view.setDesignResolutionSize(720, 1280, ResolutionPolicy::NoBorder);
        Director::instance().runWithScene(makeWelcomeScene());
    });
}
