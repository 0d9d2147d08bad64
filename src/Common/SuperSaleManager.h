#pragma once
// The timed sale as the map sees it: whether one runs, whether its dialog
// was shown this run, and its remaining time. The sale itself (offers,
// waiting and running periods, purchases) comes with the shop; until then no
// sale ever starts, so the map shows no sale button and queues no sale
// dialog. The shop fills these operations in place.

#include <string>

class SuperSaleManager {
public:
    // "InSuperSale" or "NoSuperSale".
    static std::string status;
    // The sale dialog was shown since the sale started.
    static bool displayed;

    // Decides the state from the sale clocks of UserData.
    static void InitSuperSale();
    // Seconds left of the running sale; 0 when none runs.
    static double GetSuperRemainTM();
    // Ends the running sale.
    static void StopSale();
    // After a beginner offer was bought: the next sale (the store's grant
    // calls it; the timed sale fills it).
    static void StartNewSuperSale();
    // Before the first paid iOS purchase is granted: the value offers' probe
    // (the timed sale fills it).
    static void StartNormalValueProbe();

    static void reset();
};
