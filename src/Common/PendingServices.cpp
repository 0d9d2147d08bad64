// Stand-ins for the services declared in PendingServices.h, kept in memory.
// They go when the ad, device and player-record modules are merged.
#include "Common/PendingServices.h"

#include "Lib/Log.h"
#include "Lib/Value.h"

namespace {
Record& standInRecord() {
    static Record record;
    return record;
}
}  // namespace

void HideBanner(bool) {}

void QuitGame() { Log::i("QuitGame: no native quit on this platform"); }

namespace PlayerRecord {

int Gold() { return standInRecord()["Gold"].toInt(0); }
void saveGold(int value) { standInRecord()["Gold"] = value; }
bool Music() { return standInRecord()["Music"].flag(true); }
bool Sound() { return standInRecord()["Sound"].flag(true); }
void saveMusic(bool on) { standInRecord()["Music"] = on; }
void saveSound(bool on) { standInRecord()["Sound"] = on; }

}  // namespace PlayerRecord
