#pragma once
// The scene-graph node. Nodes are shared-owned: a parent owns its children,
// and anything else that must survive a node's removal holds a shared_ptr
// (a node kept alive outside the tree) or a weak_ptr (to test later whether
// the node still exists). Always create nodes through create() or
// std::make_shared: actions, timers and listeners refer to nodes weakly.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Action;
class Renderer;
class TouchListener;
class KeyListener;
class PhysicsBody;
using ActionPtr = std::shared_ptr<Action>;
using NodePtr = std::shared_ptr<class Node>;
using TimerId = long long;

// What a node carries from a module above core and must follow the node's
// life: its physics body (engine/physics). The node tells the body when it
// is given to the node or taken away, and when the node enters or leaves
// the running scene.
class NodeBody {
public:
    virtual ~NodeBody() = default;
    // The node carrying the body, or null.
    virtual Node* getNode() const = 0;

protected:
    friend class Node;
    virtual void attachNode(Node* node) = 0;
    virtual void detachNode() = 0;
    virtual void nodeEntered() = 0;
    virtual void nodeExited() = 0;
};

// What a parent hands down while drawing.
struct DrawState {
    AffineTransform transform;  // node space -> design space
    uint8_t opacity = 255;      // cascaded
    Color3B color;              // cascaded
};

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;

    static NodePtr create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- geometry -----------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    // The x scale; nodes scaled unevenly should be read with getScaleX/Y.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    // Anchor in 0..1 of the content size: the point that sits at the position
    // and about which the node scales and rotates.
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // When set, the position names the lower-left corner instead of the anchor
    // (layers and scenes behave so); scaling and rotation still use the anchor.
    void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchorForPosition_ = v; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setContentSize(Size s) { contentSize_ = s; }
    Size getContentSize() const { return contentSize_; }
    // The content rectangle in the parent's space, for untransformed hit tests.
    Rect getBoundingBox() const;

    // --- appearance ---------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // Whether this node's tint reaches its children (opacity always does).
    void setCascadeColorEnabled(bool v) { cascadeColor_ = v; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Cascaded values as drawn, combining all ancestors.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // --- identity -----------------------------------------------------------
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // --- hierarchy ----------------------------------------------------------
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZOrder);
    void addChild(const NodePtr& child, int localZOrder, int tag);
    void addChild(const NodePtr& child, int localZOrder, const std::string& name);
    // With cleanup, the removed subtree loses its actions and node timers;
    // without, they only pause until the node enters a running tree again.
    void removeChild(const NodePtr& child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    Node* getParent() const { return parent_; }
    NodePtr getParentShared() const;
    const std::vector<NodePtr>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    NodePtr getChildByTag(int tag) const;
    NodePtr getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded).
    NodePtr findDescendantByName(const std::string& name) const;
    NodePtr findDescendantByTag(int tag) const;

    // Equal z keeps the order in which children were added (or reordered).
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(const NodePtr& child, int z);

    // --- space conversion ---------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // Relative to the anchor point rather than the lower-left corner.
    Vec2 convertToNodeSpaceAR(Vec2 world) const;
    Vec2 convertToWorldSpaceAR(Vec2 local) const;

    // --- lifecycle ----------------------------------------------------------
    // Called when the node joins / leaves a running scene. Overrides must call
    // the base version, which also notifies the children.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    void setOnEnterCallback(std::function<void()> f) { onEnterCallback_ = std::move(f); }
    void setOnExitCallback(std::function<void()> f) { onExitCallback_ = std::move(f); }

    // Stops this subtree's actions, node timers and per-frame update.
    virtual void cleanup();

    // Paused nodes neither run actions nor fire their node timers.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // --- actions ------------------------------------------------------------
    // Actions run while the node is in a running scene and not paused; they
    // die with the node. Returns the action for later stopping.
    Action* runAction(const ActionPtr& action);
    void stopAction(const Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------
    // Timers owned by the node: they fire while the node runs and die with it.
    TimerId schedule(std::function<void(float)> fn, float interval);
    TimerId scheduleOnce(std::function<void(float)> fn, float delay);
    void unschedule(TimerId id);
    // Calls update(dt) once per frame, lower priority first.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- input --------------------------------------------------------------
    // Listeners attached to a node are owned by it; touches reach them in
    // drawing order, front-most first.
    void addTouchListener(const std::shared_ptr<TouchListener>& l);
    void addKeyListener(const std::shared_ptr<KeyListener>& l);
    void removeAllListeners();
    const std::vector<std::shared_ptr<TouchListener>>& getTouchListeners() const { return touchListeners_; }
    const std::vector<std::shared_ptr<KeyListener>>& getKeyListeners() const { return keyListeners_; }

    // --- physics ------------------------------------------------------------
    // At most one body per node; the node shares its ownership. The body is
    // in the physics world of the scene while the node runs in it (see
    // PhysicsBody). A new body replaces the old one, which leaves the world;
    // a body given to this node leaves the node that had it.
    void setPhysicsBody(std::shared_ptr<NodeBody> body);
    // The body as the type it was made as (where that type is known).
    template <class Body = PhysicsBody>
    Body* getPhysicsBody() const {
        return static_cast<Body*>(physicsBody_.get());
    }

    // --- drawing ------------------------------------------------------------
    // Draws this node and its children. Subclasses usually override draw().
    virtual void visit(Renderer& r, const DrawState& parent);
    virtual void draw(Renderer& r, const DrawState& state) {}

    // Children in drawing order (z, then order of arrival).
    const std::vector<NodePtr>& sortedChildren();

    // Internal bookkeeping for the action runner.
    std::vector<ActionPtr>& actionsInternal() { return actions_; }
    bool& actionRegisteredInternal() { return actionRegistered_; }

protected:
    DrawState childState(const DrawState& parent) const;

private:
    void insertChild(const NodePtr& child, int z);
    void detachChild(size_t index, bool cleanup);
    TimerId addTimer(std::function<void(float)> fn, float interval, unsigned repeat, float delay);

    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeColor_ = true;
    int tag_ = INVALID_TAG;
    std::string name_;
    int localZOrder_ = 0;
    unsigned long long orderOfArrival_ = 0;
    bool running_ = false;
    bool paused_ = false;
    bool childrenDirty_ = false;

    Node* parent_ = nullptr;
    std::vector<NodePtr> children_;
    std::vector<ActionPtr> actions_;
    std::vector<TimerId> timers_;
    bool updateScheduled_ = false;
    bool actionRegistered_ = false;
    std::vector<std::shared_ptr<TouchListener>> touchListeners_;
    std::vector<std::shared_ptr<KeyListener>> keyListeners_;
    std::function<void()> onEnterCallback_;
    std::function<void()> onExitCallback_;
    std::shared_ptr<NodeBody> physicsBody_;
};

// True when the weakly held node still exists.
template <class T>
bool isAlive(const std::weak_ptr<T>& w) {
    return !w.expired();
}

}  // namespace engine
