/*
 * Decides which six gem tasks a new player sees, how far each has come and which are claimed. The
 * step is looked up in a table from the time since FirstLoginTM and from Level, and is kept in
 * step, which getTaskRemainTime reuses until it is computed again or reset. Progress depends on
 * Level alone, while a claim goes through the stored text: read, decode, set one flag, encode,
 * save whole. Claiming neither pays the diamonds nor checks that the task is done; both are left
 * to the caller.
 */
#include "Common/TaskMgr.h"

#include <algorithm>
#include <charconv>

#include "Common/GameSaver.h"
#include "Common/TimeManager.h"
#include "Common/UserData.h"
#include "Lib/Log.h"

namespace {

constexpr const char* kKey = "GemTask";
constexpr int kLevelsPerTask = 5;

// Gives -1 for text that is empty, out of int range or followed by other characters, such as "3x".
// decodeFlags accepts -1 neither as a row nor as a flag, so it can stand for failure.
int readWhole(std::string_view text) {
    int n = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return -1;
    return n;
}

// Level is the level still to be passed, so Level 6 means 5 passed.
double passedLevels() { return UserData.num("Level") - 1; }

}  // namespace

TaskMgr& TaskMgr::getInstance() {
    static TaskMgr instance;
    return instance;
}

int TaskMgr::getGemTaskCurrentStep() {
    const double window = Config.num("FRESHGEMTASK_TM");
    const double e = static_cast<double>(TimeManager::now()) - UserData.num("FirstLoginTM");
    const double level = UserData.num("Level");
    // Columns by Level; a step's last level passed still shows that step.
    const int column = level <= 31 ? 0 : level <= 61 ? 1 : level <= 91 ? 2 : 3;
    static constexpr int kTable[4][4] = {
        {1, 2, 3, 1},  // first window
        {2, 2, 3, 1},  // second
        {3, 3, 3, 3},  // third
        {1, 1, 1, 1},  // after the programme
    };
    // A boundary belongs to the window that begins there. At 1.5 windows and Level 40, row 1 and
    // column 1 give step 2.
    const int row = e < window ? 0 : e < 2 * window ? 1 : e < 3 * window ? 2 : 3;
    step = kTable[row][column];
    return *step;
}

double TaskMgr::getTaskRemainTime() {
    const int s = step ? *step : getGemTaskCurrentStep();
    const double e = static_cast<double>(TimeManager::now()) - UserData.num("FirstLoginTM");
    // Step 2 ends two windows after the first login. After the programme the table gives step 1,
    // so the result is then minus two windows or less.
    return Config.num("FRESHGEMTASK_TM") * s - e;
}

std::vector<TaskConfigRow> TaskMgr::getStepDataBy(int s) const {
    if (s < 1 || s > kTaskCount / kTasksPerStep) return {};
    const size_t first = static_cast<size_t>((s - 1) * kTasksPerStep);
    if (Config.TaskConfig.size() < first + kTasksPerStep) return {};
    return {Config.TaskConfig.begin() + static_cast<long>(first),
            Config.TaskConfig.begin() + static_cast<long>(first + kTasksPerStep)};
}

std::string TaskMgr::encodeFlags(const Flags& flags) {
    std::string text;
    for (int k = 1; k <= kTaskCount; ++k)
        text += std::to_string(k) + "," + (flags[static_cast<size_t>(k - 1)] ? "1" : "0") + "|";
    return text;
}

TaskMgr::Flags TaskMgr::decodeFlags(const std::string& text) {
    Flags flags{};
    // Entries are read by their row number, so that one missing or damaged
    // entry cannot move the flags of the rows after it onto other rows.
    bool damaged = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        std::string_view piece(text.data() + start, bar - start);
        start = bar + 1;
        if (piece.empty()) continue;
        const size_t comma = piece.find(',');
        const int row = comma == std::string_view::npos ? -1 : readWhole(piece.substr(0, comma));
        const int flag = comma == std::string_view::npos ? -1 : readWhole(piece.substr(comma + 1));
        if (row < 1 || row > kTaskCount || (flag != 0 && flag != 1)) {
            damaged = true;
            continue;
        }
        // If a row occurs twice, the later entry wins.
        flags[static_cast<size_t>(row - 1)] = flag == 1;
    }
    if (damaged) Log::w("The stored gem tasks (\"%s\") hold damaged entries; their rows count as unclaimed", kKey);
    return flags;
}

TaskMgr::Flags TaskMgr::getGemTaskDate() const {
    auto text = GameSaver::readString(kKey);
    return text ? decodeFlags(*text) : Flags{};
}

int TaskMgr::getCurrentGemTask() const {
    const Flags flags = getGemTaskDate();
    for (int k = 1; k <= kTaskCount; ++k)
        if (!flags[static_cast<size_t>(k - 1)]) return k;
    return -1;
}

int TaskMgr::getRewradCountByLevel(int c) const {
    if (c < 1 || static_cast<size_t>(c) > Config.TaskConfig.size()) return 0;
    return Config.TaskConfig[static_cast<size_t>(c - 1)].gemCount.toInt();
}

int TaskMgr::getFinishCurrentLevelNeedLev(int c) const {
    // For task 2 at Level 8, 10 + 1 - 8 gives 3: levels 8, 9 and 10.
    const double need = kLevelsPerTask * c + 1 - UserData.num("Level");
    return need > 0 ? static_cast<int>(need) : 0;
}

TaskMgr::Progress TaskMgr::getTaskPrecent(int n, int s) const {
    // Task 2 of step 2 is row 8, with L 40 and B 35; Level 38 means 37 passed and gives 40
    // percent.
    const int k = n + kTasksPerStep * (s - 1);
    const double L = kLevelsPerTask * k, B = kLevelsPerTask * (k - 1);
    const double P = passedLevels();
    if (P >= L) return {100, true};
    if (P > B) return {(P - B) / kLevelsPerTask * 100, false};
    return {0, false};
}

double TaskMgr::getGemTaskAllPrecent(int s) const {
    const double P = UserData.num("Level") - 30.0 * (s - 1);
    return P >= 90 ? 100 : P / 30 * 100;
}

void TaskMgr::afterGetGemTaskLevel(int c, SkipFlush skipFlush) {
    if (c < 1 || c > kTaskCount) {
        Log::w("TaskMgr::afterGetGemTaskLevel(%d): there is no such gem task", c);
        return;
    }
    // The flags are read first because the text is saved whole, with an entry for each row;
    // damaged entries are replaced by well-formed ones on the way.
    Flags flags = getGemTaskDate();
    flags[static_cast<size_t>(c - 1)] = true;
    GameSaver::saveString(kKey, encodeFlags(flags), JF::NO_UPLOAD_DATA, skipFlush);
}
