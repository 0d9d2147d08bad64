/*
 * Turns a skeleton's JSON into index-linked bones, slots and timelines, then joins it with the
 * frames of its atlas. Names are resolved while parsing, so users of the result follow indices
 * into the bone and slot lists. A result enters the shared cache only once both files have been
 * read; a failure gives null and is tried afresh on the next call. The two lookups at the end
 * search the maps filled here.
 */
#include "engine/resources/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/sys/Files.h"
#include "engine/sys/Json.h"
#include "engine/sys/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> c;
    return c;
}

// Times, angles, lengths and positions: within a million either way. A
// number beyond is taken as missing (the cast to float would be undefined).
float num(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    double d = it->get<double>();
    return std::isfinite(d) && std::fabs(d) <= 1e6 ? static_cast<float>(d) : fallback;
}

// A missing key and a value of another type both give an empty string, so callers treat them
// alike.
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "rrggbbaa" (or "rrggbb") to 0..1 components.
Color4F hexColor(const std::string& s) {
    // Any other length gives the default colour. "ff800040" becomes 1, 128/255, 0 and 64/255.
    // Where a pair holds no number, stoul throws and load reports the file as damaged.
    if (s.size() != 6 && s.size() != 8) return {};
    auto byte = [&](size_t i) { return static_cast<float>(std::stoul(s.substr(i, 2), nullptr, 16)) / 255.f; };
    return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
}

KeyCurve curveOf(const Json& k) { return text(k, "curve") == "stepped" ? KeyCurve::Stepped : KeyCurve::Linear; }

// Keys sorted by time, whatever order the file gives.
template <class K>
void sortKeys(std::vector<K>& keys) {
    // Stable, so keys with the same time keep the order they have in the file.
    std::stable_sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.time < b.time; });
}

// Bones come first, then slots, then animations, as each part looks up names the earlier ones
// registered. A throw leaves d half filled; load then discards it.
void parse(const Json& root, SkeletonData& d, float scale) {
    std::map<std::string, int> boneIndex, slotIndex;
    for (auto& b : root.at("bones")) {
        SkeletonBone bone;
        bone.name = text(b, "name");
        std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // Only bones already read are found, so a parent's index is lower than its child's and
            // one forward pass can place the whole skeleton. A bone's own name is registered after
            // this lookup.
            auto it = boneIndex.find(parent);
            if (it == boneIndex.end()) throw std::runtime_error("bone '" + bone.name + "' names a later or unknown parent");
            bone.parent = it->second;
        }
        // Positions and lengths take the load scale; angles and scale factors are free of units
        // and stay as written.
        bone.x = num(b, "x", 0) * scale;
        bone.y = num(b, "y", 0) * scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.length = num(b, "length", 0) * scale;
        // The index is the size before the push. If a name repeats, both bones stay in the list
        // and later lookups find the second.
        boneIndex[bone.name] = static_cast<int>(d.bones.size());
        d.bones.push_back(bone);
    }
    if (d.bones.empty()) throw std::runtime_error("no bones");
    if (root.contains("slots"))
        for (auto& s : root.at("slots")) {
            SkeletonSlot slot;
            slot.name = text(s, "name");
            auto it = boneIndex.find(text(s, "bone"));
            if (it == boneIndex.end()) throw std::runtime_error("slot '" + slot.name + "' names an unknown bone");
            slot.bone = it->second;
            slot.attachment = text(s, "attachment");
            if (s.contains("color")) slot.color = hexColor(text(s, "color"));
            slot.x = num(s, "x", 0) * scale;
            slot.y = num(s, "y", 0) * scale;
            slot.rotation = num(s, "rotation", 0);
            slot.scaleX = num(s, "scaleX", 1);
            slot.scaleY = num(s, "scaleY", 1);
            slotIndex[slot.name] = static_cast<int>(d.slots.size());
            d.slots.push_back(slot);
        }
    if (!root.contains("animations")) return;
    for (auto& [name, a] : root.at("animations").items()) {
        SkeletonAnimationData anim;
        anim.name = name;
        // Latest key time over all timelines of this animation, gathered by reference inside read
        // as well; it stands in for a missing duration.
        float last = 0;
        if (a.contains("bones"))
            for (auto& [boneName, tl] : a.at("bones").items()) {
                auto it = boneIndex.find(boneName);
                if (it == boneIndex.end()) throw std::runtime_error("animation '" + name + "' moves an unknown bone");
                SkeletonBoneTimeline t;
                t.bone = it->second;
                // "&tl = tl": clang 14 captures no structured binding by name.
                auto read = [&, &tl = tl](const char* kind, std::vector<SkeletonKey>& out, const char* ka,
                                          const char* kb, float fallback, float posScale) {
                    if (!tl.contains(kind)) return;
                    for (auto& k : tl.at(kind)) {
                        // With a load scale of 0.5, a translate key with x 10 stores 5. A scale
                        // key lacking y stores 1, its neutral value. Rotation has no second
                        // component, so b stays 0.
                        SkeletonKey key{num(k, "time", 0), num(k, ka, fallback) * posScale,
                                        kb ? num(k, kb, fallback) * posScale : 0, curveOf(k)};
                        last = std::max(last, key.time);
                        out.push_back(key);
                    }
                    sortKeys(out);
                };
                read("rotate", t.rotate, "angle", nullptr, 0, 1);
                read("translate", t.translate, "x", "y", 0, scale);
                read("scale", t.scale, "x", "y", 1, 1);
                anim.bones.push_back(std::move(t));
            }
        if (a.contains("slots"))
            for (auto& [slotName, tl] : a.at("slots").items()) {
                auto it = slotIndex.find(slotName);
                if (it == slotIndex.end()) throw std::runtime_error("animation '" + name + "' changes an unknown slot");
                SkeletonSlotTimeline t;
                t.slot = it->second;
                if (tl.contains("attachment"))
                    for (auto& k : tl.at("attachment")) {
                        // A key without a name stores an empty one, which hides the picture from
                        // that time on.
                        SkeletonAttachmentKey key{num(k, "time", 0), text(k, "name")};
                        last = std::max(last, key.time);
                        t.attachment.push_back(key);
                    }
                if (tl.contains("color"))
                    for (auto& k : tl.at("color")) {
                        SkeletonColorKey key{num(k, "time", 0), hexColor(text(k, "color")), curveOf(k)};
                        last = std::max(last, key.time);
                        t.color.push_back(key);
                    }
                sortKeys(t.attachment);
                sortKeys(t.color);
                anim.slots.push_back(std::move(t));
            }
        // A duration in the file wins even when keys lie beyond it. Without one, keys at 0, 0.5
        // and 1.2 give 1.2; a negative value becomes 0.
        anim.duration = std::max(0.f, num(a, "duration", last));
        d.animations[name] = std::move(anim);
    }
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& skeletonFile, const std::string& atlasFile,
                                                       float scale) {
    // Scale is part of the key because it is already multiplied into the stored positions. A scale
    // of 0.5 ends the key with "0.500000".
    std::string key = skeletonFile + "|" + atlasFile + "|" + std::to_string(scale);
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    auto json = files::getStringFromFile(skeletonFile);
    if (!json) {
        log::warn("skeleton: cannot read '%s'", skeletonFile.c_str());
        return nullptr;
    }
    auto d = std::make_shared<SkeletonData>();
    d->scale = scale;
    // Catches parse's own errors as well as those of the JSON library and stoul, so bad content
    // ends in a warning and null, not an exception for the caller.
    try {
        std::string why;
        auto doc = tryParseJson(*json, why);
        if (!doc) throw std::runtime_error(why);
        parse(*doc, *d, scale);
    } catch (const std::exception& e) {
        log::warn("skeleton: '%s' is damaged (%s)", skeletonFile.c_str(), e.what());
        return nullptr;
    }
    // The frames stay in this object and never enter SpriteFrameCache, so equal frame names in two
    // atlases cannot replace each other.
    auto frames = readSpriteSheet(atlasFile);
    if (frames.empty()) return nullptr;  // readSpriteSheet named the atlas
    for (auto& [name, f] : frames) d->frames[name] = f;
    // A missing picture only warns, and the skeleton still loads. Just the slots' starting
    // attachments are checked, not the names in animation keys.
    for (auto& s : d->slots)
        if (!s.attachment.empty() && !d->frames.count(s.attachment))
            log::warn("skeleton: '%s' shows '%s', which the atlas '%s' lacks", skeletonFile.c_str(),
                      s.attachment.c_str(), atlasFile.c_str());
    cache()[key] = d;
    return d;
}

// Skeletons still held elsewhere live on through their shared pointers; the next load reads the
// files again.
void SkeletonData::clearCache() { cache().clear(); }

// The pointer leads into this object's map, so the caller must keep the SkeletonData alive while
// using it.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

SpriteFramePtr SkeletonData::frame(const std::string& name) const {
    auto it = frames.find(name);
    return it == frames.end() ? nullptr : it->second;
}

}  // namespace engine
