// levelbot: plays the level files through the game's own level scene and
// reports how each play went.
//
//   levelbot DESIGN.json                    every level, with seed 1
//     --levels LIST                         only these levels, e.g. 1-45 or 6,10,21-25
//     --seeds N                             seeds 1 to N (the first is the one CI replays)
//     --jobs N                              plays in N processes at once (default: the cores)
//     --plays FILE                          measures: plays each board with shots to spare,
//                                           with both bots, and writes the plays
//                                           (assets/levels/plays.json), from which levelgen
//                                           sets the shots and star scores; the levels not
//                                           played keep their entries
//     --person-seeds N                      with --plays: the person-like bot's seeds 1 to N
//                                           (default 10)
//     --table FILE                          writes the results table (Markdown)
//     --person                              plays with the person-like bot (aim error,
//                                           the guide line's short sight) instead
//     --aim-error DEG                       the person-like bot's aim error (default 1.5)
//     --compare FILE                        plays the levels as written with both bots and
//                                           writes the two side by side (Markdown)
//     --first-seed K                        with --compare: seeds K to K + N - 1, so that the
//                                           measure is not of the plays the shots came from
//     --chart FILE.png                      with --compare: the person-like bot's win rate
//                                           and shots used along the map, as a picture
//     --touches CLOCK                       plays each level once from device time CLOCK
//                                           and prints its touches as script lines (a
//                                           scenario that must win it fires them)
//
// It prints one line per play and the table. The levels are the ones the
// build generated (the game's resource tree); with --plays the table shows
// them as the next build writes them from the new plays. Exits 1 when a
// level was not won within its shots with the first seed, 2 on bad
// arguments or files.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AppEntry.h"
#include "Common/GlobalData.h"
#include "Common/RunGlobals.h"
#include "Common/SceneSwitch.h"
#include "Common/UserData.h"
#include "Conf/Config.h"
#include "Design.h"
#include "Generator.h"
#include "Estimate.h"
#include "GameScene/LevelFile.h"
#include "LevelBot.h"
#include "Lib/Log.h"
#include "Plays.h"
#include "Table.h"
#include "Compare.h"
#include "engine/app/Services.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/View.h"
#include "engine/store/KeyValueStore.h"
#include "engine/sys/Files.h"

namespace fs = std::filesystem;
using namespace levelbot;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: levelbot DESIGN.json [--levels LIST] [--seeds N] [--jobs N] [--plays FILE [--person-seeds N]]\n"
                 "                [--table FILE]\n"
                 "                [--person] [--aim-error DEG] [--compare FILE [--chart FILE.png] [--first-seed K]] [--touches CLOCK]\n");
    return 2;
}

constexpr int kMeasureBalls = levelgen::kMeasureShots;

nlohmann::json readLevelFile(int n) {
    std::ifstream in(fs::path(resourceRoot()).parent_path() / levelFileName(n));
    if (!in) throw std::runtime_error("no level file " + std::to_string(n) + " in " + resourceRoot());
    return nlohmann::json::parse(in);
}

// The engine as the program starts it headless, with a store of its own in
// `dataDir`, and the game's data for levels entered directly. The data
// directory comes first among the search paths: a measuring play puts its
// copy of a level there.
void startHeadless(const std::string& dataDir) {
    engine::files::setProductName("orbalon");
    engine::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = 1;
    o.clock = 1.7e9;
    engine::applyServiceOptions(o);
    std::string res = resourceRoot();
    engine::files::addSearchPath(dataDir + "/");
    engine::files::addSearchPath(fs::path(res).parent_path().string());
    engine::files::addSearchPath(res);
    Log::silenceDebug();
    auto& d = engine::Director::instance();
    d.configureDisplay({true, {720, 1280}});
    auto& view = d.createView("Bubble");
    view.setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::NoBorder);
    d.runWithScene(engine::Scene::create());
    engine::KeyValueStore::instance().open(dataDir + "/" + engine::KeyValueStore::fileName());
    Config.reset();
    AdConfig.reset();
    GlobalData.reset();
    UserData.reset();
    resetRunGlobals();
    initSceneGlobals();
    gVisibleSize = view.getVisibleSize();
    gVisibleOrigin = view.getVisibleOrigin();
    prepareGame();
}

std::string line(const Result& r) {
    std::ostringstream out;
    out << r.level << " " << r.seed << " " << r.won << " " << r.ballNum << " " << r.fired << " " << r.shots << " "
        << r.score << " " << r.finalScore << " " << r.stars << " " << r.skillsUsed << " " << r.frames << " " << r.end;
    return out.str();
}

bool parseLine(const std::string& text, Result& r) {
    std::istringstream in(text);
    if (!(in >> r.level >> r.seed >> r.won >> r.ballNum >> r.fired >> r.shots >> r.score >> r.finalScore >> r.stars >>
          r.skillsUsed >> r.frames))
        return false;
    std::getline(in >> std::ws, r.end);
    return true;
}

// A worker: plays its share of (level, seed) and prints one line per play.
// Measuring, it plays a copy of each level with shots to spare, and stops a
// win when its bonus shots begin.
int work(const std::vector<int>& levels, const std::vector<std::uint64_t>& seeds, int index, int count, bool measure,
         Style style) {
    char dir[] = "/tmp/levelbot-XXXXXX";
    if (!mkdtemp(dir)) return 2;
    startHeadless(dir);
    size_t unit = 0;
    for (int n : levels)
        for (auto seed : seeds)
            if (static_cast<int>(unit++ % static_cast<size_t>(count)) == index) {
                if (measure) {
                    nlohmann::json level = readLevelFile(n);
                    level["BallNum"] = kMeasureBalls;
                    fs::path copy = fs::path(dir) / levelFileName(n);
                    fs::create_directories(copy.parent_path());
                    std::ofstream(copy, std::ios::trunc) << level.dump();
                }
                Result r = play(n, seed, !measure, style);
                if (measure) fs::remove(fs::path(dir) / levelFileName(n));
                std::printf("%s\n", line(r).c_str());
                std::fflush(stdout);
            }
    engine::shutdownServices();
    fs::remove_all(dir);
    return 0;
}

// Plays each level once, with seed 1, from device time `clock`, in this
// process, and prints its touches as script lines, then the play's result
// as a comment.
int printTouches(const std::vector<int>& levels, double clock, Style style) {
    char dir[] = "/tmp/levelbot-XXXXXX";
    if (!mkdtemp(dir)) return 2;
    startHeadless(dir);
    int lost = 0;
    for (int n : levels) {
        std::vector<std::string> touches;
        logTouches(&touches, clock);
        Result r = play(n, 1, true, style);
        logTouches(nullptr, 0);
        std::printf("# level %d from %.0f: %s in %d shots, %lld points%s%s\n", n, clock, r.won ? "won" : "lost",
                    r.fired, r.finalScore, r.end.empty() ? "" : ", ", r.end.c_str());
        for (const auto& t : touches) std::printf("%s\n", t.c_str());
        if (!r.won) ++lost;
    }
    engine::shutdownServices();
    fs::remove_all(dir);
    return lost ? 1 : 0;
}

std::string selfPath() {
    std::error_code ec;
    auto p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "levelbot" : p.string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string designPath = argv[1], only, playsPath, tablePath;
    int seedCount = 1, personSeedCount = 10, firstSeed = 1;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int workerIndex = -1, workerCount = 0;
    bool measuring = false, person = false;
    double aimError = kPerson.aimError;
    std::string comparePath, chartPath;
    double touchClock = -1;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--levels") only = value();
        else if (a == "--seeds") seedCount = std::atoi(value().c_str());
        else if (a == "--first-seed") firstSeed = std::atoi(value().c_str());
        else if (a == "--person-seeds") personSeedCount = std::atoi(value().c_str());
        else if (a == "--jobs") jobs = std::atoi(value().c_str());
        else if (a == "--plays") playsPath = value();
        else if (a == "--table") tablePath = value();
        else if (a == "--person") person = true;
        else if (a == "--aim-error") aimError = std::atof(value().c_str());
        else if (a == "--compare") comparePath = value();
        else if (a == "--chart") chartPath = value();
        // Between the command and its workers.
        else if (a == "--worker") std::sscanf(value().c_str(), "%d/%d", &workerIndex, &workerCount);
        else if (a == "--measure") measuring = true;
        else if (a == "--touches") touchClock = std::atof(value().c_str());
        else return usage();
    }
    // Other seeds than 1 to N only to measure: CI replays seed 1 and the
    // plays file holds seeds from 1.
    if (firstSeed != 1 && comparePath.empty() && workerCount == 0) return usage();
    if (seedCount < 1 || personSeedCount < 1 || firstSeed < 1 || jobs < 1 || aimError < 0 || (!chartPath.empty() && comparePath.empty()) ||
        (!comparePath.empty() && (!playsPath.empty() || measuring)))
        return usage();
    auto styleOf = [&](bool personLike) {
        Style st;
        if (personLike) st = {aimError, kPerson.maxBounces};
        return st;
    };
    std::vector<std::uint64_t> seeds;
    for (int s = firstSeed; s < firstSeed + seedCount; ++s) seeds.push_back(static_cast<std::uint64_t>(s));
    try {
        levelgen::Design design = levelgen::Design::load(designPath);
        std::vector<int> levels;
        if (only.empty()) {
            for (int n = 1; n <= design.levels; ++n) levels.push_back(n);
        } else {
            levels = levelgen::levelList(only);
            if (levels.empty() || levels.front() < 1 || levels.back() > design.levels)
                throw std::runtime_error("--levels " + only + ": not a list of levels 1 to " +
                                         std::to_string(design.levels));
        }
        if (touchClock >= 0) return printTouches(levels, touchClock, styleOf(person));
        const bool measure = measuring || !playsPath.empty();
        if (workerCount > 0) return work(levels, seeds, workerIndex, workerCount, measure, styleOf(person));

        // The plays, from `jobs` workers at once.
        jobs = std::min<int>(jobs, static_cast<int>(levels.size() * seeds.size()));
        auto runPlays = [&](bool personLike, int count) {
            std::map<std::pair<int, std::uint64_t>, Result> results;
            std::mutex mutex;
            std::vector<std::thread> workers;
            std::atomic<bool> failed{false};
            for (int k = 0; k < jobs; ++k)
                workers.emplace_back([&, k] {
                    char error[32];
                    std::snprintf(error, sizeof error, "%g", aimError);
                    std::string cmd = "\"" + selfPath() + "\" \"" + designPath + "\" --seeds " +
                                      std::to_string(count) + " --first-seed " + std::to_string(firstSeed) +
                                      (only.empty() ? "" : " --levels " + only) +
                                      (measure ? " --measure" : "") +
                                      (personLike ? std::string(" --person --aim-error ") + error : "") +
                                      " --worker " + std::to_string(k) + "/" + std::to_string(jobs);
                    FILE* pipe = popen(cmd.c_str(), "r");
                    if (!pipe) {
                        failed = true;
                        return;
                    }
                    char buf[512];
                    while (std::fgets(buf, sizeof buf, pipe)) {
                        Result r;
                        std::string text(buf);
                        if (!text.empty() && text.back() == '\n') text.pop_back();
                        if (!parseLine(text, r)) continue;
                        std::lock_guard lock(mutex);
                        results[{r.level, r.seed}] = r;
                        std::printf("%slevel %d seed %llu: %s, %d shots of %d, %lld points%s%s\n",
                                    personLike ? "person-like: " : "", r.level,
                                    static_cast<unsigned long long>(r.seed), r.won ? "won" : "lost", r.shots,
                                    r.ballNum, measure ? r.score : r.finalScore, r.end.empty() ? "" : ", ",
                                    r.end.c_str());
                        std::fflush(stdout);
                    }
                    if (pclose(pipe) != 0) failed = true;
                });
            for (auto& w : workers) w.join();
            if (failed || results.size() != levels.size() * static_cast<size_t>(count))
                throw std::runtime_error("a worker ended before playing its levels");
            return results;
        };

        if (!comparePath.empty()) {
            Config.reset();
            auto greedy = runPlays(false, seedCount);
            auto personPlays = runPlays(true, seedCount);
            std::vector<BotRows> rows;
            for (int n : levels) {
                BotRows row;
                row.level = n;
                row.hard = Config.isHardLevel(n);
                row.ballNum = readLevelFile(n)["BallNum"].get<int>();
                for (auto seed : seeds) {
                    row.greedy.push_back(greedy[{n, seed}]);
                    row.person.push_back(personPlays[{n, seed}]);
                }
                rows.push_back(std::move(row));
            }
            std::string table = comparisonTable(rows, seeds, aimError, only, design.levels);
            std::printf("\n%s", table.c_str());
            std::ofstream out(comparePath, std::ios::trunc);
            out << table;
            if (!out) throw std::runtime_error("cannot write " + comparePath);
            if (!chartPath.empty() && !drawChart(rows, chartPath))
                throw std::runtime_error("cannot write " + chartPath);
            return 0;
        }
        auto results = runPlays(person, seedCount);
        // Measuring for the plays file: the person-like bot too, whose plays
        // set the shots a person needs.
        std::vector<std::uint64_t> personSeeds;
        for (int s = 1; s <= personSeedCount; ++s) personSeeds.push_back(static_cast<std::uint64_t>(s));
        decltype(results) personResults;
        if (!playsPath.empty()) personResults = runPlays(true, personSeedCount);

        // The plays file, and the shots and star scores it sets.
        levelgen::Plays plays = measure ? levelgen::Plays::load(playsPath) : levelgen::Plays{};
        if (measure && !plays.levels.empty() && (plays.seeds != seeds || (!plays.personSeeds.empty() && plays.personSeeds != personSeeds)) &&
            !only.empty())
            throw std::runtime_error(playsPath + " holds other seeds: play every level to replace them");
        plays.seeds = seeds;
        if (!playsPath.empty()) plays.personSeeds = personSeeds;
        Config.reset();
        std::vector<LevelRow> rows;
        for (int n : levels) {
            levelgen::LevelPlays lp;
            lp.key = levelgen::playKey(readLevelFile(n));
            for (auto seed : seeds) {
                const Result& r = results[{n, seed}];
                lp.samples.push_back({r.won, r.shots, static_cast<int>(r.score)});
            }
            if (!playsPath.empty())
                for (auto seed : personSeeds) {
                    const Result& r = personResults[{n, seed}];
                    lp.person.push_back({r.won, r.shots, static_cast<int>(r.score)});
                }
            plays.levels[n] = std::move(lp);
        }
        // The levels as the next build writes them from these plays.
        std::vector<levelgen::Level> built;
        if (measure) {
            built = levelgen::generateLevels(design, std::max(1u, std::thread::hardware_concurrency()));
            for (auto& l : built) levelgen::applyPlays(l, plays, design);
            levelgen::steadyShots(built, plays, design);
        }
        int lostFirst = 0;
        for (int n : levels) {
            LevelRow row;
            row.level = n;
            row.hard = Config.isHardLevel(n);
            nlohmann::json file = readLevelFile(n);
            row.ballNum = file["BallNum"].get<int>();
            row.stars = {file["Star1Score"].get<int>(), file["Star2Score"].get<int>(), file["Star3Score"].get<int>()};
            if (measure) {
                const levelgen::Level& next = built[static_cast<size_t>(n - 1)];
                if (levelgen::playKey(nlohmann::json::parse(levelgen::levelJson(next))) != plays.levels[n].key)
                    throw std::runtime_error("level " + std::to_string(n) +
                                             " in the resource tree is not the design's: build first");
                row.ballNum = next.ballNum;
                row.stars = next.stars;
            }
            for (auto seed : seeds) {
                Result r = results[{n, seed}];
                if (measure) {
                    // Within the shots granted, with the bonus of those left.
                    r.won = r.won && r.shots <= row.ballNum;
                    r.finalScore = r.won ? r.score + levelgen::bonusPoints(row.ballNum - r.shots) : r.score;
                    r.stars = r.won ? starsOf(r.finalScore, row.stars) : 0;
                    r.ballNum = row.ballNum;
                }
                row.plays.push_back(r);
            }
            lostFirst += !row.plays.front().won;
            rows.push_back(std::move(row));
        }
        if (!playsPath.empty()) {
            std::ofstream out(playsPath, std::ios::trunc);
            out << plays.text();
            if (!out) throw std::runtime_error("cannot write " + playsPath);
        }
        std::string table = resultsTable(rows, seeds);
        std::printf("\n%s", table.c_str());
        if (!tablePath.empty()) {
            std::ofstream out(tablePath, std::ios::trunc);
            out << table;
            if (!out) throw std::runtime_error("cannot write " + tablePath);
        }
        if (lostFirst)
            std::printf("\n%d levels not won with seed %llu\n", lostFirst,
                        static_cast<unsigned long long>(seeds.front()));
        return lostFirst ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelbot: %s\n", e.what());
        return 2;
    }
}
