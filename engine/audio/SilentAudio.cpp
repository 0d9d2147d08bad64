// The backend without a device: plays nothing, records everything, and keeps
// the music state a player would see so the game's checks behave the same.

#include "engine/audio/detail/AudioBackend.h"

namespace engine::detail {

namespace {

// Audio passes both name and file, and only the name is kept: a sound whose file was not found is
// recorded like any other, and music without a file still counts as playing. Asking isMusicPlaying
// leaves no record.
class SilentAudio final : public AudioBackend {
public:
    void playMusic(const std::string& name, const std::string&, bool loop) override {
        record("playMusic", name, loop);
        // New music starts unpaused, even when the music before it was paused.
        playing_ = true;
        paused_ = false;
    }
    void pauseMusic() override {
        record("pauseMusic");
        if (playing_) paused_ = true;
    }
    void resumeMusic() override {
        record("resumeMusic");
        // playing_ is left alone, so resuming after stopMusic does not bring the music back.
        paused_ = false;
    }
    void stopMusic() override {
        record("stopMusic");
        playing_ = false;
        paused_ = false;
    }
    // Nothing ends by itself here: music played without loop counts as playing until stopMusic.
    bool isMusicPlaying() const override { return playing_ && !paused_; }

    void playEffect(int id, const std::string& name, const std::string&, bool loop) override {
        record("playEffect", name, loop, id);
    }
    void stopEffect(int id) override { record("stopEffect", {}, false, id); }
    void stopAllEffects() override { record("stopAllEffects"); }

    void setMusicVolume(float v) override { record("setMusicVolume", {}, false, 0, v); }
    void setEffectsVolume(float v) override { record("setEffectsVolume", {}, false, 0, v); }

    void preloadEffect(const std::string& name, const std::string&) override {
        record("preloadEffect", name);
    }
    void preloadMusic(const std::string& name, const std::string&) override {
        record("preloadMusic", name);
    }
    void unloadEffect(const std::string& name, const std::string&) override {
        record("unloadEffect", name);
    }

    // This is the live list, so Audio::clearRecordedCalls empties it in place.
    std::vector<AudioCall>* calls() override { return &calls_; }

private:
    // Values a call does not take keep their defaults: stopEffect(7) is stored with an empty path,
    // loop false, id 7 and value 0. The list grows until it is cleared.
    void record(std::string op, std::string path = {}, bool loop = false, int id = 0,
                float value = 0) {
        AudioCall c;
        c.op = std::move(op);
        c.path = std::move(path);
        c.loop = loop;
        c.id = id;
        c.value = value;
        calls_.push_back(std::move(c));
    }

    std::vector<AudioCall> calls_;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentAudio>(); }

}  // namespace engine::detail
