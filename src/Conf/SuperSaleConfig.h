#pragma once
// The sale offers: six groups of rows "Sale1", "Sale2", ... The sale logic
// starts only the beginner offers; the other groups are looked up by the
// purchase handling and the price lookup, for sale types nothing creates.
// The prices and price texts are data as they stand, differences between
// Price and ShowPrice included.

#include <map>
#include <optional>
#include <string>
#include <string_view>

struct SuperSaleOffer {
    int DiamondNum = 0;     // diamonds granted
    int Discount = 0;       // percent shown
    int Price = 0;          // whole dollars added to MoneyPayed; the iOS product id's suffix
    std::string ShowPrice;  // the price text
    int StartLevel = 0;     // not read
    std::string prodectId;  // the Android product id (beginner offers only)
};

using SuperSaleGroup = std::map<std::string, SuperSaleOffer, std::less<>>;

class SuperSaleConfigTable {
public:
    SuperSaleConfigTable();

    // By group name ("FreshManLowDiscountSale", ...), then row key ("Sale1").
    std::map<std::string, SuperSaleGroup, std::less<>> groups;
    // Kept with the table, not read.
    int NormalValueThreshold = 1;
    int HighValueThreshold = 20;

    const SuperSaleOffer* find(std::string_view group, std::string_view row) const;

    // The group and row a sale type names: 1001..1003 the beginner rows;
    // 1011..1019 low value (type - 1010); 2001..2009 standard value, low
    // discount (type - 2000); 2011..2019 standard value (type - 2010);
    // 3001..3009 high value (type - 3000); 4001..4009 extreme low value
    // (type - 4000). Nothing for any other type, and nothing for a type
    // whose range names a row the group does not have (2005), so a caller
    // never reads an offer that is not there.
    struct Row {
        std::string group;
        std::string key;
        const SuperSaleOffer* offer = nullptr;
    };
    std::optional<Row> rowForSaleType(int type) const;
};

extern const SuperSaleConfigTable SuperSaleConfig;
