/*
 * Keeps a tree of shared-owned nodes and derives placement, tint, lifetime events and drawing from
 * it. Children are held by shared pointers while the link to the parent is a raw pointer, so
 * detaching and destruction both clear it. Entering and leaving a running scene travels down from
 * parent to child, and handlers may change the tree meanwhile, which is why loops that call them
 * walk a copy of the list. Timers and per-frame updates live in the director's scheduler; the node
 * keeps only the ids and a flag it needs to cancel them.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Scheduler.h"
#include "engine/sys/Check.h"

namespace engine {

namespace {
// Shared by all nodes. Construction, insertion and reordering each take the next value, so among
// siblings with equal z the larger number was placed later and is drawn later.
unsigned long long gArrival = 0;

// Treats each channel as a fraction of 255 and truncates: 200 and 128 give 25600 / 255 = 100,
// while 255 leaves the other operand unchanged.
Color3B multiply(Color3B a, Color3B b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255)};
}
}  // namespace

NodePtr Node::create() { return std::make_shared<Node>(); }

Node::Node() : orderOfArrival_(++gArrival) {}

// Children may outlive this node through other shared pointers, so their raw parent pointers are
// cleared here. The scheduler is reached only while a director exists.
Node::~Node() {
    if (physicsBody_) physicsBody_->detachNode();
    for (auto& c : children_) c->parent_ = nullptr;
    if (Director::exists()) {
        auto& s = Director::instance().getScheduler();
        for (TimerId id : timers_) s.unschedule(id);
        if (updateScheduled_) s.unscheduleUpdate(this);
    }
}

// Transforms all four corners and takes their extremes, so a rotated node yields the upright box
// around it: 100 by 50 content turned by 90 degrees gives a box 50 wide and 100 high.
Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    Vec2 p[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                 t.apply({contentSize_.width, contentSize_.height})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// Every ancestor scales the value, truncating at each step: 128 under a parent of 128 gives 16384
// / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (const Node* n = parent_; n; n = n->parent_) o = o * n->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

// The node's own colour always counts; an ancestor's counts only if that ancestor cascades it, the
// same rule visit() applies on the way down.
Color3B Node::getDisplayedColor() const {
    Color3B c = color_;
    for (const Node* n = parent_; n; n = n->parent_)
        if (n->cascadeColor_) c = multiply(c, n->color_);
    return c;
}

// --- hierarchy -------------------------------------------------------------

void Node::insertChild(const NodePtr& child, int z) {
    if (!ENGINE_CHECK(child, "addChild: the child is null")) return;
    if (!ENGINE_CHECK(child.get() != this, "addChild: a node cannot be its own child")) return;
    if (!ENGINE_CHECK(!child->parent_, "addChild: the child already has a parent; remove it first")) return;
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++gArrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // The link is complete before this call, so the child's handlers can already see their parent.
    // Under a parent that is not running, the child waits for the parent's onEnter().
    if (running_) child->onEnter();
}

void Node::addChild(const NodePtr& child) { insertChild(child, child ? child->localZOrder_ : 0); }
void Node::addChild(const NodePtr& child, int z) { insertChild(child, z); }
void Node::addChild(const NodePtr& child, int z, int tag) {
    if (child) child->tag_ = tag;
    insertChild(child, z);
}
void Node::addChild(const NodePtr& child, int z, const std::string& name) {
    if (child) child->name_ = name;
    insertChild(child, z);
}

// The index must be valid. Exit runs before cleanup, and both run while the parent link still
// stands, so handlers can still reach the parent.
void Node::detachChild(size_t index, bool cleanup) {
    NodePtr child = children_[index];  // keeps it alive through its exit handlers
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The exit handlers may have changed the children; find it again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChild(const NodePtr& child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (auto c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Each removal erases from children_ and may run handlers that erase more. The copy keeps the
    // loop valid, and removeChild() ignores a child that has already gone.
    auto copy = children_;
    for (auto& c : copy) removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (!parent_) return;
    // Holds the node through the call, since the parent's reference may be the last one.
    auto self = shared_from_this();
    parent_->removeChild(self, cleanup);
}

NodePtr Node::getParentShared() const { return parent_ ? parent_->shared_from_this() : nullptr; }

NodePtr Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

NodePtr Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// A child's whole subtree is searched before its next sibling, so a deep match under the first
// child wins over a direct second child.
NodePtr Node::findDescendantByName(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c;
        if (auto d = c->findDescendantByName(name)) return d;
    }
    return nullptr;
}

NodePtr Node::findDescendantByTag(int tag) const {
    for (auto& c : children_) {
        if (c->tag_ == tag) return c;
        if (auto d = c->findDescendantByTag(tag)) return d;
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (parent_) parent_->reorderChild(shared_from_this(), z);
    else localZOrder_ = z;
}

// Takes a new arrival number even when z stays the same, which moves the child behind its equals
// in the list and so draws it after them.
void Node::reorderChild(const NodePtr& child, int z) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++gArrival;
    childrenDirty_ = true;
}

// Sorts children_ in place, and only after an insertion or reorder. Children with (z, arrival) of
// (0,7), (-1,9), (0,5) become (-1,9), (0,5), (0,7).
const std::vector<NodePtr>& Node::sortedChildren() {
    if (childrenDirty_) {
        std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
            return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                      : a->orderOfArrival_ < b->orderOfArrival_;
        });
        childrenDirty_ = false;
    }
    return children_;
}

// --- space -----------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    // The rightmost factor acts first: the anchor moves to the origin, then scaling, rotation and
    // the move to the position follow. With position (100,50), size 40 by 20, anchor (0.5,0.5) and
    // no scaling or rotation, local (0,0) lands on (80,40). When the anchor is ignored for the
    // position, the anchor offset (20,10) is added first and the corner lands on (100,50).
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchorForPosition_) pos += ap;
    AffineTransform t = AffineTransform::translation(pos.x, pos.y);
    if (rotation_ != 0) t = t * AffineTransform::rotationClockwise(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * AffineTransform::scaling(scaleX_, scaleY_);
    if (ap.x != 0 || ap.y != 0) t = t * AffineTransform::translation(-ap.x, -ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies on the left, so a point climbs from this node through its parent to
    // the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
Vec2 Node::convertToNodeSpace(Vec2 w) const { return worldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(Vec2 l) const { return nodeToWorldTransform().apply(l); }
// The anchor offset is in node space, so it is subtracted after converting in and, below, added
// before converting out.
Vec2 Node::convertToNodeSpaceAR(Vec2 w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 l) const { return convertToWorldSpace(l + getAnchorPointInPoints()); }

// --- lifecycle -------------------------------------------------------------

void Node::onEnter() {
    // Set before any handler runs, so a child added by one of them enters at once through
    // insertChild().
    running_ = true;
    if (physicsBody_) physicsBody_->nodeEntered();
    auto copy = children_;
    // Skips children that an earlier handler removed or that have already entered, so none enters
    // twice.
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
    if (onEnterCallback_) {
        // Calling a copy lets the callback replace or clear onEnterCallback_ without destroying
        // the function being run.
        auto cb = onEnterCallback_;
        cb();
    }
}

// The callback runs first, while this node still counts as running; only then is the flag dropped
// and the body and children told.
void Node::onExit() {
    if (onExitCallback_) {
        auto cb = onExitCallback_;
        cb();
    }
    running_ = false;
    if (physicsBody_) physicsBody_->nodeExited();
    auto copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
}

// --- physics -----------------------------------------------------------------

void Node::setPhysicsBody(std::shared_ptr<NodeBody> body) {
    if (body == physicsBody_) return;
    // Taking the body from its former node first keeps it on one node at a time; the by-value
    // parameter keeps it alive meanwhile.
    if (body && body->getNode()) body->getNode()->setPhysicsBody(nullptr);
    if (physicsBody_) physicsBody_->detachNode();
    physicsBody_ = std::move(body);
    if (!physicsBody_) return;
    physicsBody_->attachNode(this);
    // A body given to a node already in the scene has missed onEnter(), so it is told here.
    if (running_) physicsBody_->nodeEntered();
}

void Node::cleanup() {
    stopAllActions();
    if (Director::exists()) {
        auto& s = Director::instance().getScheduler();
        for (TimerId id : timers_) s.unschedule(id);
    }
    timers_.clear();
    unscheduleUpdate();
    auto copy = children_;
    for (auto& c : copy) c->cleanup();
}

// --- actions ---------------------------------------------------------------

Action* Node::runAction(const ActionPtr& action) {
    if (!ENGINE_CHECK(action, "runAction: the action is null")) return nullptr;
    // The weak reference is also expired inside a constructor, so actions cannot be started there.
    if (!ENGINE_CHECK(!weak_from_this().expired(), "runAction: nodes must be owned by a shared_ptr (use create())"))
        return nullptr;
    action->startWithTarget(this);
    auto& d = Director::instance();
    action->startPhase = d.currentActionPhase();
    actions_.push_back(action);
    d.registerActionNode(weak_from_this());
    return action.get();
}

void Node::stopAction(const Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const ActionPtr& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    // Keeps the action alive through stop() once it has left the list.
    ActionPtr keep = *it;
    actions_.erase(it);
    keep->stop();
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (a->getTag() == tag) {
            stopAction(a.get());
            // stopAction() has erased from the vector being looped over, so the loop must not go
            // on.
            return;
        }
}

void Node::stopAllActions() {
    // Emptying the list first means that an action started from within a stop() lands in the fresh
    // list and survives.
    auto copy = std::move(actions_);
    actions_.clear();
    for (auto& a : copy) a->stop();
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

// --- timers ----------------------------------------------------------------

TimerId Node::schedule(std::function<void(float)> fn, float interval) {
    // The negative delay makes the scheduler wait one interval before the first firing.
    return addTimer(std::move(fn), interval, Scheduler::kRepeatForever, -1);
}

TimerId Node::scheduleOnce(std::function<void(float)> fn, float delay) {
    return addTimer(std::move(fn), delay, 0, delay);
}

TimerId Node::addTimer(std::function<void(float)> fn, float interval, unsigned repeat, float delay) {
    // Forget the ids of timers that have ended, so the list stays short.
    auto& s = Director::instance().getScheduler();
    std::erase_if(timers_, [&](TimerId id) { return !s.isScheduled(id); });
    // shared_from_this() throws unless a shared pointer already owns the node, so timers cannot be
    // added from a constructor.
    TimerId id = s.scheduleFor(shared_from_this(), std::move(fn), interval, repeat, delay);
    timers_.push_back(id);
    return id;
}

void Node::unschedule(TimerId id) {
    Director::instance().getScheduler().unschedule(id);
    std::erase(timers_, id);
}

void Node::scheduleUpdate(int priority) {
    // The stored callback holds the node weakly; a shared pointer here would let the scheduler
    // keep it alive.
    std::weak_ptr<Node> self = weak_from_this();
    Director::instance().getScheduler().scheduleUpdate(shared_from_this(), priority, [self](float dt) {
        if (auto n = self.lock()) n->update(dt);
    });
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    if (Director::exists()) Director::instance().getScheduler().unscheduleUpdate(this);
}

// --- input -----------------------------------------------------------------

void Node::addTouchListener(const std::shared_ptr<TouchListener>& l) {
    if (l) touchListeners_.push_back(l);
}
void Node::addKeyListener(const std::shared_ptr<KeyListener>& l) {
    if (l) keyListeners_.push_back(l);
}
void Node::removeAllListeners() {
    touchListeners_.clear();
    keyListeners_.clear();
}

// --- drawing ---------------------------------------------------------------

DrawState Node::childState(const DrawState& parent) const {
    // Yields this node's own state from its parent's, with its tint always applied; visit()
    // decides what the children get.
    DrawState s;
    s.transform = parent.transform * nodeToParentTransform();
    s.opacity = static_cast<uint8_t>(parent.opacity * opacity_ / 255);
    s.color = multiply(parent.color, color_);
    return s;
}

void Node::visit(Renderer& r, const DrawState& parent) {
    if (!visible_) return;
    DrawState self = childState(parent);
    DrawState kids = self;
    // Without cascading, children receive the colour this node was handed, but its transform and
    // opacity still reach them.
    if (!cascadeColor_) kids.color = parent.color;
    const auto& c = sortedChildren();
    size_t i = 0;
    // Negative z goes behind the node's own content: children at -1, 0 and 2 draw as -1, the node,
    // 0, 2.
    for (; i < c.size() && c[i]->localZOrder_ < 0; ++i) c[i]->visit(r, kids);
    draw(r, self);
    for (; i < c.size(); ++i) c[i]->visit(r, kids);
}

}  // namespace engine
