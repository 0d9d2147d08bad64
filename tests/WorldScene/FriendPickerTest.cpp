// The ask-for-lives picker on the map: how it fills from the friend list,
// its selection, what its send hands the native layer and how it closes.

#include <gtest/gtest.h>

#include "Common/DlgHost.h"
#include "Common/SocialSession.h"
#include "MapFixture.h"
#include "WorldScene/LifeDialogs.h"
#include "WorldScene/FBAskForLifeDialog.h"
#include "WorldScene/FBAskForUnlockDialog.h"
#include "WorldScene/FBInviteFriendsDialog.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ScrollView.h"

namespace testsupport {
namespace {

using nlohmann::json;

// Friends with made-up ids are put into GlobalData.UserFriendsList before the map is entered, the
// picker is opened from the host, and its work is judged by the ticks on its rows and by the calls
// recorded at the native layer. open() clears that record last, so what a test reads there comes
// from its own clicks. The ids are map keys and sort as text: up to nine friends the order is 101
// to 109, while a tenth, 1010, would land right after 101. Closing is checked by the host's dialog
// count, and the last test reads a friend string without a map.
std::map<std::string, FriendInfo> friends(int n) {
    std::map<std::string, FriendInfo> out;
    for (int i = 1; i <= n; ++i) out["10" + std::to_string(i)] = {"Friend " + std::to_string(i), "", {}};
    return out;
}

class AskForLivesPicker : public MapTest {
protected:
    void open(engine::Platform p = engine::Platform::iPhone) {
        // The native login question is answered with a prepared reply, so no real login takes
        // place.
        asPlatform(p, {{"FacebookHelper.isFacebookLogin", {{"result", 1}}}});
        UserData["FirstEnter"] = false;
        saleInItsPause();
        enterMap("");
        wait(0.1);
        host()->showAskForLifeDlg();
        wait(0.5);
        engine::native::clearRecordedCalls();
    }
    // Valid after open(), which makes the host create the dialog.
    FBAskForLifeDialog& picker() { return *host()->askForLifeDlg; }
    std::vector<bool> boxes() {
        std::vector<bool> out;
        // Ticks come in row order, and a row without a box counts as unticked.
        for (const auto& r : picker().askFriendsList) out.push_back(r.checkBox && r.checkBox->isSelected());
        return out;
    }
};

TEST_F(AskForLivesPicker, TheListFollowsWhatIsKnownOfTheFriends) {
    struct Case {
        const char* name;
        // An empty optional means the list is not known yet, an empty map that it is known and has
        // nobody in it. Send is disabled for both, but select-all stays enabled while the list is
        // unknown.
        std::optional<std::map<std::string, FriendInfo>> list;
        bool selectAllEnabled;
    } cases[] = {
        {"not downloaded", std::nullopt, true},
        {"no friends", std::map<std::string, FriendInfo>{}, false},
        {"three friends", friends(3), true},
        {"nine friends", friends(9), true},
    };
    for (const auto& c : cases) {
        // Each case needs a new start, since a picker left from the case before would still hold
        // its rows.
        startAfresh();
        GlobalData.UserFriendsList = c.list;
        open();
        const size_t n = c.list ? c.list->size() : 0;
        ASSERT_EQ(picker().askFriendsList.size(), n) << c.name;
        EXPECT_EQ(picker().selectedFriendsNumber, static_cast<int>(n)) << c.name;
        EXPECT_EQ(boxes(), std::vector<bool>(n, true)) << c.name << ": every row starts ticked";
        EXPECT_EQ(picker().selectAllBox->isEnabled(), c.selectAllEnabled) << c.name;
        EXPECT_EQ(picker().sendBtn->isEnabled(), n > 0) << c.name;
        const auto view = picker().friendView->getContentSize();
        // Rows stand two to a line, 96 high, and (n + 1) / 2 rounds an odd count up: nine friends
        // need 5 lines, 480 in all. A short list still fills the view, hence the maximum.
        const float inner = std::max(view.height, 96.f * static_cast<float>((n + 1) / 2));
        EXPECT_FLOAT_EQ(picker().friendView->getInnerContainerSize().height, inner) << c.name;
        for (size_t k = 1; k <= std::min<size_t>(n, 3); ++k) {
            const auto at = picker().askFriendsList[k - 1].node->getPosition();
            // Odd rows sit in the middle of the left half, even ones in the middle of the right.
            EXPECT_FLOAT_EQ(at.x, (k % 2 ? 0.25f : 0.75f) * view.width) << c.name << " row " << k;
            EXPECT_FLOAT_EQ(at.y, inner - 96.f * static_cast<float>((k + 1) / 2) + 48) << c.name << " row " << k;
        }
    }
}

TEST_F(AskForLivesPicker, TheTickedRowsAreWhatIsSent) {
    GlobalData.UserFriendsList = friends(3);
    socialSession::noteLogin();
    open();
    auto& p = picker();
    p.toggleRow("102");
    EXPECT_EQ(boxes(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(p.selectAllBox->isSelected());
    // Sent with 102 unticked; this is the one call expected in the record at the end.
    p.sendBtnClicked();
    p.selectAll(false);
    EXPECT_EQ(p.selectedFriendsNumber, 0);
    EXPECT_FALSE(p.sendBtn->isEnabled());
    EXPECT_FALSE(p.sendBtn->isBright());
    // The handler is called directly, past the disabled button, so it has to refuse an empty
    // selection by itself.
    p.sendBtnClicked();
    // The rows are ticked again one by one and out of order; select-all has to follow the count,
    // not the order.
    p.toggleRow("103");
    EXPECT_TRUE(p.sendBtn->isEnabled());
    p.toggleRow("101");
    p.toggleRow("102");
    EXPECT_TRUE(p.selectAllBox->isSelected()) << "every row selected ticks select-all";

    const auto& calls = engine::native::recordedCalls();
    ASSERT_EQ(calls.size(), 1u) << "nothing is sent with no row ticked";
    EXPECT_EQ(calls[0].key(), "FacebookHelper.AskForLife");
    EXPECT_EQ(calls[0].table->at("id").asText(), "101,103");
    EXPECT_EQ(calls[0].table->at("message").asText(), gLanguage["NeedLives"]);
    EXPECT_TRUE(p.isOpen()) << "the picker stays open";
}

TEST_F(AskForLivesPicker, OnAndroidTheLifeObjectGoesWithTheIds) {
    GlobalData.UserFriendsList = friends(2);
    Config["LifeGraphObjectID"] = "9876543210987654";
    open(engine::Platform::Android);
    picker().sendBtnClicked();
    const auto& calls = engine::native::recordedCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Android gets its values as two arguments in a fixed order, where the iPhone call above
    // carries a table with named fields.
    EXPECT_EQ(calls[0].key(), "AppActivity.askForLife");
    ASSERT_EQ(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[0].args[0].asText(), "101,102");
    EXPECT_EQ(calls[0].args[1].asText(), "9876543210987654");
}

TEST_F(AskForLivesPicker, ClosingCountsTheDialogOutOnce) {
    GlobalData.UserFriendsList = friends(1);
    open();
    const int before = host()->dlgNest;
    picker().closeBtnClicked();
    // This second click arrives while the dialog is still closing and must not lower the count
    // again.
    picker().closeBtnClicked();
    wait(1.0);
    EXPECT_FALSE(picker().isOpen());
    EXPECT_EQ(host()->dlgNest, before - 1);
    EXPECT_FALSE(host()->maskLayer);
}

TEST_F(AskForLivesPicker, TheUnlockTwinClosesWithOneCountToo) {
    GlobalData.UserFriendsList = friends(1);
    open();
    picker().closeBtnClicked();
    wait(1.0);
    // The picker has to be counted out first, so that the twin's opening and closing can be read
    // as 0, 1 and 0.
    ASSERT_EQ(host()->dlgNest, 0);
    auto twin = FBAskForUnlockDialog::create(mapScene());
    host()->addChild(twin, 1001);
    twin->show();
    wait(0.5);
    EXPECT_EQ(host()->dlgNest, 1);
    twin->closeBtnClicked();
    wait(1.0);
    EXPECT_EQ(host()->dlgNest, 0) << "never below 0";
}

TEST_F(AskForLivesPicker, TheBuyLivesAskButtonLeadsToThePickerOnlyWhenLoggedIn) {
    GlobalData.UserFriendsList = friends(2);
    asPlatform(engine::Platform::iPhone, {{"FacebookHelper.isFacebookLogin", {{"result", 1}}},
                                          {"AppController.JudgeNetworkStatus", {{"result", 1}}}});
    UserData["FirstEnter"] = false;
    saleInItsPause();
    enterMap("");
    wait(0.1);
    // The order matters: noteLogin() is not undone within the loop, so the logged-out pass comes
    // first. The native replies are the same in both, which leaves the noted login as the
    // difference.
    for (bool loggedIn : {false, true}) {
        if (loggedIn) socialSession::noteLogin();
        host()->showBuyLifeDlg();
        wait(0.6);
        host()->buyLifeDlg->btnAskFriendClicked();
        wait(1.0);
        EXPECT_EQ(host()->buyLifeDlg->isOpen(), !loggedIn);
        // The picker may not exist yet in the first pass, so the pointer is tested before
        // isOpen().
        EXPECT_EQ(host()->askForLifeDlg && host()->askForLifeDlg->isOpen(), loggedIn);
        EXPECT_EQ(host()->dlgNest, 1) << "one dialog counted, whichever shows";
        // Logged out, the buy dialog stays open and is closed here, so the second pass also starts
        // with none counted.
        if (!loggedIn) host()->buyLifeDlg->closeBtnClicked();
        wait(1.0);
    }
}

TEST(InvitableFriends, TheNativeRecordsAreReadWhole) {
    // Records are split at $, and a name may itself contain #: the first # ends the id and the
    // last one starts the address, which leaves B#o#b between them. The empty piece between the
    // two $ signs, the record with a single # and the one whose id is "x y" are dropped, so two
    // remain.
    auto list = FBInviteFriendsDialog::readInvitableFriends("1#Ann#http://p/1$$2#B#o#b#http://p/2$3#NoUrl$x y#Z#u");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "1");
    EXPECT_EQ(list[0].url, "http://p/1");
    EXPECT_EQ(list[1].name, "B#o#b");
}

}  // namespace
}  // namespace testsupport
