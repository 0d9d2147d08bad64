/*
 * Joins a bubble's row in the kind table with its current mask or hide status.
 */
#include "GameScene/BubbleKinds.h"

#include "GameScene/Bubble.h"

bool isHiddenOn(const Bubble& b) { return b.type == BubbleType::HIDE_BUBBLE && b.hideStatus == "On"; }
bool isMaskOn(const Bubble& b) { return b.type == BubbleType::MASK_BUBBLE && b.maskStatus == "On"; }

bool isRemovable(const Bubble& b) { return kindOf(b.type).removable && !isMaskOn(b) && !isHiddenOn(b); }
bool isMovable(const Bubble& b) { return kindOf(b.type).movable; }
// Unlike removal, the flash is not stopped by a closed mask.
bool isFlashable(const Bubble& b) { return kindOf(b.type).flashable && !isHiddenOn(b); }
