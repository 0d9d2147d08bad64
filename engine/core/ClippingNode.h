#pragma once
// Draws its children only where its stencil node covers them, or, when
// inverted, only where it does not (a dark layer with a hole over a spot).

#include "engine/core/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create(const NodePtr& stencil = nullptr);

    // The stencil enters and leaves the running scene with this node.
    void setStencil(const NodePtr& stencil);
    const NodePtr& getStencil() const { return stencil_; }
    void setInverted(bool v) { inverted_ = v; }
    bool isInverted() const { return inverted_; }
    // A stencil pixel counts when its alpha exceeds this (0..1); 1 counts
    // every pixel the stencil draws.
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void visit(Renderer& r, const DrawState& parent) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    NodePtr stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
