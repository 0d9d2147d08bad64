#pragma once
// The engine's singletons, taken once while the modules are initialised and
// used everywhere instead of asking the engine again. Null until then.

namespace engine {
class Scheduler;
class Director;
class TextureCache;
class AnimationCache;
class SpriteFrameCache;
}  // namespace engine

extern engine::Scheduler* gScheduler;
extern engine::Director* gDirector;
extern engine::TextureCache* gTextureCache;
extern engine::AnimationCache* gAnimCache;
extern engine::SpriteFrameCache* gFrameCache;

// Takes the five handles from the engine.
void takeEngineHandles();
