/*
 * Tests the Audio singleton in its two modes: without a device, where calls are recorded, and with
 * one, where SDL_mixer plays generated tones. The recorded mode covers the order of calls, effect
 * ids, volume limits and the music state. The device mode runs on SDL's dummy driver, with WAV
 * files written to a temporary directory and found through the search path. The fixture resets
 * audio and files around each test, since both are shared by the whole process.
 */
#include "engine/audio/Audio.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>

#include "engine/sys/Files.h"
#include "support/EnvVar.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace engine;
using testsupport::LogCapture;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        files::reset();
        audio.reset();
    }
    void TearDown() override {
        audio.reset();
        files::reset();
    }
    Audio& audio = Audio::instance();
};

// Keeps just the operation names, so that a whole sequence of calls can be compared at once.
std::vector<std::string> ops(const std::vector<AudioCall>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.op);
    return out;
}

// A short 16-bit mono tone, enough for the mixer to load and play.
std::string wavTone(int milliseconds) {
    const int rate = 22050;
    // The division drops fractions: 50 ms give 1102 samples, which make 2204 bytes of data.
    const int samples = rate * milliseconds / 1000;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        // A 440 Hz sine at about a quarter of the 16-bit range; the two lines below store each
        // sample with its low byte first.
        auto v = static_cast<std::int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        data.push_back(static_cast<char>(v & 0xFF));
        data.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    auto u32 = [](std::uint32_t v) {
        return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts the 36 header bytes after itself plus the data, so the 50 ms tone
    // states 2240. The byte rate is twice the sample rate, because a mono sample takes 2 bytes.
    return "RIFF" + u32(36 + data.size()) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(data.size()) + data;
}

}  // namespace

TEST_F(AudioTest, WithoutADeviceEveryCallIsRecordedAsMade) {
    // Headless opening returns false, and that is the expected result here rather than an error.
    EXPECT_FALSE(audio.open(/*headless=*/true));
    EXPECT_FALSE(audio.hasDevice());

    audio.preloadEffect("Sound/click.mp3");
    audio.playMusic("Music/MainBg.mp3", true);
    int a = audio.playEffect("Sound/click.mp3");
    int b = audio.playEffect("Sound/win.mp3", true);
    audio.stopEffect(a);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setMusicVolume(0.92f);
    audio.stopAllEffects();
    audio.stopMusic();
    audio.unloadEffect("Sound/click.mp3");

    // Ids differ even though nothing sounds, and they go on the record, so a stop can be matched
    // to the play it belongs to.
    EXPECT_NE(a, b);
    const auto& calls = audio.recordedCalls();
    EXPECT_EQ(ops(calls), (std::vector<std::string>{"preloadEffect", "playMusic", "playEffect", "playEffect",
                                                    "stopEffect", "pauseMusic", "resumeMusic", "setMusicVolume",
                                                    "stopAllEffects", "stopMusic", "unloadEffect"}));
    EXPECT_EQ(calls[1].path, "Music/MainBg.mp3");
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[2].id, a);
    EXPECT_FALSE(calls[2].loop);
    EXPECT_EQ(calls[3].id, b);
    EXPECT_TRUE(calls[3].loop);
    EXPECT_EQ(calls[4].id, a);
    EXPECT_FLOAT_EQ(calls[7].value, 0.92f);
}

TEST_F(AudioTest, EffectIdsAreNeverReused) {
    std::set<int> ids;
    for (int i = 0; i < 50; ++i) {
        int id = audio.playEffect("Sound/pop.mp3");
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << id;
        // Stopping every third effect gives ids back, which is when a reused one would show up as
        // a failed insert.
        if (i % 3 == 0) audio.stopEffect(id);
    }
}

TEST_F(AudioTest, VolumesStayBetweenZeroAndOne) {
    struct Case {
        float set, expected;
    } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.3f, 0.0f}};
    for (const auto& c : cases) {
        audio.setMusicVolume(c.set);
        audio.setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio.getMusicVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(audio.getEffectsVolume(), c.expected) << c.set;
    }
    // The last case left both volumes at 0, so reading 1 again shows that the reset did it.
    audio.reset();
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.0f);
}

TEST_F(AudioTest, TheMusicStateIsWhatAPlayerHears) {
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.pauseMusic();
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying()) << "resuming without music plays nothing";
    audio.playMusic("Music/bg.mp3");
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    // Music is paused on purpose before the new piece, to show that the pause belongs to the old
    // one.
    audio.pauseMusic();
    audio.playMusic("Music/other.mp3");
    EXPECT_TRUE(audio.isMusicPlaying()) << "new music starts unpaused";
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, TheMixerPlaysOurSoundsOnADevice) {
    // SDL reads the driver's name when audio is opened, so it must be set first; the dummy driver
    // needs no hardware.
    testsupport::EnvVar driver("SDL_AUDIODRIVER", "dummy");
    testsupport::TempDir dir;
    // The calls below ask for .mp3 names while the files are WAV, so they work only if the lookup
    // falls back to the .wav of the same name.
    dir.write("res/Music/bg.wav", wavTone(500));
    dir.write("res/Sound/click.wav", wavTone(50));
    dir.write("res/Sound/broken.wav", "RIFF nonsense");
    files::addSearchPath(dir.file("res"));

    // Set before the device exists, the volume has to survive the opening.
    audio.setMusicVolume(0.4f);
    ASSERT_TRUE(audio.open(/*headless=*/false));
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.4f);
    // With a device open the record is empty, and the volume call made just before is not on it
    // either.
    EXPECT_TRUE(audio.recordedCalls().empty());
    // Sounds are held as they are made (16-bit mono at 22,050 Hz), not
    // widened to 44.1 kHz stereo, which took four times the memory.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Mix_QuerySpec returns how often the device has been opened, so 1 also rules out a second
    // opening.
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(format, AUDIO_S16SYS);

    LogCapture log;
    audio.preloadMusic("Music/bg.mp3");
    audio.preloadEffect("Sound/click.mp3");
    audio.playMusic("Music/bg.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    int id = audio.playEffect("Sound/click.mp3", true);
    audio.stopEffect(id);
    // An id that was not handed out may be stopped without a warning. The effect is then unloaded
    // and played again, so it has to be loaded anew.
    audio.stopEffect(id + 1000);
    audio.unloadEffect("Sound/click.mp3");
    audio.playEffect("Sound/click.mp3");
    audio.stopAllEffects();
    EXPECT_FALSE(log.has(log::Level::Warn, {"click"}));

    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioTest, AMissingOrBrokenSoundIsReportedOnceAndStaysSilent) {
    testsupport::EnvVar driver("SDL_AUDIODRIVER", "dummy");
    testsupport::TempDir dir;
    dir.write("res/Sound/broken.wav", "RIFF nonsense");
    files::addSearchPath(dir.file("res"));
    ASSERT_TRUE(audio.open(false));

    LogCapture log;
    // Three rounds make a repeated report visible in the counts below.
    for (int i = 0; i < 3; ++i) {
        // A missing effect still gets a positive id, so callers can treat it like any other.
        EXPECT_GT(audio.playEffect("Sound/missing.mp3"), 0);
        audio.playEffect("Sound/broken.mp3");
        audio.playMusic("Music/missing.mp3");
    }
    EXPECT_FALSE(audio.isMusicPlaying());
    int missing = 0, broken = 0;
    for (const auto& l : log.lines()) {
        missing += l.text.find("Sound/missing.mp3") != std::string::npos;
        // The broken file is found and so reported under its .wav name, while the missing one
        // appears under the name that was asked for.
        broken += l.text.find("broken.wav") != std::string::npos;
    }
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(broken, 1);
    EXPECT_TRUE(log.has(log::Level::Warn, {"Music/missing.mp3"}));
}
