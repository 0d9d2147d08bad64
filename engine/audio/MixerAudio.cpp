// The SDL2_mixer backend. Effects play on mixer channels; a channel is reused
// once its effect ends, so each channel remembers which effect id it plays
// and stopEffect leaves a channel alone that has moved on to another effect.

#include <SDL.h>
#include <SDL_mixer.h>
#include <map>
#include <set>
#include <vector>

#include "engine/audio/detail/AudioBackend.h"
#include "engine/sys/Log.h"

namespace engine::detail {

namespace {

constexpr int kChannels = 32;

int mixVolume(float v) { return static_cast<int>(v * MIX_MAX_VOLUME + 0.5f); }

class MixerAudio final : public AudioBackend {
public:
    MixerAudio() : owner_(kChannels, 0) {
        Mix_AllocateChannels(kChannels);
    }

    ~MixerAudio() override {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [file, m] : music_) Mix_FreeMusic(m);
        for (auto& [file, c] : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playMusic(const std::string&, const std::string& file, bool loop) override {
        Mix_HaltMusic();
        Mix_Music* m = music(file);
        if (!m) return;
        if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
            log::warn("cannot play music '%s': %s", file.c_str(), Mix_GetError());
    }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    void stopMusic() override { Mix_HaltMusic(); }
    bool isMusicPlaying() const override { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

    void playEffect(int id, const std::string&, const std::string& file, bool loop) override {
        Mix_Chunk* c = chunk(file);
        if (!c) return;
        int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0) {
            // Every channel busy: this effect is skipped, as on a phone.
            log::debug("no free channel for '%s'", file.c_str());
            return;
        }
        Mix_Volume(channel, mixVolume(effectsVolume_));
        if (channel < static_cast<int>(owner_.size())) owner_[channel] = id;
    }
    void stopEffect(int id) override {
        for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
            if (owner_[ch] != id) continue;
            if (Mix_Playing(ch)) Mix_HaltChannel(ch);
            owner_[ch] = 0;
        }
    }
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        std::fill(owner_.begin(), owner_.end(), 0);
    }

    void setMusicVolume(float v) override { Mix_VolumeMusic(mixVolume(v)); }
    void setEffectsVolume(float v) override {
        effectsVolume_ = v;
        Mix_Volume(-1, mixVolume(v));
    }

    void preloadEffect(const std::string&, const std::string& file) override { chunk(file); }
    void preloadMusic(const std::string&, const std::string& file) override { music(file); }
    void unloadEffect(const std::string&, const std::string& file) override {
        auto it = chunks_.find(file);
        if (it == chunks_.end()) return;
        for (int ch = 0; ch < static_cast<int>(owner_.size()); ++ch) {
            if (Mix_GetChunk(ch) == it->second && Mix_Playing(ch)) Mix_HaltChannel(ch);
        }
        Mix_FreeChunk(it->second);
        chunks_.erase(it);
    }

private:
    Mix_Chunk* chunk(const std::string& file) {
        if (file.empty()) return nullptr;
        if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) {
            if (failed_.insert(file).second)
                log::warn("cannot load sound '%s': %s", file.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks_.emplace(file, c);
        return c;
    }

    Mix_Music* music(const std::string& file) {
        if (file.empty()) return nullptr;
        if (auto it = music_.find(file); it != music_.end()) return it->second;
        Mix_Music* m = Mix_LoadMUS(file.c_str());
        if (!m) {
            if (failed_.insert(file).second)
                log::warn("cannot load music '%s': %s", file.c_str(), Mix_GetError());
            return nullptr;
        }
        music_.emplace(file, m);
        return m;
    }

    std::vector<int> owner_;  // effect id per channel, 0 for none
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::set<std::string> failed_;
    float effectsVolume_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> openMixerBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("SDL audio cannot start: %s", SDL_GetError());
        return nullptr;
    }
    // Opened in the format our sounds are made in (16-bit mono at 22,050 Hz),
    // with SDL converting for the device as it plays: a sound is then held
    // as it is stored, a quarter of what 44.1 kHz stereo took (tens of MB
    // for the preloaded effects), and the same to the ear. 512 samples keep
    // the latency of 1,024 at the doubled rate.
    if (Mix_OpenAudioDevice(22050, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        log::warn("cannot open an audio device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudio>();
}

}  // namespace engine::detail
