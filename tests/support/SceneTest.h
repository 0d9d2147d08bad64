#pragma once
// A headless engine prepared as the loading sequence leaves it for the
// scenes: the configuration built, the per-run state and the run globals
// fresh, the generated resources found, the no-border fit of the start and
// its screen globals. Helpers run a scene and touch widgets by where they
// are drawn.

#include <memory>
#include <string>

#include "Headless.h"
#include "TempDir.h"
#include "engine/core/Input.h"
#include "engine/ui/Widget.h"

class SceneBase;

namespace testsupport {

class SceneTest : public HeadlessTest {
protected:
    using Phase = engine::EventDispatcher::Phase;

    void SetUp() override { startScenes({720, 1280}); }
    void TearDown() override;
    void startScenes(engine::Size frame);

    // Runs the engine scene (as the loading screen does) and enters it.
    void run(const std::shared_ptr<engine::Scene>& s);
    // Steps until the running engine scene has that name; false after
    // `maxFrames`.
    bool stepUntilScene(const std::string& name, int maxFrames = 120);
    // The root layer of the running scene.
    std::shared_ptr<SceneBase> rootLayer() const;

    // A touch delivered at once at a design point of the running scene.
    void touch(Phase phase, engine::Vec2 at);
    // The design point where the widget's centre is drawn.
    static engine::Vec2 centreOf(const std::shared_ptr<engine::Node>& node);
    // Touch down on the widget's centre, a frame, touch up there.
    void tap(const std::shared_ptr<engine::Node>& node);
    void backKey();
    // Seconds of game time (whole frames).
    void wait(double seconds);
    // Saves the running scene as <build>/screenshots/<name>.png, a picture
    // for a person to look at (the file is expected to be written).
    void savePicture(const std::string& name);

    // The writable directory of this test: a fresh store, an empty record.
    TempDir dataDir;
};

}  // namespace testsupport
