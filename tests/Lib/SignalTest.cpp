/*
 * Checks that raising a Signal calls its subscribers in the order they subscribed, for as long as
 * each Subscription is held, and that subscribers may change the list while a raise is under way.
 */
#include "Lib/Signal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(Signal, SubscribersHearInOrderWhileTheirSubscriptionIsHeld) {
    Signal<const std::string&, int> changed;
    std::vector<std::string> heard;
    auto first = changed.subscribe([&](const std::string& what, int n) { heard.push_back("1:" + what + std::to_string(n)); });
    std::optional<Subscription> second =
        changed.subscribe([&](const std::string& what, int n) { heard.push_back("2:" + what + std::to_string(n)); });
    changed.raise("a", 1);
    second.reset();  // dropped: no longer called
    changed.raise("b", 2);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:a1", "2:a1", "1:b2"}));
}

TEST(Signal, ASubscriberMayDropOthersOrSubscribeWhileItIsRaised) {
    Signal<> ended;
    int later = 0, added = 0;
    Subscription laterOne, addedOne;
    auto dropper = ended.subscribe([&] {
        laterOne.reset();  // the one after it, before its turn
        // The check keeps the second raise from subscribing again and replacing the subscription
        // just as it is due to be heard.
        if (!addedOne) addedOne = ended.subscribe([&] { ++added; });
    });
    laterOne = ended.subscribe([&] { ++later; });
    ended.raise();
    EXPECT_EQ(later, 0) << "dropped before its turn";
    EXPECT_EQ(added, 0) << "subscribed during a raise: heard from the next one on";
    ended.raise();
    EXPECT_EQ(added, 1);
}
