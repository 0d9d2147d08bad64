/*
 * Turns rows of bot plays into Markdown text, with one table line per group of rows and a closing
 * line over all of them. Each row is fed into running tallies, and ratios are worked out only when
 * a line is printed, so every play weighs the same however many levels its group has. Losses count
 * towards the win rate alone; shots and stars are averaged over wins.
 */
#include "Table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace levelbot {

namespace {

struct Tally {
    int levels = 0, plays = 0, wins = 0, firstSeedWins = 0;
    double used = 0;  // shots the wins needed, as a share of BallNum
    int wonPlays = 0;
    // Indexed by star count; slot 0 stays zero because add clamps to 1 to 3.
    int stars[4] = {0, 0, 0, 0};

    void add(const LevelRow& row) {
        ++levels;
        for (size_t i = 0; i < row.plays.size(); ++i) {
            const Result& p = row.plays[i];
            ++plays;
            if (!p.won) continue;
            ++wins;
            if (i == 0) ++firstSeedWins;
            // A win in 24 shots of 30 adds 0.80. The floor of 1 keeps a row without a ball count
            // from dividing by zero.
            used += static_cast<double>(p.shots) / std::max(1, row.ballNum);
            ++wonPlays;
            ++stars[std::clamp(p.stars, 1, 3)];
        }
    }
    // An empty tally gives 0% instead of dividing by zero; 7 of 15 prints 47%.
    std::string percent(int n, int of) const {
        char b[16];
        std::snprintf(b, sizeof b, "%.0f%%", of ? 100.0 * n / of : 0.0);
        return b;
    }
    std::string share(double v) const {
        char b[16];
        std::snprintf(b, sizeof b, "%.2f", wonPlays ? v / wonPlays : 0.0);
        return b;
    }
    std::string meanStars() const {
        char b[16];
        std::snprintf(b, sizeof b, "%.1f", wonPlays ? (stars[1] + 2.0 * stars[2] + 3.0 * stars[3]) / wonPlays : 0.0);
        return b;
    }
};

}  // namespace

// With marks 1000, 2000 and 3000, a score of 2000 still has one star, 2001 has two and 3000 has
// three. The first mark plays no part.
int starsOf(long long finalScore, const std::array<int, 3>& stars) {
    // A win has one star; the bar lights the others past their marks.
    return 1 + (finalScore > stars[1]) + (finalScore >= stars[2]);
}

std::string resultsTable(const std::vector<LevelRow>& rows, const std::vector<std::uint64_t>& seeds) {
    std::ostringstream out;
    out << "# The level bot's results\n\n"
        << "Written by `tools/levelbot/play-all.sh` (see tools/levelbot/README.md) from the bot's plays of every "
           "level with the seeds";
    for (size_t i = 0; i < seeds.size(); ++i) out << (i ? ", " : " ") << seeds[i];
    out << ". *Won (seed " << (seeds.empty() ? 0 : seeds.front())
        << ")*: levels the bot won with the first seed, which CI replays; *win rate*: over every seed; "
           "*shots used*: the shots a win needed as a share of the level's `BallNum` (higher is tighter); "
           "*stars*: the mean stars the wins earned, and the share of wins with three. *Hard* columns: the "
           "range's `HardLevels` alone.\n\n";
    out << "| levels | won (first seed) | win rate | shots used | stars | 3 stars "
           "| hard: win rate | hard: shots used |\n"
        << "|---|---|---|---|---|---|---|---|\n";
    Tally all, allHard;
    // Groups go by position in rows, not by level number: with levels left out, a label such as
    // 1-40 spans only the levels given.
    for (size_t i = 0; i < rows.size(); i += 15) {
        Tally t, hard;
        size_t end = std::min(rows.size(), i + 15);
        for (size_t j = i; j < end; ++j) {
            t.add(rows[j]);
            all.add(rows[j]);
            // The comma keeps both adds under the condition.
            if (rows[j].hard) hard.add(rows[j]), allHard.add(rows[j]);
        }
        out << "| " << rows[i].level << "-" << rows[end - 1].level << " | " << t.firstSeedWins << "/" << t.levels
            << " | " << t.percent(t.wins, t.plays) << " | " << t.share(t.used) << " | " << t.meanStars() << " | "
            << t.percent(t.stars[3], t.wonPlays) << " | "
            << (hard.levels ? hard.percent(hard.wins, hard.plays) : "-") << " | "
            << (hard.levels ? hard.share(hard.used) : "-") << " |\n";
    }
    out << "| all | " << all.firstSeedWins << "/" << all.levels << " | " << all.percent(all.wins, all.plays) << " | "
        << all.share(all.used) << " | " << all.meanStars() << " | " << all.percent(all.stars[3], all.wonPlays)
        << " | " << allHard.percent(allHard.wins, allHard.plays) << " | " << allHard.share(allHard.used) << " |\n";
    return out.str();
}

}  // namespace levelbot
