// Matching and chain release. A stand-in until the matching rules arrive.
#include "GameScene/GameLogic.h"

void GameLogicObject::removeMatchBubbles(int, int, int, int) { bubbleMatched = false; }
void GameLogicObject::removeChain(const BubblePtr&) {}
int GameLogicObject::getBubbleScore(const Bubble&) const { return 0; }
void GameLogicObject::showExtraScore(engine::Vec2, int, float) {}
