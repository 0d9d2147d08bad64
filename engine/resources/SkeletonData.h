#pragma once
// The parsed form of a skeleton file and its atlas (format in
// engine/resources/README.md). Shared by every SkeletonAnimation made from
// the same files at the same scale.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

struct SkeletonBone {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;  // rotation: degrees, counter-clockwise
};

struct SkeletonSlot {
    std::string name;
    int bone = 0;
    std::string attachment;  // frame name in the atlas; empty for none
    Color4F color;
    // Where the picture sits on its bone.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

enum class KeyCurve { Linear, Stepped };

struct SkeletonKey {
    float time = 0;
    float a = 0, b = 0;  // angle | x, y
    KeyCurve curve = KeyCurve::Linear;
};

struct SkeletonAttachmentKey {
    float time = 0;
    std::string name;  // empty: nothing shown
};

struct SkeletonColorKey {
    float time = 0;
    Color4F color;
    KeyCurve curve = KeyCurve::Linear;
};

struct SkeletonBoneTimeline {
    int bone = 0;
    std::vector<SkeletonKey> rotate, translate, scale;
};

struct SkeletonSlotTimeline {
    int slot = 0;
    std::vector<SkeletonAttachmentKey> attachment;
    std::vector<SkeletonColorKey> color;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
};

class SkeletonData {
public:
    // Cached by (files, scale). Nothing, with one warning naming the file,
    // when either file is missing or damaged.
    static std::shared_ptr<const SkeletonData> load(const std::string& skeletonFile, const std::string& atlasFile,
                                                    float scale);
    static void clearCache();

    std::vector<SkeletonBone> bones;  // parents before children
    std::vector<SkeletonSlot> slots;  // in drawing order
    std::map<std::string, SkeletonAnimationData> animations;
    std::map<std::string, SpriteFramePtr> frames;
    float scale = 1;

    const SkeletonAnimationData* findAnimation(const std::string& name) const;
    SpriteFramePtr frame(const std::string& name) const;
};

}  // namespace engine
