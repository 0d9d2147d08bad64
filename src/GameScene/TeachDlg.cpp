/*
 * Loads a picture panel and a text strip as children of one node, all hidden, and shows each by
 * its own flag together with the node's. A picture takes the host's mask and one place in its
 * dialog count, with counted_ remembering that they are held; OK gives both back and then runs the
 * stored continuation. The strip touches neither. The scene is held weakly and the host is looked
 * up at each use, so these steps are skipped once the scene is gone.
 */
#include "GameScene/TeachDlg.h"

#include <algorithm>

#include "Common/Action.h"
#include "Common/DlgBase.h"
#include "Common/DlgHost.h"
#include "Common/RunGlobals.h"
#include "Common/SceneBase.h"
#include "Common/SceneSwitch.h"
#include "Lang/Language.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"

namespace {

constexpr int kPanelZ = 100;
constexpr float kMapTextDrop = 250;
// The least room on the map between the strip and the screen's bottom.
constexpr float kMapTextMargin = 20;

}  // namespace

// init() calls shared_from_this(), which works only once a shared_ptr owns the object, so it
// cannot run in the constructor.
std::shared_ptr<TeachDlg> TeachDlg::createTeachDlg(std::weak_ptr<SceneBase> scene) {
    auto dlg = std::make_shared<TeachDlg>(std::move(scene));
    dlg->init();
    return dlg;
}

std::shared_ptr<DlgHost> TeachDlg::host() const {
    auto s = scene_.lock();
    return s ? s->ui : nullptr;
}

void TeachDlg::init() {
    auto s = scene_.lock();
    // If the scene is already gone the name is empty, and the panels are placed as on the map.
    const std::string sceneName = s ? s->name : std::string();
    const bool inLevel = sceneName == "GameScene";

    graphTeachDlg = engine::ui::loadLayout("GameScene/GraphTeachDlg.csb");
    addChild(graphTeachDlg, kPanelZ);
    graphTeachDlg->setVisible(false);
    SafeSetString(UILoader::seekNodeByName(graphTeachDlg, "Title"), gLanguage["CheckIt"]);
    SafeSetString(UILoader::seekNodeByName(graphTeachDlg, "LabelOk"), gLanguage["OK"]);
    if (auto ok = UILoader::seek<engine::ui::Button>(graphTeachDlg, "BtnOk")) {
        ok->runAction(Action::getButtonStandbyAction());
        std::weak_ptr<TeachDlg> weak = std::static_pointer_cast<TeachDlg>(shared_from_this());
        Action::bindClick(ok, [weak] {
            if (auto self = weak.lock()) self->graphTeachOkBtnClicked();
        });
    }
    const double r = GetFrameAspect();
    if (r < 16.0 / 9.0) {
        // Narrow frames: the panel grows (in the level) about the centre of
        // the screen.
        const float scale = GetDlgScale(sceneName);
        graphTeachDlg->setScale(scale);
        // The downward shift grows as the frame gets squarer: nothing at 16:9, 62.5 units at an
        // aspect of 1.5, 100 at 4:3. The sideways part reduces to -(scale - 1) * 1000 / 3, so a
        // scale of 1.3 moves the panel 100 units left.
        if (inLevel)
            graphTeachDlg->setPosition(static_cast<float>(-(1 - (2 - scale)) * 1000 / 3),
                                       static_cast<float>(-100 * (16.0 / 9.0 - r) / (4.0 / 9.0)));
    }

    textTeachDlg = engine::ui::loadLayout("GameScene/TextTeachDlg.csb");
    addChild(textTeachDlg, kPanelZ);
    textTeachDlg->setVisible(false);
    float y = r < 16.0 / 9.0 ? -80 : 0;
    // On the map the strip sits below the level-entry dialog, whose trays
    // it speaks of; in the level it stands between the board and the
    // launcher.
    if (!inLevel) {
        y -= kMapTextDrop;
        // Where the fit cuts the design's bottom off (a 4:3 tablet) it rises
        // to stay whole on screen.
        if (auto bg = UILoader::seekNodeByName(textTeachDlg, "Bg")) {
            // The lower edge of the background within the strip, taking its position as its
            // centre. With a centre at 400 and a height of 200 the edge is at 300; with the
            // visible origin at 0, y may not go below -280. A y of -250 then stays, and -330 is
            // raised to -280.
            const float bottom = bg->getPositionY() - bg->getContentSize().height * bg->getScaleY() / 2;
            y = std::max(y, gVisibleOrigin.y + kMapTextMargin - bottom);
        }
    }
    textTeachDlg->setPositionY(y);
    setVisible(false);
}

void TeachDlg::showGraphTeachDlg(const GraphTeachRow& lesson, std::function<void()> then) {
    afterPicture_ = std::move(then);
    SafeSetString(UILoader::seekNodeByName(graphTeachDlg, "TechText"), lesson.Text);
    if (auto holder = UILoader::seekNodeByName(graphTeachDlg, "TeachImgNode")) {
        holder->removeAllChildren();
        auto picture = engine::Sprite::create(lesson.PicName);
        // A picture larger than its place is shown whole.
        engine::Size room = holder->getContentSize(), size = picture->getContentSize();
        // The 1 in the list keeps small pictures from being enlarged. A picture of 800 by 400 in a
        // room of 400 by 300 gets min(1, 0.5, 0.75) = 0.5. A zero size would spoil the division,
        // so the scale is then left alone.
        if (room.width > 0 && room.height > 0 && size.width > 0 && size.height > 0)
            picture->setScale(std::min({1.f, room.width / size.width, room.height / size.height}));
        picture->setPosition(room.width / 2, room.height / 2);
        holder->addChild(picture);
    }
    graphTeachDlg->setVisible(true);
    setVisible(true);
    // A second lesson shown before OK replaces text, picture and continuation but takes no second
    // mask or count, since OK gives back only one.
    if (counted_) return;
    counted_ = true;
    if (auto h = host()) {
        h->addBlackMask();
        h->addDlgNest();
    }
}

void TeachDlg::showTextTeachDlg(const std::string& text) {
    SafeSetString(UILoader::seekNodeByName(textTeachDlg, "TechText"), text);
    textTeachDlg->setVisible(true);
    setVisible(true);
}

void TeachDlg::hideTextTeach() { textTeachDlg->setVisible(false); }

// Both flags count: hiding a panel leaves the node itself visible, so the node's flag alone says
// nothing about which lesson is up.
bool TeachDlg::pictureShowing() const { return isVisible() && graphTeachDlg->isVisible(); }
bool TeachDlg::textShowing() const { return isVisible() && textTeachDlg->isVisible(); }

// A tap that comes after the panel is hidden is ignored, so one showing cannot run its
// continuation twice.
void TeachDlg::graphTeachOkBtnClicked() {
    if (!graphTeachDlg->isVisible()) return;
    graphTeachDlg->setVisible(false);
    if (counted_) {
        counted_ = false;
        if (auto h = host()) {
            h->removeDlgNest();
            h->removeBlackMask();
        }
    }
    if (afterPicture_) afterPicture_();
}
