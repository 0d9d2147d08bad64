#pragma once
// A friend picker: the player's friends in two columns, each with its
// picture, name and check box, a select-all box and a send button. The
// ask-for-lives picker, its twin for an episode lock and the invitation
// picker are this dialog with their own title and send action.
//
// Every row starts selected with its box ticked, so what the send button
// sends is what the boxes show. The send button is enabled only while at
// least one row is selected.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/DlgBase.h"

namespace engine::ui {
class Widget;
class CheckBox;
class ScrollView;
}  // namespace engine::ui

class FriendPickerDlg : public DlgBase {
public:
    struct FriendRow {
        std::string id, name, url;
        bool selected = false;
        std::shared_ptr<engine::Node> node, nameLabel, imageNode, imageFrame;
        std::shared_ptr<engine::ui::CheckBox> checkBox;
        std::shared_ptr<engine::ui::Widget> button;
    };
    struct Friend {
        std::string id, name, url;
    };

    void show();
    // The out-motion, then the host's closing step (see closeStep).
    void hide();

    // A row's button: selects or unselects it.
    void toggleRow(const std::string& id);
    // The select-all box ticked or cleared.
    void selectAll(bool selected);
    // The ids of the ticked rows joined by ",".
    std::string selectedIds() const;

    void sendBtnClicked();
    void closeBtnClicked();

    std::vector<FriendRow> askFriendsList;
    int selectedFriendsNumber = 0;
    std::shared_ptr<engine::ui::Widget> sendBtn;
    std::shared_ptr<engine::ui::CheckBox> selectAllBox;
    std::shared_ptr<engine::ui::ScrollView> friendView;

    // Where row k (from 1) of n stands in a list `width` wide and at least
    // `height` high.
    static engine::Vec2 rowPlace(int k, int n, float width, float height);
    static constexpr float kRowHeight = 96;

protected:
    explicit FriendPickerDlg(std::weak_ptr<SceneBase> scene) : DlgBase(std::move(scene)) {}
    void init() override;

    // The title's language key and the pictures' scale on this platform.
    virtual const char* titleKey() const = 0;
    virtual float pictureScale() const;
    // Whom the list shows; nothing while the friend list is not known.
    virtual std::optional<std::vector<Friend>> friends() const;
    // What the send button does with the ticked ids.
    virtual void send(const std::string& ids) = 0;
    // After the out-motion: the host's restoreDlg when a restore is pending,
    // else its processDlgOut (restoreDlg falls back to it).
    virtual void closeStep();
    // Once the in-motion has ended.
    virtual void onShown() {}

    // Rebuilds the list from these friends, all selected.
    void fillList(const std::optional<std::vector<Friend>>& list);
    void refreshSendButton();
};
