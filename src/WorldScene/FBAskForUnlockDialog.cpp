/*
 * Only builds the picker; its behaviour is FriendPickerDlg's and the header's overrides.
 */
#include "WorldScene/FBAskForUnlockDialog.h"

std::shared_ptr<FBAskForUnlockDialog> FBAskForUnlockDialog::create(std::weak_ptr<SceneBase> scene) {
    return made<FBAskForUnlockDialog>(std::move(scene));
}
