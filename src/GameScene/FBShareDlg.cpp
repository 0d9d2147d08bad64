/*
 * Fills a panel with rows of name, score and picture, and leaves for the map from its buttons. A
 * subclass calls openShareLayout first, since rowCount_ is 0 until then and show would fill no
 * row; music, infoText and onFilled are its other hooks.
 */
#include "GameScene/FBShareDlg.h"

#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Facebook/FriendPicture.h"
#include "Lang/Language.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"

void FBShareDlg::openShareLayout(const std::string& file, int rowCount) {
    rowCount_ = rowCount;
    openLayout(file, gUpDlgPos);
    bindButton("BtnOK", &FBShareDlg::okBtnClicked);
    bindButton("BtnShare", &FBShareDlg::shareBtnClicked);
    setLabel("LabelOK", gLanguage["OK"]);
    setLabel("LabelShare", gLanguage["Share"]);
}

void FBShareDlg::show(const std::vector<Entry>& rows, int level) {
    if (!beginShow()) return;
    PlayMusic(music(), false);
    setLabel("Title", gLanguage["Congratulations"]);
    setLabel("Info", infoText(rows, level));
    for (int i = 0; i < rowCount_; ++i) {
        auto row = control("Row" + std::to_string(i + 1));
        // With three rows in the layout and two entries, Row3 is hidden; entries beyond the
        // layout's rows are ignored.
        SafeSetVisible(row, i < static_cast<int>(rows.size()));
        if (!row || i >= static_cast<int>(rows.size())) continue;
        const Entry& e = rows[static_cast<size_t>(i)];
        SafeSetString(UILoader::seekNodeByName(row, "Name"), e.name);
        SafeSetString(UILoader::seekNodeByName(row, "Score"), std::to_string(e.score));
        if (auto holder = UILoader::seekNodeByName(row, "ImageNode")) {
            // Clears the picture of an earlier show, which would otherwise stay under the new one.
            holder->removeAllChildren();
            FriendPicture::show(holder, e.id, e.url, 60);
        }
    }
    runAction(Action::getUpDlgInAction());
    onFilled();
}

void FBShareDlg::okBtnClicked() {
    if (!beginHide()) return;
    runExit(Action::getUpDlgOutAction(), [] { SwitchScene("WorldScene"); });
}

void FBShareDlg::shareBtnClicked() {
    if (!isOpen()) return;
    const bool permitted = isAndroid() && androidBool(callAndroid(AndroidAppActivityClass, "hasPublishPermission", "()Z")) == true;
    if (!permitted) {
        if (isAndroid()) callAndroid(AndroidAppActivityClass, "getPublishPermission", "()V");
        // The panel stays open here, so the player can press Share again once the permission is
        // granted.
        return;
    }
    okBtnClicked();
}
