#include "Widgets/InfoDlg.h"

#include "Common/Action.h"
#include "Common/RunGlobals.h"
#include "Lang/Language.h"

std::shared_ptr<InfoDlg> InfoDlg::create(std::weak_ptr<SceneBase> scene) {
    auto dlg = std::make_shared<InfoDlg>(std::move(scene));
    dlg->init();
    return dlg;
}

void InfoDlg::init() {
    loadLayout("Common/InfoDlg.csb");
    layout_->setScale(GetDlgScale(sceneName()));
    park({gVisibleOrigin.x + gVisibleSize.width / 2, gVisibleOrigin.y + 1.5f * gVisibleSize.height});
    bindButton("BtnClose", &InfoDlg::closeClicked);
    bindButton("InfoDlgOkBtn", &InfoDlg::closeClicked);
    setLabel("LabelOk", gLanguage["OK"]);
}

void InfoDlg::show(const std::string& text) {
    if (!beginShow()) return;
    setLabel("InfoLabel", text);
    runAction(Action::getUpDlgInAction());
}

bool InfoDlg::hide() {
    if (!beginHide()) return false;
    runExit(Action::getUpDlgOutAction(), {});
    return true;
}
