/*
 * Turns a level's JSON text into a LevelData, or into one message saying why not. Loading reads
 * the text, parsing bounds its size and depth, and then the checks run field by field in a fixed
 * order. The helpers throw a Refusal at the first bad value, so later faults go unreported until
 * that one is mended. parseLevelFile catches it and puts the level's name in front, and no
 * half-filled data leaves the file.
 */
#include "GameScene/LevelFile.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "GameScene/BoardGeometry.h"
#include "GameScene/BubbleCode.h"
#include "engine/sys/Files.h"
#include "engine/sys/Json.h"

namespace {

using nlohmann::json;

// One check of the file; throws the reason, caught at the loader's edge.
struct Refusal {
    std::string why;
};

// The reference points into `doc`, so it may be used only while the document lives.
const json& field(const json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) throw Refusal{std::string("the field ") + name + " is missing"};
    return *it;
}

// A number written with a fraction, such as 3.0, is refused too: the test looks at how the number
// is stored, not at its value.
long long integer(const json& v, const std::string& what) {
    if (!v.is_number_integer()) throw Refusal{what + " must be a whole number"};
    // Numbers above LLONG_MAX are held as unsigned and would turn negative in the conversion
    // below, so they are stopped first.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
        throw Refusal{what + " is too large"};
    return v.get<long long>();
}

// The comparison is made in long long, before narrowing, so a huge number is refused and cannot
// wrap into the range. The bounds passed in must themselves fit an int.
int boundedInt(const json& doc, const char* name, long long lo, long long hi) {
    long long n = integer(field(doc, name), name);
    if (n < lo || n > hi)
        throw Refusal{std::string(name) + " is " + std::to_string(n) + ", outside " + std::to_string(lo) + " to " +
                      std::to_string(hi)};
    return static_cast<int>(n);
}

std::array<int, 4> fourInts(const json& doc, const char* name, long long lo, long long hi) {
    const json& v = field(doc, name);
    if (!v.is_array() || v.size() != 4) throw Refusal{std::string(name) + " must be a list of 4 whole numbers"};
    std::array<int, 4> out{};
    // Messages count from 1: a bad v[2] of Skill is reported as "entry 3 of Skill".
    for (size_t i = 0; i < 4; ++i) {
        std::string what = std::string("entry ") + std::to_string(i + 1) + " of " + name;
        long long n = integer(v[i], what);
        if (n < lo || n > hi) throw Refusal{what + " is " + std::to_string(n) + ", out of range"};
        out[i] = static_cast<int>(n);
    }
    return out;
}

// Checks only that the entries are whole numbers; whether each is a valid bubble code is left to
// checkCode, which can name the place.
std::vector<long long> codes(const json& doc, const char* name) {
    const json& v = field(doc, name);
    if (!v.is_array()) throw Refusal{std::string(name) + " must be a list of bubble codes"};
    std::vector<long long> out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out.push_back(integer(v[i], std::string("entry ") + std::to_string(i + 1) + " of " + name));
    return out;
}

// The cell of a map index (0-based), for messages.
Cell cellOfIndex(size_t index) {
    // Takes whole rows off the index until the rest fits in one. With rows of 12, 11 and 12 cells,
    // index 25 leaves 13 after row 1 and 2 after row 2, which gives cell (3, 3).
    Cell c{1, 1};
    size_t left = index;
    while (left >= static_cast<size_t>(Board::getColNum(c.row))) {
        left -= static_cast<size_t>(Board::getColNum(c.row));
        ++c.row;
    }
    c.col = static_cast<int>(left) + 1;
    return c;
}

// 0 passes without decoding, since it stands for no bubble; any other code must decode to one.
void checkCode(long long code, const std::string& where) {
    if (code == 0) return;
    auto decoded = decodeBubbleCode(code);
    if (!decoded.bubble) throw Refusal{where + " holds the code " + std::to_string(code) + ", which is not valid: " +
                                      decoded.invalidReason};
}

LevelData check(const json& doc) {
    if (!doc.is_object()) throw Refusal{"the file is not a JSON object"};
    LevelData d;
    d.BallNum = boundedInt(doc, "BallNum", 0, 100000);
    d.ColorNum = boundedInt(doc, "ColorNum", 1, 5);
    d.Skill = fourInts(doc, "Skill", -1000000000, 1000000000);
    d.SkillChargeNum = fourInts(doc, "SkillChargeNum", 0, 1000000);
    // A charge of 0 is within the bounds above and is accepted for a skill that is off; a skill
    // set to 1 needs at least 1.
    for (size_t i = 0; i < 4; ++i)
        if (d.Skill[i] == 1 && d.SkillChargeNum[i] < 1)
            throw Refusal{"skill " + std::to_string(i + 1) + " is on but needs " +
                          std::to_string(d.SkillChargeNum[i]) + " bubbles to charge"};
    d.BubbleMap = codes(doc, "BubbleMap");
    // The size is checked before the cells, so an oversized map is refused as a whole and not for
    // one of its codes.
    if (!Board::rowsBuilt(d.BubbleMap.size()))
        throw Refusal{"BubbleMap has " + std::to_string(d.BubbleMap.size()) + " codes, more than a board holds"};
    for (size_t i = 0; i < d.BubbleMap.size(); ++i) {
        Cell c = cellOfIndex(i);
        checkCode(d.BubbleMap[i], "cell (" + std::to_string(c.row) + ", " + std::to_string(c.col) + ")");
    }
    d.BubbleOrder = codes(doc, "BubbleOrder");
    for (size_t i = 0; i < d.BubbleOrder.size(); ++i)
        checkCode(d.BubbleOrder[i], "entry " + std::to_string(i + 1) + " of BubbleOrder");
    // The type is tested before the text is read: get<std::string>() on another type throws the
    // JSON library's own exception, which parseLevelFile does not catch.
    const json& mode = field(doc, "GameMode");
    if (!mode.is_string() || (mode.get<std::string>() != "Pet" && mode.get<std::string>() != "Star"))
        throw Refusal{"GameMode must be \"Pet\" or \"Star\""};
    d.GameMode = mode.get<std::string>();
    d.GoalNum = boundedInt(doc, "GoalNum", 0, 100000);
    // A "Pet" level with a goal is lost as soon as its board is empty: one
    // that starts empty cannot be won, and every try costs a life.
    if (d.GameMode == "Pet" && d.GoalNum > 0 &&
        std::all_of(d.BubbleMap.begin(), d.BubbleMap.end(), [](long long code) { return code == 0; }))
        throw Refusal{"a \"Pet\" level with a goal of " + std::to_string(d.GoalNum) +
                      " needs bubbles on its board; BubbleMap is empty"};
    d.Star1Score = boundedInt(doc, "Star1Score", 0, 1000000000);
    d.Star2Score = boundedInt(doc, "Star2Score", 0, 1000000000);
    // The score bar is drawn as a share of the three-star score.
    d.Star3Score = boundedInt(doc, "Star3Score", 1, 1000000000);
    return d;
}

}  // namespace

std::string levelFileName(int level) { return "res/Levels/Level_" + std::to_string(level) + ".json"; }

LevelLoad parseLevelFile(const std::string& text, int level) {
    std::string name = "Level " + std::to_string(level) + " (" + levelFileName(level) + ")";
    std::string why;
    // The parser gets limits of 1048576 bytes and 8 levels of nesting, and its reason for a
    // refusal comes back in `why`.
    auto doc = engine::tryParseJson(text, why, {.maxBytes = 1024 * 1024, .maxDepth = 8});
    if (!doc) return {std::nullopt, name + ": the file is refused: " + why};
    try {
        return {check(*doc), {}};
    } catch (const Refusal& r) {
        return {std::nullopt, name + ": " + r.why};
    }
}

LevelLoad loadLevelFile(int level) {
    auto text = engine::files::getStringFromFile(levelFileName(level));
    if (!text)
        return {std::nullopt, "Level " + std::to_string(level) + " (" + levelFileName(level) + "): the file is missing"};
    return parseLevelFile(*text, level);
}
