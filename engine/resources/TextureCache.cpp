/*
 * Keeps pictures by key and loads them either at once or on one worker thread. The worker only
 * decodes: it takes jobs and hands back results under the mutex, while the picture map, the
 * waiting requests and the callbacks belong to the calling side. A per-frame service stores
 * finished pictures, runs callbacks and then drops pictures whose loading scene is gone and which
 * nobody else holds.
 */
#include "engine/resources/TextureCache.h"

#include <SDL.h>

#include "engine/core/Director.h"
#include "engine/sys/Files.h"
#include "engine/sys/Log.h"
#include "engine/sys/Memory.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    {
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep. Jobs still queued are abandoned; one being decoded is finished before
        // the join returns.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// The key is the path as the caller wrote it, not the resolved one. Failures are not remembered,
// so a later call looks for the file again.
TexturePtr TextureCache::addImage(const std::string& path, std::string* error) {
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second;
    std::string full = files::fullPathFor(path);
    if (full.empty()) {
        std::string why = "no picture '" + path + "' in the search paths";
        if (error) *error = why;
        else log::warn("texture cache: %s", why.c_str());
        return nullptr;
    }
    auto tex = Texture::loadFromFile(full, error);
    if (tex) {
        textures_[path] = tex;
        noteLoader(path);
    }
    return tex;
}

void TextureCache::noteLoader(const std::string& key) {
    auto scene = Director::instance().getRunningScene();
    // A picture loaded while no scene runs gets no loader entry, so dropUnused never considers it.
    if (!scene) return;
    loadedBy_[key] = scene;
    ensureService();
}

// Without a loader entry the picture stays until it is removed explicitly.
void TextureCache::keepForRun(const std::string& key) { loadedBy_.erase(key); }

void TextureCache::dropUnused() {
    size_t dropped = 0;  // bytes of the pictures dropped
    for (auto it = loadedBy_.begin(); it != loadedBy_.end();) {
        // This runs every frame: a loader still alive is passed over before
        // any lookup. Its picture is held, for whatever removes a picture
        // from textures_ forgets its loader too.
        if (!it->second.expired()) {
            ++it;
            continue;
        }
        auto tex = textures_.find(it->first);
        if (tex == textures_.end()) {
            // A count of 1 means only the map holds the picture; tex is an iterator and adds none.
            // If others hold it, the entry stays and is tested again next frame.
            it = loadedBy_.erase(it);
        } else if (tex->second.use_count() == 1) {
            dropped += static_cast<size_t>(tex->second->width()) * tex->second->height() * 4;
            textures_.erase(tex);
            it = loadedBy_.erase(it);
        } else {
            ++it;
        }
    }
    // A scene's pictures go a frame after it: their memory back to the system.
    if (dropped >= (1u << 20)) memory::releaseFreed();
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    // The false flag marks a request without an owner. An empty weak_ptr also reads as expired, so
    // the pointer alone could not tell the two apart.
    request(path, Waiter{std::move(callback), false, {}, 0});
}

void TextureCache::addImageAsync(const std::string& path, Callback callback, std::weak_ptr<const void> owner) {
    request(path, Waiter{std::move(callback), true, std::move(owner), 0});
}

void TextureCache::request(const std::string& path, Waiter w) {
    w.frame = Director::instance().getFrameCount();
    ensureService();
    if (auto cached = getTextureForKey(path)) {
        // Even a cached picture goes through the queue, so callers get the same delayed callback
        // either way. The queued pointer also keeps it from being dropped meanwhile.
        ready_.push_back({cached, std::move(w)});
        return;
    }
    auto& list = waiting_[path];
    list.push_back(std::move(w));
    // One job serves all requests for a key; later ones just join the list.
    if (list.size() > 1) return;  // already on its way
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({path, files::fullPathFor(path), generation_});
        ++unfinished_;
        if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

// Counts requests, not pictures: three for the same key count as three.
size_t TextureCache::pendingAsyncLoads() const {
    size_t n = ready_.size();
    for (auto& [key, list] : waiting_) n += list.size();
    return n;
}

void TextureCache::ensureService() {
    Director::instance().ensureFrameService(serviceId_, [this] {
        // Delivery goes first, so a callback can take hold of its picture before dropUnused counts
        // the holders.
        deliver();
        dropUnused();
    });
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                SDL_TLSCleanup();  // SDL's per-thread error text of this thread
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Done done{job.key, nullptr, {}, job.generation};
        // Decoding runs without the lock, so new requests and frames need not wait for it.
        done.texture = Texture::loadFromFile(job.fullPath, &done.error);
        {
            std::lock_guard lock(mutex_);
            // The result is stored and the count lowered under one lock, so whoever sees zero
            // unfinished jobs also finds all their results.
            done_.push_back(std::move(done));
            --unfinished_;
        }
        finished_.notify_all();
    }
}

void TextureCache::deliver() {
    auto now = Director::instance().getFrameCount();
    std::vector<Done> decoded;
    {
        std::unique_lock lock(mutex_);
        // When set, this holds the frame until every queued job is decoded; the wait releases the
        // mutex so the worker can go on.
        if (waitsForLoads_) finished_.wait(lock, [this] { return unfinished_ == 0; });
        decoded.swap(done_);
    }
    for (auto& d : decoded) {
        if (d.generation != generation_) continue;  // dropped by removeAll
        auto it = waiting_.find(d.key);
        if (d.texture) {
            // A picture stored meanwhile under the same key wins.
            auto [slot, inserted] = textures_.emplace(d.key, d.texture);
            if (!inserted) d.texture = slot->second;
            else noteLoader(d.key);
        } else {
            log::warn("texture: cannot load '%s' in the background: %s", d.key.c_str(), d.error.c_str());
        }
        if (it == waiting_.end()) continue;
        // A failed load is queued too, with a null texture, so its callbacks still run.
        for (auto& w : it->second) ready_.push_back({d.texture, std::move(w)});
        waiting_.erase(it);
    }
    // Callbacks run in a frame after their request, never within it.
    std::vector<Ready> due, later;
    for (auto& r : ready_) (r.waiter.frame < now ? due : later).push_back(std::move(r));
    // Settled before any callback runs, since a callback may request another picture and add to
    // ready_ while due is being walked.
    ready_ = std::move(later);
    for (auto& r : due) {
        if (r.waiter.hasOwner && r.waiter.owner.expired()) continue;
        if (r.waiter.callback) r.waiter.callback(r.texture);
    }
}

void TextureCache::addTexture(const std::string& key, TexturePtr tex) {
    if (!tex) return;
    // A texture handed in replaces the one under its key and loses any loader entry, so it is not
    // dropped along with a scene.
    textures_[key] = std::move(tex);
    loadedBy_.erase(key);
}

TexturePtr TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
    loadedBy_.erase(key);
}

void TextureCache::removeAll() {
    textures_.clear();
    loadedBy_.clear();
    waiting_.clear();
    ready_.clear();
    // Jobs already with the worker cannot be recalled. Their results carry the old number, and
    // deliver skips them, even if the same key has been requested again since. Callbacks of the
    // cleared requests never run.
    ++generation_;
}

}  // namespace engine
