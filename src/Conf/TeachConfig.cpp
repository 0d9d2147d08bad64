/*
 * Turns two constant tables, and two rows written out in create(), into maps searched by the
 * level's text. The constant rows hold gLanguage keys rather than texts; create() resolves each
 * key, so the finished maps carry the texts as gLanguage had them at that moment. gTeachConfig
 * starts out empty, and until it is filled its lookups answer nullptr.
 */
#include "Conf/TeachConfig.h"

#include "Lang/Language.h"

TeachConfig gTeachConfig;

namespace {

// One search for the three maps, whatever their row type. The pointer leads to the row inside the
// map, so it must not be kept across an assignment to the TeachConfig that owns the map.
template <class Row>
const Row* findRow(const std::map<std::string, Row, std::less<>>& table, std::string_view level) {
    auto it = table.find(level);
    return it == table.end() ? nullptr : &it->second;
}

// Holds only literals and a flag, so the whole table can be constexpr. Text is a language key
// here, while GraphTeachRow::Text is the resolved text.
struct GraphDef {
    const char* level;
    bool Continue;
    const char* PicName;
    const char* Text;
};

// Some pictures are named for another level than the one that shows them
// ("25" shows the picture of 18, "211" that of 196); the rows bind as they
// stand.
constexpr GraphDef kGraph[] = {
    {"1", true, "Tex/Teach/lv2_xsyd_jichucaozuo.png", "GraphTeach1"},
    {"2", true, "Tex/Teach/lv2_xsyd_3renzhimubiao.png", "GraphTeach2"},
    {"3", false, "Tex/Teach/lv3_xsyd_15qiehuanpaodan.png", "GraphTeach3"},
    {"4", false, "Tex/Teach/lv4_xsyd_6fantandafa.png", "GraphTeach4"},
    {"5", false, "Tex/Teach/lv5_xsyd_huoyanjizan.png", "GraphTeach5"},
    {"6", true, "Tex/Teach/lv6_xsyd_huoyanshiyong.png", "GraphTeach6"},
    {"8", false, "Tex/Teach/lv8_xsyd_10xuanfengshiyong.png", "GraphTeach7"},
    {"10", false, "Tex/Teach/lv10_xsyd_12tieqiu.png", "GraphTeach8"},
    {"11", true, "Tex/Teach/lv11_xsyd_13caihongqiu.png", "GraphTeach9"},
    {"12", true, "Tex/Teach/lv12_xsyd_14chaojimiaozhun.png", "GraphTeach10"},
    {"13", true, "Tex/Teach/lv13_xsyd_15sanqiutihuan.png", "GraphTeach11"},
    {"14", false, "Tex/Teach/lv14_xsyd_16bingshuang.png", "GraphTeach12"},
    {"16", false, "Tex/Teach/lv16_xsyd_18leidian.png", "GraphTeach13"},
    {"19", true, "Tex/Teach/lv19_xsyd_xingxingmoshi.png", "GraphTeach19"},
    {"21", false, "Tex/Teach/lv21_xsyd_22shuijing.png", "GraphTeach15"},
    {"25", true, "Tex/Teach/lv18_xsyd_20fenghuangdan.png", "GraphTeach14"},
    {"31", false, "Tex/Teach/lv31_xsdy_23ciqiu.png", "GraphTeach16"},
    {"46", false, "Tex/Teach/lv46_xsyd_24wenhaoqiu.png", "GraphTeach17"},
    {"61", false, "Tex/Teach/lv61_xsyd_28bingqiu.png", "GraphTeach18"},
    {"76", false, "Tex/Teach/lv76_xsyd_29suolian.png", "GraphTeach76"},
    {"91", false, "Tex/Teach/lv91_xsyd_30jianhaoqiu.png", "GraphTeach21"},
    {"106", false, "Tex/Teach/lv106_xsyd_31jiahaoqiu.png", "GraphTeach20"},
    {"121", false, "Tex/Teach/lv121_xsyd_siwangqiu.png", "GraphTeach22"},
    {"151", false, "Tex/Teach/lv151_xsyd_yunqiu.png", "GraphTeach23"},
    {"181", false, "Tex/Teach/lv181_xsyd_chongnengqiu.png", "GraphTeach24"},
    {"211", false, "Tex/Teach/lv196_xsyd_jiannengqiu.png", "GraphTeach25"},
    {"241", false, "Tex/Teach/lv241_xsdy_liheqiu.png", "GraphTeach241"},
    {"286", false, "Tex/Teach/lv286_xsdy_yanwuqiu.png", "GraphTeach286"},
    {"331", false, "Tex/Teach/lv331_xsdy_bianxingqiu.png", "GraphTeach331"},
    {"391", false, "Tex/Teach/lv391_xsdy_mianjuqiu.png", "GraphTeach391"},
    {"451", false, "Tex/Teach/lv451_xsdy_tupaoqiu.png", "GraphTeach451"},
    {"511", false, "Tex/Teach/lv511_xsdy_yinshenqiu.png", "GraphTeach511"},
    {"571", false, "Tex/Teach/lv571_xsdy_caiyunqiu.png", "GraphTeach571"},
};

// The constant form of a text lesson; as in GraphDef, Text is a language key. The arrow's picture
// has no field because these lessons share kArrow.
struct TextDef {
    const char* level;
    const char* nodeName;
    const char* direction;
    int Color;  // 0: none
    int x, y;
    const char* Text;
};

// A level may stand in both tables: 6 has a picture row with Continue set and a text row to go on
// to, while 7 has a text row alone.
constexpr TextDef kText[] = {
    {"1", "", "", 0, 1, 1, "TextTeach1"},
    {"2", "", "", 0, 1, 2, "TextTeach2"},
    {"5", "Skill1", "left", 1, 1, 2, "TextTeach3"},
    {"6", "bubble", "up", 0, 1, 2, "TextTeach4"},
    {"7", "Skill1", "left", 0, 1, 2, "TextTeach5"},
    {"8", "Skill4", "left", 4, 1, 2, "TextTeach6"},
    {"11", "BgImage1", "down", 0, 1, 2, "TextTeach7"},
    {"12", "BgImage2", "down", 0, 1, 2, "TextTeach8"},
    {"13", "BgImage3", "down", 0, 1, 2, "TextTeach9"},
    {"14", "Skill3", "right", 3, 1, 2, "TextTeach11"},
    {"16", "Skill2", "right", 2, 1, 2, "TextTeach12"},
    {"25", "BgImage4", "down", 0, 1, 2, "TextTeach10"},
};

// The sprite frame given to the text lessons and the start-booster lessons; picture lessons name
// their own file.
constexpr const char* kArrow = "xsyd_jiantou.png";

}  // namespace

TeachConfig TeachConfig::create() {
    TeachConfig c;
    // The braces follow the field order of GraphTeachRow, where Continue comes last, not that of
    // GraphDef, where it comes second. A level listed twice would keep its later row, since the
    // assignment replaces the earlier one.
    for (const auto& d : kGraph) c.GraphTeach[d.level] = {d.PicName, gLanguage[d.Text], d.Continue};
    for (const auto& d : kText) {
        // The empty braces leave Color as a default Value. Only a non-zero number replaces it, so
        // "no color" stays distinct from a color number: level 5 gets 1, level 6 keeps the
        // default.
        TextTeachRow row{kArrow, gLanguage[d.Text], d.nodeName, d.direction, {}, d.x, d.y};
        if (d.Color != 0) row.Color = d.Color;
        c.TextTeach[d.level] = std::move(row);
    }
    // These rows have no color and no node name, so they are written straight into their own map.
    c.StartBoosterTeach["20"] = {kArrow, gLanguage["StartBoosterTeach1"], "down", 1, 2};
    c.StartBoosterTeach["23"] = {kArrow, gLanguage["StartBoosterTeach2"], "down", 1, 2};
    return c;
}

// The three lookups match the whole text of the key: "5" finds a row, "05" does not.
const GraphTeachRow* TeachConfig::graphTeach(std::string_view level) const { return findRow(GraphTeach, level); }
const TextTeachRow* TeachConfig::textTeach(std::string_view level) const { return findRow(TextTeach, level); }
const StartBoosterTeachRow* TeachConfig::startBoosterTeach(std::string_view level) const {
    return findRow(StartBoosterTeach, level);
}
