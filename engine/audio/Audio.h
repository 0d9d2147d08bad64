#pragma once
// Music and sound effects. Paths are resource names, found through the
// search paths (a ".mp3" name plays our ".wav" of the same stem).
//
// Two backends: SDL2_mixer on a real device, and a silent one that plays
// nothing and records every call. The silent one serves headless runs and
// tests, and takes over when no audio device opens (logged once).
//
// Volumes are from 0 to 1; values outside are clamped. Game thread only.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
class AudioBackend;
}

// One call made on the silent backend, as the game made it.
struct AudioCall {
    std::string op;    // "playMusic", "pauseMusic", "playEffect", "setMusicVolume"...
    std::string path;  // the resource name, for the calls that take one
    bool loop = false;
    int id = 0;        // the effect id, for the calls that take or answer one
    float value = 0;   // the volume, for the volume calls
};

class Audio {
public:
    static Audio& instance();

    // Opens the audio device through SDL2_mixer, unless headless. Without a
    // device (or headless) the silent backend stays in use. Answers whether a
    // device is in use.
    bool open(bool headless);
    // Stops everything, frees every sound and goes back to the silent
    // backend with default volumes and no recorded calls.
    void reset();

    void playMusic(std::string_view path, bool loop = true);
    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    // True while music is playing and not paused.
    bool isMusicPlaying() const;

    // Answers the id of this playing, for stopEffect. Ids are never reused;
    // an effect that could not be loaded still gets one (and is silent).
    int playEffect(std::string_view path, bool loop = false);
    // Stops that playing; an id that ended already or is unknown is ignored.
    void stopEffect(int id);
    void stopAllEffects();

    void setMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Loads a sound now so that its first play does not wait for the disk.
    void preloadEffect(std::string_view path);
    void preloadMusic(std::string_view path);
    void unloadEffect(std::string_view path);

    // Whether the SDL2_mixer backend is in use.
    bool hasDevice() const { return device_; }
    // The calls recorded by the silent backend (empty with a device).
    const std::vector<AudioCall>& recordedCalls() const;
    void clearRecordedCalls();

    Audio();
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

private:
    std::string resolve(std::string_view name);

    std::unique_ptr<detail::AudioBackend> backend_;
    bool device_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    int nextEffectId_ = 1;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
