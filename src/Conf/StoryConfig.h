#pragma once
// The story pages shown on the first entry to the map (only while SHOW_STORY
// of Config is on; it is off). Texts are copied from gLanguage when the
// table is built.

#include <string>
#include <vector>

struct StoryPage {
    // The speaker: "Cat", "Princess" or "Dragon" (portrait and the name text
    // CatName, PrincessName or DragonName).
    std::string Char;
    std::string Text;
};

class StoryConfig {
public:
    static StoryConfig create();

    // Stories, each a list of pages.
    std::vector<std::vector<StoryPage>> Story;

    // Story and page from 1; nullptr outside the table.
    const StoryPage* page(int story, int page) const;
};

extern StoryConfig gStoryConfig;
