/*
 * Checks that errors and warnings are printed at level 1, that info lines join them at level 2,
 * and that verbose lines still stay out.
 */
#include "Lib/Log.h"

#include <gtest/gtest.h>

#include "Conf/Config.h"
#include "LogCapture.h"

TEST(GameLog, PrintsUpToTheLevelTheConfigurationSets) {
    testsupport::LogCapture log;
    Config.reset();  // LOG_LEVEL 1: errors and warnings
    Log::e("e1");
    Log::w("w1");
    Log::i("i1");
    Log::setLevel(2);
    Log::i("i3");
    Log::v("v3");
    Config.reset();
    std::vector<std::string> printed;
    for (const auto& l : log.lines()) printed.push_back(l.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"e1", "w1", "i3"}));
}
