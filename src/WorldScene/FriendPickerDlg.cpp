/*
 * Runs the shared life of a friend picker: show starts the in-motion and fills the list, taps
 * change the selection, and send passes the ticked ids to the subclass. The rows' flags, their
 * check boxes, selectedFriendsNumber and the select-all box describe one selection, so whatever
 * changes one must bring the others along and end with refreshSendButton. Rebuilding the list
 * drops the earlier selection. Closing goes through beginHide and the out-motion before the host's
 * next step.
 */
#include "WorldScene/FriendPickerDlg.h"

#include <algorithm>
#include <cmath>

#include "Common/Action.h"
#include "Common/DlgHost.h"
#include "Common/GlobalData.h"
#include "Common/LifeRequests.h"
#include "Common/RunGlobals.h"
#include "Facebook/FriendPicture.h"
#include "Lang/Language.h"
#include "Lib/NativeBridge.h"
#include "Lib/NodeUtil.h"
#include "Lib/UILoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kPictureSide = 54;
}

void FriendPickerDlg::init() {
    openLayout("WorldScene/InviteFriendDlg.csb", gUpDlgPos);
    bindButton("BtnInviteFriends", &FriendPickerDlg::sendBtnClicked);
    bindButton("BtnCloseInviteFriendDlg", &FriendPickerDlg::closeBtnClicked);
    sendBtn = control<engine::ui::Widget>("BtnInviteFriends");
    selectAllBox = control<engine::ui::CheckBox>("CheckBoxSelectAll");
    friendView = control<engine::ui::ScrollView>("FriendView");
    if (sendBtn) sendBtn->runAction(Action::getButtonStandbyAction());
    setLabel("Title", gLanguage[titleKey()]);
    setLabel("LabelSendAll", gLanguage["SendAll"]);
    setLabel("LabelSelectAll", gLanguage["SelectAll"]);
    if (selectAllBox) {
        // The dialog holds the box and the box holds this listener, so a strong pointer here would
        // keep the dialog alive for good.
        std::weak_ptr<FriendPickerDlg> weak = std::static_pointer_cast<FriendPickerDlg>(shared_from_this());
        selectAllBox->setEventListener([weak](engine::ui::CheckBox*, engine::ui::CheckBox::Event e) {
            if (auto self = weak.lock()) self->selectAll(e == engine::ui::CheckBox::Event::Selected);
        });
    }
}

float FriendPickerDlg::pictureScale() const { return isAndroid() ? 0.8f : 1.3f; }

std::optional<std::vector<FriendPickerDlg::Friend>> FriendPickerDlg::friends() const {
    // No value means the list is not known yet, while an empty vector means the player has no
    // friends to show; fillList treats the two differently.
    if (!GlobalData.UserFriendsList) return std::nullopt;
    std::vector<Friend> out;
    for (const auto& [id, info] : *GlobalData.UserFriendsList) out.push_back({id, info.name, info.pictureUrl});
    return out;
}

// Odd k goes to the left column and even k to the right, and y is the row's centre measured up
// from the bottom of the inner container. With k = 3, n = 5, width 400 and height 200, the inner
// height is max(200, 96 * 3) = 288, x is 100 and y is 288 - 192 + 48 = 144.
engine::Vec2 FriendPickerDlg::rowPlace(int k, int n, float width, float height) {
    const float inner = std::max(height, kRowHeight * std::ceil(static_cast<float>(n) / 2));
    const float x = (k % 2 == 1 ? 0.25f : 0.75f) * width;
    return {x, inner - kRowHeight * std::ceil(static_cast<float>(k) / 2) + kRowHeight / 2};
}

void FriendPickerDlg::show() {
    if (!beginShow()) return;
    std::weak_ptr<FriendPickerDlg> weak = std::static_pointer_cast<FriendPickerDlg>(shared_from_this());
    // onShown waits for the motion's end, while the list is filled at once, so known friends are
    // already there as the dialog slides in.
    runAction(Action::getUpDlgInAction([weak] {
        if (auto self = weak.lock()) self->onShown();
    }));
    fillList(friends());
}

// Starts from an empty list and a count of 0 each time, so it can be called again on an open
// dialog when friends arrive late.
void FriendPickerDlg::fillList(const std::optional<std::vector<Friend>>& list) {
    askFriendsList.clear();
    selectedFriendsNumber = 0;
    if (friendView) friendView->removeAllChildren();
    if (selectAllBox) {
        selectAllBox->setEnabled(true);
        selectAllBox->setBright(true);
        selectAllBox->setSelected(false);
    }
    // An unknown list leaves the select-all box enabled but unticked; a known empty one also greys
    // it out.
    if (!list) {
        refreshSendButton();
        return;
    }
    if (list->empty() && selectAllBox) {
        selectAllBox->setEnabled(false);
        selectAllBox->setBright(false);
    }
    const int n = static_cast<int>(list->size());
    const float w = friendView ? friendView->getContentSize().width : 0;
    const float h = friendView ? friendView->getContentSize().height : 0;
    // This height must follow the same formula as rowPlace, with the same n, or the first row
    // would not stand at the top of the scrolled area.
    if (friendView) friendView->setInnerContainerSize({w, std::max(h, kRowHeight * std::ceil(n / 2.0f))});
    int k = 0;
    for (const auto& f : *list) {
        // Only accepted friends advance k, so a skipped id leaves no hole between the rows.
        if (!isSocialId(f.id)) continue;
        ++k;
        FriendRow row;
        row.id = f.id;
        row.name = f.name;
        row.url = f.url;
        row.selected = true;
        row.node = engine::ui::loadLayout("WorldScene/FriendProfile.csb");
        if (!row.node) continue;
        row.node->setPosition(rowPlace(k, n, w, h));
        row.nameLabel = UILoader::seekNodeByName(row.node, "Name");
        row.imageNode = UILoader::seekNodeByName(row.node, "ImageNode");
        row.imageFrame = UILoader::seekNodeByName(row.node, "ImageFrame");
        row.checkBox = UILoader::seek<engine::ui::CheckBox>(row.node, "CheckBox");
        row.button = UILoader::seek<engine::ui::Widget>(row.node, "FriendBtn");
        SafeSetString(row.nameLabel, f.name);
        if (row.checkBox) {
            row.checkBox->setSelected(true);
            // The row's button answers for the whole row.
            row.checkBox->setTouchEnabled(false);
        }
        if (row.imageNode) {
            row.imageNode->setScale(pictureScale());
            FriendPicture::show(row.imageNode, f.id, f.url, kPictureSide);
        }
        if (row.button) {
            // The button covers a row inside the scroll view; letting touches through keeps a drag
            // that begins on a row able to scroll the list.
            row.button->setSwallowTouches(false);
            row.button->setPropagateTouchEvents(true);
            std::weak_ptr<FriendPickerDlg> weak = std::static_pointer_cast<FriendPickerDlg>(shared_from_this());
            // The id is captured rather than the row, because the row is moved into askFriendsList
            // below and later rebuilds replace it.
            const std::string id = f.id;
            Action::bindClickStatic(row.button, [weak, id] {
                if (auto self = weak.lock()) self->toggleRow(id);
            });
        }
        if (friendView) friendView->addChild(row.node);
        askFriendsList.push_back(std::move(row));
    }
    // Counted from the rows really built, which can be fewer than n, since toggleRow compares this
    // number with the list's size.
    selectedFriendsNumber = static_cast<int>(askFriendsList.size());
    if (selectAllBox && selectedFriendsNumber > 0) selectAllBox->setSelected(true);
    if (friendView) friendView->jumpToTop();
    refreshSendButton();
}

void FriendPickerDlg::refreshSendButton() {
    if (!sendBtn) return;
    // Before any list is known the button stays as the layout has it.
    const bool any = selectedFriendsNumber > 0;
    sendBtn->setEnabled(any);
    sendBtn->setBright(any);
}

// Flips one row and moves the count by one. With three rows ticked, unticking one gives 2 and
// clears the select-all box; ticking it again gives 3 of 3 and sets it. An id that is not in the
// list changes nothing.
void FriendPickerDlg::toggleRow(const std::string& id) {
    auto it = std::find_if(askFriendsList.begin(), askFriendsList.end(), [&](const FriendRow& r) { return r.id == id; });
    if (it == askFriendsList.end()) return;
    it->selected = !it->selected;
    if (it->checkBox) it->checkBox->setSelected(it->selected);
    selectedFriendsNumber += it->selected ? 1 : -1;
    if (selectAllBox)
        selectAllBox->setSelected(selectedFriendsNumber == static_cast<int>(askFriendsList.size()) &&
                                  selectedFriendsNumber > 0);
    refreshSendButton();
}

void FriendPickerDlg::selectAll(bool selected) {
    for (auto& r : askFriendsList) {
        r.selected = selected;
        if (r.checkBox) r.checkBox->setSelected(selected);
    }
    // Set outright instead of counted up or down, so it is right whatever mix of rows was ticked
    // before.
    selectedFriendsNumber = selected ? static_cast<int>(askFriendsList.size()) : 0;
    if (selectAllBox) selectAllBox->setSelected(selected);
    refreshSendButton();
}

// Keeps the list's order and puts no comma at either end: rows 7, 8 and 9 with 8 unticked give
// "7,9", and no ticked row gives an empty string.
std::string FriendPickerDlg::selectedIds() const {
    std::string ids;
    for (const auto& r : askFriendsList) {
        if (!r.selected) continue;
        if (!ids.empty()) ids += ",";
        ids += r.id;
    }
    return ids;
}

void FriendPickerDlg::sendBtnClicked() {
    if (!isOpen()) return;
    const std::string ids = selectedIds();
    // Checked apart from the button's enabled state, so send is never called from here with an
    // empty string.
    if (ids.empty()) return;
    send(ids);
}

void FriendPickerDlg::closeBtnClicked() { hide(); }

void FriendPickerDlg::hide() {
    // A refused beginHide stops here, so a repeated close does not start a second exit or run
    // closeStep twice.
    if (!beginHide()) return;
    std::weak_ptr<FriendPickerDlg> weak = std::static_pointer_cast<FriendPickerDlg>(shared_from_this());
    runExit(Action::getUpDlgOutAction(), [weak] {
        if (auto self = weak.lock()) self->closeStep();
    });
}

// Runs once the out-motion is over; with the host already gone there is nothing to restore.
void FriendPickerDlg::closeStep() {
    if (auto h = host()) h->restoreDlg();
}
