/*
 * Wraps node, sprite, label and sound operations so that callers need no checks of their own for a
 * missing target or a silenced game. A delayed call is built as an action and so shares the life
 * of its node. The effect id travels as an optional from PlayEffect to StopEffect, empty when
 * nothing was started.
 */
#include "Lib/NodeUtil.h"

#include "Conf/Config.h"
#include "engine/audio/Audio.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

void SafeRunAction(const std::shared_ptr<Node>& node, const ActionPtr& action) {
    if (node && action) node->runAction(action);
}

// The locked pointer lives until the inner call returns, so the node cannot go away halfway; one
// already gone arrives as null.
void SafeRunAction(const std::weak_ptr<Node>& node, const ActionPtr& action) { SafeRunAction(node.lock(), action); }

void SafeStopAction(const std::shared_ptr<Node>& node) {
    if (node) node->stopAllActions();
}

void SafeSetSpriteFrame(const std::shared_ptr<Sprite>& sprite, const std::string& frameName) {
    if (!sprite) return;
    // An unknown frame name leaves the sprite with the picture it has.
    if (auto f = SpriteFrameCache::instance().getSpriteFrame(frameName)) sprite->setSpriteFrame(f);
}

void SafeSetVisible(const std::shared_ptr<Node>& node, bool visible) {
    if (node) node->setVisible(visible);
}

void SafeSetPosition(const std::shared_ptr<Node>& node, Vec2 p) {
    if (node) node->setPosition(p);
}

void SafeSetString(const std::shared_ptr<Node>& label, const std::string& text) {
    // The casts are tried in turn, and a cast of a null pointer gives null, so a missing label or
    // another kind of node passes through without effect.
    if (auto t = std::dynamic_pointer_cast<ui::Text>(label)) t->setString(text);
    else if (auto b = std::dynamic_pointer_cast<ui::TextBMFont>(label)) b->setString(text);
    else if (auto btn = std::dynamic_pointer_cast<ui::Button>(label)) btn->setTitleText(text);
}

void delayCall(float seconds, std::function<void()> fn, const std::shared_ptr<Node>& node) {
    // With a missing node the sequence is still built, then dropped, and fn is destroyed without
    // having run.
    SafeRunAction(node, Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(fn))}));
}

std::optional<int> PlayEffect(const std::string& file, bool loop) {
    if (Config.on("SILENCE")) return std::nullopt;
    return Audio::instance().playEffect(file, loop);
}

void StopEffect(std::optional<int> id) {
    if (id) Audio::instance().stopEffect(*id);
}

void PlayMusic(const std::string& file, bool loop) {
    // Tested only when music starts; music already playing is not stopped here.
    if (Config.on("SILENCE")) return;
    Audio::instance().playMusic(file, loop);
}

void AdjustNoBorderTopPosition(const std::shared_ptr<Node>& node) {
    // The offset at the bottom of the visible area is used for the top as well: with an origin of
    // 40, a node at 1000 moves to 960. The shift is relative, so a second call moves the node
    // again.
    if (node) node->setPositionY(node->getPositionY() - Director::instance().getVisibleOrigin().y);
}

void AdjustNoBorderBottomPosition(const std::shared_ptr<Node>& node) {
    if (node) node->setPositionY(node->getPositionY() + Director::instance().getVisibleOrigin().y);
}
