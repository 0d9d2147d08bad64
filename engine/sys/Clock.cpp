#include "engine/sys/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine::clock {

namespace {
bool gFixed = false;
double gFixedNow = 0;
}  // namespace

double now() {
    if (gFixed) return gFixedNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void set(double t) {
    gFixed = true;
    gFixedNow = t;
}

void advance(double dt) {
    if (gFixed) gFixedNow += dt;
}

bool isFixed() { return gFixed; }

void useRealTime() { gFixed = false; }

Date localDate(double t) {
    // TZ may have changed since the last call (tests switch it); localtime_r
    // alone does not promise to look again.
    tzset();
    std::time_t secs = static_cast<std::time_t>(std::floor(t));
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return {};
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

double processorTime() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace engine::clock
