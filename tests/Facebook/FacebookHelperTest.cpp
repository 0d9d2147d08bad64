/*
 * Checks how login state, player id, logout and downloads pass through the native layer on each
 * platform. asPlatform() picks the platform, scripts the native answers under "Class.method" keys
 * and starts the record of calls anew, so it comes before each step under test. The tests then
 * compare both the result and the calls made, since an answer given without asking the native
 * layer is part of what is expected. Logout also moves a session number on and runs the registered
 * listeners.
 */
#include <gtest/gtest.h>

#include "Facebook/FacebookHelper.h"
#include "ServicesFixture.h"

using engine::Platform;
using nlohmann::json;

namespace {
class SocialState : public testsupport::ServicesTest {};
}  // namespace

TEST_F(SocialState, OnlyTheIPhoneAndIPadCanReportALogin) {
    struct Case {
        Platform platform;
        json answer;
        // No value means the platform has no login to report, which is kept apart from false, a
        // player who is not logged in.
        std::optional<bool> expected;
    } cases[] = {
        {Platform::iPhone, {{"result", 1}}, true},   {Platform::iPad, {{"result", 1}}, true},
        {Platform::iPhone, {{"result", 0}}, false},  {Platform::iPhone, {{"result", 2}}, false},
        {Platform::iPhone, {{"result", "1"}}, false}, {Platform::iPhone, {{"ok", false}}, false},
        {Platform::Android, {{"result", 1}}, false}, {Platform::Mac, {{"result", 1}}, std::nullopt},
        {Platform::Windows, nullptr, std::nullopt},
    };
    // Only the number 1 counts as a login: 2, the text "1" and an answer without a result all read
    // as false.
    for (const auto& c : cases) {
        asPlatform(c.platform, {{"FacebookHelper.isFacebookLogin", c.answer}});
        EXPECT_EQ(FacebookHelper::isFacebookLoggedIn(), c.expected) << engine::platformName(c.platform) << " " << c.answer;
        // Android's answer is scripted as 1 yet false is expected, so the empty call record proves
        // that the native layer was not consulted there.
        const bool asksNative = c.platform == Platform::iPhone || c.platform == Platform::iPad;
        EXPECT_EQ(nativeCalls(), asksNative ? std::vector<std::string>{"FacebookHelper.isFacebookLogin"}
                                            : std::vector<std::string>{});
    }
}

TEST_F(SocialState, ALoginTheNativeLayerReportsLaterIsSeenAtTheNextAsk) {
    // A list scripts one answer per call, and the last one repeats. Three asks give false, true,
    // true; had the first answer been remembered, the second would still be false.
    asPlatform(Platform::iPhone, {{"FacebookHelper.isFacebookLogin", json::parse(R"([{"result": 0}, {"result": 1}])")}});
    std::vector<std::optional<bool>> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(FacebookHelper::isFacebookLoggedIn());
    EXPECT_EQ(seen, (std::vector<std::optional<bool>>{false, true, true}));
}

TEST_F(SocialState, ThePlayersIdComesFromTheRunFirstThenTheNativeLayer) {
    struct Case {
        Platform platform;
        json calls;
        Value expected;
    } cases[] = {
        {Platform::iPhone, {{"FacebookHelper.GetFacebookID", {{"result", "1234567890"}}}}, "1234567890"},
        {Platform::Mac, {{"FacebookHelper.GetFacebookID", {{"result", "77"}}}}, "77"},
        {Platform::iPhone, {{"FacebookHelper.GetFacebookID", {{"result", "NoId"}}}}, Value()},
        {Platform::iPhone, {{"FacebookHelper.GetFacebookID", {{"result", ""}}}}, Value()},
        {Platform::iPhone, {{"FacebookHelper.GetFacebookID", {{"ok", false}}}}, Value()},
        {Platform::Android, {{"AppActivity.getFacebookUserId", {{"result", "a-1"}}}}, "a-1"},
        {Platform::Windows, json::object(), Value()},
    };
    // "NoId", an empty text and a missing result all come out as an empty Value. The "NoId" case
    // follows one that found "77", so an id must not carry over from one case to the next.
    for (const auto& c : cases) {
        asPlatform(c.platform, c.calls);
        EXPECT_EQ(FacebookHelper::getFacebookID(), c.expected) << engine::platformName(c.platform) << " " << c.calls;
    }
    asPlatform(Platform::iPhone, {{"FacebookHelper.GetFacebookID", {{"result", "other"}}}});
    // The native layer would say "other", but an id already in GlobalData wins and no call is
    // made.
    GlobalData["FacebookID"] = "known";
    EXPECT_EQ(FacebookHelper::getFacebookID(), Value("known"));
    EXPECT_TRUE(nativeCalls().empty());
}

TEST_F(SocialState, LogoutTakesEachPlatformsForm) {
    asPlatform(Platform::Android);
    FacebookHelper::doFacebookLogout();
    auto calls = engine::native::recordedCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].key(), "AppActivity.logoutFacebook");
    // The JNI signature for a method that takes no arguments and returns nothing.
    EXPECT_EQ(calls[0].signature, "()V");

    for (Platform p : {Platform::iPhone, Platform::Mac}) {
        asPlatform(p);
        FacebookHelper::doFacebookLogout();
        calls = engine::native::recordedCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].key(), "FacebookHelper.FacebookLogout");
        // The table must be passed even though it has no entries, hence the test for its presence
        // before the one for emptiness.
        EXPECT_TRUE(calls[0].table && calls[0].table->empty());
    }
    asPlatform(Platform::Windows);
    FacebookHelper::doFacebookLogout();
    FacebookHelper::downloadInfo();
    EXPECT_TRUE(nativeCalls().empty());
}

TEST_F(SocialState, DownloadsStartNothingWithoutALogin) {
    asPlatform(Platform::Android);
    FacebookHelper::downloadInfo();
    EXPECT_TRUE(nativeCalls().empty());
    asPlatform(Platform::iPhone, {{"FacebookHelper.isFacebookLogin", {{"result", 0}}}});
    FacebookHelper::downloadInfo();
    // The login is asked for once, and its 0 ends the matter before any download call.
    EXPECT_EQ(nativeCalls(), std::vector<std::string>{"FacebookHelper.isFacebookLogin"});
}

TEST_F(SocialState, ALogoutMovesTheSessionOnAndTellsEveryListenerOnce) {
    std::vector<std::string> heard;
    FacebookHelper::addLogoutListener([&] { heard.push_back("ranking"); });
    FacebookHelper::addLogoutListener([&] { heard.push_back("messages"); });
    asPlatform(Platform::iPhone);
    // The number is compared with its earlier value and not with a fixed one, so the test does not
    // depend on where the count starts.
    const unsigned before = FacebookHelper::session();
    FacebookHelper::doFacebookLogout();
    EXPECT_FALSE(FacebookHelper::loggedIn());
    EXPECT_GT(FacebookHelper::session(), before);
    // Listeners are told in the order they were added, each one time.
    EXPECT_EQ(heard, (std::vector<std::string>{"ranking", "messages"}));

    // Windows has no social layer: nothing to log out of, nobody told.
    heard.clear();
    asPlatform(Platform::Windows);
    FacebookHelper::doFacebookLogout();
    EXPECT_TRUE(heard.empty());
}
