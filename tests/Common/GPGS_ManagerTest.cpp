/*
 * Checks that the games service calls go to the native layer on Android, and that elsewhere
 * nothing is called and the login state has no answer.
 */
#include <gtest/gtest.h>

#include "Common/GPGS_Manager.h"
#include "ServicesFixture.h"

using engine::Platform;
using nlohmann::json;

namespace {
class GamesService : public testsupport::ServicesTest {};
}  // namespace

TEST_F(GamesService, SignInAndStatusOnAndroidOnly) {
    asPlatform(Platform::Android, {{"AppActivity.isGPGSLoggedin", {{"result", true}}}});
    GPGS_Manager::loginGPGS();
    GPGS_Manager::logoutGPGS();
    EXPECT_EQ(GPGS_Manager::isGPGSLoggedin(), true);
    EXPECT_EQ(nativeCalls(), (std::vector<std::string>{"AppActivity.loginGPGS", "AppActivity.logoutGPGS",
                                                       "AppActivity.isGPGSLoggedin"}));

    // A native call that fails reads as false, not signed in. That differs from nullopt, which
    // stands for a platform where the question is not put at all, even though the answer is
    // prepared there too.
    asPlatform(Platform::Android, {{"AppActivity.isGPGSLoggedin", {{"ok", false}}}});
    EXPECT_EQ(GPGS_Manager::isGPGSLoggedin(), false);

    for (Platform p : {Platform::iPhone, Platform::Mac, Platform::Windows}) {
        asPlatform(p, {{"AppActivity.isGPGSLoggedin", {{"result", true}}}});
        GPGS_Manager::loginGPGS();
        EXPECT_EQ(GPGS_Manager::isGPGSLoggedin(), std::nullopt) << engine::platformName(p);
        EXPECT_TRUE(nativeCalls().empty());
    }
}
