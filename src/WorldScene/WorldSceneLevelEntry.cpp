// What a tap on a level, or the end of the flag's walk, opens: the lives
// shop, a first-pass event or the level's entry dialog; the entry dialog's
// booster counts; and the step past an episode's lock.
#include <string>

#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/GlobalData.h"
#include "Common/LevelManager.h"
#include "Common/RunGlobals.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "WorldScene/EnterDlg.h"
#include "WorldScene/Map.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"

// Chooses what entering a level opens, carries the player past an episode's lock, and passes
// booster counts on to the entry dialog. doLvEnter packs the normal entry into one continuation,
// which runs at once or is handed to the lottery or task dialog when a first-pass event comes
// first. unlockMapLock stores the raised level before it calls doMoveForward, because the walk
// reads its target back from UserData.
void WorldSceneUI::doLvEnter(int level) {
    auto s = mapScene();
    // The drag listener lets touches through, so a level button also hears a touch that scrolled
    // the map. The flag is used up here, and that one entry is dropped.
    if (s && s->touchMoved) {
        s->touchMoved = false;
        return;
    }
    lvToEnter = level;
    gCurrentLevel = level;
    std::weak_ptr<WorldSceneUI> weak = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    // Lives are read when this runs, not when doLvEnter is called, so lives spent or gained while
    // an event dialog is up still count.
    auto open = [weak, level] {
        auto self = weak.lock();
        if (!self) return;
        if (UserData.num("Life") <= 0) {
            self->showBuyLifeDlg();
            if (!UserData.on("RecNoLife")) {
                UserData.saveBool("RecNoLife", "RecNoLife", true, JF::UPLOAD_DATA, JF::FLUSH_DATA);
                Analytics::recEventValue("NoLifeLevel", UserData.integer("Level"));
            }
        } else {
            self->showEnterDlg(level);
        }
    };
    auto passed = [](int l) { return gLevelList.has(l) && gLevelList[l].passed; };
    const long long total = Config.integer("LEVEL_TOTAL");
    const bool firstPass = GlobalData.get("LevelFirstPass").isTrue();
    // Without a video ad LevelFirstPass stays set, so a later entry can still bring the lottery as
    // long as level 2 is not passed.
    if (total > Config.integer("LOTTERY_START_LEVEL") && passed(1) && !passed(2) && firstPass &&
        Ad::isVideoAdAvailable() == true) {
        showLotteryDlg(open);
        GlobalData["LevelFirstPass"] = false;
    } else if (total > Config.integer("GEMTASK_START_LEVEL") && passed(5) && !passed(6) && firstPass) {
        ShowTask(open);
        GlobalData["LevelFirstPass"] = false;
    } else {
        open();
    }
}

void WorldSceneUI::unlockMapLock() {
    const long long level = UserData.integer("Level") + 1;
    UserData.saveInt("Level", "Level", level, JF::UPLOAD_DATA, JF::FLUSH_DATA);
    LevelManager::SaveInt("Locked", 0, static_cast<int>(level));
    if (auto map = Map::instance()) map->removeCurrentLvAnim();
    if (auto s = mapScene()) s->doMoveForward();
}

void WorldSceneUI::setStartBoosterNum(const std::string& name) {
    if (!enterDlg) return;
    if (name == "Add5Ball") enterDlg->setStartBooster(1, UserData.get("Add5Ball").toInt());
    if (name == "RandomFillOneSkill") enterDlg->setStartBooster(2, UserData.get("RandomFillOneSkill").toInt());
}
