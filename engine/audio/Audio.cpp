/*
 * Plays music and effects through one replaceable backend: the silent one from construction on,
 * SDL2_mixer once open() succeeds, and the silent one again after reset(). Plays and preloads
 * first turn the resource name into a file path with resolve, then hand both to the backend. The
 * volumes and the effect counter are held here and not in the backend, so they outlast the switch
 * made by open().
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/detail/AudioBackend.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// A missing sound is reported once: the game plays the same ones all the time.
std::string Audio::resolve(std::string_view name) {
    // An empty path is still passed on: the mixer then plays nothing, while the silent backend
    // records the name all the same.
    std::string file = files::fullPathFor(name);
    if (file.empty() && !reportedMissing_.contains(name)) {
        reportedMissing_.emplace(name);
        log::warn("sound '%.*s' not found in the search paths", static_cast<int>(name.size()),
                  name.data());
    }
    return file;
}

Audio& Audio::instance() {
    static Audio audio;
    return audio;
}

Audio::Audio() : backend_(detail::makeSilentBackend()) {}

Audio::~Audio() = default;

bool Audio::open(bool headless) {
    if (device_) return true;
    if (headless) return false;
    auto mixer = detail::openMixerBackend();
    if (!mixer) {
        log::warn("no audio device; music and sounds are silent in this run");
        return false;
    }
    backend_ = std::move(mixer);
    device_ = true;
    // The new mixer knows nothing of volumes set while the silent backend was in use, so they are
    // handed over here.
    backend_->setMusicVolume(musicVolume_);
    backend_->setEffectsVolume(effectsVolume_);
    return true;
}

void Audio::reset() {
    backend_ = detail::makeSilentBackend();
    device_ = false;
    musicVolume_ = 1;
    effectsVolume_ = 1;
    nextEffectId_ = 1;
    reportedMissing_.clear();
}

void Audio::playMusic(std::string_view path, bool loop) {
    backend_->playMusic(std::string(path), resolve(path), loop);
}

void Audio::pauseMusic() { backend_->pauseMusic(); }
void Audio::resumeMusic() { backend_->resumeMusic(); }
void Audio::stopMusic() { backend_->stopMusic(); }
bool Audio::isMusicPlaying() const { return backend_->isMusicPlaying(); }

int Audio::playEffect(std::string_view path, bool loop) {
    int id = nextEffectId_++;
    backend_->playEffect(id, std::string(path), resolve(path), loop);
    return id;
}

void Audio::stopEffect(int id) { backend_->stopEffect(id); }
void Audio::stopAllEffects() { backend_->stopAllEffects(); }

void Audio::setMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    backend_->setMusicVolume(musicVolume_);
}

void Audio::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    backend_->setEffectsVolume(effectsVolume_);
}

void Audio::preloadEffect(std::string_view path) {
    backend_->preloadEffect(std::string(path), resolve(path));
}

void Audio::preloadMusic(std::string_view path) {
    backend_->preloadMusic(std::string(path), resolve(path));
}

void Audio::unloadEffect(std::string_view path) {
    // Looked up without resolve, so unloading a missing sound logs no warning.
    backend_->unloadEffect(std::string(path), files::fullPathFor(path));
}

const std::vector<AudioCall>& Audio::recordedCalls() const {
    static const std::vector<AudioCall> none;
    // The answer refers into the silent backend itself, so it must not be kept across a reset() or
    // an open() that finds a device.
    auto* calls = backend_->calls();
    return calls ? *calls : none;
}

void Audio::clearRecordedCalls() {
    if (auto* calls = backend_->calls()) calls->clear();
}

}  // namespace engine
