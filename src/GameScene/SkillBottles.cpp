// The skill bottles of the level HUD: one per skill of the level, showing
// the rules' count (GameLogic's skillBottles) as it fills; a tap on a full
// bottle loads the skill into the ready bubble, a tap on one that is not
// full offers to buy a charge.
//
// The controls ("Skill" i, "SkillLoadingBar" i, "SkillFull" i of the
// bottom bar) only show the count, so the same rules run where there is no
// bottom bar. The shown fill follows the counted one every frame
// (advanceBottleFills).
#include "Common/Action.h"
#include "Common/Analytics.h"
#include "Common/Res.h"
#include "Common/SceneBase.h"
#include "Conf/BoosterConfig.h"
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

// Indexed by skill number, 1 to 4. Slot 0 is only a filler, so a skill must pass the range check
// before it is used as an index here or in kFullAnims.
const char* const kFullFrames[] = {"", "red_skill_full_01.png", "yellow_skill_full_01.png", "blue_skill_full_01.png",
                                   "green_skill_full_01.png"};
const char* const kFullAnims[] = {"", "RedBottleFull", "YellowBottleFull", "BlueBottleFull", "GreenBottleFull"};

}  // namespace

// All four slots are rebuilt from a fresh SkillBtn, whether or not the level uses the skill, so
// fills and controls from an earlier call are dropped. A skill the level lacks keeps its slot, but
// its button is hidden, takes no touch and gets no click handler.
void GameSceneUI::initSkillBtns(const std::array<bool, 4>& skills) {
    SafeSetVisible(UILoader::seekNodeByName(bottomUI, "FireSkillFull"), false);
    for (int i = 1; i <= 4; ++i) {
        SkillBtn& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
        bottle = SkillBtn{};
        // Tags run from 401 to 404. launchSkill gives the same tag to the spark that leaves this
        // bottle.
        bottle.tag = 400 + i;
        bottle.active = skills[static_cast<size_t>(i - 1)];
        const std::string n = std::to_string(i);
        auto button = UILoader::seek<engine::ui::Button>(bottomUI, "Skill" + n);
        bottle.button = button;
        bottle.skillLoadingbar = UILoader::seekNodeByName(bottomUI, "SkillLoadingBar" + n);
        bottle.skillFullImg = UILoader::seekNodeByName(bottomUI, "SkillFull" + n);
        SafeSetVisible(bottle.skillFullImg, false);
        setSkillBarPercent(i, 0);
        // Without a button the slot still has its tag, active flag and fill, which is enough for
        // the other methods: they test the controls before touching them.
        if (!button) continue;
        button->setTag(bottle.tag);
        button->setVisible(bottle.active);
        button->setTouchEnabled(bottle.active);
        if (!bottle.active) continue;
        // The table holds the button and the button holds its handler, so a strong pointer here
        // would close a circle and keep the HUD alive.
        std::weak_ptr<GameSceneUI> weak = std::static_pointer_cast<GameSceneUI>(shared_from_this());
        Action::bindClickStatic(
            button,
            [weak, i] {
                if (auto self = weak.lock()) self->skillBtnClicked(i);
            },
            [] { return GameLogic.canUseSkill(); });
    }
}

// Moves the bar alone. The slot's percent and showPercent stay as they are, so a caller that jumps
// to a value has to set those as well, as fillSkill does.
void GameSceneUI::setSkillBarPercent(int skill, double percent) {
    if (skill < 1 || skill > 4) return;
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(skillBtnTable[static_cast<size_t>(skill - 1)].skillLoadingbar);
    if (bar) bar->setPercent(static_cast<float>(percent));
}

// Only the target is stored; showPercent and the bar are left for the frame step to bring along.
// The ready sound plays on each call with 100 or more, not just on the first.
void GameSceneUI::showBottleFill(int skill, double percent) {
    if (skill < 1 || skill > 4) return;
    skillBtnTable[static_cast<size_t>(skill - 1)].percent = percent;
    if (percent >= 100) PlayEffect(Res::SkillReadyEffect);
}

// Two things light up: the full image, which stays on, and an extra sprite on the button, which
// plays once and removes itself. The image may still be fading from launchSkill, so its actions
// are stopped and its opacity is put back to 255 before the new action starts.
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
    // The centre of the button, 17 units lower: a button of 100 by 120 gives (50, 43). launchSkill
    // starts its spark from the same point.
    fill->setPosition(s.width / 2, s.height / 2 - 17);
    bottle.button->addChild(fill, z);
    std::vector<engine::FiniteActionPtr> steps;
    if (delay > 0) steps.push_back(engine::DelayTime::create(delay));
    // If the animation is not found, the still frame stays for the delay alone, 0.2 seconds when
    // called from fillSkill.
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

// Fills the bottle in one step. Target and shown fill both become 100, so the frame step has no
// gap left to animate, unlike after showBottleFill.
void GameSceneUI::fillSkill(int skill) {
    if (skill < 1 || skill > 4) return;
    SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    showBottleFull(skill, 0.2f, 5);
    bottle.percent = bottle.showPercent = 100;
    setSkillBarPercent(skill, 100);
    PlayEffect(Res::SkillReadyEffect);
}

// Resets the display of all four bottles, active or not, with one sound for the lot. The full
// images' actions are stopped before hiding, so that a later showBottleFull starts afresh.
void GameSceneUI::emptyAllSkills() {
    for (int i = 1; i <= 4; ++i) {
        SkillBtn& bottle = skillBtnTable[static_cast<size_t>(i - 1)];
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

// Bottles of skills the level lacks are passed over; switching touch on again must not wake the
// ones initSkillBtns turned off.
void GameSceneUI::setSkillTouch(bool on) {
    for (const SkillBtn& bottle : skillBtnTable)
        if (auto button = std::dynamic_pointer_cast<engine::ui::Widget>(bottle.button); button && bottle.active)
            button->setTouchEnabled(on);
}

// The button's position is given in its parent's space, so the parent converts it to world space
// and the level then takes it into its own. A bad skill or a missing control gives the zero
// vector, which callers cannot tell from a real position at the origin.
engine::Vec2 GameSceneUI::bottlePosition(int skill) const {
    if (skill < 1 || skill > 4) return {};
    const SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    auto level = scene();
    if (!bottle.button || !level || !bottle.button->getParent()) return {};
    return level->convertToNodeSpace(bottle.button->getParent()->convertToWorldSpace(bottle.button->getPosition()));
}

// A true result from the rules means the tap should open the purchase dialog; otherwise nothing
// more is done here. The skill is used as an index unchecked, and the handlers bound above pass 1
// to 4.
void GameSceneUI::skillBtnClicked(int skill) {
    if (GameLogic.tapSkillBottle(skill)) showBuyBoosterDlg(std::string(kSkillIds[static_cast<size_t>(skill)]));
}

// The bottle is emptied first, even when no spark can be shown. The full image only fades over one
// second and stays visible, which is why showBottleFull has to restore its opacity.
void GameSceneUI::launchSkill(int skill, engine::Vec2 to, float wait, float flight) {
    if (skill < 1 || skill > 4) return;
    SkillBtn& bottle = skillBtnTable[static_cast<size_t>(skill - 1)];
    bottle.percent = bottle.showPercent = 0;
    setSkillBarPercent(skill, 0);
    PlayEffect(Res::SkillFlyEffect);
    if (auto full = bottle.skillFullImg) {
        full->stopAllActions();
        full->runAction(engine::FadeOut::create(1));
    }
    auto level = scene();
    if (!level || !bottle.button) return;
    engine::Size s = bottle.button->getContentSize();
    // This point lies in the button's own space, so the button converts it, not its parent as in
    // bottlePosition.
    engine::Vec2 from = level->convertToNodeSpace(bottle.button->convertToWorldSpace({s.width / 2, s.height / 2 - 17}));
    // One description for every skill; the picture gives the colour.
    if (auto spark = playParticleBurst(level, "Particle/jinengjihuo_red.plist", from, kSkillParticleZ, 1,
                                       "Particle/jinengjihuo_" + std::to_string(skill) + ".png")) {
        spark->setTag(bottle.tag);
        // The spark rests at the bottle for `wait` seconds, then moves. With 0.5 and 0.3 it
        // arrives 0.8 seconds after the call. `to` has to be in the level's space, like `from`.
        spark->runAction(engine::Sequence::create({engine::DelayTime::create(wait), engine::MoveTo::create(flight, to)}));
    }
}
