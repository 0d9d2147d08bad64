/*
 * Points five globals at objects the engine owns; nothing here frees them, and takeEngineHandles
 * has to run before they are dereferenced.
 */
#include "Common/EngineHandles.h"

#include "engine/core/Director.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

engine::Scheduler* gScheduler = nullptr;
engine::Director* gDirector = nullptr;
engine::TextureCache* gTextureCache = nullptr;
engine::AnimationCache* gAnimCache = nullptr;
engine::SpriteFrameCache* gFrameCache = nullptr;

void takeEngineHandles() {
    gDirector = &engine::Director::instance();
    // Reached through gDirector, so the director has to be taken first.
    gScheduler = &gDirector->getScheduler();
    gTextureCache = &engine::TextureCache::instance();
    gAnimCache = &engine::AnimationCache::instance();
    gFrameCache = &engine::SpriteFrameCache::instance();
}
