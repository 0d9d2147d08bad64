// The win, the bonus shots and the recording of a result. They come later.
#include "GameScene/GameLogic.h"

// Until the win is built: the level is decided, no more.
void GameLogicObject::levelWin() { levelComplete = gameWin = true; }
void GameLogicObject::dropAllBubbles() {}
void GameLogicObject::shootRestBubbles() {}
void GameLogicObject::checkGameFinish() {}
void GameLogicObject::doGameWin() {}
void GameLogicObject::gameFinishRecData(int) {}
void GameLogicObject::unlockBooster() {}
void GameLogicObject::facebookShareProcess() {}
void GameLogicObject::ForceGameWin() {}
