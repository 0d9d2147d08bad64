#pragma once
// Analytics, through the native class UmengHelper (Android only; every
// operation does nothing elsewhere).

#include "Lib/Value.h"

class Analytics {
public:
    static void recStartLevel(const Value& level);
    // Sends the current level (gCurrentLevel), whatever level is given.
    static void recFinishLevel(const Value& level, const Value& score);
    // Nothing without a level.
    static void recFailLevel(const Value& level);
    // Nothing without a name or a value; the value goes as a whole number.
    static void recEventValue(const Value& name, const Value& value);

    // Kept for their callers; they send nothing on any platform.
    static void recBuy(const Value&, const Value&, const Value&) {}
    static void recUseBooster(const Value&, const Value&, const Value&) {}
    static void recEvent(const Value&, const Value&, const Value&) {}

    // The local analytics file of older versions, "OrbalonAnalytics.txt"
    // in the writable directory: emptied when it exists (at start).
    static void emptyAnalyticsFile();
};
