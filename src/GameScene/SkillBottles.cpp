// The skill bottles of the level HUD: one per skill of the level, filling
// as bubbles of its colour go; a tap on a full bottle loads the skill into
// the ready bubble, a tap on one that is not full offers to buy a charge.
//
// A bottle's state is its record in skillBtnTable; the controls ("Skill" i,
// "SkillLoadingBar" i, "SkillFull" i of the bottom bar) only show it, so the
// same rules run where there is no bottom bar. The shown fill follows the
// record every frame (GameLogic's updateSkill).
#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/Res.h"
#include "GameScene/Effects.h"
#include "GameScene/GameLogic.h"
#include "GameScene/GameSceneUI.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/core/Actions.h"
#include "engine/resources/Animate.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutNode.h"
#include "engine/ui/LoadingBar.h"

namespace {

constexpr int kSkillParticleZ = 500;
constexpr float kSparkWait = 0.1f, kSparkFlight = 0.4f, kArmedSettle = 0.2f;
constexpr int kSkillPrice = 4;  // analytics only
// The levels whose first full bottle starts the skill's lesson.
constexpr int kSkillLessonLevels[] = {5, 8, 14, 16};

const char* const kFullFrames[] = {"", "red_skill_full_01.png", "yellow_skill_full_01.png", "blue_skill_full_01.png",
                                   "green_skill_full_01.png"};
const char* const kFullAnims[] = {"", "RedBottleFull", "YellowBottleFull", "BlueBottleFull", "GreenBottleFull"};
// The purchase slots of the level report by skill index.
constexpr int kPurchaseSlot[] = {0, 5, 8, 7, 6};

}  // namespace

void GameSceneUI::initSkillBtns() {
    auto& g = GameLogic;
    SafeSetVisible(UILoader::seekNodeByName(bottomUI, "FireSkillFull"), false);
    for (int i = 1; i <= 4; ++i) {
        SkillBtn& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
        bottle = SkillBtn{};
        bottle.tag = 400 + i;
        bottle.active = g.levelData.Skill[static_cast<size_t>(i - 1)] == 1;
        if (bottle.active) bottle.chargeNeedNum = g.levelData.SkillChargeNum[static_cast<size_t>(i - 1)];
        const std::string n = std::to_string(i);
        auto button = UILoader::seek<engine::ui::Button>(bottomUI, "Skill" + n);
        bottle.button = button;
        bottle.skillLoadingbar = UILoader::seekNodeByName(bottomUI, "SkillLoadingBar" + n);
        bottle.skillFullImg = UILoader::seekNodeByName(bottomUI, "SkillFull" + n);
        SafeSetVisible(bottle.skillFullImg, false);
        setSkillBarPercent(i, 0);
        if (!button) continue;
        button->setTag(bottle.tag);
        button->setVisible(bottle.active);
        button->setTouchEnabled(bottle.active);
        if (!bottle.active) continue;
        std::weak_ptr<GameSceneUI> weak = std::static_pointer_cast<GameSceneUI>(shared_from_this());
        Action::bindClickStatic(
            button,
            [weak, i] {
                if (auto self = weak.lock()) self->skillBtnClicked(i);
            },
            [] { return GameLogic.canUseSkill(); });
    }
}

void GameSceneUI::setSkillBarPercent(int skill, double percent) {
    if (skill < 1 || skill > 4) return;
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(skillBtnTable[static_cast<size_t>(skill - 1)].skillLoadingbar);
    if (bar) bar->setPercent(static_cast<float>(percent));
}

void GameSceneUI::updateSkillUI() {
    auto& g = GameLogic;
    for (int i = 1; i <= 4; ++i) {
        SkillBtn& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
        if (!bottle.active || bottle.charged) continue;
        // A level needs at least one bubble per bottle (the level file is
        // refused otherwise); no need below 1 is ever divided by.
        if (bottle.currBubbleCount < bottle.chargeNeedNum) {
            bottle.percent = 100.0 * bottle.currBubbleCount / bottle.chargeNeedNum;
            continue;
        }
        bottle.percent = 100;
        bottle.currBubbleCount = 0;
        bottle.charged = true;
        PlayEffect(Res::SkillReadyEffect);
        if (!firstCharge || std::find(std::begin(kSkillLessonLevels), std::end(kSkillLessonLevels), g.level) ==
                                std::end(kSkillLessonLevels))
            continue;
        firstCharge = false;
        g.disableTouchForSkillTeach();
        const bool rightSide = i == 2 || i == 3;
        engine::Vec2 at = bottlePosition(i) + engine::Vec2{rightSide ? -120.f : 120.f, -20};
        g.doTextTeach(true, at, rightSide ? "right" : "left");
    }
}

void GameSceneUI::showBottleFull(int skill, float delay, int z) {
    if (skill < 1 || skill > 4) return;
    SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    if (auto full = bottle.skillFullImg) {
        full->stopAllActions();
        full->setVisible(true);
        full->setOpacity(255);
        full->runAction(Action::getSkillFullAction());
    }
    if (!bottle.button) return;
    auto fill = engine::Sprite::createWithSpriteFrameName(kFullFrames[skill]);
    engine::Size s = bottle.button->getContentSize();
    fill->setPosition(s.width / 2, s.height / 2 - 17);
    bottle.button->addChild(fill, z);
    std::vector<engine::FiniteActionPtr> steps;
    if (delay > 0) steps.push_back(engine::DelayTime::create(delay));
    if (auto anim = engine::AnimationCache::instance().getAnimation(kFullAnims[skill]))
        steps.push_back(engine::Animate::create(anim));
    // Nothing to wait for and nothing to play: the fill goes at once.
    if (steps.empty()) {
        fill->removeFromParent();
        return;
    }
    steps.push_back(engine::RemoveSelf::create());
    fill->runAction(engine::Sequence::create(steps));
}

void GameSceneUI::fillSkill(int skill) {
    if (skill < 1 || skill > 4) return;
    SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    showBottleFull(skill, 0.2f, 5);
    GameLogic.addBooster_purchase(kPurchaseSlot[skill]);
    bottle.currBubbleCount = 0;
    bottle.charged = true;
    bottle.percent = bottle.showPercent = 100;
    setSkillBarPercent(skill, 100);
    PlayEffect(Res::SkillReadyEffect);
}

void GameSceneUI::emptyAllSkills() {
    for (int i = 1; i <= 4; ++i) {
        SkillBtn& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
        bottle.charged = false;
        bottle.currBubbleCount = 0;
        bottle.percent = bottle.showPercent = 0;
        setSkillBarPercent(i, 0);
        if (bottle.skillFullImg) {
            bottle.skillFullImg->stopAllActions();
            bottle.skillFullImg->setVisible(false);
        }
    }
    PlayEffect(Res::EmptySkillEffect);
}

void GameSceneUI::disableSkillTouch() { setSkillTouch(false); }
void GameSceneUI::enableSkillTouch() { setSkillTouch(true); }

void GameSceneUI::setSkillTouch(bool on) {
    for (const SkillBtn& bottle : skillBtnTable)
        if (auto button = std::dynamic_pointer_cast<engine::ui::Widget>(bottle.button); button && bottle.active)
            button->setTouchEnabled(on);
}

engine::Vec2 GameSceneUI::bottlePosition(int skill) const {
    const SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    auto level = GameLogic.layer();
    if (!bottle.button || !level || !bottle.button->getParent()) return {};
    return level->convertToNodeSpace(bottle.button->getParent()->convertToWorldSpace(bottle.button->getPosition()));
}

void GameSceneUI::skillBtnClicked(int skill) {
    auto& g = GameLogic;
    g.teachText = false;
    g.teaching = false;
    g.processTeach();
    if (g.ballNum <= 0) return;
    const SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    if (bottle.charged) {
        loadSkill(skill);
        return;
    }
    g.enableTouchForSkillTeach();
    g.processTeach();
    showBuyBoosterDlg(g.skillMap[skill]);
}

void GameSceneUI::loadSkill(int skill) {
    auto& g = GameLogic;
    SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    Analytics::recUseBooster(g.skillMap[skill], 1, kSkillPrice);
    bottle.charged = false;
    bottle.percent = bottle.showPercent = 0;
    setSkillBarPercent(skill, 0);
    g.btnSkillUsed = true;
    g.changingSkillBubble = true;
    ++g.useSkillNum;
    PlayEffect(Res::SkillFlyEffect);
    if (auto full = bottle.skillFullImg) {
        full->stopAllActions();
        full->runAction(engine::FadeOut::create(1));
    }

    auto level = g.layer();
    const engine::Vec2 ready = g.readyBubblePos;
    if (level && bottle.button) {
        engine::Size s = bottle.button->getContentSize();
        engine::Vec2 from = level->convertToNodeSpace(bottle.button->convertToWorldSpace({s.width / 2, s.height / 2 - 17}));
        const std::string n = std::to_string(skill);
        // One description for every skill; the picture gives the colour.
        if (auto spark = playParticleBurst(level, "Particle/jinengjihuo_red.plist", from, kSkillParticleZ, 1,
                                           "Particle/jinengjihuo_" + n + ".png")) {
            spark->setTag(bottle.tag);
            spark->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kSparkWait), engine::MoveTo::create(kSparkFlight, ready)}));
        }
    }
    // The arming waits for the spark's flight, on the level layer, so that
    // a spark gone early cannot leave the launcher waiting for ever.
    auto arm = [skill, ready] {
        auto& logic = GameLogic;
        playParticleBurst(logic.layer(), "Particle/fst_jineng_light.plist", ready, kSkillParticleZ, 1,
                          "Particle/fst_jineng_light_" + std::to_string(skill) + ".png");
        logic.changeShootBubbleToSkillBubble(400 + skill);
        logic.enableTouchForSkillTeach();
        logic.view().updateReadyBubbleBg(skill);
        auto settle = [] { GameLogic.changingSkillBubble = false; };
        if (auto lay = logic.layer()) delayCall(kArmedSettle, settle, lay);
        else settle();
    };
    if (level) delayCall(kSparkWait + kSparkFlight, arm, level);
    else arm();
}
