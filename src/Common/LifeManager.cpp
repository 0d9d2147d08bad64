#include "Common/LifeManager.h"

#include <algorithm>
#include <cmath>

#include "Common/DataSignals.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "engine/core/Director.h"

engine::TimerId LifeManager::timerId_ = 0;

void LifeManager::StartUpdateLife() {
    auto& scheduler = engine::Director::instance().getScheduler();
    if (timerId_ && scheduler.isScheduled(timerId_)) return;
    // The lives the clock owes are counted at once, not a second later: a
    // record loaded with fewer lives than its clock allows (one without
    // "Life" loads 0, with no clock running) would otherwise show 0 to the
    // first screen that asks and the total to the next.
    UpdateLife();
    timerId_ = scheduler.schedule([](float) { UpdateLife(); }, 1.0f);
}

void LifeManager::addUnlimitedLife(double seconds, Upload uploadPeriod) {
    const double now = static_cast<double>(TimeManager::now());
    double period = seconds;
    if (UserData.num("UnlimitedLifeTM") > 0)
        period += std::max(0.0, UserData.num("UnlimitedLifeTM") - (now - UserData.num("UnlimitedLifeStartTM")));
    UserData.saveBool("UnlimitedLife", "UnlimitedLife", true, JF::UPLOAD_DATA, JF::NO_FLUSH_DATA);
    UserData.saveInt("UnlimitedLifeTM", "UnlimitedLifeTM", period, uploadPeriod, JF::NO_FLUSH_DATA);
    UserData.saveInt("UnlimitedLifeStartTM", "UnlimitedLifeStartTM", now, uploadPeriod, JF::NO_FLUSH_DATA);
}

void LifeManager::addUserLife(long long n) {
    double total = UserData.num("LifeTotal");
    double life = UserData.num("Life") + static_cast<double>(n);
    if (life >= total) life = total;
    else if (life <= 0) life = 0;
    UserData.saveInt("Life", "Life", life);
}

void LifeManager::UpdateLife() {
    long long now = TimeManager::now();
    if (UserData.on("UnlimitedLife")) {
        double left = UserData.num("UnlimitedLifeTM") - (now - UserData.num("UnlimitedLifeStartTM"));
        if (left > 0) return;  // no life comes back while unlimited lives run
        UserData.saveBool("UnlimitedLife", "UnlimitedLife", false, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        UserData.saveInt("UnlimitedLifeTM", "UnlimitedLifeTM", -1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        // Saved through the boolean save like the flag; the text is "-1".
        UserData.saveBool("UnlimitedLifeStartTM", "UnlimitedLifeStartTM", -1, JF::UPLOAD_DATA, JF::FLUSH_DATA);
        addUserLife(static_cast<long long>(UserData.num("LifeTotal")));
        UserData.saveInt("LifeConsumeTime", "LifeConsumeTime", -1);
        DataSignals::unlimitedLifeEnded.raise();
        return;
    }
    if (UserData.num("Life") >= UserData.num("LifeTotal")) return;
    double period = Config.num("LIFE_RECOVER_TM");
    if (period <= 0) period = 1800;
    double left = period - (now - UserData.num("LifeConsumeTime", -1));
    if (left > 0) return;
    // Every full period since the clock started; the part of a period beyond
    // them is dropped, the next one starts at this tick.
    auto n = static_cast<long long>(std::floor(std::fabs(left) / period)) + 1;
    // The new period's start goes to the disk in the same commit as the
    // lives: a process killed between two commits would give them twice.
    UserData.saveInt("LifeConsumeTime", "LifeConsumeTime", static_cast<double>(now), JF::UPLOAD_DATA,
                     JF::NO_FLUSH_DATA);
    addUserLife(n);
}
