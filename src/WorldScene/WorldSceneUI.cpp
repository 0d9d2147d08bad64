// The map's HUD: the top bar (lives, the time to the next life, diamonds),
// the column of event buttons and the bottom bar, and what their buttons do.
#include <algorithm>
#include <cmath>

#include "Facebook/FacebookConnectDlg.h"
#include "Widgets/ConnectFacebookDlg.h"
#include "Common/Action.h"
#include "Common/Ad.h"
#include "Common/Analytics.h"
#include "Common/DataSignals.h"
#include "Common/GameSaver.h"
#include "Common/GlobalData.h"
#include "Common/LotteryManager.h"
#include "Common/ScreenFit.h"
#include "Common/SuperSaleManager.h"
#include "Common/SuperStreakManager.h"
#include "Common/TaskMgr.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Lang/Language.h"
#include "Lib/Log.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "WorldScene/LifeDialogs.h"
#include "WorldScene/Map.h"
#include "WorldScene/SideDlg.h"
#include "WorldScene/WorldScene.h"
#include "WorldScene/WorldSceneUI.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutLoader.h"

namespace {

// Builds the map's HUD from three layouts and keeps its numbers, event buttons and clicks working.
// init creates the lesson layer, the bars, the side panel and the connect dialog in turn, and
// fills in the values last, because the setters write to labels that the build steps look up. A
// control the layout lacks is logged and left null, and building goes on without it. After that
// updateUI copies lives and diamonds from UserData to the labels, while the click methods open
// dialogs or change the stored values.
int dlgZ() { return static_cast<int>(Config.integer("DLG_Z")); }

template <class T>
std::shared_ptr<T> find(const std::shared_ptr<engine::Node>& root, const char* name) {
    auto node = UILoader::seek<T>(root, name);
    if (!node) Log::w("WorldSceneUI: the HUD has no control \"%s\"", name);
    return node;
}

// A HUD button bound through the click protocol to a method of the host.
void bindHud(const std::shared_ptr<engine::ui::Widget>& button, const std::shared_ptr<WorldSceneUI>& host,
             void (WorldSceneUI::*method)()) {
    // find returns null for a control the layout lacks, so a missing button simply gets no click.
    if (!button) return;
    // The button lives in the host's own node tree and keeps this callback; a shared pointer in it
    // would close a cycle, and neither would be freed.
    std::weak_ptr<WorldSceneUI> weak = host;
    Action::bindClick(button, [weak, method] {
        if (auto self = weak.lock()) ((*self).*method)();
    });
}

}  // namespace

std::shared_ptr<WorldSceneUI> WorldSceneUI::create(std::weak_ptr<SceneBase> scene) {
    auto ui = std::make_shared<WorldSceneUI>(std::move(scene));
    // init calls shared_from_this, which works only once a shared_ptr owns the object, so it
    // cannot be run from the constructor.
    ui->init();
    return ui;
}

// Null when the scene is gone or is not a WorldScene, so callers test the result before use.
std::shared_ptr<WorldScene> WorldSceneUI::mapScene() const { return std::dynamic_pointer_cast<WorldScene>(scene()); }

void WorldSceneUI::init() {
    // The lesson spotlight: a dark layer with a hole, shown by the entry
    // dialog's start-booster lesson.
    clip = engine::ClippingNode::create();
    // Inverted clipping draws what lies outside the stencil, so the stencil's shape becomes the
    // hole in the dark layer.
    clip->setInverted(true);
    auto dark = engine::ColorLayer::create({0, 0, 0, static_cast<uint8_t>(Config.integer("BLACK_MASK_ALPHA"))});
    dark->setScale(2.f);
    clip->addChild(dark);
    clip->setVisible(false);
    // One step above DLG_Z, so the darkness also covers a dialog placed at that height; the
    // connect dialog, at ten above, still stands over both.
    addChild(clip, dlgZ() + 1);

    buildTopBar();
    buildFunctions();
    buildBottomBar();
    sideDlg = SideDlg::create(scene_);
    addChild(sideDlg, 0);
    facebookConnectDlg = FacebookConnectDlg::createFacebookConnectDlg(scene_);
    addChild(facebookConnectDlg, dlgZ() + 10);
    // A connected player is no longer invited to connect.
    std::weak_ptr<WorldSceneUI> self = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    facebookConnectDlg->onConnectedClosed = [self] {
        if (auto ui = self.lock(); ui && ui->connectFacebookDlg) ui->connectFacebookDlg->hide();
    };

    // The lives timer tells the HUD when timed unlimited lives end; a map
    // that has gone hears nothing.
    std::weak_ptr<WorldSceneUI> weak = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    unlimitedLifeEnded_ = DataSignals::unlimitedLifeEnded.subscribe([weak] {
        if (auto self = weak.lock()) self->setUIUnlimitdLifeStatus(false);
    });

    // The number of lives is hidden while lives are unlimited, so it is filled in only in the
    // other case.
    if (UserData.on("UnlimitedLife")) {
        setUIUnlimitdLifeStatus(true);
    } else {
        setUIUnlimitdLifeStatus(false);
        setLife(UserData.get("Life").toInt());
    }
    // Must come after the status call above, which writes the full-lives text; this puts the real
    // countdown in its place when lives are short or unlimited for a time.
    updateUI();
}

void WorldSceneUI::buildTopBar() {
    topNode = engine::ui::loadLayout("WorldScene/WorldSceneTopUI.csb");
    addChild(topNode, 0);
    AdjustNoBorderTopPosition(topNode);
    buyDiamondBtn = find<engine::ui::Widget>(topNode, "TopBuyDiamond");
    buyLifeBtn = find<engine::ui::Widget>(topNode, "TopBuyLife");
    lifeRecoverTmLabel = find<engine::Node>(topNode, "TopLifeRecoverTm");
    unlimitedImg = find<engine::Node>(topNode, "UnlimitedImg");
    diamondNumLabel = find<engine::Node>(topNode, "TopDiamondNum");
    lifeNumLabel = find<engine::Node>(topNode, "LifeNum");
    diamondImg = find<engine::Node>(topNode, "zuanshiimg");
    lifeImg = find<engine::Node>(topNode, "tiliimg");
    auto self = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    bindHud(buyDiamondBtn, self, &WorldSceneUI::buyDiamondBtnClicked);
    bindHud(buyLifeBtn, self, &WorldSceneUI::buyLifeBtnClicked);
}

void WorldSceneUI::buildFunctions() {
    topFunctions = engine::ui::loadLayout("WorldScene/WorldSceneTopFunctions.csb");
    addChild(topFunctions, 0);
    AdjustNoBorderTopPosition(topFunctions);
    funcBtn1 = find<engine::Node>(topFunctions, "FuncBtn1");
    funcBtn2 = find<engine::Node>(topFunctions, "FuncBtn2");
    funcBtn3 = find<engine::Node>(topFunctions, "FuncBtn3");
    superSaleBtn = find<engine::ui::Widget>(topFunctions, "BtnSuperSale");
    superStreakBtn = find<engine::ui::Widget>(topFunctions, "BtnStreak");
    GemTask = find<engine::Node>(topFunctions, "GemTask");
    BtnGemTask = find<engine::ui::Widget>(topFunctions, "BtnGemTask");
    bar = find<engine::ui::LoadingBar>(topFunctions, "bar");
    barHead = find<engine::Node>(topFunctions, "head");
    mineNode = find<engine::Node>(topFunctions, "mineNode");
    mineBtn = find<engine::ui::Widget>(topFunctions, "BtnMine");
    // "SaleTm" stands in the sale button and in the gem-task group.
    if (superSaleBtn) {
        superSaleBtnTmLabel = UILoader::seekNodeByName(superSaleBtn, "SaleTm");
        SafeSetString(UILoader::seekNodeByName(superSaleBtn, "LabelSale"), gLanguage["PanelSale"]);
    }
    if (superStreakBtn) {
        superStreakBtnTmLabel = UILoader::seekNodeByName(superStreakBtn, "StreakTm");
        SafeSetString(UILoader::seekNodeByName(superStreakBtn, "StreakText"), gLanguage["PanelStreak"]);
    }
    if (GemTask) gemTaskLabel = UILoader::seekNodeByName(GemTask, "SaleTm");
    // Both event buttons start hidden; RefreshFunctionButtons gives them a slot and shows them
    // once their event runs.
    SafeSetVisible(superSaleBtn, false);
    SafeSetVisible(superStreakBtn, false);

    if (IsTallFrame()) {
        const double k = GetTallFactor();
        // On an iPhone the whole column sits 100 lower. With a factor of 0.5 the first slot lands
        // at 1050 - 100 + 150 = 1100 there, and at 1200 on other devices.
        const double base = isIOS() && targetPlatform() == engine::Platform::iPhone ? -100 : 0;
        auto setY = [&](const std::shared_ptr<engine::Node>& n, double y) {
            if (n) n->setPositionY(static_cast<float>(y + base + 300 * k));
        };
        setY(buyDiamondBtn, 1200);
        setY(buyLifeBtn, 1200);
        setY(funcBtn1, 1050);
        setY(funcBtn2, 875);
        setY(funcBtn3, 700);
        // The free diamond stands at the foot of the left column: on the
        // right the side panel's tabs hang over that height.
        setY(mineNode, 525);
    }
    if (GemTask && funcBtn3) {
        // Copied after the tall-frame shift, so the group lands on the slot's final place; done
        // earlier, it would stay at the height the layout gave the slot.
        GemTask->setPosition(funcBtn3->getPosition());
        GemTask->setVisible(true);
    }
    // Needs GemTask, bar and barHead from the lookups above, as it writes the level texts and sets
    // the bar.
    InitWroldTask();
    topFunctions->gotoFrameAndPlay(0, 60, true);

    auto self = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    bindHud(superSaleBtn, self, &WorldSceneUI::superSaleBtnClicked);
    bindHud(superStreakBtn, self, &WorldSceneUI::superStreakBtnClicked);
    bindHud(BtnGemTask, self, &WorldSceneUI::gemTaskBtnClicked);
    bindHud(mineBtn, self, &WorldSceneUI::mineBtnClicked);
}

void WorldSceneUI::buildBottomBar() {
    bottomUI = engine::ui::loadLayout("WorldScene/BottomUI.csb");
    bottomUI->gotoFrameAndPlay(0, 60, true);
    lotteryBtn = find<engine::ui::Widget>(bottomUI, "BtnLottery");
    crossPromotionBtn = find<engine::ui::Widget>(bottomUI, "BtnCrossPromotion");
    numberOfLotteryChance = lotteryBtn ? UILoader::seekNodeByName(lotteryBtn, "NumberOfChance") : nullptr;
    facebookIDLabel = find<engine::Node>(bottomUI, "FacebookID");
    SafeSetVisible(lotteryBtn, false);
    SafeSetVisible(crossPromotionBtn, false);
    // These switches decide only what is seen; the test buttons get their clicks below whether
    // shown or not.
    const bool testLevel = Config.on("SHOW_TEST_LEVEL"), testDiamond = Config.on("TEST_DIAMOND");
    SafeSetVisible(UILoader::seekNodeByName(bottomUI, "BtnTestLevel"), testLevel);
    SafeSetVisible(UILoader::seekNodeByName(bottomUI, "BtnOpenAll"), testLevel);
    SafeSetVisible(UILoader::seekNodeByName(bottomUI, "BtnAddDiamond"), testDiamond);
    SafeSetVisible(UILoader::seekNodeByName(bottomUI, "BtnClearDIamond"), testDiamond);
    SafeSetVisible(facebookIDLabel, Config.on("SHOW_FACEBOOK_ID"));
    setTestFacebookID();
    // TEST_SPIN brings the button up even when no lottery is available. In either case the count
    // shown is the number of chances left at this moment.
    if (LotteryManager::IsLotteryAvailable() || Config.on("TEST_SPIN")) {
        SafeSetVisible(lotteryBtn, true);
        SafeSetString(numberOfLotteryChance, std::to_string(LotteryManager::GetLotteryLeftNum()));
    }
    addChild(bottomUI, static_cast<int>(Config.integer("SETTING_Z")));
    AdaptNoBorderBottomPos(bottomUI);
    auto self = std::static_pointer_cast<WorldSceneUI>(shared_from_this());
    bindHud(lotteryBtn, self, &WorldSceneUI::lotteryBtnClicked);
    bindHud(crossPromotionBtn, self, &WorldSceneUI::crossPromotionBtnClicked);
    bindHud(find<engine::ui::Widget>(bottomUI, "BtnOpenAll"), self, &WorldSceneUI::openAllBtnClicked);
    bindHud(find<engine::ui::Widget>(bottomUI, "BtnAddDiamond"), self, &WorldSceneUI::addDiamondBtnClicked);
    bindHud(find<engine::ui::Widget>(bottomUI, "BtnClearDIamond"), self, &WorldSceneUI::clearDiamondBtnClicked);
}

// --- the HUD -----------------------------------------------------------------

void WorldSceneUI::setGold(int n) { SafeSetString(diamondNumLabel, std::to_string(n)); }
// The life-buying dialog is told along with the label, so an open dialog keeps step with the top
// bar through the same call.
void WorldSceneUI::setLife(int n) {
    SafeSetString(lifeNumLabel, std::to_string(n));
    if (buyLifeDlg) buyLifeDlg->followLives();
}
// The countdown texts of this class pass through here, so the top bar and the life-buying dialog
// show the same words.
void WorldSceneUI::setRecoverTime(const std::string& text) {
    SafeSetString(lifeRecoverTmLabel, text);
    if (buyLifeDlg) buyLifeDlg->setCountdown(text);
}

// The unlimited image and the number share the stage in turn: one is hidden when the other shows.
// Switching off writes the full-lives text, which holds until updateUI next works out the true
// state.
void WorldSceneUI::setUIUnlimitdLifeStatus(bool on) {
    SafeSetVisible(unlimitedImg, on);
    SafeSetVisible(lifeNumLabel, !on);
    if (!on) setRecoverTime(gLanguage["Full"]);
}

// Days and hours are rounded up: 90000 seconds read 2 days and 3601 read 2 hours. The limits
// themselves fall to the smaller unit, so 86400 reads 24 hours and 3600 reads 60:00. Time already
// run out counts as 0.
void WorldSceneUI::updateUnlimitedLifeUI(double secondsLeft) {
    const double r = std::max(0.0, secondsLeft);
    if (r > 86400)
        setRecoverTime(std::to_string(static_cast<long long>(std::ceil(r / 86400))) + " " + gLanguage["Days"]);
    else if (r > 3600)
        setRecoverTime(std::to_string(static_cast<long long>(std::ceil(r / 3600))) + " " + gLanguage["Hours"]);
    else
        setRecoverTime(FormatMS(static_cast<long long>(r)));
}

void WorldSceneUI::updateUI() {
    const double now = static_cast<double>(TimeManager::now());
    // Tested before the timed kind, so a player with both sees no countdown.
    if (UserData.on("UnlimitedLifeForever")) {
        setRecoverTime("infinite");
    } else if (UserData.on("UnlimitedLife")) {
        updateUnlimitedLifeUI(UserData.num("UnlimitedLifeTM") - (now - UserData.num("UnlimitedLifeStartTM")));
    } else {
        if (UserData.num("Life") < UserData.num("LifeTotal")) {
            // With a recovery time of 1800 and a life used 300 seconds ago, 1500 are left and the
            // text is 25:00. If the recovery is overdue the rest is negative, and FormatMS shows
            // 00:00.
            const double t = Config.num("LIFE_RECOVER_TM") - (now - UserData.num("LifeConsumeTime"));
            setRecoverTime(FormatMS(static_cast<long long>(t)));
        } else {
            setRecoverTime(gLanguage["Full"]);
        }
        setLife(UserData.get("Life").toInt());
    }
    setGold(UserData.get("Gold").toInt());
}

void WorldSceneUI::RefreshFunctionButtons() {
    const bool sale = SuperSaleManager::status == "InSuperSale";
    // This only places and shows the sale button; hiding it again is left to updateTimingFunctions
    // and stopSuperSale.
    if (sale && UserData.num("LoginCount") > 0 && superSaleBtn && funcBtn1) {
        superSaleBtn->setPosition(funcBtn1->getPosition());
        superSaleBtn->setVisible(true);
    }
    const auto& streak = SuperStreakManager::status;
    if (superStreakBtn) {
        if (streak == "InSuperStreak" || streak == "StartSuperStreak") {
            // A running sale claims the first slot, so the streak moves to the second; without a
            // sale it takes the first. Called again after a sale has ended, this moves the streak
            // back up.
            auto slot = sale ? funcBtn2 : funcBtn1;
            if (slot) superStreakBtn->setPosition(slot->getPosition());
            superStreakBtn->setVisible(true);
        } else {
            superStreakBtn->setVisible(false);
        }
    }
    SafeSetVisible(crossPromotionBtn, false);
    if (sideDlg) sideDlg->getAchievements();
}

void WorldSceneUI::InitWroldTask() {
    auto& tasks = TaskMgr::getInstance();
    const int s = tasks.getGemTaskCurrentStep();
    for (int k = 1; k <= 6; ++k) {
        auto text = GemTask ? UILoader::seekNodeByName(GemTask, "Text_" + std::to_string(k)) : nullptr;
        // The table is flat, with six rows to a step: step 2 and k 3 give row 8. A step of 0 makes
        // the sum negative, which turns into a huge size_t, so the range test below rejects it.
        const size_t row = static_cast<size_t>((s - 1) * 6 + k - 1);
        if (text && row < Config.TaskConfig.size())
            SafeSetString(text, "LV" + std::to_string(Config.TaskConfig[row].level));
    }
    SetGemTaskPercent(tasks.getGemTaskAllPrecent(s));
}

void WorldSceneUI::SetGemTaskPercent(double percent) {
    // Progress above 100 is cut, so neither the bar nor its marker runs past the end.
    const double p = std::min(percent, 100.0);
    if (bar) bar->setPercent(static_cast<float>(p));
    // The bar stands upright in the column, so its marker rides along its
    // length (the bar's width before it is turned).
    if (bar && barHead) barHead->setPositionY(static_cast<float>(bar->getContentSize().width * p / 100 + 5));
}

// While the bar is raised its two buy buttons take no touches, so the lives and diamonds can be
// seen but not tapped. ResetTopUIZOrder has to follow, or the buttons stay dead.
void WorldSceneUI::IncreaseTopUIZOrder() {
    if (topNode) topNode->setLocalZOrder(1001);
    if (buyDiamondBtn) buyDiamondBtn->setTouchEnabled(false);
    if (buyLifeBtn) buyLifeBtn->setTouchEnabled(false);
}

void WorldSceneUI::ResetTopUIZOrder() {
    // The bar was added at 0 but comes back to 1, which leaves it above the event column and the
    // side panel, both added at 0.
    if (topNode) topNode->setLocalZOrder(1);
    if (buyDiamondBtn) buyDiamondBtn->setTouchEnabled(true);
    if (buyLifeBtn) buyLifeBtn->setTouchEnabled(true);
}

void WorldSceneUI::setTestFacebookID() {
    const auto& id = GlobalData.get("FacebookID");
    // Until a login has stored an ID the entry may not be text, and the label then keeps what it
    // has.
    if (id.isText()) SafeSetString(facebookIDLabel, id.text());
}

void WorldSceneUI::buyDiamondBtnClicked() {
    showBuyDiamondDlg();
    Analytics::recEventValue("buyDiamondBtnClick", 1);
}

void WorldSceneUI::buyLifeBtnClicked() {
    showBuyLifeDlg();
    Analytics::recEventValue("buyLifeBtnClick", 1);
}

void WorldSceneUI::superSaleBtnClicked() { showSuperSaleDlg(); }
void WorldSceneUI::superStreakBtnClicked() { showSuperStreakDlg("show"); }
// No continuation is passed here, unlike in doLvEnter, where the level's entry waits behind the
// dialog.
void WorldSceneUI::gemTaskBtnClicked() { ShowTask(); }

void WorldSceneUI::mineBtnClicked() {
    // updateTimingFunctions refreshes this flag once a second, so a tap is judged by the last tick
    // and not by the exact time.
    if (!mineBtnCDFinish) {
        showTip("Expedition is in countdown");
        return;
    }
    showMineDlg();
    Analytics::recEventValue("minebtnclick", 1);
}

void WorldSceneUI::lotteryBtnClicked() {
    // Recorded before the ad check, so taps that end in the tip are counted as well.
    Analytics::recEventValue("lotteryBtnClick", 1);
    if (Ad::isVideoAdAvailable() == true)
        showLotteryDlg();
    else
        showTip("The advertisement is not ready");
}

void WorldSceneUI::crossPromotionBtnClicked() { showCrossPromotionDlg(); }

void WorldSceneUI::openAllBtnClicked() {
    // Without a living map there is nothing to open, and the tap does nothing.
    if (auto map = Map::instance()) map->openAllLevels();
}

void WorldSceneUI::addDiamondBtnClicked() {
    UserData["Gold"] = UserData.integer("Gold") + 500;
    // The sum is read back from UserData for the saver and the label alike, so the stored, saved
    // and shown amounts agree.
    GameSaver::saveInt("Gold", UserData.get("Gold"));
    setGold(UserData.get("Gold").toInt());
}

void WorldSceneUI::clearDiamondBtnClicked() {
    UserData["Gold"] = 0;
    GameSaver::saveInt("Gold", 0);
    // Written at once, so the label does not show the old amount until the next updateUI.
    setGold(0);
}
