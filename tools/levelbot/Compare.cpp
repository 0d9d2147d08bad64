/*
 * Turns the plays of two bots, level by level, into a Markdown report and a PNG chart. Both
 * outputs feed their plays through Tally, so a win, a win rate and a share of used shots mean the
 * same in each. The rows must come in ascending level order: the report groups neighbouring rows
 * into ranges, and the chart takes its axis from the first and last row. The functions keep no
 * state between calls.
 */
#include "Compare.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace levelbot {

namespace {

// Sums over plays. Everything except plays is summed over wins alone, so means of shots, stars and
// used divide by wins.
struct Tally {
    int plays = 0, wins = 0, shots = 0, stars = 0, threeStars = 0;
    double used = 0;  // shots a win needed, as a share of BallNum

    void add(const std::vector<Result>& plays_, int ballNum) {
        for (const Result& p : plays_) {
            ++plays;
            if (!p.won) continue;
            ++wins;
            shots += p.shots;
            stars += p.stars;
            threeStars += p.stars >= 3;
            // Each win adds its own share, so 12 shots of 20 add 0.6, and wins on levels with
            // different ballNum weigh the same. The max keeps a zero ballNum from dividing by
            // zero.
            used += static_cast<double>(p.shots) / std::max(1, ballNum);
        }
    }
    double winRate() const { return plays ? static_cast<double>(wins) / plays : 0; }
    // Without a win this is 0, which would read as the loosest level possible, so callers look at
    // wins first.
    double usedShare() const { return wins ? used / wins : 0; }
};

std::string fmt(const char* f, double v) {
    // The format must take exactly one double; text beyond 31 characters is cut off.
    char b[32];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

std::string percent(double v) { return fmt("%.0f%%", 100 * v); }

// win rate | shots used | mean shots | stars
std::string cells(const Tally& t) {
    // Every branch yields four cells without outer bars, so the row keeps its columns whatever is
    // lacking.
    if (!t.plays) return "- | - | - | -";
    if (!t.wins) return percent(0) + " | - | - | -";
    return percent(t.winRate()) + " | " + fmt("%.2f", t.usedShare()) + " | " + fmt("%.1f", 1.0 * t.shots / t.wins) +
           " | " + fmt("%.1f", 1.0 * t.stars / t.wins);
}

// The tallies of both bots over the same set of levels.
struct Pair {
    Tally greedy, person;
    void add(const BotRows& r) {
        greedy.add(r.greedy, r.ballNum);
        person.add(r.person, r.ballNum);
    }
};

}  // namespace

std::string comparisonTable(const std::vector<BotRows>& rows, const std::vector<std::uint64_t>& seeds, double aimError,
                            const std::string& only, int designLevels) {
    std::ostringstream out;
    out << "# The level bots' results\n\n"
        << "Written by `tools/levelbot/measure.sh` (see tools/levelgen/README.md, \"How difficulty is measured\"): "
           "both bots play the levels as written, with the seeds";
    for (size_t i = 0; i < seeds.size(); ++i) out << (i ? ", " : " ") << seeds[i];
    out << ". ";
    if (!only.empty()) {
        // An even step reads better than the list it came from.
        const int step = rows.size() > 1 ? rows[1].level - rows[0].level : 0;
        // Levels 10, 20, 30 give step 10 and read "every 10th level from 10 to 30". Two levels are
        // evenly spaced by nature, so they are listed instead; a step of zero or less also falls
        // back to the list.
        bool even = step > 0;
        for (size_t i = 1; i < rows.size(); ++i) even &= rows[i].level - rows[i - 1].level == step;
        out << "**A subset**: ";
        if (even && rows.size() > 2)
            out << "every " << step << "th level from " << rows.front().level << " to " << rows.back().level;
        else
            out << "the levels " << only;
        out << " (" << rows.size() << " of " << designLevels << "), for the time a full run takes. ";
    }
    out << "The *greedy* bot takes the best shot the whole aim walk shows and fires it exactly; the *person-like* "
           "bot plans only shots the guide line shows (at most one bounce) and misses its aim by a normal error of "
        << fmt("%g", aimError)
        << " degrees. *Win rate*: plays won within `BallNum`; *shots used*: the shots a win needed as a share of "
           "`BallNum` (higher is tighter); *shots*: the mean shots of a win; *stars*: the mean stars of a win.\n\n";

    const std::string head =
        " | greedy: win rate | shots used | shots | stars | person-like: win rate | shots used | shots | stars |\n";
    // Nine columns: a label and four per bot. The per-level table has nine as well and shares this
    // rule.
    const std::string rule = "|---|---|---|---|---|---|---|---|---|\n";
    out << "## By range of 50 levels\n\n| levels" << head << rule;
    // Filled along with the ranges in the loop below, so the total and the hard-level table must
    // come after it.
    Pair all, hard, others;
    for (size_t i = 0; i < rows.size();) {
        // Integer division finds the range's first level: 50 gives 1, 51 gives 51 and 120 gives
        // 101.
        const int from = (rows[i].level - 1) / 50 * 50 + 1;
        Pair range;
        size_t j = i;
        // The row at i lies below from + 50, so j moves on at least once and the outer loop ends.
        // A range with no measured level gets no line.
        for (; j < rows.size() && rows[j].level < from + 50; ++j) {
            range.add(rows[j]);
            all.add(rows[j]);
            (rows[j].hard ? hard : others).add(rows[j]);
        }
        // The last range stops at the final level: with 120 levels it reads 101-120.
        out << "| " << from << "-" << std::min(from + 49, designLevels) << " | " << cells(range.greedy) << " | "
            << cells(range.person) << " |\n";
        i = j;
    }
    out << "| all | " << cells(all.greedy) << " | " << cells(all.person) << " |\n\n";
    out << "## The hard levels against the others\n\n| levels" << head << rule;
    out << "| hard | " << cells(hard.greedy) << " | " << cells(hard.person) << " |\n";
    out << "| others | " << cells(others.greedy) << " | " << cells(others.person) << " |\n\n";

    out << "## Per level\n\n*Won*: plays won of the seeds; *shots*: the mean shots of a win.\n\n"
        << "| level | hard | BallNum | greedy: won | shots | stars | person-like: won | shots | stars |\n" << rule;
    for (const BotRows& r : rows) {
        // Three cells for one bot, such as "3/5 | 14.0 | 2.3"; dashes stand in for the means when
        // nothing was won.
        auto level = [&](const std::vector<Result>& plays) {
            Tally t;
            t.add(plays, r.ballNum);
            std::string s = std::to_string(t.wins) + "/" + std::to_string(t.plays) + " | ";
            if (!t.wins) return s + "- | -";
            return s + fmt("%.1f", 1.0 * t.shots / t.wins) + " | " + fmt("%.1f", 1.0 * t.stars / t.wins);
        };
        out << "| " << r.level << " | " << (r.hard ? "hard" : "") << " | " << r.ballNum << " | " << level(r.greedy)
            << " | " << level(r.person) << " |\n";
    }
    return out.str();
}

bool drawChart(const std::vector<BotRows>& rows, const std::string& path) {
    if (rows.empty()) return false;
    const int width = 1800, height = 640, left = 70, right = 20, top = 50, bottom = 60;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Keeping last above first stops x() from dividing by zero when there is a single level.
    const double first = rows.front().level, last = std::max<double>(rows.back().level, first + 1);
    const double plotW = width - left - right, plotH = height - top - bottom;
    auto x = [&](double level) { return left + (level - first) / (last - first) * plotW; };
    // Cairo's y grows downward, so a value of 1 lands at 50, the plot's top, and 0 at 580, its
    // bottom.
    auto y = [&](double v) { return top + (1 - v) * plotH; };

    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);
    // The hard levels: a red band behind them.
    cairo_set_source_rgba(cr, 0.9, 0.2, 0.2, 0.25);
    // All bands go into one path and are filled once, so overlapping ones do not grow darker.
    for (const BotRows& r : rows)
        if (r.hard) cairo_rectangle(cr, x(r.level) - 1.5, top, 3, plotH);
    cairo_fill(cr);
    // Grid and axes.
    cairo_set_line_width(cr, 1);
    for (int k = 0; k <= 4; ++k) {
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, left, y(k / 4.0));
        cairo_line_to(cr, width - right, y(k / 4.0));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 10, y(k / 4.0) + 5);
        cairo_show_text(cr, percent(k / 4.0).c_str());
    }
    for (int level = 50; level <= last; level += 50) {
        if (level < first) continue;
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, x(level), top);
        cairo_line_to(cr, x(level), top + plotH);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, x(level) - 12, height - bottom + 20);
        cairo_show_text(cr, std::to_string(level).c_str());
    }
    // The two series: each level as a dot, and a running mean over ten
    // neighbouring measured levels as a line.
    struct Series {
        double r, g, b;
        bool usedShots;
    };
    for (Series s : {Series{0.15, 0.35, 0.85, false}, Series{0.95, 0.55, 0.1, true}}) {
        std::vector<double> v;
        for (const BotRows& r : rows) {
            Tally t;
            t.add(r.person, r.ballNum);
            // A level without a win counts as having used all its shots; the 0 from usedShare
            // would draw it as the easiest.
            v.push_back(s.usedShots ? (t.wins ? t.usedShare() : 1.0) : t.winRate());
        }
        cairo_set_source_rgba(cr, s.r, s.g, s.b, 0.45);
        for (size_t i = 0; i < rows.size(); ++i) {
            cairo_arc(cr, x(rows[i].level), y(v[i]), rows[i].hard ? 4.5 : 2.5, 0, 6.2832);
            cairo_fill(cr);
        }
        cairo_set_source_rgb(cr, s.r, s.g, s.b);
        cairo_set_line_width(cr, 2.5);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The window is half open and counts rows, not level numbers: row 20 averages rows 15
            // to 24, while row 0 has just rows 0 to 4. It holds at least row i, so the mean never
            // divides by zero.
            size_t from = i >= 5 ? i - 5 : 0, to = std::min(rows.size(), i + 5);
            double sum = 0;
            for (size_t j = from; j < to; ++j) sum += v[j];
            const double mean = sum / static_cast<double>(to - from);
            if (i == 0) cairo_move_to(cr, x(rows[i].level), y(mean));
            else cairo_line_to(cr, x(rows[i].level), y(mean));
        }
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, left, 30);
    // Showing text moves the current point to its end, so the legend's pieces follow one another
    // without further moves. Their colours repeat those of the series and must change with them.
    cairo_show_text(cr, "Person-like bot along the map:");
    cairo_set_source_rgb(cr, 0.15, 0.35, 0.85);
    cairo_show_text(cr, "  win rate");
    cairo_set_source_rgb(cr, 0.95, 0.55, 0.1);
    cairo_show_text(cr, "  shots used (share of BallNum; a level never won at 100%)");
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    cairo_show_text(cr, "  hard levels: red bands, large dots");
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, width / 2.0 - 20, height - 15);
    cairo_show_text(cr, "level");
    // The result is kept until both cairo objects are released, so a failed write frees them too.
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace levelbot
