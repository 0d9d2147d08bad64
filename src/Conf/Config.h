#pragma once
// The game's constants, switches and small tables. Read by key from
// anywhere (a key it does not hold reads as nothing); the remote
// configuration and the account service's answer change a few keys at run
// time. Nothing here is ever saved.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Lib/Value.h"

struct ShopRow {
    std::string key;        // "Diamond1" .. "Diamond6"
    Value DiamondNum;       // diamonds granted; "No Banner" for the remove-banner item
    double Price = 0;       // whole dollars added to MoneyPayed (diamonds for row 6)
    std::string ShowPrice;  // the button's text
    std::string prodectId;  // the store's product id
};

struct LotteryGiftRow {
    std::string Icon;
    int Num = 0;
    int Probability = 0;  // percent; the column sums to 100
    std::string Type;
};

struct TaskConfigRow {
    int level = 0;
    std::string desc;
    std::string title;
    Value gemCount;  // a number, or a text once the account service has set it
    std::string ObjectIcon;
    std::string RewardIcon;
};

struct SuperSaleRow {
    std::string key;
    int DiamondNum = 0;
    int Discount = 0;
    double Price = 0;
    std::string ShowPrice;
    int StartLevel = 0;
};

class ConfigTable : public Record {
public:
    ConfigTable();
    // Builds the configured values (the two random draws included); until
    // then every key reads as nothing.
    void reset();

    // Typed reads of the common kinds.
    double num(std::string_view key) const { return get(key).number(); }
    int integer(std::string_view key) const { return get(key).toInt(); }
    bool on(std::string_view key) const { return get(key).isTrue(); }

    static constexpr int kLevelTotal = 615;
    // LEVEL_TOTAL; kLevelTotal while the table is not built, so that tables
    // sized by the level count never come out empty.
    int levelTotal() const {
        int total = integer("LEVEL_TOTAL");
        return total > 0 ? total : kLevelTotal;
    }

    std::vector<ShopRow> Shop;
    std::vector<int> RecallRewardDays;
    std::map<int, int> RecallReward;
    std::set<int> HardLevels;
    std::vector<int> RateLevels;
    std::vector<int> IosRateLevels;
    std::vector<LotteryGiftRow> LotteryGift;
    std::vector<TaskConfigRow> TaskConfig;
    std::vector<SuperSaleRow> SuperSale;

    bool isHardLevel(int level) const { return HardLevels.count(level) > 0; }
};

class AdConfigTable : public Record {
public:
    AdConfigTable();
    void reset();
};

extern ConfigTable Config;
extern AdConfigTable AdConfig;
