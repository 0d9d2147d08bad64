#include "engine/core/ClippingNode.h"

#include <utility>

#include "engine/render/Renderer.h"

namespace engine {

std::shared_ptr<ClippingNode> ClippingNode::create(const NodePtr& stencil) {
    auto c = std::make_shared<ClippingNode>();
    c->stencil_ = stencil;
    return c;
}

void ClippingNode::setStencil(const NodePtr& stencil) {
    if (stencil == stencil_) return;
    NodePtr old = std::exchange(stencil_, stencil);
    if (old && old->isRunning()) old->onExit();
    if (stencil_ && isRunning() && !stencil_->isRunning()) stencil_->onEnter();
}

// The stencil is not a child, but it runs with the node so its actions play.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

// The stencil's actions and timers end with the node's, as a child's would.
void ClippingNode::cleanup() {
    Node::cleanup();
    if (stencil_) stencil_->cleanup();
}

void ClippingNode::visit(Renderer& r, const DrawState& parent) {
    if (!isVisible()) return;
    if (!stencil_) {
        // Nothing to clip against: an inverted clip shows all, a plain one none.
        if (inverted_) Node::visit(r, parent);
        return;
    }
    DrawState self = childState(parent);
    r.pushLayer();
    Node::visit(r, parent);
    r.popLayerMasked([&] { stencil_->visit(r, self); }, inverted_, alphaThreshold_);
}

}  // namespace engine
