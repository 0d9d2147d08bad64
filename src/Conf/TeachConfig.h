#pragma once
// The lessons, keyed by the level number written as text ("5"): picture
// lessons at the start of a level, text lessons with a pointing arrow, and
// the start-booster lessons of the level-entry dialog. A level without a key
// has no lesson of that kind. Texts are copied from gLanguage when the table
// is built, so it is built after the language has been chosen.

#include <map>
#include <string>
#include <string_view>

#include "Lib/Value.h"

struct GraphTeachRow {
    std::string PicName;  // the picture, an image file
    std::string Text;
    // After this picture lesson is closed, the level's text lesson follows
    // (when it has one).
    bool Continue = false;
};

struct TextTeachRow {
    std::string PicName;   // the arrow's sprite frame
    std::string Text;
    // What the lesson mask leaves uncovered: "bubble", "Skill1".."Skill4",
    // "BgImage1".."BgImage4", or "" for nothing.
    std::string nodeName;
    // Kept with the rows, not read: the arrow's direction comes from the
    // level rules.
    std::string direction;
    Value Color;
    int x = 0, y = 0;
};

struct StartBoosterTeachRow {
    std::string PicName;
    std::string Text;
    std::string direction;
    int x = 0, y = 0;
};

class TeachConfig {
public:
    static TeachConfig create();

    std::map<std::string, GraphTeachRow, std::less<>> GraphTeach;
    std::map<std::string, TextTeachRow, std::less<>> TextTeach;
    std::map<std::string, StartBoosterTeachRow, std::less<>> StartBoosterTeach;

    // nullptr when the level has no such lesson. `level` is the level
    // number as text.
    const GraphTeachRow* graphTeach(std::string_view level) const;
    const TextTeachRow* textTeach(std::string_view level) const;
    const StartBoosterTeachRow* startBoosterTeach(std::string_view level) const;
};

extern TeachConfig gTeachConfig;
