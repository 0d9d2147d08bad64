/*
 * Keeps the booster table in two forms. definitions() is the fixed part, which initNum() and
 * unlockLevel() search directly, so they work before any language is loaded. create() copies those
 * rows, adds name and description from gLanguage and files them by id for find().
 */
#include "Conf/BoosterConfig.h"

#include <cmath>

#include "Lang/Language.h"

BoosterConfig gBoosterConfig;

// Works from Price, BuyCount and BuyDiscount and does not read BuyPrice, so the two can differ:
// pack 2 of ThreeBall is 4 x 9 x 0.6 = 21.6, cut to 21, while its BuyPrice says 22.
int BoosterEntry::packPrice(int i) const {
    if (i < 0 || i >= 4) return 0;
    double product = static_cast<double>(Price) * BuyCount[i];
    // The 100.0 matters: in whole numbers 30 / 100 would be 0 and the discount would vanish.
    return static_cast<int>(std::floor(product * (1 - BuyDiscount[i] / 100.0)));
}

const std::vector<BoosterEntry>& BoosterConfig::definitions() {
    static const std::vector<BoosterEntry> rows = [] {
        // Pack counts and discounts are not set here; every row keeps the defaults of
        // BoosterEntry.
        auto row = [](std::string id, int n, std::string type, std::string icon, std::string grey, int initNum,
                      int price, int unlock, std::array<int, 4> buyPrice) {
            BoosterEntry e;
            e.Id = std::move(id);
            e.Number = n;
            e.Type = std::move(type);
            e.Icon = std::move(icon);
            e.Icon_Gray = std::move(grey);
            e.InitNum = initNum;
            e.Price = price;
            e.UnlockLevel = unlock;
            e.BuyPrice = buyPrice;
            return e;
        };
        return std::vector<BoosterEntry>{
            row("ThreeBall", 1, "Game", "3qiutihuan.png", "", 2, 4, 12, {4, 8, 22, 40}),
            row("GuideLine", 2, "Game", "chaojimiaozhun.png", "", 2, 9, 11, {6, 13, 32, 59}),
            row("ColorBall", 3, "Game", "caisezhadan.png", "", 2, 6, 10, {12, 25, 65, 119}),
            row("DragonEgg", 4, "Game", "fenghuangdan.png", "", 1, 30, 24, {6, 13, 32, 59}),
            row("Add5Ball", 5, "Start", "+5qiu.png", "jia5qiu_hui.png", 2, 6, 19, {9, 19, 49, 89}),
            row("RandomFillOneSkill", 6, "Start", "sjjnp.png", "sjjnp_2.png", 2, 2, 22, {9, 19, 49, 89}),
            row("Fire", 7, "Skill", "jngm_1.png", "chongjibo_hui.png", 2, 4, 4, {9, 19, 49, 89}),
            row("Flash", 8, "Skill", "jngm_2.png", "chongjibo_hui.png", 2, 4, 15, {9, 19, 49, 89}),
            row("Ice", 9, "Skill", "jngm_3.png", "chongjibo_hui.png", 2, 4, 13, {9, 19, 49, 89}),
            row("Wind", 10, "Skill", "jngm_4.png", "chongjibo_hui.png", 2, 4, 7, {9, 19, 49, 89}),
        };
    }();
    return rows;
}

int BoosterConfig::initNum(std::string_view id) {
    for (const auto& e : definitions())
        if (e.Id == id) return e.InitNum;
    return 0;
}

// The lowest level in the table is 4 (Fire), so 0 can only mean an unknown id.
int BoosterConfig::unlockLevel(std::string_view id) {
    for (const auto& e : definitions())
        if (e.Id == id) return e.UnlockLevel;
    return 0;
}

BoosterConfig BoosterConfig::create() {
    BoosterConfig config;
    // Taken by value, so the texts go into a copy and the shared rows stay without them.
    for (BoosterEntry e : definitions()) {
        std::string n = std::to_string(e.Number);
        e.Name = gLanguage["Booster" + n + "Name"];
        e.Desc = gLanguage["Booster" + n + "Desc"];
        // The key is copied out before the entry is moved, because the pair builds its first
        // member before its second.
        config.Booster.emplace(e.Id, std::move(e));
    }
    return config;
}

const BoosterEntry* BoosterConfig::find(std::string_view id) const {
    auto it = Booster.find(id);
    return it == Booster.end() ? nullptr : &it->second;
}
