/*
 * Runs the timed sale from four saved values: the offer type, its start, the start of the pause
 * and the pause's length. InitSuperSale mends them, compares them with the present time and sets
 * the status, drawing a new offer when one is due. Starting an offer leaves the old pause start in
 * place, which does no harm because a start above 0 is looked at first. The status and the
 * candidate list live in memory only.
 */
#include "Common/SuperSaleManager.h"

#include <algorithm>
#include <limits>

#include "Common/GameSaver.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Conf/SuperSaleConfig.h"
#include "Lib/Log.h"
#include "engine/sys/Random.h"

std::string SuperSaleManager::status;
bool SuperSaleManager::displayed = false;

namespace {

const std::vector<int> kBeginnerOffers = {1001, 1002, 1003};
// Bought offers leave this list only when a draw reaches it, so it can still hold one bought since
// the last draw.
std::vector<int> gCandidates = kBeginnerOffers;

long long now() { return TimeManager::now(); }
long long clockValue(const char* key) { return UserData.integer(key, -1); }

void saveClock(const char* key, long long value) {
    UserData.saveInt(key, key, value, JF::UPLOAD_DATA, JF::FLUSH_DATA);
}

// A key that reads as nothing counts as not bought.
bool bought(int type) {
    return GameSaver::readInt("Buy" + std::to_string(type) + "Success").value_or(0) == 1;
}

// The bound is tested before the cast, so a stored number too large for an int is not narrowed
// into the number of a real offer.
bool knownSaleType(long long type) {
    return type <= std::numeric_limits<int>::max() && SuperSaleConfig.rowForSaleType(static_cast<int>(type));
}

void startOffer(int type) {
    saveClock("OnSaleType", type);
    saveClock("OnSaleStartTM", now());
    // The pause is drawn when the offer starts, not when it stops, because InitSuperSale needs its
    // length even if the offer ran out without StopSale being called.
    saveClock("OnSaleWaitTM", SuperSaleManager::GetRandomCDTime());
}

// A clock the game cannot have written (a type no offer has, a start or a
// pause start ahead of the device's time, a pause of another length) is
// logged and mended so that the sale goes on: an unknown type clears the
// clock (the first-offer rule applies again), a time ahead restarts from
// now, a wrong pause is drawn again. The bought keys are never touched.
void mendDamagedClock() {
    const long long type = clockValue("OnSaleType");
    if (type != -1 && !knownSaleType(type)) {
        Log::w("SuperSaleManager: the stored offer type %lld is no offer; the sale clock starts again", type);
        saveClock("OnSaleType", -1);
        saveClock("OnSaleStartTM", -1);
        saveClock("OnSaleWaitStartTM", -1);
        saveClock("OnSaleWaitTM", -1);
        return;
    }
    const long long t = now();
    for (const char* key : {"OnSaleStartTM", "OnSaleWaitStartTM"}) {
        if (clockValue(key) > t) {
            Log::w("SuperSaleManager: the stored %s lies ahead of the device's time; it starts now", key);
            saveClock(key, t);
        }
    }
    const long long wait = clockValue("OnSaleWaitTM");
    const bool running = clockValue("OnSaleStartTM") > 0 || clockValue("OnSaleWaitStartTM") > 0;
    // The bounds match what GetRandomCDTime can return; if its range grows, they must grow too, or
    // valid pauses would be drawn again. A clock that is not running is skipped, since its pause
    // may rightly be -1.
    if (running && (wait < 60 || wait > 120)) {
        Log::w("SuperSaleManager: the stored pause %lld s is no pause the sale draws; drawn again", wait);
        saveClock("OnSaleWaitTM", SuperSaleManager::GetRandomCDTime());
    }
}

}  // namespace

void SuperSaleManager::InitSuperSale() {
    if (UserData.integer("Level") < Config.integer("ONSALE_START_LEVEL")) {
        // Every platform the game runs as (Linux runs as Windows) has sales.
        status = "NoSuperSale";
        return;
    }
    // This must come before any draw: a draw with nothing left sets "NoSuperSale", and the
    // branches below would overwrite that with "InSuperSale".
    if (CheckDiscountItemSaleOver()) {
        status = "NoSuperSale";
        return;
    }
    // Has to run before the reads below, since it may rewrite the values they fetch.
    mendDamagedClock();
    const long long start = clockValue("OnSaleStartTM");
    const long long waitStart = clockValue("OnSaleWaitStartTM");
    const double wait = static_cast<double>(clockValue("OnSaleWaitTM"));
    if (start == -1 && waitStart == -1) {
        GenerateFreshManSuperSale();
        status = "InSuperSale";
        return;
    }
    if (start > 0) {
        const double left = GetSuperRemainTM();
        if (left > 0) {
            status = "InSuperSale";
        } else if (-left > wait) {
            StartNewSuperSale();
            status = "InSuperSale";
        } else {
            status = "NoSuperSale";
        }
        return;
    }
    // After StopSale the pause counts from the moment of stopping. The limit is as strict as
    // above: 90 s into a pause of 90 s gives 0, which still waits.
    if (waitStart > 0 && wait - static_cast<double>(now() - waitStart) < 0) {
        StartNewSuperSale();
        status = "InSuperSale";
    } else {
        status = "NoSuperSale";
    }
}

void SuperSaleManager::StartNewSuperSale() { GenerateFreshManSuperSale(); }

void SuperSaleManager::GenerateFreshManSuperSale() {
    displayed = false;
    int type = -1;
    if (clockValue("OnSaleType") == -1) {
        // 1001 is never the first offer.
        type = kBeginnerOffers[static_cast<size_t>(engine::Random::range(1, 2))];
        // Only a damaged record holds a bought offer and no offer type.
        if (bought(type)) type = -1;
    }
    if (type == -1) {
        std::erase_if(gCandidates, bought);
        if (gCandidates.empty()) {
            status = "NoSuperSale";
            return;
        }
        type = gCandidates[static_cast<size_t>(engine::Random::range(0, static_cast<std::int64_t>(gCandidates.size()) - 1))];
    }
    startOffer(type);
}

// Asks the fixed list rather than gCandidates, which may lag behind the purchases.
bool SuperSaleManager::CheckDiscountItemSaleOver() {
    return std::all_of(kBeginnerOffers.begin(), kBeginnerOffers.end(), bought);
}

// The start must go back to -1 so that InitSuperSale takes the pause branch. The offer type is
// kept, so the next draw no longer follows the first-offer rule, and status is left to the caller.
void SuperSaleManager::StopSale() {
    saveClock("OnSaleWaitStartTM", now());
    saveClock("OnSaleStartTM", -1);
}

// Needs a stored start: with -1 the result falls far below zero, as if an offer had ended long
// ago.
double SuperSaleManager::GetSuperRemainTM() {
    const double duration =
        clockValue("OnSaleType") == 1001 ? Config.num("FRESHMANSALE_TM") : Config.num("ONSALE_TM");
    return duration - static_cast<double>(now() - clockValue("OnSaleStartTM"));
}

int SuperSaleManager::GetRandomCDTime() { return 30 * static_cast<int>(engine::Random::range(2, 4)); }

std::optional<int> SuperSaleManager::GetSuperSalePrice(int type) {
    if (type == 1002 || type == 1003) return std::nullopt;
    auto row = SuperSaleConfig.rowForSaleType(type);
    if (!row || !row->offer) return std::nullopt;
    return row->offer->Price;
}

// An offer without a price yields no id, so callers must handle an empty answer.
std::optional<std::string> SuperSaleManager::GetIosSuperSaleProductId(int type) {
    const std::string prefix = Config.get("BundleID").text("") + ".supersale";
    if (type == 1002 || type == 1003) return prefix + std::to_string(type);
    auto price = GetSuperSalePrice(type);
    if (!price) return std::nullopt;
    return prefix + std::to_string(*price);
}

void SuperSaleManager::StartNormalValueProbe() {
    UserData.saveInt("OnSaleProbeCount", "OnSaleProbeCount", 0, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("OnSaleProbeTotal", "OnSaleProbeTotal", 2, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
}

const std::vector<int>& SuperSaleManager::candidates() { return gCandidates; }

// The saved clock and the bought keys are untouched; offers already bought drop out of the
// refilled list again at the next draw that uses it.
void SuperSaleManager::reset() {
    status.clear();
    displayed = false;
    gCandidates = kBeginnerOffers;
}
