/*
 * Checks what Analytics hands to the native UmengHelper class: the method, the arguments and the
 * JNI signature of each event on Android, and silence for incomplete events and on other
 * platforms. Each test selects a platform, calls Analytics and compares the recorded native calls
 * as text. The last test covers the emptying of the analytics file on disk.
 */
#include <gtest/gtest.h>

#include "Common/Analytics.h"
#include "ServicesFixture.h"

using engine::Platform;

namespace {

class AnalyticsCalls : public testsupport::ServicesTest {
protected:
    // "method(arg, arg)" for every native call made.
    static std::vector<std::string> sent() {
        std::vector<std::string> out;
        for (const auto& c : engine::native::recordedCalls()) {
            std::string line = c.className + "." + c.method + "(";
            // describe puts quotes around a text, so a number sent as a string would show up as a
            // difference.
            for (std::size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i].describe();
            out.push_back(line + ") " + c.signature);
        }
        return out;
    }
};

}  // namespace

TEST_F(AnalyticsCalls, AndroidGetsEachEventByName) {
    asPlatform(Platform::Android);
    // Differs from every level passed below, so the expected lines reveal which calls use the
    // argument and which use this global.
    gCurrentLevel = 7;
    Analytics::recStartLevel(5);
    Analytics::recFinishLevel(3, 1200);
    Analytics::recFailLevel(4);
    Analytics::recEventValue("UserLoading", 25);
    // The native method takes an int, and the fraction is cut off, not rounded: 2.9 is sent as 2.
    Analytics::recEventValue("GameLoadingTime", 2.9);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "UmengHelper.recStartLevel(5) (I)V",
                          "UmengHelper.recFinishLevel(7, 1200) (II)V",  // the current level, not the one given
                          "UmengHelper.recFailLevel(4) (I)V",
                          "UmengHelper.umEvent(\"UserLoading\", 25) (Ljava/lang/String;I)V",
                          "UmengHelper.umEvent(\"GameLoadingTime\", 2) (Ljava/lang/String;I)V",
                      }));
}

TEST_F(AnalyticsCalls, MissingPartsSendNothing) {
    asPlatform(Platform::Android);
    Analytics::recFailLevel(Value());
    Analytics::recEventValue("AddMoreTenStep", Value());
    Analytics::recEventValue(Value(), 1);
    Analytics::recEventValue("", 1);
    Analytics::recEventValue("ClickSuperSale", "1001");  // a text is no value
    // These three send nothing even with all their arguments given.
    Analytics::recBuy(1, 2, 3);
    Analytics::recUseBooster(1, 2, 3);
    Analytics::recEvent("a", "b", 1);
    // The message is evaluated only when the check fails, and then the list has a first entry;
    // calling front() on an empty list would be undefined.
    EXPECT_TRUE(sent().empty()) << sent().front();
}

TEST_F(AnalyticsCalls, OtherPlatformsSendNothing) {
    for (Platform p : {Platform::iPhone, Platform::iPad, Platform::Mac, Platform::Windows}) {
        asPlatform(p);
        // Set as on Android, so a missing current level can not be the reason for the silence.
        gCurrentLevel = 2;
        Analytics::recStartLevel(2);
        Analytics::recFinishLevel(2, 10);
        Analytics::recFailLevel(2);
        Analytics::recEventValue("UserLoading", 25);
        EXPECT_TRUE(sent().empty()) << engine::platformName(p);
    }
}

TEST_F(AnalyticsCalls, TheAnalyticsFileIsEmptiedWhenItExists) {
    const std::string path = dir.write("OrbalonAnalytics.txt", "UserLoading 25\nUserLoading 50\n");
    Analytics::emptyAnalyticsFile();
    // Emptying keeps the file in place and removes only its content.
    EXPECT_TRUE(engine::files::isFileExist(path));
    EXPECT_EQ(dir.read("OrbalonAnalytics.txt"), "");

    engine::files::removeFile(path);
    Analytics::emptyAnalyticsFile();
    EXPECT_FALSE(engine::files::isFileExist(path)) << "no file is made where there was none";
}
