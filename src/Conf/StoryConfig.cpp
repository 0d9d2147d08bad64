/*
 * Builds the one story of four pages from gLanguage and looks pages up by numbers from 1.
 */
#include "Conf/StoryConfig.h"

#include "Lang/Language.h"

StoryConfig gStoryConfig;

StoryConfig StoryConfig::create() {
    StoryConfig c;
    c.Story.push_back({
        {"Cat", gLanguage["Story1_1"]},
        {"Princess", gLanguage["Story1_2"]},
        {"Dragon", gLanguage["Story1_3"]},
        {"Dragon", gLanguage["Story1_4"]},
    });
    return c;
}

const StoryPage* StoryConfig::page(int story, int page) const {
    // Checked before the subtraction below, which would turn a story number of 0 into a huge
    // unsigned index.
    if (story < 1 || story > static_cast<int>(Story.size())) return nullptr;
    const auto& pages = Story[static_cast<size_t>(story) - 1];
    if (page < 1 || page > static_cast<int>(pages.size())) return nullptr;
    return &pages[static_cast<size_t>(page) - 1];
}
