#pragma once
// The timed sale. From the start level on the map offers one of three
// beginner offers at a time (1001: diamonds and an hour of unlimited lives,
// 1002: no ads, 1003: diamonds and unlimited lives for ever), each for
// three hours, with a pause of 60, 90 or 120 s after each. An offer bought
// is never offered again; with all three bought the sales stop for good.
//
// The clock lives in UserData (OnSaleType, OnSaleStartTM, OnSaleWaitStartTM,
// OnSaleWaitTM; -1 for unset), the bought offers in the raw keys
// "Buy1001Success" to "Buy1003Success". InitSuperSale decides, when the map
// is built and after each won level, whether an offer runs; a new offer
// comes only there, once the pause has passed. The map's countdown ends an
// offer at its time (StopSale), a purchase ends it at once and starts the
// next one (StartNewSuperSale, from the store's grant).
//
// The value offers (types above 1010) are drawn by four generators by the
// player's spending; nothing offers them yet, but their rows and the probe
// counters are kept as the purchases that grant them expect.

#include <optional>
#include <string>
#include <vector>

class SuperSaleManager {
public:
    // "InSuperSale" or "NoSuperSale"; "" until the first InitSuperSale.
    static std::string status;
    // The map has shown or queued the dialog of the running offer this run;
    // false again at every new offer.
    static bool displayed;

    static void InitSuperSale();
    // After a purchase: the next offer at once (its dialog opens at the next
    // map entry).
    static void StartNewSuperSale();
    // Draws and saves the next beginner offer: 1002 or 1003 when none came
    // yet, else any not bought (the last one may come again). All bought:
    // status "NoSuperSale", nothing saved.
    static void GenerateFreshManSuperSale();
    // All three beginner offers bought.
    static bool CheckDiscountItemSaleOver();
    // Ends the running offer; its pause starts now.
    static void StopSale();
    // Seconds left of the running offer; zero or less once it is over.
    static double GetSuperRemainTM();
    // The pause after an offer: 60, 90 or 120 s.
    static int GetRandomCDTime();
    // The price units of an offer: Sale1's for 1001, the value rows'; nothing
    // for 1002 and 1003 (their row's Price is not what they add to the
    // player's payments).
    static std::optional<int> GetSuperSalePrice(int type);
    // The iPhone and iPad product id of an offer. 1001 and the value offers:
    // the app's BundleID, ".supersale" and the price. 1002 and 1003 have no
    // price of their own, and every beginner row's price is 1: they are
    // named by their type (".supersale1002", ".supersale1003"), so the three
    // offers are three products.
    static std::optional<std::string> GetIosSuperSaleProductId(int type);
    // The probe of the value offers, at a player's first iOS payment.
    static void StartNormalValueProbe();

    // The candidates left this run (1001, 1002, 1003 less the bought ones).
    static const std::vector<int>& candidates();
    // A new run's state (the loading's module start, and tests).
    static void reset();
};
