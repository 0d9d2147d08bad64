/*
 * Makes particle systems from description files and remembers what was read, by path, for the rest
 * of the run. A burst takes its system from makeParticles, then overrides picture, rate and
 * placement before it joins the parent.
 */
#include "GameScene/Effects.h"

#include <map>

#include "engine/core/Node.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/TextureCache.h"

std::shared_ptr<engine::ParticleSystem> makeParticles(const std::string& plist) {
    struct Read {
        engine::ParticleSettings settings;
        engine::TexturePtr texture;
    };
    static std::map<std::string, Read> read;
    if (auto it = read.find(plist); it != read.end()) {
        auto p = engine::ParticleSystem::create(it->second.settings);
        p->setTexture(it->second.texture);
        return p;
    }
    auto p = engine::ParticleSystem::create(plist);
    // A damaged or missing file is read (and reported) again next time.
    if (p->isActive()) read[plist] = {p->getSettings(), p->getTexture()};
    return p;
}

std::shared_ptr<engine::ParticleSystem> playParticleBurst(const std::shared_ptr<engine::Node>& parent,
                                                          const std::string& plist, engine::Vec2 pos, int z,
                                                          float scale, const std::string& texture) {
    if (!parent) return nullptr;
    auto p = makeParticles(plist);
    // "fx/pop.plist" becomes "fx/pop.png"; a picture named by the caller is used unchanged.
    std::string picture = texture.empty() ? plist : texture;
    if (texture.empty() && picture.size() > 6 && picture.compare(picture.size() - 6, 6, ".plist") == 0)
        picture.replace(picture.size() - 6, 6, ".png");
    // If the picture can't be loaded, the system keeps the texture it came with.
    if (auto tex = engine::TextureCache::instance().addImage(picture)) p->setTexture(tex);
    // A system of 50 particles gets a rate of 500, enough to emit them all in a tenth of a second.
    p->setEmissionRate(10.f * static_cast<float>(p->getTotalParticles()));
    p->setAutoRemoveOnFinish(true);
    p->setPosition(pos);
    p->setScale(scale);
    parent->addChild(p, z);
    return p;
}
