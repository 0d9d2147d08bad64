/*
 * Shows one text in a box that drops in from above, with both of its buttons leading to the same
 * hide.
 */
#include "Widgets/InfoDlg.h"

#include "Common/Action.h"
#include "Lang/Language.h"

std::shared_ptr<InfoDlg> InfoDlg::create(std::weak_ptr<SceneBase> scene) { return made<InfoDlg>(std::move(scene)); }

void InfoDlg::init() {
    openLayout("Common/InfoDlg.csb", aboveVisibleArea());
    bindButton("BtnClose", &InfoDlg::closeClicked);
    bindButton("InfoDlgOkBtn", &InfoDlg::closeClicked);
    setLabel("LabelOk", gLanguage["OK"]);
}

void InfoDlg::show(const std::string& text) {
    if (!beginShow()) return;
    // Set after beginShow, so a refused show leaves the text on screen alone.
    setLabel("InfoLabel", text);
    runAction(Action::getUpDlgInAction());
}

bool InfoDlg::hide() {
    if (!beginHide()) return false;
    runExit(Action::getUpDlgOutAction(), {});
    return true;
}
