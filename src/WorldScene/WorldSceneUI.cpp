#include "WorldScene/WorldSceneUI.h"

#include "Common/GlobalData.h"
#include "Conf/Config.h"
#include "Lib/Log.h"
#include "Widgets/InfoDlg.h"
#include "WorldScene/QuitGameDlg.h"

int WorldSceneUI::maskZOrder() const { return Config.integer("UI_BLACK_MASK_Z"); }

void WorldSceneUI::processDlgOut() {
    DlgHost::processDlgOut();
    if (!GlobalData.OpenDlgList.isEmpty()) {
        auto next = GlobalData.OpenDlgList.deQueue();
        if (next && !(openQueuedDlg && openQueuedDlg(*next)))
            Log::w("WorldSceneUI: no dialog \"%s\" to open from the queue", next->c_str());
        return;
    }
    if (GlobalData["MoveForward"].isTrue()) {
        GlobalData["MoveForward"] = false;
        if (startFlagWalk) startFlagWalk();
    }
}

void WorldSceneUI::showInfoDlg(const std::string& text) { dialog(infoDlg, 99999).show(text); }

void WorldSceneUI::showQuitDlg() { dialog(quitDlg, Config.integer("DLG_Z") + 1000).show(); }

void WorldSceneUI::hideMessageDlg() {}

void WorldSceneUI::onMaskTouchEnded() {
    if (sideDlgActive && sideDlgActive()) hideMessageDlg();
}
