/*
 * Gives every caller the same view, made on first use.
 */
#include "GameScene/LevelView.h"

NullLevelView& NullLevelView::instance() {
    static NullLevelView view;
    return view;
}
