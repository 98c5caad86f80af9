/*
 * Renders a finished report, held as JSON, as a Markdown text or as an HTML page with SVG charts
 * drawn inline. Both outputs share the same helpers for numbers, sentences and tables: the tables
 * are built once as Markdown, and TableHtml converts them for the page. Figures that may have no
 * value are null in the JSON and come out as a dash. The lookups use [] on a constant object,
 * which does not add missing keys, so the keys read here must be present unless the code asks
 * first with contains or value. A player's place in the report's list decides its column order and
 * its colour in the charts and the legend.
 */
#include "app/report/ReportWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/report/ReplayFigures.h"

namespace sizeway {

namespace {

using Json = nlohmann::ordered_json;

// Picked by a player's place modulo the size of the list, so a seventh player gets the first
// colour again. The population's chart takes its two colours from here by fixed index, 0 for
// passes and 5 for still playing.
const char* const kColours[] = {"#2f8fe8", "#f08a24", "#3aa655", "#9a5ae0", "#e03c3c", "#6b7385"};

// Rounds to the given number of decimals, so 24.04 with one digit gives "24.0". The size passed to
// snprintf bounds the text to the buffer.
std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Shares are stored from 0 to 1 and shown as whole percentages, so 0.5 gives "50 %". A plain
// double can be passed too, as it converts to a JSON number.
std::string Percent(const Json& share) {
    return share.is_number() ? Fixed(share.get<double>() * 100, 0) + " %" : "–";
}

// A share with its 95 % interval: "50 % (28–72)".
std::string Percent(const Json& share, const Json& interval) {
    if (!share.is_number()) return "–";
    // Without a proper pair of bounds the share is still shown, just without brackets.
    if (!interval.is_array() || interval.size() != 2) return Percent(share);
    return Percent(share) + " (" + Fixed(interval[0].get<double>() * 100, 0) + "–" +
           Fixed(interval[1].get<double>() * 100, 0) + ")";
}

// One decimal, or a dash for a value that is not a number, such as the mean time of a player who
// did not finish.
std::string Seconds(const Json& value) {
    return value.is_number() ? Fixed(value.get<double>(), 1) : "–";
}

// A time with its spread: "24.0 ± 4.3".
std::string Seconds(const Json& value, const Json& spread) {
    // A missing spread drops the "±" part, and a missing time gives the dash from the shorter
    // overload, so a spread is not shown without its time.
    if (!value.is_number() || !spread.is_number()) return Seconds(value);
    return Seconds(value) + " ± " + Fixed(spread.get<double>(), 1);
}

// The bot's own changes of difficulty, in words.
std::string Decisions(const Json& bot) {
    return std::to_string(bot["easier"].get<int>()) + " easier, " +
           std::to_string(bot["harder"].get<int>()) + " harder";
}

// Formats a margin, where the sign carries the meaning: 2.34 gives "+2.3" and -1.5 gives "-1.5".
// The plus is added by hand, since the number's own formatting writes just the minus, and zero
// gets neither.
std::string SignedSeconds(const Json& value) {
    if (!value.is_number()) return "–";
    const double v = value.get<double>();
    std::string text = v > 0 ? "+" : "";
    text += Fixed(v, 1);
    return text;
}

// Works through the text once, character by character, so the ampersands it adds are not escaped
// again. Calling it twice on the same text would do that, turning "<" into "&amp;lt;", so callers
// pass raw text.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Parts(const Json& parts) {
    std::string text;
    for (const auto& [kind, count] : parts.items()) {
        // These two kinds are left out of the sentence about obstacles. A level that has no other
        // kind is described as "none".
        if (kind == "Empty" || kind == "FinalLevelPoint") continue;
        if (!text.empty()) text += ", ";
        text += kind + " " + std::to_string(count.get<int>());
    }
    return text.empty() ? "none" : text;
}

// The largest death groups of a list, "Kind@at×count".
std::string DeathSpots(const Json& deaths, std::size_t most = 3) {
    // The report is constant, so the groups are copied before sorting. The sort is stable, which
    // keeps groups of equal count in the report's order and the text the same from run to run.
    // Counts of 2, 5, 5 and 1 give the second, third and first group, and the last is dropped by
    // the default limit of three.
    std::vector<Json> list(deaths.begin(), deaths.end());
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
        return a["count"].get<int>() > b["count"].get<int>();
    });
    std::string text;
    for (std::size_t i = 0; i < list.size() && i < most; ++i) {
        if (!text.empty()) text += ", ";
        // The distance is read as a whole number, so any fraction is cut off rather than rounded.
        text += list[i]["kind"].get<std::string>() + " @" +
                std::to_string(list[i]["at"].get<long>()) + " ×" +
                std::to_string(list[i]["count"].get<int>());
    }
    return text.empty() ? "–" : text;
}

// The order of this list is used for table rows and columns, chart series and colours alike.
std::vector<std::string> Players(const Json& report) {
    return report["players"].get<std::vector<std::string>>();
}

std::vector<std::string> BotLevels(const Json& report) {
    return report["botLevels"].get<std::vector<std::string>>();
}

// --- Markdown ---

void MarkdownOverview(const Json& report, std::ostringstream& out) {
    // The header, the dashes and the rows below must keep the same eight columns, as a Markdown
    // table needs them to match. The figures come from the report's totals per player, not from
    // its levels.
    out << "| player | won | lost | died | bot finishes | margin, median over levels (s) | "
           "races the bot made itself easier | races the bot made itself harder |\n"
           "|---|---|---|---|---|---|---|---|\n";
    for (const std::string& player : Players(report)) {
        const Json& f = report["figures"][player];
        out << "| `" << player << "` | " << Percent(f["winRate"], f["winInterval"]) << " | "
            << Percent(f["lossRate"], f["lossInterval"]) << " | "
            << Percent(f["deathRate"], f["deathInterval"]) << " | "
            << Percent(f["bot"]["finishRate"], f["bot"]["finishInterval"]) << " | "
            << SignedSeconds(f["marginMedianOverLevels"]) << " | "
            << Percent(f["bot"]["easierRate"]) << " | " << Percent(f["bot"]["harderRate"])
            << " |\n";
    }
}

// Writes a table whose width depends on the players: four fixed columns, two per player and two
// for the bot, so three players make 12. The header, the dashes and the rows each repeat this
// layout and must change together. At least one player is needed, because the last two columns are
// taken from the first one.
void MarkdownLevels(const Json& report, std::ostringstream& out) {
    const auto players = Players(report);
    out << "| # | level | length | coins |";
    for (const std::string& p : players) out << " `" << p << "` wins | " << p << " time (s) |";
    out << " bot finishes vs `" << players.front() << "` | margin (s) |\n|---|---|---|---|";
    for (std::size_t i = 0; i < players.size(); ++i) out << "---|---|";
    out << "---|---|\n";
    for (const Json& level : report["levels"]) {
        out << "| " << level["number"].get<int>() << " | " << level["name"].get<std::string>()
            << " | " << Fixed(level["length"].get<double>(), 0) << " | "
            << level["coins"].get<int>() << " |";
        for (const std::string& p : players) {
            const Json& e = level["players"][p];
            out << " " << Percent(e["winRate"], e["winInterval"]) << " | "
                << Seconds(e["finishTime"]["mean"], e["finishTime"]["spread"]) << " |";
        }
        // The bot's finishes and the margin depend on whom it raced, so they are shown for the
        // first player alone, as the header says.
        const Json& first = level["players"][players.front()];
        out << " " << Percent(first["bot"]["finishRate"], first["bot"]["finishInterval"]) << " | "
            << SignedSeconds(first["margin"]["median"]) << " |\n";
    }
}

// Returns plain text without markup, because the Markdown details use it as it is and the HTML
// details escape it first.
std::string LevelSummary(const Json& level) {
    return "Length " + Fixed(level["length"].get<double>(), 0) + ", coins " +
           std::to_string(level["coins"].get<int>()) + "; obstacles: " + Parts(level["parts"]) +
           ".";
}

// A level's figures per player and bot start, as a Markdown table.
std::string LevelTable(const Json& level, const std::vector<std::string>& players,
                       const std::vector<std::string>& botLevels) {
    // One row per pair of player and bot start, so three of each make nine rows. The figures come
    // from the level's "byBotLevel" entries, while the levels table uses the player's figures over
    // all bot starts.
    std::ostringstream out;
    out << "| player | bot starts | races | won | lost | died | time (s) | bot finishes | "
           "bot time (s) | margin (s) | the bot made itself | bot deaths |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const std::string& p : players) {
        for (const std::string& b : botLevels) {
            const Json& e = level["players"][p]["byBotLevel"][b];
            const Json& bot = e["bot"];
            out << "| `" << p << "` | " << b << " | " << e["races"].get<int>() << " | "
                << Percent(e["winRate"], e["winInterval"]) << " | "
                << Percent(e["lossRate"], e["lossInterval"]) << " | "
                << Percent(e["deathRate"], e["deathInterval"]) << " | "
                << Seconds(e["finishTime"]["mean"], e["finishTime"]["spread"]) << " | "
                << Percent(bot["finishRate"], bot["finishInterval"]) << " | "
                << Seconds(bot["finishTime"]["mean"], bot["finishTime"]["spread"]) << " | "
                << SignedSeconds(e["margin"]["median"]) << " | " << Decisions(bot) << " | "
                << DeathSpots(bot["deaths"]) << " |\n";
        }
    }
    return out.str();
}

// Where each player of a level fell; players' names in backticks for Markdown.
std::string PlayerDeaths(const Json& level, const std::vector<std::string>& players,
                         bool markdown) {
    std::string text = "Player deaths (kind @ distance × races):";
    for (const std::string& p : players) {
        text += markdown ? " `" + p + "` " : " " + p + " ";
        // The groups inside one player's list are parted by commas, so a semicolon closes each
        // player.
        text += DeathSpots(level["players"][p]["deaths"]) + ";";
    }
    return text;
}

// Writes a section per level with the summary, the table and the deaths, and then the level's own
// warnings, which also appear in the common list of warnings further up.
void MarkdownDetails(const Json& report, std::ostringstream& out) {
    const auto players = Players(report);
    const auto botLevels = BotLevels(report);
    for (const Json& level : report["levels"]) {
        out << "\n### " << level["number"].get<int>() << ". " << level["name"].get<std::string>()
            << "\n\n"
            << LevelSummary(level) << "\n\n"
            << LevelTable(level, players, botLevels) << "\n"
            << PlayerDeaths(level, players, true) << "\n";
        for (const Json& warning : level["warnings"]) {
            // Each item starts with its line break, so the first one follows a blank line, which
            // sets the list apart from the paragraph before it. The last item is ended after the
            // loop, and a level without warnings gets no extra line.
            out << "\n- warning: " << warning.get<std::string>();
        }
        if (!level["warnings"].empty()) out << "\n";
    }
}

// --- HTML charts ---

constexpr double kWidth = 760, kPlotLeft = 48, kPlotRight = 16, kPlotTop = 16;

// Spreads n levels evenly over the plot's 696 units: four levels stand at 48, 280, 512 and 744. A
// single level goes to the middle at 396, which also avoids dividing by n - 1 when that is zero.
double LevelX(std::size_t i, std::size_t n) {
    const double span = kWidth - kPlotLeft - kPlotRight;
    return kPlotLeft + (n <= 1 ? span / 2 : span * static_cast<double>(i) / (n - 1));
}

// Draws a grid line with its label for each tick and the level numbers below the plot. Ticks come
// with their y already in chart units, so the caller's scale must match the one used for its
// marks. Call it before drawing the data, as SVG paints later elements over earlier ones. The list
// of levels needs at least n entries with a "number", which both the report's and the population's
// levels have.
void Axis(std::ostringstream& svg, double height, double bottom, std::size_t n, const Json& levels,
          const std::vector<std::pair<double, std::string>>& ticks) {
    for (const auto& [y, label] : ticks) {
        // The extra 4 lowers the text's baseline so that the label looks centred on its line.
        svg << "<line x1='" << kPlotLeft << "' x2='" << kWidth - kPlotRight << "' y1='" << y
            << "' y2='" << y << "' stroke='#ddd'/><text x='" << kPlotLeft - 6 << "' y='" << y + 4
            << "' text-anchor='end'>" << Escape(label) << "</text>";
    }
    for (std::size_t i = 0; i < n; ++i) {
        svg << "<text x='" << Fixed(LevelX(i, n), 1) << "' y='" << bottom + 14
            << "' text-anchor='middle'>" << levels[i]["number"].get<int>() << "</text>";
    }
    (void)height;
}

// Draws one line per player with a dot on each level. SVG's y grows downwards, so rates are
// subtracted from the bottom: 0 lies at 236, 0.5 at 126 and 1 at 16.
std::string WinRateChart(const Json& report) {
    const Json& levels = report["levels"];
    const std::size_t n = levels.size();
    const double height = 260, bottom = height - 24, top = kPlotTop;
    std::ostringstream svg;
    svg << "<svg id='win-rate' xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='"
        << height << "' viewBox='0 0 " << kWidth << " " << height
        << "' role='img'><title>Win rate per level per player</title>";
    std::vector<std::pair<double, std::string>> ticks;
    // Five grid lines, from 0 % to 100 % in steps of 25, placed by the same formula as the rates
    // below.
    for (int p = 0; p <= 100; p += 25)
        ticks.push_back({bottom - (bottom - top) * p / 100.0, std::to_string(p) + " %"});
    Axis(svg, height, bottom, n, levels, ticks);
    const auto players = Players(report);
    for (std::size_t k = 0; k < players.size(); ++k) {
        const char* colour = kColours[k % std::size(kColours)];
        std::ostringstream path;
        for (std::size_t i = 0; i < n; ++i) {
            // The rate must be a number here, since a null would throw, unlike in the tables,
            // where it becomes a dash.
            const double rate = levels[i]["players"][players[k]]["winRate"].get<double>();
            const double y = bottom - (bottom - top) * rate;
            // A path starts with a move to its first point, and the others are joined to it by
            // lines.
            path << (i ? " L" : "M") << Fixed(LevelX(i, n), 1) << " " << Fixed(y, 1);
        }
        svg << "<path d='" << path.str() << "' fill='none' stroke='" << colour
            << "' stroke-width='2'/>";
        // The dots follow in a loop of their own so that they lie over the player's line. Each has
        // a title, which browsers show as a tooltip.
        for (std::size_t i = 0; i < n; ++i) {
            const double rate = levels[i]["players"][players[k]]["winRate"].get<double>();
            const double y = bottom - (bottom - top) * rate;
            svg << "<circle class='mark' data-series='" << Escape(players[k]) << "' data-level='"
                << levels[i]["number"].get<int>() << "' cx='" << Fixed(LevelX(i, n), 1) << "' cy='"
                << Fixed(y, 1) << "' r='3.5' fill='" << colour << "'><title>" << Escape(players[k])
                << ", level " << levels[i]["number"].get<int>() << ": " << Percent(rate)
                << "</title></circle>";
        }
    }
    svg << "</svg>";
    return svg.str();
}

// The lowest and highest whole second of the margins' medians, 0 between them.
std::pair<double, double> MarginRange(const Json& levels, const std::vector<std::string>& players) {
    // Starting from -1 and 1 keeps zero inside the range and makes it at least two seconds wide,
    // so MarginChart does not divide by zero even when no level has a margin. Medians of 3.2 and
    // -0.4 give the range -1 to 4.
    double low = -1, high = 1;
    for (const Json& level : levels) {
        for (const std::string& player : players) {
            const Json& m = level["players"][player]["margin"]["median"];
            // A level without a race that both finished has no median and does not widen the
            // range.
            if (!m.is_number()) continue;
            low = std::min(low, m.get<double>());
            high = std::max(high, m.get<double>());
        }
    }
    return {std::floor(low), std::ceil(high)};
}

// One player's bar of a level, centred at x; `y` maps seconds to the chart's height.
template <typename ToY>
void MarginBar(std::ostringstream& svg, const Json& level, const std::string& player,
               const char* colour, double x, double width, const ToY& y) {
    const int number = level["number"].get<int>();
    const Json& m = level["players"][player]["margin"]["median"];
    svg << "<g class='mark' data-series='margin:" << Escape(player) << "' data-level='" << number
        << "'>";
    if (m.is_number()) {
        // A rectangle is given by its upper edge and a height that must not be negative. A
        // positive margin rises from the zero line and a negative one hangs below it, so the upper
        // edge is the smaller of the two y values.
        const double top0 = std::min(y(0), y(m.get<double>()));
        const double h = std::fabs(y(0) - y(m.get<double>()));
        // The height is at least 1, so a margin of zero still shows as a thin bar.
        svg << "<rect x='" << Fixed(x - width / 2, 1) << "' y='" << Fixed(top0, 1) << "' width='"
            << Fixed(width, 1) << "' height='" << Fixed(std::max(h, 1.0), 1) << "' fill='" << colour
            << "'/><title>" << Escape(player) << ", level " << number << ": " << SignedSeconds(m)
            << " s</title>";
    } else {
        // No race that both finished: a hollow mark on the zero line.
        svg << "<circle cx='" << Fixed(x, 1) << "' cy='" << Fixed(y(0), 1)
            << "' r='3' fill='none' stroke='" << colour << "'/><title>" << Escape(player)
            << ", level " << number << ": no race both finished</title>";
    }
    svg << "</g>";
}

// One bar per player and level: the median of the bot's finish time minus the player's.
std::string MarginChart(const Json& report) {
    // The scale is fitted to the margins first, because the ticks, the zero line and the bars are
    // all placed through it.
    const Json& levels = report["levels"];
    const std::size_t n = levels.size();
    const auto players = Players(report);
    // Plain names, not a structured binding: the lambda below captures them.
    const auto range = MarginRange(levels, players);
    const double low = range.first, high = range.second;
    const double height = 240, bottom = height - 24, top = kPlotTop;
    // Maps the lowest second to the bottom at 216 and the highest to the top at 16. With a range
    // of -1 to 4, zero lies at 216 - 200 * 1 / 5 = 176.
    auto y = [&](double v) { return bottom - (bottom - top) * (v - low) / (high - low); };
    std::ostringstream svg;
    svg << "<svg id='margin' xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='"
        << height << "' viewBox='0 0 " << kWidth << " " << height
        << "' role='img'><title>Finish-time margin of each player over the bot per "
           "level</title>";
    std::vector<std::pair<double, std::string>> ticks;
    // Whole seconds, chosen to give about five steps: a range of -2 to 10 has a step of 3 and
    // ticks at -2, 1, 4, 7 and 10. The small allowance in the loop keeps rounding from losing the
    // last tick.
    const double step = std::max(1.0, std::ceil((high - low) / 5));
    for (double v = low; v <= high + 1e-9; v += step) ticks.push_back({y(v), Fixed(v, 0) + " s"});
    Axis(svg, height, bottom, n, levels, ticks);
    // The ticks start at the lowest value and may step over zero, so the line the bars stand on is
    // drawn separately.
    svg << "<line x1='" << kPlotLeft << "' x2='" << kWidth - kPlotRight << "' y1='" << y(0)
        << "' y2='" << y(0) << "' stroke='#888'/>";
    // The bars of a level share the room between two levels.
    const double room =
        (kWidth - kPlotLeft - kPlotRight) / static_cast<double>(std::max<std::size_t>(n, 1));
    // The bars take up to 80 % of the room, kept between 2 and 12 units wide. With three players,
    // 10 levels would allow 18.6 and get 12, while 40 levels get 4.6.
    const double width =
        std::max(2.0, std::min(12.0, room * 0.8 / static_cast<double>(players.size())));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < players.size(); ++k) {
            // Centres the group of bars on the level: three players are shifted by -1, 0 and 1
            // widths, two by -0.5 and 0.5.
            const double x =
                LevelX(i, n) +
                (static_cast<double>(k) - (static_cast<double>(players.size()) - 1) / 2) * width;
            MarginBar(svg, levels[i], players[k], kColours[k % std::size(kColours)], x, width, y);
        }
    }
    svg << "</svg>";
    return svg.str();
}

// The height of a level's row in the death chart.
constexpr double kDeathRow = 30;

// One level's row of the death chart: its road drawn to its length and a dot per place where
// a player fell.
void DeathRow(std::ostringstream& svg, const Json& level, std::size_t i,
              const std::vector<std::string>& players, double longest) {
    // These edges match the plot edges of the other charts, so the charts line up on the page.
    const double row = kDeathRow, left = 48, right = kWidth - 16;
    const int number = level["number"].get<int>();
    // The middle of the row: 31 for the first level and 30 more for each one after it.
    const double cy = kPlotTop + row * (static_cast<double>(i) + 0.5);
    // All levels share one scale set by the longest, so a road half as long as that ends at 396,
    // halfway between 48 and 744. The caller must pass a longest length above zero.
    const double end = left + (right - left) * level["length"].get<double>() / longest;
    svg << "<text x='" << left - 6 << "' y='" << cy + 4 << "' text-anchor='end'>" << number
        << "</text><rect class='mark' data-series='road' data-level='" << number << "' x='" << left
        << "' y='" << cy - 2 << "' width='" << Fixed(end - left, 1)
        << "' height='4' fill='#c8ccd6'><title>level " << number << ": "
        << Escape(level["name"].get<std::string>()) << "</title></rect>";
    // Collects one label per whole distance, so several players falling at the same place do not
    // write it repeatedly. If kinds differ there, the one read last is kept.
    std::map<long, std::string> named;
    for (std::size_t k = 0; k < players.size(); ++k) {
        const char* colour = kColours[k % std::size(kColours)];
        for (const Json& death : level["players"][players[k]]["deaths"]) {
            const double x = left + (right - left) * death["at"].get<double>() / longest;
            const int count = death["count"].get<int>();
            // Players' dots are set 5 units apart in height, for three players at -5, 0 and 5
            // around the road, so that deaths at one place stay distinguishable. The radius grows
            // with the square root of the count, which keeps large groups from swamping the row: 1
            // death gives 3.5, 4 give 5 and 9 give 6.5.
            svg << "<circle class='death' data-kind='" << Escape(death["kind"].get<std::string>())
                << "' cx='" << Fixed(x, 1) << "' cy='"
                << Fixed(cy + (static_cast<double>(k) - (players.size() - 1) / 2.0) * 5, 1)
                << "' r='" << Fixed(2 + std::sqrt(static_cast<double>(count)) * 1.5, 1)
                << "' fill='" << colour << "' fill-opacity='0.6'><title>"
                << Escape(death["kind"].get<std::string>()) << " at " << death["at"].get<long>()
                << ": " << Escape(players[k]) << " fell " << count
                << (count == 1 ? " time" : " times") << "</title></circle>";
            named[death["at"].get<long>()] = death["kind"].get<std::string>();
        }
    }
    // The obstacle of each place where someone fell, written above the row.
    for (const auto& [at, kind] : named) {
        svg << "<text class='obstacle' x='"
            << Fixed(left + (right - left) * static_cast<double>(at) / longest, 1) << "' y='"
            << Fixed(cy - 9, 1) << "' text-anchor='middle' font-size='8'>" << Escape(kind)
            << "</text>";
    }
}

// Unlike the other charts, this one grows with the report: 10 levels make it 16 + 300 + 20 = 336
// high. It has no axis, since each row writes its own level number.
std::string DeathChart(const Json& report) {
    const Json& levels = report["levels"];
    const std::size_t n = levels.size();
    // Starting at 1 keeps the division in DeathRow defined even if the lengths are all zero.
    double longest = 1;
    for (const Json& level : levels) longest = std::max(longest, level["length"].get<double>());
    const double height = kPlotTop + kDeathRow * static_cast<double>(n) + 20;
    const auto players = Players(report);
    std::ostringstream svg;
    svg << "<svg id='deaths' xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='"
        << height << "' viewBox='0 0 " << kWidth << " " << height
        << "' role='img'><title>Where deaths cluster along each level</title>";
    for (std::size_t i = 0; i < n; ++i) DeathRow(svg, levels[i], i, players, longest);
    svg << "</svg>";
    return svg.str();
}

// Repeats the charts' rule for colours, so it must change with them. It is written before each
// chart that has a series per player.
std::string Legend(const Json& report) {
    std::ostringstream out;
    const auto players = Players(report);
    out << "<p class='legend'>";
    for (std::size_t k = 0; k < players.size(); ++k) {
        out << "<span style='color:" << kColours[k % std::size(kColours)] << "'>&#9679;</span> "
            << Escape(players[k]) << " &nbsp; ";
    }
    out << "</p>";
    return out.str();
}

// A minimal Markdown table to HTML table conversion for the page's tables.
std::string TableHtml(const std::string& markdown) {
    // Understands just the tables built here: one row per line, with a bar at both ends. The text
    // it gets must not be escaped yet, because the cells are escaped as they are written.
    std::istringstream lines(markdown);
    std::ostringstream out;
    out << "<table>";
    int row = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 2 || line[0] != '|') continue;
        // The line of dashes is layout, not data. It is skipped before the row counter moves, so
        // the header alone is row 0.
        if (line.find("|---") == 0) continue;
        std::vector<std::string> cells;
        std::size_t start = 1;
        // The search starts behind the opening bar, and a cell is taken when its closing bar is
        // found, so "| a | b |" gives "a" and "b" with no empty cell at the end.
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
            std::string cell = line.substr(start, bar - start);
            // Trims the padding on both sides. For a blank cell the first call already removes
            // everything, and in the second the "not found" value plus one wraps to 0, which
            // leaves the text empty.
            cell.erase(0, cell.find_first_not_of(' '));
            cell.erase(cell.find_last_not_of(' ') + 1);
            // Backticks mark names as code in Markdown and would show as plain characters in HTML.
            cell.erase(std::remove(cell.begin(), cell.end(), '`'), cell.end());
            cells.push_back(cell);
        }
        out << "<tr>";
        for (const std::string& cell : cells) {
            out << (row == 0 ? "<th>" : "<td>") << Escape(cell) << (row == 0 ? "</th>" : "</td>");
        }
        out << "</tr>";
        ++row;
    }
    out << "</table>";
    return out.str();
}

// The settings sentence; the scene's file in backticks for Markdown.
std::string Settings(const Json& report, bool markdown) {
    // Empty for HTML, where backticks have no meaning. The result is not escaped here, so Html
    // does that.
    const std::string quote = markdown ? "`" : "";
    std::ostringstream out;
    out << "Scene " << quote << report["scene"].get<std::string>() << quote << ", seed "
        << report["seed"].get<uint32_t>() << ", ";
    // The key's presence tells the two kinds of report apart. With it, "runs" is where the number
    // of races starts and "mostRuns" where it stops, and without it "runs" is the exact number.
    if (report.contains("precision")) {
        out << "from " << report["runs"].get<int>() << " up to " << report["mostRuns"].get<int>()
            << " runs per level, bot start and player, until every share is within ±"
            << report["precision"].get<int>() << " points";
    } else {
        out << report["runs"].get<int>() << " runs per level, bot start and player";
    }
    out << " (" << report["races"].get<std::size_t>() << " races); the bot starts at";
    for (const std::string& b : BotLevels(report)) out << " " << b;
    out << ".";
    return out.str();
}

// Plain text used by both outputs. It holds quotation marks, so the page passes it through Escape.
const char* const kReading =
    "Shares are of all races of a player, each with its 95 % interval in brackets (Wilson's); a "
    "time is the mean ± the spread (standard deviation); \"bot finishes\" counts the races in "
    "which the bot reached the finish; the margin is the bot's finish time minus the player's, "
    "over the races both finished (positive: the player was ahead); the bot makes itself easier "
    "when it falls behind and harder when it leads.";

// The races that could not run, as warning lines: the total, then the faults listed.
std::vector<std::string> NotRunLines(const Json& report) {
    std::vector<std::string> lines;
    // A report without the key counts as one where all races ran. The list of errors is read just
    // when the count is above zero, so it may be missing otherwise.
    const std::size_t notRun = report.value("notRun", std::size_t{0});
    if (notRun == 0) return lines;
    lines.push_back(std::to_string(notRun) + " of " +
                    std::to_string(report["races"].get<std::size_t>()) +
                    " races could not run; they count in no figure");
    // The lines need not match the number of failed races: 5 failures with 2 listed errors give 3
    // lines.
    for (const Json& error : report["errors"]) {
        lines.push_back("a race could not run: " + error.get<std::string>());
    }
    return lines;
}

// --- The population ---

const char* const kPopulationReading =
    "Each member of the population is a novice of its own skill (the mean of two uniform "
    "draws in [0, 1]; 0.5 is the plain novice). A pass is a race won; races per pass are the "
    "population's races of the level over its passes. Still playing is the share of the "
    "population that reaches the level, each member playing a level until it wins it or has "
    "lost ";

// The constant breaks off after "lost ", and the number from the report completes the sentence, so
// the two pieces must be edited together. With 5 it reads "has lost 5 races of it in a row".
std::string PopulationReading(const Json& population) {
    return kPopulationReading + std::to_string(population["quitAfterLosses"].get<int>()) +
           " races of it in a row (then it quits), from the first level of the report.";
}

// The population's table: a row per level.
std::string PopulationTable(const Json& report) {
    // Takes the figures from the population's levels and the names from the report's levels at the
    // same index, so both lists must hold the same levels in the same order.
    std::ostringstream out;
    out << "| # | level | passes | races per pass | members passing | still playing |\n"
        << "|---|---|---|---|---|---|\n";
    const Json& population = report["population"];
    const std::size_t members = population["members"].size();
    for (std::size_t i = 0; i < population["levels"].size(); ++i) {
        const Json& level = population["levels"][i];
        const Json& attempts = level["attemptsPerPass"];
        out << "| " << level["number"].get<int>() << " | "
            << report["levels"][i]["name"].get<std::string>() << " | "
            << Percent(level["passRate"], level["passInterval"]) << " | "
            << (attempts.is_number() ? Fixed(attempts.get<double>(), 1) : "–") << " | "
            << level["membersPassing"].get<int>() << " of " << members << " | "
            << Percent(level["stillPlaying"]) << " |\n";
    }
    return out.str();
}

// Writes nothing for a report without a population, so the caller need not check.
void MarkdownPopulation(const Json& report, std::ostringstream& out) {
    if (!report.contains("population")) return;
    out << "\n## Population\n\n"
        << report["population"]["members"].size() << " members. "
        << PopulationReading(report["population"]) << "\n\n"
        << PopulationTable(report);
}

// A level's mark of the population's pass rate, at x; `y` maps a share to the chart's height.
template <typename ToY>
void PassMark(std::ostringstream& svg, const Json& level, double x, const ToY& y) {
    // The dot's height shows the pass rate alone, and its tooltip adds the interval. The rate must
    // be a number to be placed.
    svg << "<circle class='mark' data-series='passes' data-level='" << level["number"].get<int>()
        << "' cx='" << Fixed(x, 1) << "' cy='" << Fixed(y(level["passRate"].get<double>()), 1)
        << "' r='3.5' fill='" << kColours[0] << "'><title>level " << level["number"].get<int>()
        << ": " << Percent(level["passRate"], level["passInterval"])
        << " of the races passed</title></circle>";
}

// A bar per level for the share still playing, and the population's pass rate over it.
std::string FunnelChart(const Json& report) {
    // These are the population's levels, which carry their own numbers for the axis, and not the
    // report's.
    const Json& levels = report["population"]["levels"];
    const std::size_t n = levels.size();
    const double height = 260, bottom = height - 24, top = kPlotTop;
    // A share of 0 lies at the bottom, 236, and 1 at the top, 16, so 0.25 lies at 181. Bars, line,
    // dots and ticks all use this one scale.
    auto y = [&](double share) { return bottom - (bottom - top) * share; };
    std::ostringstream svg;
    svg << "<svg id='funnel' xmlns='http://www.w3.org/2000/svg' width='" << kWidth << "' height='"
        << height << "' viewBox='0 0 " << kWidth << " " << height
        << "' role='img'><title>Share of the population still playing, and its pass rate, per "
           "level</title>";
    std::vector<std::pair<double, std::string>> ticks;
    for (int p = 0; p <= 100; p += 25) ticks.push_back({y(p / 100.0), std::to_string(p) + " %"});
    Axis(svg, height, bottom, n, levels, ticks);
    const double room =
        (kWidth - kPlotLeft - kPlotRight) / static_cast<double>(std::max<std::size_t>(n, 1));
    // A bar takes 60 % of the room between levels, kept between 2 and 24 units: 10 levels would
    // allow 41.8 and get 24, while 40 get 10.4.
    const double width = std::max(2.0, std::min(24.0, room * 0.6));
    std::ostringstream path;
    // The bars are written at once while the line's points are gathered aside. The line follows
    // after the loop and the dots come last, so the pass rate stays visible over the bars.
    for (std::size_t i = 0; i < n; ++i) {
        const int number = levels[i]["number"].get<int>();
        const double playing = levels[i]["stillPlaying"].get<double>();
        svg << "<rect class='mark' data-series='still playing' data-level='" << number << "' x='"
            << Fixed(LevelX(i, n) - width / 2, 1) << "' y='" << Fixed(y(playing), 1) << "' width='"
            << Fixed(width, 1) << "' height='" << Fixed(bottom - y(playing), 1) << "' fill='"
            << kColours[5] << "' fill-opacity='0.35'><title>level " << number << ": "
            << Percent(levels[i]["stillPlaying"]) << " still playing</title></rect>";
        path << (i ? " L" : "M") << Fixed(LevelX(i, n), 1) << " "
             << Fixed(y(levels[i]["passRate"].get<double>()), 1);
    }
    svg << "<path d='" << path.str() << "' fill='none' stroke='" << kColours[0]
        << "' stroke-width='2'/>";
    for (std::size_t i = 0; i < n; ++i) PassMark(svg, levels[i], LevelX(i, n), y);
    svg << "</svg>";
    return svg.str();
}

// The page's counterpart of MarkdownPopulation, with the chart added. The legend is written out
// here because Legend lists players, while this chart's two series are measures of the population.
void HtmlPopulation(const Json& report, std::ostringstream& out) {
    if (!report.contains("population")) return;
    out << "<h2>Population</h2>\n<p>" << report["population"]["members"].size() << " members. "
        << Escape(PopulationReading(report["population"])) << "</p>\n<p class='legend'><span "
        << "style='color:" << kColours[5] << "'>&#9632;</span> still playing &nbsp; <span "
        << "style='color:" << kColours[0] << "'>&#9679;</span> passes</p>" << FunnelChart(report)
        << "\n"
        << TableHtml(PopulationTable(report)) << "\n";
}

// Opens the document and its body, which Html closes at the end. The styles are written inline,
// and the character set is named because the texts contain characters such as "±" and "–" outside
// ASCII. Table cells are aligned to the right, as most hold figures, except the second column,
// which holds the level's name in some tables.
std::string HtmlHead() {
    return "<!DOCTYPE html>\n<html lang='en'><head><meta charset='utf-8'><title>Level "
           "report</title><style>body{font:14px sans-serif;margin:24px;color:#222}"
           "table{border-collapse:collapse;margin:8px 0 24px}td,th{border:1px solid #ccc;"
           "padding:3px 6px;text-align:right}th{background:#f0f2f6}td:nth-child(2){text-align:"
           "left}svg{display:block;margin:8px 0 24px;font:11px sans-serif}"
           ".legend{margin:0}</style></head><body>\n";
}

// The overview, the three charts and the table of the levels.
void HtmlCharts(const Json& report, std::ostringstream& out) {
    // The Markdown tables are written into streams of their own, so that TableHtml can convert
    // them and the page shows the same figures as the Markdown report.
    std::ostringstream overview, levels;
    MarkdownOverview(report, overview);
    MarkdownLevels(report, levels);
    out << "<h2>Overview</h2>\n"
        << TableHtml(overview.str()) << "\n<p>" << Escape(kReading)
        << "</p>\n<h2>Win rate per level</h2>\n"
        << Legend(report) << WinRateChart(report)
        << "\n<h2>Finish-time margin per level</h2>\n<p>The median lead of each player over the "
           "bot, in seconds, over the races both finished.</p>\n"
        << Legend(report) << MarginChart(report)
        << "\n<h2>Where deaths cluster</h2>\n<p>One row per level, "
        << "drawn to its length; a dot for each place where players fell, larger for more, "
           "with the obstacle written above it.</p>"
        << Legend(report) << DeathChart(report) << "\n<h2>Levels</h2>\n"
        << TableHtml(levels.str()) << "\n";
}

// Lists the races that could not run before the levels' own warnings, in the same order as the
// Markdown report. The total is counted first, because "None." is written before any item.
void HtmlWarnings(const Json& report, std::ostringstream& out) {
    out << "<h2>Warnings</h2>\n";
    const std::vector<std::string> notRun = NotRunLines(report);
    std::size_t warnings = notRun.size();
    for (const Json& level : report["levels"]) warnings += level["warnings"].size();
    if (warnings == 0) out << "<p>None.</p>\n";
    out << "<ul>";
    for (const std::string& line : notRun) out << "<li>" << Escape(line) << "</li>";
    for (const Json& level : report["levels"]) {
        for (const Json& warning : level["warnings"]) {
            out << "<li>level " << level["number"].get<int>() << " ("
                << Escape(level["name"].get<std::string>())
                << "): " << Escape(warning.get<std::string>()) << "</li>";
        }
    }
    out << "</ul>\n";
}

void HtmlDetails(const Json& report, std::ostringstream& out) {
    const auto players = Players(report);
    const auto botLevels = BotLevels(report);
    for (const Json& level : report["levels"]) {
        // The id gives each level an anchor such as "level-3" that a link can jump to. The summary
        // and the deaths are escaped here, but the table is handed over raw, because TableHtml
        // escapes its cells itself.
        out << "<h3 id='level-" << level["number"].get<int>() << "'>" << level["number"].get<int>()
            << ". " << Escape(level["name"].get<std::string>()) << "</h3>\n<p>"
            << Escape(LevelSummary(level)) << "</p>\n"
            << TableHtml(LevelTable(level, players, botLevels)) << "\n<p>"
            << Escape(PlayerDeaths(level, players, false)) << "</p>\n";
        // Without this, a level with no warnings would get an empty list.
        if (level["warnings"].empty()) continue;
        out << "<ul>";
        for (const Json& warning : level["warnings"]) {
            out << "<li>warning: " << Escape(warning.get<std::string>()) << "</li>";
        }
        out << "</ul>\n";
    }
}

}  // namespace

// Puts the sections in reading order, from the totals over the levels to the warnings and the
// details. The text is only returned, and writing it to a file is left to the caller.
std::string ReportWriter::Markdown(const Json& report) {
    std::ostringstream out;
    out << "# Level report\n\n" << Settings(report, true) << "\n\n## Overview\n\n";
    MarkdownOverview(report, out);
    out << "\n" << kReading << "\n\n## Levels\n\n";
    MarkdownLevels(report, out);
    MarkdownPopulation(report, out);
    const std::vector<std::string> notRun = NotRunLines(report);
    // Counts both sources of warnings before writing, so "None." appears when neither has a line.
    std::size_t warnings = notRun.size();
    for (const Json& level : report["levels"]) warnings += level["warnings"].size();
    out << "\n## Warnings\n\n";
    if (warnings == 0) out << "None.\n";
    for (const std::string& line : notRun) out << "- " << line << "\n";
    for (const Json& level : report["levels"]) {
        for (const Json& warning : level["warnings"]) {
            out << "- level " << level["number"].get<int>() << " ("
                << level["name"].get<std::string>() << "): " << warning.get<std::string>() << "\n";
        }
    }
    out << "\n## Each level\n";
    MarkdownDetails(report, out);
    // The section on replays comes from ReplayFigures and is added just when the report has one.
    if (report.contains("replays")) out << ReplayFigures::Markdown(report["replays"]);
    return out.str();
}

// Follows the order of the Markdown report, with the charts set among the tables. HtmlHead must
// come first and the closing tags last, since the sections between them write just their own
// elements.
std::string ReportWriter::Html(const Json& report) {
    std::ostringstream out;
    out << HtmlHead() << "<h1>Level report</h1>\n<p>" << Escape(Settings(report, false))
        << "</p>\n";
    HtmlCharts(report, out);
    HtmlPopulation(report, out);
    HtmlWarnings(report, out);
    out << "<h2>Each level</h2>\n";
    HtmlDetails(report, out);
    if (report.contains("replays")) out << ReplayFigures::Html(report["replays"]);
    out << "</body></html>\n";
    return out.str();
}

}  // namespace sizeway
