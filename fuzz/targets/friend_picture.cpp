// A friend's picture as downloaded bytes: decoded under the picture limits,
// then shown from the texture cache in a holder, as the ranking rows and
// the map's friend markers show it, and drawn once.
#include "FuzzSupport.h"
#include "Facebook/FriendPicture.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/resources/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::setUp();
    std::string why;
    auto tex = FriendPicture::decode(fuzzing::text(data, size), &why);
    if (!tex) return 0;
    auto& cache = engine::TextureCache::instance();
    cache.addTexture(FriendPicture::cacheKey("100000000000001"), tex);
    auto scene = engine::Director::instance().getRunningScene();
    auto holder = engine::Node::create();
    holder->setContentSize({96, 96});
    holder->setPosition(100, 100);
    if (scene) scene->addChild(holder);
    FriendPicture::show(holder, "100000000000001", "https://pictures.invalid/1.png", 72);
    (void)FriendPicture::hasPicture(holder);
    fuzzing::step(1);
    holder->removeFromParent();
    cache.removeAll();
    return 0;
}
