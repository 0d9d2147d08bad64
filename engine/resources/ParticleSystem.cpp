/*
 * Loads particle effects from plist files, then emits, moves and draws their particles.
 * loadSettings bounds the numbers it reads, create turns them into a system, and update emits new
 * particles and moves or removes the living ones. emitOne picks each particle's random start and
 * end values once and stores the difference as a change per second, so update only adds steps.
 * Stopping ends emission but leaves living particles to run out. draw builds one batch of quads
 * from the particle list and places each particle by its position type.
 */
#include "engine/resources/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Counts the systems made; the constructor derives each one's random seed from it.
unsigned gSystemsMade = 0;

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// The bounds of a particle description. The game's own use at most 60
// particles, 80 a second, lives of a second or two.
constexpr float kMaxParticles = 10000;
constexpr float kMaxEmissionRate = 10000;  // per second
constexpr float kMaxSeconds = 3600;
constexpr float kMaxMagnitude = 1e6f;  // any other number: positions, speeds, sizes, angles
}  // namespace

bool ParticleSystem::loadSettings(const std::string& file, ParticleSettings& s) {
    auto root = loadPlistFile(file, "particles");
    if (!root) return false;
    const PlistValue& d = *root;
    if (!d.has("maxParticles")) {
        log::warn("particles: '%s' is damaged (no maxParticles)", file.c_str());
        return false;
    }
    // Every number is bounded here, where it enters: a huge maxParticles
    // aborts on allocation, a huge emission rate spends minutes emitting,
    // and infinities spread through every particle.
    std::string refused;
    // Reads one number and notes its key when it does not fit. A finite number is moved to the
    // nearest bound, so a maxParticles of 50000 becomes 10000; an infinity or NaN has no useful
    // nearest bound and gives the fallback.
    auto bounded = [&](const char* key, float fallback, float lo, float hi) {
        float v = d[key].asFloat(fallback);
        if (std::isfinite(v) && v >= lo && v <= hi) return v;
        refused += (refused.empty() ? "" : ", ") + std::string(key);
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    auto f = [&](const char* key, float fallback = 0) { return bounded(key, fallback, -kMaxMagnitude, kMaxMagnitude); };
    s.maxParticles = static_cast<int>(bounded("maxParticles", 0, 0, kMaxParticles));
    // A negative duration or emission rate is a setting of its own
    // (endless; maxParticles over the life), not a number out of range.
    auto negative = [&](const char* key) { return d[key].asFloat(-1) < 0; };
    // Any negative value becomes exactly -1, without a warning. update takes a negative duration
    // as endless.
    s.duration = negative("duration") ? -1 : bounded("duration", -1, 0, kMaxSeconds);
    s.mode = d["emitterType"].asInt() == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    s.angle = f("angle");
    s.angleVar = f("angleVariance");
    s.life = bounded("particleLifespan", 1, 0, kMaxSeconds);
    s.lifeVar = f("particleLifespanVariance");
    s.startSize = f("startParticleSize");
    s.startSizeVar = f("startParticleSizeVariance");
    // The fallback -1 is a mark, not a size: emitOne then gives the particle no change of size.
    s.endSize = f("finishParticleSize", -1);
    s.endSizeVar = f("finishParticleSizeVariance");
    s.startSpin = f("rotationStart");
    s.startSpinVar = f("rotationStartVariance");
    s.endSpin = f("rotationEnd");
    s.endSpinVar = f("rotationEndVariance");
    // Builds four keys from one stem: startColor gives startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha.
    auto colour = [&](const char* stem) {
        std::string p(stem);
        return Color4F{f((p + "Red").c_str()), f((p + "Green").c_str()), f((p + "Blue").c_str()),
                       f((p + "Alpha").c_str())};
    };
    s.startColor = colour("startColor");
    s.startColorVar = colour("startColorVariance");
    s.endColor = colour("finishColor");
    s.endColorVar = colour("finishColorVariance");
    s.sourcePosition = {f("sourcePositionx"), f("sourcePositiony")};
    s.positionVar = {f("sourcePositionVariancex"), f("sourcePositionVariancey")};
    s.gravity = {f("gravityx"), f("gravityy")};
    s.speed = f("speed");
    s.speedVar = f("speedVariance");
    s.radialAccel = f("radialAcceleration");
    s.radialAccelVar = f("radialAccelVariance");
    s.tangentialAccel = f("tangentialAcceleration");
    s.tangentialAccelVar = f("tangentialAccelVariance");
    s.maxRadius = f("maxRadius");
    s.maxRadiusVar = f("maxRadiusVariance");
    s.minRadius = f("minRadius");
    s.minRadiusVar = f("minRadiusVariance");
    s.rotatePerSecond = f("rotatePerSecond");
    s.rotatePerSecondVar = f("rotatePerSecondVariance");
    // -1 stays in the settings until create works out the real rate.
    s.emissionRate = negative("emissionRate") ? -1 : bounded("emissionRate", -1, 0, kMaxEmissionRate);
    // Destination GL_ONE (1) adds the particles onto what lies below.
    s.blend = d["blendFuncDestination"].asInt(771) == 1 ? BlendMode::Additive : BlendMode::Normal;
    std::string tex = d["textureFileName"].asString();
    // The picture is looked for beside the plist. An empty name must stay empty, or the directory
    // alone would look like a file name to create.
    s.textureFile = tex.empty() ? std::string() : directoryOf(file) + tex;
    if (!refused.empty())
        log::warn("particles: '%s' has numbers out of range, bounded: %s", file.c_str(), refused.c_str());
    return true;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    ParticleSettings s;
    if (!loadSettings(plistFile, s)) {
        // A failed load still gives a system, not null, so callers can add it to the scene. It is
        // inactive and has no particles or texture.
        auto p = std::make_shared<ParticleSystem>();
        p->active_ = false;
        return p;
    }
    auto p = create(s);
    // A picture that does not exist is passed over without a warning; one that exists but cannot
    // be loaded is reported. Either way the system runs, but draw shows nothing while texture_ is
    // null.
    if (!s.textureFile.empty() && files::isFileExist(s.textureFile)) {
        std::string error;
        p->texture_ = TextureCache::instance().addImage(s.textureFile, &error);
        if (!p->texture_)
            log::warn("particles: '%s' names a damaged picture '%s' (%s)", plistFile.c_str(), s.textureFile.c_str(),
                      error.c_str());
    }
    return p;
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const ParticleSettings& settings) {
    auto p = std::make_shared<ParticleSystem>();
    p->settings_ = settings;
    // A negative rate means that a full set of particles is spread over one lifespan: 60 particles
    // living 1.5 seconds give 40 a second. With a life of 0 the division is avoided and
    // maxParticles itself is the rate.
    if (p->settings_.emissionRate < 0)
        p->settings_.emissionRate =
            settings.life > 0 ? static_cast<float>(settings.maxParticles) / settings.life : settings.maxParticles;
    p->setPosition(settings.sourcePosition);
    p->particles_.reserve(static_cast<size_t>(settings.maxParticles));
    return p;
}

// The seed depends only on how many systems were made before, so the same order of creation gives
// the same seeds, while systems made one after another differ.
ParticleSystem::ParticleSystem() : rng_(0x9E3779B9u * ++gSystemsMade) {
    setAnchorPoint({0, 0});
}

// Lowering the limit drops particles from the end of the list at once. The emission rate stays as
// create set it, even if it was worked out from the old limit.
void ParticleSystem::setTotalParticles(int n) {
    settings_.maxParticles = std::max(0, n);
    if (particles_.size() > static_cast<size_t>(settings_.maxParticles))
        particles_.resize(static_cast<size_t>(settings_.maxParticles));
}

// The random generator is not seeded again, so a restarted effect carries on its sequence.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Only emission ends here. update goes on ageing the living particles until none is left.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = settings_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Gives a value within variance on either side: 10 with variance 3 lies between 7 and 13. A
// variance of 0 draws no random number, so changing one from 0 shifts the values picked after it.
float ParticleSystem::spread(float value, float variance) {
    if (variance == 0) return value;
    std::uniform_real_distribution<float> d(-1.f, 1.f);
    return value + variance * d(rng_);
}

Color4F ParticleSystem::spread(Color4F value, Color4F variance) {
    // Braced lists are evaluated in order: the draws stay r, g, b, a.
    return {clamp01(spread(value.r, variance.r)), clamp01(spread(value.g, variance.g)),
            clamp01(spread(value.b, variance.b)), clamp01(spread(value.a, variance.a))};
}

// Gives the emitter's place in the space particles should stay fixed to: the world for Free, the
// parent for Relative. Otherwise it is zero, as particles move along with the node. draw must undo
// the same transform.
Vec2 ParticleSystem::currentOrigin() const {
    switch (positionType_) {
        case ParticlePositionType::Free: return convertToWorldSpace({0, 0});
        case ParticlePositionType::Relative: return nodeToParentTransform().apply({0, 0});
        default: return {};
    }
}

void ParticleSystem::emitOne() {
    const ParticleSettings& s = settings_;
    Particle p;
    // The floor keeps the divisions by life below from dividing by zero or by a negative life.
    p.life = std::max(1e-4f, spread(s.life, s.lifeVar));
    p.pos = {spread(0, s.positionVar.x), spread(0, s.positionVar.y)};
    p.origin = currentOrigin();
    Color4F start = spread(s.startColor, s.startColorVar);
    Color4F end = spread(s.endColor, s.endColorVar);
    p.color = start;
    // Change per second: a channel going from 1 to 0 over 2 seconds gets -0.5.
    p.deltaColor = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.size = std::max(0.f, spread(s.startSize, s.startSizeVar));
    if (s.endSize != -1) p.deltaSize = (std::max(0.f, spread(s.endSize, s.endSizeVar)) - p.size) / p.life;
    p.spin = spread(s.startSpin, s.startSpinVar);
    p.deltaSpin = (spread(s.endSpin, s.endSpinVar) - p.spin) / p.life;
    float a = spread(s.angle, s.angleVar) * kDegToRad;
    if (s.mode == EmitterMode::Gravity) {
        float speed = spread(s.speed, s.speedVar);
        p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = spread(s.radialAccel, s.radialAccelVar);
        p.tangentialAccel = spread(s.tangentialAccel, s.tangentialAccelVar);
    } else {
        p.radius = spread(s.maxRadius, s.maxRadiusVar);
        p.deltaRadius = (spread(s.minRadius, s.minRadiusVar) - p.radius) / p.life;
        p.angle = a;
        p.deltaAngle = spread(s.rotatePerSecond, s.rotatePerSecondVar) * kDegToRad;
        // Radius mode replaces the random position picked above with a point on the circle.
        p.pos = Vec2{std::cos(a), std::sin(a)} * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const ParticleSettings& s = settings_;
    if (active_ && s.emissionRate > 0) {
        // Seconds between two particles. At 40 a second this is 0.025, so a frame of 0.05 with
        // 0.01 left over emits two and keeps 0.01 for the next.
        float rate = 1.f / s.emissionRate;
        auto total = static_cast<size_t>(s.maxParticles);
        if (particles_.size() < total) emitCounter_ += dt;
        // The epsilon lets a rate of k per frame emit exactly k each frame.
        while (particles_.size() < total && emitCounter_ + 1e-6f >= rate) {
            emitOne();
            emitCounter_ -= rate;
        }
        // At the limit the saved time is dropped; otherwise a burst would follow as soon as places
        // came free.
        if (particles_.size() >= total) emitCounter_ = 0;
    }
    // Comes after emission, so even a duration of 0 emits for one frame.
    if (active_) {
        elapsed_ += dt;
        if (s.duration >= 0 && elapsed_ >= s.duration - 1e-6f) stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which avoids shifting the list but changes its
            // order. i stays put, because the particle now in this slot has not been updated yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (s.mode == EmitterMode::Gravity) {
            Vec2 radial = p.pos.normalized();
            // The radial direction turned a quarter turn counterclockwise: (1, 0) becomes (0, 1).
            // Both are taken from pos, which is relative to the particle's own origin.
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + s.gravity;
            // Velocity changes before position, so this frame's acceleration already counts in
            // this frame's move.
            p.dir += acc * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.deltaAngle * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
        ++i;
    }
    // Kept last, so that no member is touched after the node has left its parent. An inactive
    // system without particles, such as one from a failed load, also leaves on its first update
    // when autoRemove_ is set.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent(true);
}

void ParticleSystem::draw(Renderer& r, const DrawState& st) {
    if (particles_.empty() || !texture_) return;
    // Where the origins of earlier emissions lie now, in this node's space.
    AffineTransform back;
    // The inverse of what currentOrigin used. If a Relative emitter moves from x 100 to x 130
    // without turning or scaling, an origin of 100 becomes -30, and the particle stays where it
    // was in the parent.
    if (positionType_ == ParticlePositionType::Free) back = worldToNodeTransform();
    else if (positionType_ == ParticlePositionType::Relative) back = nodeToParentTransform().inverse();
    // Clearing keeps the memory, so later frames can fill the same buffers again.
    vertices_.clear();
    indices_.clear();
    vertices_.reserve(particles_.size() * 4);
    indices_.reserve(particles_.size() * 6);
    static const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    static const Vec2 corner[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    for (auto& p : particles_) {
        Vec2 centre = p.pos;
        if (positionType_ != ParticlePositionType::Grouped) centre += back.apply(p.origin);
        auto clampByte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); };
        // The particle's colour is multiplied by the node's, with 255 as one. An alpha of 0.5
        // becomes 128, and an opacity of 128 then gives 64.
        Color4B c{static_cast<uint8_t>(clampByte(p.color.r) * st.color.r / 255),
                  static_cast<uint8_t>(clampByte(p.color.g) * st.color.g / 255),
                  static_cast<uint8_t>(clampByte(p.color.b) * st.color.b / 255),
                  static_cast<uint8_t>(clampByte(p.color.a) * st.opacity / 255)};
        // The minus makes a positive spin turn clockwise with y up: at 90 degrees the top right
        // corner (5, 5) goes to (5, -5).
        float rad = -p.spin * kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
        int base = static_cast<int>(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            Vec2 o = corner[k] * p.size;
            Vec2 q{centre.x + o.x * cs - o.y * sn, centre.y + o.x * sn + o.y * cs};
            vertices_.push_back({st.transform.apply(q), c, uv[k]});
        }
        for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
    }
    r.drawTriangles(texture_.get(), vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                    static_cast<int>(indices_.size()), settings_.blend);
}

}  // namespace engine
