#pragma once
// A particle emitter described by a property list (the usual emitter
// settings: gravity or radial mode, lifetimes, sizes, colours, speeds,
// angles, counts, duration, emission rate, blending). Particles live in
// the emitter's space; the position type says whether those already
// emitted follow the emitter when it moves. Random numbers come from the
// system's own generator, so a seeded system repeats itself exactly.
//
//   auto p = ParticleSystem::create("Particle/baoquan.plist");
//   p->setTexture(TextureCache::instance().addImage("Particle/baoquan.png"));
//   p->setEmissionRate(10.f * p->getTotalParticles());
//   p->setAutoRemoveOnFinish(true);

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

enum class ParticlePositionType {
    Free,      // emitted particles stay where they are in the world
    Relative,  // they move with the emitter's parent, not with the emitter
    Grouped,   // they move with the emitter
};

enum class EmitterMode { Gravity = 0, Radius = 1 };

// The settings of a description file. Angles in degrees (counter-clockwise
// from +x), times in seconds, sizes and distances in design units, colours
// 0..1. A variance v gives values spread evenly over value +- v.
struct ParticleSettings {
    int maxParticles = 0;
    float duration = -1;  // -1: endless
    EmitterMode mode = EmitterMode::Gravity;
    float angle = 0, angleVar = 0;
    float life = 1, lifeVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // -1: keep the start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    Vec2 sourcePosition;  // becomes the node's first position
    Vec2 positionVar;     // particles start this far around the node's origin
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode: from maxRadius toward minRadius, turning.
    float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float emissionRate = -1;  // per second; -1: maxParticles / life
    BlendMode blend = BlendMode::Normal;
    std::string textureFile;  // resource name, already joined to the file's folder
};

class ParticleSystem : public Node {
public:
    // From a description file. A missing or damaged file is one warning
    // naming it and a system that emits nothing. The texture the file names
    // is loaded when present; the caller may give one instead.
    static std::shared_ptr<ParticleSystem> create(const std::string& plistFile);
    static std::shared_ptr<ParticleSystem> create(const ParticleSettings& settings);
    // Reads a description file; false (and one warning) on failure.
    static bool loadSettings(const std::string& plistFile, ParticleSettings& out);
    ParticleSystem();

    const ParticleSettings& getSettings() const { return settings_; }
    void setTexture(const TexturePtr& texture) { texture_ = texture; }
    const TexturePtr& getTexture() const { return texture_; }

    // Changes made in code after loading.
    void setEmissionRate(float perSecond) { settings_.emissionRate = perSecond; }
    float getEmissionRate() const { return settings_.emissionRate; }
    void setDuration(float seconds) { settings_.duration = seconds; }
    float getDuration() const { return settings_.duration; }
    void setTotalParticles(int n);
    int getTotalParticles() const { return settings_.maxParticles; }
    void setLife(float seconds) { settings_.life = seconds; }
    void setStartSize(float s) { settings_.startSize = s; }
    void setEndSize(float s) { settings_.endSize = s; }
    void setBlendMode(BlendMode b) { settings_.blend = b; }
    void setPositionType(ParticlePositionType t) { positionType_ = t; }
    ParticlePositionType getPositionType() const { return positionType_; }
    // Once it has stopped and its last particle has died, the system takes
    // itself out of its parent.
    void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
    void setRandomSeed(uint32_t seed) { rng_.seed(seed); }

    // Starts emitting again from the beginning, dropping live particles.
    void resetSystem();
    // Stops emitting; live particles play out.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& r, const DrawState& state) override;

private:
    struct Particle {
        Vec2 pos, origin;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float spin = 0, deltaSpin = 0;
        float life = 0;
        Vec2 dir;                      // gravity mode, units per second
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, deltaAngle = 0, radius = 0, deltaRadius = 0;  // radius mode, radians
    };
    void emitOne();
    float spread(float value, float variance);
    Color4F spread(Color4F value, Color4F variance);  // each component clamped to 0..1
    Vec2 currentOrigin() const;

    ParticleSettings settings_;
    TexturePtr texture_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemove_ = false;
    bool active_ = true;
    float elapsed_ = 0, emitCounter_ = 0;
    std::vector<Particle> particles_;
    std::mt19937 rng_;
    std::vector<Vertex2D> vertices_;
    std::vector<int> indices_;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

}  // namespace engine
