/*
 * Holds the sale offers in one constant global and answers lookups on it by group and row name or
 * by numeric sale type. The type lookup turns the number into a group and a row key and then goes
 * through the name lookup, so both hand out pointers to the same rows. Those pointers stay good
 * because the global is const and its rows are set up in the constructor alone.
 */
#include "Conf/SuperSaleConfig.h"

const SuperSaleConfigTable SuperSaleConfig;

SuperSaleConfigTable::SuperSaleConfigTable() {
    // The beginner row 2 is the remove-ads offer; its DiamondNum is not used.
    groups["FreshManLowDiscountSale"] = {
        {"Sale1", {50, 80, 1, "$1.99", 6, "buydiamond_011"}},
        {"Sale2", {0, 50, 1, "$1.99", 6, "buydiamond_012"}},
        {"Sale3", {10, 30, 1, "$9.99", 6, "buydiamond_014"}},
    };
    groups["LowValueNormalDiscountSale"] = {
        {"Sale1", {30, 30, 1, "$1.99", 15, ""}},
        {"Sale2", {35, 40, 1, "$1.99", 15, ""}},
    };
    groups["StandardValueNormalDiscountSale"] = {
        {"Sale1", {45, 30, 3, "$2.99", 15, ""}},  {"Sale2", {60, 30, 4, "$3.99", 15, ""}},
        {"Sale3", {75, 30, 5, "$4.99", 15, ""}},  {"Sale4", {50, 40, 3, "$2.99", 15, ""}},
        {"Sale5", {70, 40, 4, "$3.99", 15, ""}},  {"Sale6", {85, 40, 5, "$4.99", 15, ""}},
        {"Sale7", {95, 35, 6, "$5.99", 15, ""}},  {"Sale8", {120, 40, 7, "$6.99", 15, ""}},
        {"Sale9", {185, 45, 10, "$9.99", 15, ""}},
    };
    groups["StandardValueLowDiscountSale"] = {
        {"Sale1", {40, 50, 2, "$1.99", 15, ""}},
        {"Sale2", {60, 50, 3, "$2.99", 15, ""}},
    };
    groups["HighValueNormalDiscountSale"] = {
        {"Sale1", {95, 35, 6, "$5.99", 15, ""}},
        {"Sale2", {120, 40, 7, "$6.99", 15, ""}},
        {"Sale3", {185, 45, 10, "$9.99", 15, ""}},
    };
    groups["ExtremeLowValueLowDiscountSale"] = {
        {"Sale1", {100, 90, 1, "$0.99", 15, ""}},
        {"Sale2", {200, 95, 1, "$0.99", 15, ""}},
    };
}

// The maps compare with std::less<>, so the string_view keys are searched without building a
// std::string. Unlike operator[], a missing group or row answers nullptr and adds no entry.
const SuperSaleOffer* SuperSaleConfigTable::find(std::string_view group, std::string_view row) const {
    auto g = groups.find(group);
    if (g == groups.end()) return nullptr;
    auto r = g->second.find(row);
    return r == g->second.end() ? nullptr : &r->second;
}

std::optional<SuperSaleConfigTable::Row> SuperSaleConfigTable::rowForSaleType(int type) const {
    struct Range {
        int first, last, base;
        const char* group;
    };
    static constexpr Range kRanges[] = {
        {1001, 1003, 1000, "FreshManLowDiscountSale"},
        {1011, 1019, 1010, "LowValueNormalDiscountSale"},
        {2001, 2009, 2000, "StandardValueLowDiscountSale"},
        {2011, 2019, 2010, "StandardValueNormalDiscountSale"},
        {3001, 3009, 3000, "HighValueNormalDiscountSale"},
        {4001, 4009, 4000, "ExtremeLowValueLowDiscountSale"},
    };
    // The ranges do not overlap, so the first one that holds the type decides. Type 2012 lies in
    // 2011..2019, gives 2012 - 2010 = 2 and so "Sale2", the $3.99 row; 1013 gives "Sale3", which
    // its group lacks, and ends as nullopt.
    for (const auto& r : kRanges) {
        if (type < r.first || type > r.last) continue;
        std::string key = "Sale" + std::to_string(type - r.base);
        const SuperSaleOffer* offer = find(r.group, key);
        if (!offer) return std::nullopt;
        return Row{r.group, key, offer};
    }
    return std::nullopt;
}
