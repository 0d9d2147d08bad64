#pragma once
// The dimming layer behind dialogs: black at the given alpha, scaled 1.5
// about its centre so it also covers the parts of tall or wide screens
// outside the design area. It takes every touch that reaches it; with
// `swallow` it also keeps the touch from the nodes below. Controls drawn
// above it (the dialogs) get their touches first. When a touch on it ends,
// onTouchEnded runs (the host that put it up closes the map's side panel or
// a level's settings fan).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Scene.h"

class MaskLayer : public engine::Layer {
public:
    static std::shared_ptr<MaskLayer> create(uint8_t alpha, bool swallow, std::function<void()> onTouchEnded = {});
    MaskLayer(uint8_t alpha, bool swallow);

    bool isSwallowing() const { return swallow_; }
    uint8_t getMaskAlpha() const { return alpha_; }

private:
    void build(std::function<void()> onTouchEnded);
    uint8_t alpha_;
    bool swallow_;
};
