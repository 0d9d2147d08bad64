#pragma once
// The dimming layer behind dialogs: black at the given alpha, scaled 1.5
// about its centre so it also covers the parts of tall or wide screens
// outside the design area. It takes every touch that reaches it; with
// `swallow` it also keeps the touch from the nodes below. Controls drawn
// above it (the dialogs) get their touches first. When a touch on it ends,
// the running scene's host is told (the map closes its side panel, a level
// its settings fan).

#include <cstdint>
#include <memory>

#include "engine/core/Scene.h"

class MaskLayer : public engine::Layer {
public:
    static std::shared_ptr<MaskLayer> create(uint8_t alpha, bool swallow);
    MaskLayer(uint8_t alpha, bool swallow);

    bool isSwallowing() const { return swallow_; }
    uint8_t getMaskAlpha() const { return alpha_; }

private:
    void build();
    uint8_t alpha_;
    bool swallow_;
};
