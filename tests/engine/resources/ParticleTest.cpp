/*
 * Runs particle systems read from description files and checks their settings, emission, lifetime
 * and drawing. A helper turns a map of keys into a plist, with defaults for a small burst, and the
 * fixture writes it beside a white picture and creates the system from it. The tests change only
 * the keys they need, add the system to the scene and step it, then look at the particle count,
 * the parent or the pixels. Damaged files and numbers out of range are judged by the warnings and
 * the bounded values, and a last test covers the plist's own conversion to whole numbers.
 */
#include <climits>
#include <map>

#include "ResourceTest.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/Plist.h"

using namespace engine;

namespace {
// A description file: the given keys over a small gravity-mode burst.
std::string particlePlist(std::map<std::string, std::string> over) {
    std::map<std::string, std::string> keys = {
        {"maxParticles", "100"}, {"duration", "0.1"}, {"emitterType", "0"}, {"angle", "90"},
        {"angleVariance", "180"}, {"speed", "100"}, {"speedVariance", "20"}, {"gravityx", "0"}, {"gravityy", "-50"},
        {"particleLifespan", "0.5"}, {"particleLifespanVariance", "0.2"}, {"startParticleSize", "20"},
        {"finishParticleSize", "-1"}, {"startColorRed", "1"}, {"startColorGreen", "1"}, {"startColorBlue", "1"},
        {"startColorAlpha", "1"}, {"finishColorAlpha", "0"}, {"blendFuncSource", "770"},
        {"blendFuncDestination", "1"}, {"textureFileName", "spark.png"}};
    // An override replaces a default or adds a key the defaults lack, such as maxRadius.
    for (auto& [k, v] : over) keys[k] = v;
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (auto& [k, v] : keys) {
        // The picture's name is the one value written as a string; everything else goes out as a
        // number, even text such as "nan" or "inf".
        bool text = k == "textureFileName";
        s += "<key>" + k + "</key>" + (text ? "<string>" + v + "</string>" : "<real>" + v + "</real>");
    }
    return s + "</dict></plist>";
}
}  // namespace

class Particles : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        dir = testsupport::freshDir("particles");
        testsupport::writePng(dir + "spark.png", 4, 4, testsupport::solid({255, 255, 255, 255}));
    }
    // Writes over the same burst.plist on each call, so tests that load several variants rely on
    // create() reading the file anew.
    ParticleSystemPtr load(std::map<std::string, std::string> over = {}) {
        testsupport::writeText(dir + "burst.plist", particlePlist(std::move(over)));
        return ParticleSystem::create(dir + "burst.plist");
    }
    std::string dir;
};

TEST_F(Particles, DescriptionFileSettingsAreRead) {
    auto p = load({{"emitterType", "1"}, {"maxRadius", "80"}, {"minRadius", "10"}, {"rotatePerSecond", "90"}});
    const auto& s = p->getSettings();
    EXPECT_EQ(s.maxParticles, 100);
    EXPECT_EQ(s.mode, EmitterMode::Radius);
    EXPECT_FLOAT_EQ(s.maxRadius, 80);
    EXPECT_FLOAT_EQ(s.gravity.y, -50);
    // This comes from the default pair, source 770 with destination 1.
    EXPECT_EQ(s.blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 200);  // none given: total / lifespan
    EXPECT_TRUE(p->getTexture());                // the file's own picture, beside it
}

TEST_F(Particles, BurstEmitsItsTotalAtOnceThenRemovesItselfWhenDone) {
    auto p = load();
    // 100 x 60 = 6000 a second, which is 100 in a step of 1/60 s.
    p->setEmissionRate(p->getTotalParticles() * 60.f);  // the whole total in one frame
    p->setAutoRemoveOnFinish(true);
    p->setRandomSeed(7);
    scene->addChild(p);
    step();
    EXPECT_EQ(p->getParticleCount(), 100u);
    // Six steps have now run, which is the 0.1 s of emission. The shortest life is 0.5 - 0.2 = 0.3
    // s, so no particle has died yet and the count is still exactly the total.
    step(5);
    EXPECT_EQ(p->getParticleCount(), 100u);  // never more than the total
    EXPECT_FALSE(p->isActive());             // 0.1 s: emission over
    // The longest life is 0.7 s; the system leaves its parent once all are gone.
    int frames = 0;
    // The limit of 120 ends the loop if the system never leaves its parent, so the test fails
    // rather than hangs.
    while (p->getParent() && frames < 120) {
        step();
        ++frames;
    }
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(p->getParticleCount(), 0u);
    // The longest life is 42 steps and six are already behind, so about 36 remain; 40 leaves a
    // little slack.
    EXPECT_LE(frames, 40);
}

TEST_F(Particles, RateSetInCodePacesTheEmissionAndEndlessSystemsStay) {
    auto p = load({{"duration", "-1"}});
    p->setEmissionRate(10.f * p->getTotalParticles());  // 1000 a second: 16 or 17 a frame
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    step();
    // 1000 / 60 is 16.67, and only whole particles are emitted. Five steps later the sum has
    // reached the total of 100.
    EXPECT_EQ(p->getParticleCount(), 16u);
    step(5);
    EXPECT_EQ(p->getParticleCount(), 100u);
    // Two seconds outlast the longest life of 0.7 s, so the first particles are gone and the
    // system stays only because its emission has no end.
    step(120);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParent(), scene.get());
    p->stopSystem();
    // Once stopped, the system still waits for its living particles; one second is more than the
    // longest of them has left.
    step(60);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(Particles, SameSeedRepeatsTheSameParticles) {
    // Compares whole pictures, since a difference in position, size or colour shows up there. The
    // endless duration keeps particles on screen for the shot, and each run removes its system so
    // that it can't appear in the next one's picture.
    auto run = [&](uint32_t seed) {
        auto p = load({{"duration", "-1"}});
        p->setRandomSeed(seed);
        scene->addChild(p);
        step(10);
        auto shotPic = shot();
        p->removeFromParent();
        return shotPic->pixels();
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
}

TEST_F(Particles, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollowIt) {
    scene->addChild(ColorLayer::create({0, 0, 0, 255}));
    // Motionless particles that live long: only the emitter moves.
    std::map<std::string, std::string> still = {{"speed", "0"}, {"speedVariance", "0"}, {"gravityy", "0"},
                                                {"duration", "0.02"}, {"particleLifespan", "5"},
                                                {"particleLifespanVariance", "0"}, {"finishColorAlpha", "1"}, {"finishColorRed", "1"},
                                                {"finishColorGreen", "1"}, {"finishColorBlue", "1"},
                                                {"blendFuncDestination", "771"}};
    auto free = load(still);
    free->setPosition(200, 400);
    auto grouped = load(still);
    grouped->setPositionType(ParticlePositionType::Grouped);
    grouped->setPosition(200, 900);
    for (auto& p : {free, grouped}) {
        // 6000 a second fills the total of 100 in the first step.
        p->setEmissionRate(6000);
        scene->addChild(p);
    }
    // Two steps are 0.033 s, past the 0.02 s of emission. Nothing new is born after the move
    // below, so white at x = 500 can only be particles that followed their emitter.
    step(2);
    free->setPosition(500, 400);
    grouped->setPosition(500, 900);
    auto t = shot();
    ASSERT_TRUE(t);
    EXPECT_EQ(at(t, 200, 400), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(t, 500, 400), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(t, 500, 900), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(at(t, 200, 900), (Color4B{0, 0, 0, 255}));
}

TEST_F(Particles, MissingOrDamagedDescriptionEmitsNothing) {
    // This file can be parsed but gives nothing except an angle; the other name below has no file
    // at all.
    testsupport::writeText(dir + "bad.plist", "<plist><dict><key>angle</key><real>1</real></dict></plist>");
    for (std::string name : {"bad.plist", "none.plist"}) {
        // A fresh capture for each name keeps one file's warning out of the other's count.
        testsupport::LogCapture log;
        auto p = ParticleSystem::create(dir + name);
        scene->addChild(p);
        step(3);
        EXPECT_EQ(p->getParticleCount(), 0u);
        EXPECT_EQ(log.count(name), 1u);
    }
}

TEST_F(Particles, DamagedPictureIsOneWarningNamingItAndTheSystemStillRuns) {
    testsupport::writeText(dir + "broken.png", "not a picture");
    testsupport::LogCapture log;
    auto p = load({{"textureFileName", "broken.png"}});
    EXPECT_FALSE(p->getTexture());
    // A single warning has to name both the description and the picture, so that the faulty file
    // can be found from the log.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(log.count("burst.plist"), 1u);
    EXPECT_EQ(log.count("broken.png"), 1u);
    scene->addChild(p);
    step(2);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(Particles, NumbersOutOfRangeAreBoundedOnReadingWithOneWarning) {
    // A huge total aborted on allocation, a huge rate emitted for minutes.
    struct Case {
        // over holds the keys to spoil, the numbers are what must be read from them, and refused
        // is text the warning must contain. In the first case 4e9 particles and a rate of 1e30
        // both come down to 10000. In the third the life is cut to 3600 s, and the rate of -1
        // counts as none given, so it becomes total / life = 100 / 3600.
        std::map<std::string, std::string> over;
        int maxParticles;
        float emissionRate, life, duration;
        const char* refused;
    } cases[] = {
        {{{"maxParticles", "4e9"}, {"emissionRate", "1e30"}}, 10000, 10000, 0.5f, 0.1f, "maxParticles, emissionRate"},
        {{{"maxParticles", "-7"}, {"particleLifespan", "inf"}, {"duration", "nan"}}, 0, 0, 1, -1, "duration"},
        {{{"particleLifespan", "1e20"}, {"duration", "-1"}, {"emissionRate", "-1"}}, 100, 100.f / 3600, 3600, -1,
         "particleLifespan"},
    };
    for (auto& c : cases) {
        testsupport::LogCapture log;
        auto p = load(c.over);
        const auto& s = p->getSettings();
        EXPECT_EQ(s.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(p->getEmissionRate(), c.emissionRate);
        EXPECT_FLOAT_EQ(s.life, c.life);
        EXPECT_FLOAT_EQ(s.duration, c.duration);
        // One warning covers the whole file, even where two of its values were refused.
        EXPECT_EQ(log.count("out of range"), 1u);
        EXPECT_TRUE(log.has(log::Level::Warn, {"burst.plist", c.refused}));
        scene->addChild(p);
        step(3);  // a frame's emission is bounded by the total
        EXPECT_LE(p->getParticleCount(), static_cast<size_t>(c.maxParticles));
        // Takes the system out so that the next case steps only its own.
        p->removeFromParent();
    }
    // The unchanged defaults must raise no warning, which guards against bounds drawn too tight.
    testsupport::LogCapture quiet;
    load();
    EXPECT_EQ(quiet.count("out of range"), 0u) << "the game's own descriptions are in range";
}

TEST(Plist, WholeNumbersOutOfRangeAreClampedNotCast) {
    EXPECT_EQ(PlistValue::makeNumber(1e81).asInt(), INT_MAX);
    EXPECT_EQ(PlistValue::makeNumber(-3e9).asInt(), INT_MIN);
    // Text that gives no usable number yields the fallback passed in, here 4, rather than a limit.
    EXPECT_EQ(PlistValue::makeString("nan").asInt(4), 4);
    // Within range the fraction is cut off, not rounded: 42.9 gives 42.
    EXPECT_EQ(PlistValue::makeNumber(42.9).asInt(), 42);
}
