#pragma once
// Pictures by key. A key is usually the resource name the picture was loaded
// from; any text key can hold a picture made in code or downloaded.
// Everything here runs on the game thread; background loads decode on a
// worker thread of the cache's own and complete on the game thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    // Gets the picture, or nothing when it could not be loaded.
    using Callback = std::function<void(const TexturePtr&)>;

    static TextureCache& instance();
    ~TextureCache();

    // The picture stored under `path` (by an earlier load or addTexture), else
    // loaded from the resource of that name and stored; nothing (and a
    // warning) when missing. With `error`, the reason goes there instead of
    // the log.
    //
    // A picture loaded from a file while a scene runs belongs to that scene:
    // once the scene is gone, and nothing but the cache holds the picture,
    // it is dropped (a later load decodes it again). Pictures stored with
    // addTexture, and those kept for the run, stay.
    TexturePtr addImage(const std::string& path, std::string* error = nullptr);
    // The picture under `key` stays for the run, whatever scene loaded it
    // (what the loading preloads for later scenes).
    void keepForRun(const std::string& key);
    // Loads in the background and stores the picture under `path`. The
    // callback runs on the game thread, in a frame after this call (also when
    // the picture is cached already), once, with nothing when the load
    // failed. With an owner, a callback whose owner is gone by then is
    // skipped. Needs the director's frame loop to be running.
    void addImageAsync(const std::string& path, Callback callback);
    void addImageAsync(const std::string& path, Callback callback, std::weak_ptr<const void> owner);
    // Background loads whose callbacks have not run yet.
    size_t pendingAsyncLoads() const;
    // On: the frame after a background load was asked for waits until the
    // worker has decoded it, so its callback runs in that frame however
    // fast the worker is, and a run with a fixed clock replays frame for
    // frame. Off (the default): a load completes in whatever frame it is
    // ready.
    void setWaitsForLoads(bool on) { waitsForLoads_ = on; }
    bool waitsForLoads() const { return waitsForLoads_; }

    void addTexture(const std::string& key, TexturePtr tex);
    TexturePtr getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    // Also drops the callbacks of background loads under way.
    void removeAll();
    size_t size() const { return textures_.size(); }

private:
    struct Waiter {
        Callback callback;
        bool hasOwner = false;
        std::weak_ptr<const void> owner;
        unsigned long long frame = 0;  // the frame of the request
    };
    struct Job {
        std::string key;
        std::string fullPath;
        unsigned generation = 0;
    };
    struct Done {
        std::string key;
        TexturePtr texture;
        std::string error;
        unsigned generation = 0;
    };

    TextureCache() = default;
    void request(const std::string& path, Waiter w);
    void ensureService();
    void deliver();
    void workerLoop();

    std::unordered_map<std::string, TexturePtr> textures_;
    // Pictures loaded from files, by the scene that loaded them (see addImage).
    std::unordered_map<std::string, std::weak_ptr<const void>> loadedBy_;
    void noteLoader(const std::string& key);
    void dropUnused();

    // Game-thread side of the background loads.
    std::unordered_map<std::string, std::vector<Waiter>> waiting_;  // key -> callbacks
    struct Ready {
        TexturePtr texture;
        Waiter waiter;
    };
    std::vector<Ready> ready_;  // finished; each runs in a frame after its request
    unsigned generation_ = 1;
    int serviceId_ = 0;
    bool waitsForLoads_ = false;

    // Shared with the worker.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    size_t unfinished_ = 0;  // jobs asked for and not yet in done_
    std::condition_variable finished_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
