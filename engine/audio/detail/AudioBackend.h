#pragma once
// What Audio asks of a backend. Paths here are resolved file paths; the
// resource name travels beside it for the recording backend.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine::detail {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& name, const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;

    virtual void playEffect(int id, const std::string& name, const std::string& file, bool loop) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;

    virtual void setMusicVolume(float v) = 0;
    virtual void setEffectsVolume(float v) = 0;

    virtual void preloadEffect(const std::string& name, const std::string& file) = 0;
    virtual void preloadMusic(const std::string& name, const std::string& file) = 0;
    virtual void unloadEffect(const std::string& name, const std::string& file) = 0;

    // Only the silent backend records.
    virtual std::vector<AudioCall>* calls() { return nullptr; }
};

std::unique_ptr<AudioBackend> makeSilentBackend();
// Nothing when no device opens (the reason is logged).
std::unique_ptr<AudioBackend> openMixerBackend();

}  // namespace engine::detail
