/*
 * Builds frame lists for animations, either from given frames or by looking up numbered names in
 * the sprite frame cache. Both ways end in the first create(), which drops null frames.
 */
#include "engine/resources/Animation.h"

#include <cstdio>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/sys/Log.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, float delayPerFrame) {
    auto a = std::make_shared<Animation>();
    std::erase(frames, nullptr);
    a->frames_ = std::move(frames);
    // Zero, negative and NaN delays all become 0.
    a->delay_ = delayPerFrame > 0 ? delayPerFrame : 0;
    return a;
}

std::shared_ptr<Animation> Animation::createWithPattern(const std::string& pattern, int first, int last,
                                                        float delayPerFrame) {
    std::vector<SpriteFramePtr> frames;
    std::string missing;
    int missingCount = 0;
    auto& cache = SpriteFrameCache::instance();
    // With first above last nothing is looked up, and the result is an empty animation without a
    // warning.
    for (int i = first; i <= last; ++i) {
        char name[256];
        // The pattern is ours (code constants), not outside input.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(name, sizeof name, pattern.c_str(), i);
#pragma GCC diagnostic pop
        if (auto f = cache.getSpriteFrame(name)) {
            frames.push_back(std::move(f));
        } else {
            // Only the first three names are kept, while the count goes on for the message.
            if (missingCount++ < 3) missing += std::string(missing.empty() ? "" : ", ") + name;
        }
    }
    if (missingCount)
        log::warn("animation: %d of the frames '%s' %d..%d are in no loaded sheet (%s%s)", missingCount,
                  pattern.c_str(), first, last, missing.c_str(), missingCount > 3 ? ", ..." : "");
    // Gaps close up: if one of four frames is missing, three play, and at 0.1 s each they last 0.3
    // s.
    return create(std::move(frames), delayPerFrame);
}

}  // namespace engine
