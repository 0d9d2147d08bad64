#include "GameScene/GameAnim.h"

#include "engine/core/Node.h"

std::weak_ptr<engine::Node> GameAnim::scene_;

void GameAnim::Create(const std::shared_ptr<engine::Node>& scene) { scene_ = scene; }
