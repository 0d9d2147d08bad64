#include "MapDesign.h"

#include <cmath>
#include <string>
#include <vector>

namespace tablegen {
namespace {

constexpr int kLevels = 615;
constexpr double kMapWidth = 720, kMapHeight = 27960;
constexpr double kCloudX = 360, kCloudY = 27788.93359375;
// The last level stays clear of the cloud drawn round kCloudY.
constexpr double kLastLevelY = 27480;
// Distance along the road between neighbouring buttons, and the swing of
// the road round the middle of the map.
constexpr double kStep = 92;
constexpr double kSwing = 245;

struct Point {
    double x, y;
};

// The first episode's path, as its art draws it.
const Point kFirst[] = {
    {357.635, 211.843},     {260.377, 200.5266},    {174.0483, 214.8365},   {98.3931, 257.1734},
    {87.4518, 329.6176},    {119.7251, 390.4046},   {190.936, 428.3035},    {275.9827, 452.7074},
    {362.9392, 466.3279},   {562.9521, 510.2598},   {581.8781, 584.6628},   {506.4496, 613.2012},
    {418.3096, 628.3017},   {306.7835, 639.2216},   {226.4421, 673.2943},   {155.8138, 714.5399},
    {140.693, 780.2424},    {241.2804, 806.1886},   {335.8773, 796.2427},   {422.0344, 783.8772},
    {510.0746, 804.4762},   {515.389, 877.4576},    {426.7825, 917.6282},   {339.4487, 939.2692},
    {251.1554, 948.2837},   {171.0767, 981.0061},   {102.5737, 1029.2341},  {171.0994, 1084.5028},
    {262.4312, 1101.79956},
};
constexpr int kFixed = sizeof kFirst / sizeof kFirst[0];

// The road: x swings round the middle as y climbs, so every step along it
// climbs. The swing breathes a little over the map's height so the sweeps
// do not look stamped.
struct Road {
    double period, phase;
    double x(double y) const {
        double swing = kSwing + 18 * std::sin(y / 1900.0);
        return kMapWidth / 2 - swing * std::cos(2 * M_PI * y / period + phase);
    }
};

// The road's points after the fixed ones, kStep apart (a lock a little
// further from its neighbours), for `count` buttons, locks included.
std::vector<Point> walk(const Road& road, Point from, const std::vector<bool>& isLock) {
    std::vector<Point> out;
    Point p = from;
    bool prevLock = false;
    for (bool lock : isLock) {
        double step = (lock || prevLock) ? kStep * 1.25 : kStep;
        double y = p.y;
        Point q{road.x(y), y};
        while (std::hypot(q.x - p.x, q.y - p.y) < step) {
            y += 0.25;
            q = {road.x(y), y};
        }
        out.push_back(q);
        p = q;
        prevLock = lock;
    }
    return out;
}

}  // namespace

nlohmann::json designMapLayout() {
    // After the fixed levels: levels and locks in road order.
    std::vector<bool> isLock;
    std::vector<int> numbers;
    int lock = 0;
    for (int lv = kFixed + 1; lv <= kLevels; ++lv) {
        isLock.push_back(false);
        numbers.push_back(lv);
        if (lv >= 45 && (lv - 45) % 15 == 0 && lv < kLevels) {
            isLock.push_back(true);
            numbers.push_back(++lock);
        }
    }
    // The period that brings the last level just below the cloud; the
    // phase continues the first episode's path rightward from its last
    // level.
    Point last = kFirst[kFixed - 1];
    auto roadFor = [&](double period) {
        double c = (kMapWidth / 2 - last.x) / (kSwing + 18 * std::sin(last.y / 1900.0));
        double theta = std::acos(c);  // x rising with y
        return Road{period, theta - 2 * M_PI * last.y / period};
    };
    double lo = 200, hi = 2000;
    for (int i = 0; i < 60; ++i) {
        double mid = (lo + hi) / 2;
        auto pts = walk(roadFor(mid), last, isLock);
        (pts.back().y > kLastLevelY ? hi : lo) = mid;
    }
    auto pts = walk(roadFor(lo), last, isLock);

    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < kFixed; ++i)
        children.push_back({{"name", "LvBtn" + std::to_string(i + 1)}, {"position", {kFirst[i].x, kFirst[i].y}}});
    for (size_t i = 0; i < pts.size(); ++i)
        children.push_back({{"name", (isLock[i] ? "Lock" : "LvBtn") + std::to_string(numbers[i])},
                            {"position", {round2(pts[i].x), round2(pts[i].y)}}});
    return {
        {"name", "MapBtnLayout"},
        {"size", {kMapWidth, kMapHeight}},
        {"children",
         {{{"name", "stageNode"}, {"children", children}},
          {{"name", "Cloud"}, {"position", {kCloudX, kCloudY}}}}},
    };
}

}  // namespace tablegen
