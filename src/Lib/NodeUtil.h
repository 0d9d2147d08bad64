#pragma once
// Node operations that do nothing when the node is missing or gone, delayed
// calls, and the sound gates.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Node.h"
#include "engine/resources/Sprite.h"

void SafeRunAction(const std::shared_ptr<engine::Node>& node, const engine::ActionPtr& action);
void SafeRunAction(const std::weak_ptr<engine::Node>& node, const engine::ActionPtr& action);
// Waits for a caller: the screens stop their actions on nodes they hold.
void SafeStopAction(const std::shared_ptr<engine::Node>& node);
void SafeSetSpriteFrame(const std::shared_ptr<engine::Sprite>& sprite, const std::string& frameName);
void SafeSetVisible(const std::shared_ptr<engine::Node>& node, bool visible);
void SafeSetPosition(const std::shared_ptr<engine::Node>& node, engine::Vec2 p);
// The text of a label of any kind: Text, TextBMFont or a button's title.
void SafeSetString(const std::shared_ptr<engine::Node>& label, const std::string& text);

// Runs fn once after the delay as an action of the node: nothing when the
// node is missing, lost when the node goes or its actions are stopped first.
void delayCall(float seconds, std::function<void()> fn, const std::shared_ptr<engine::Node>& node);

// Unless SILENCE of Config is on: plays the effect and answers its id.
std::optional<int> PlayEffect(const std::string& file, bool loop = false);
void StopEffect(std::optional<int> id);
void PlayMusic(const std::string& file, bool loop);

// Keep a node laid out at the design edge at the visible edge under the
// no-border fit.
void AdjustNoBorderTopPosition(const std::shared_ptr<engine::Node>& node);
// (The bottom one waits for a caller: no screen lays out a bottom-anchored
// node under the no-border fit yet.)
void AdjustNoBorderBottomPosition(const std::shared_ptr<engine::Node>& node);
