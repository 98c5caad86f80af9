#include "app/report/ReplayFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/replay/ReplayArchive.h"
#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayStore.h"
#include "app/report/HtmlText.h"
#include "app/report/RaceTask.h"
#include "app/report/RaceWatch.h"
#include "app/report/ReportBuilder.h"
#include "app/run/RaceRecorder.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"

namespace sizeway {

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::ordered_json;
using Race = ReplayFigures::Race;

double Round(double value, double step = 1000) {
    return std::round(value * step) / step;
}

// The replay files `path` stands for, each named for the lines: a folder's, an archive's or
// the one file. False with `error` set when the path cannot be read.
bool Entries(const std::string& path, std::vector<ReplayArchive::Entry>& entries,
             std::string& error) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (auto& [name, bytes] : ReplayArchive::Gather(path))
            entries.emplace_back((fs::path(path) / name).string(), std::move(bytes));
        return true;
    }
    const std::optional<std::string> bytes =
        ReadFileUpTo(path, ReplayArchive::kMaxFileBytes, "a replay", &error);
    if (!bytes) return false;
    if (!ReplayArchive::IsArchive(*bytes)) {
        entries.emplace_back(path, *bytes);
        return true;
    }
    std::vector<ReplayArchive::Entry> packed;
    if (!ReplayArchive::Read(*bytes, packed, error)) {
        error = path + ": " + error;
        return false;
    }
    for (auto& [name, replayBytes] : packed)
        entries.emplace_back(path + "/" + name, std::move(replayBytes));
    return true;
}

// Plays one replay, watching each race for where the runner fell; the races it reached get
// their time and place, the others only their recorded outcome.
bool PlayOne(const Replay& replay, const std::string& scenePath, std::vector<Race>& races,
             bool& reproduced, std::string& error) {
    std::vector<Race> played;
    std::unique_ptr<RaceWatch> watch;
    std::size_t seen = 0;
    const auto look = [&](Scene& scene, const RaceRecorder& recorder) {
        if (recorder.Racing() && !watch) watch = std::make_unique<RaceWatch>(scene);
        if (watch) watch->Look();
        for (; seen < recorder.Races().size(); ++seen) {
            const RaceRecord& record = recorder.Races()[seen];
            RaceResult result;
            result.player.outcome = record.outcome;
            if (watch) watch->Fill(result);
            played.push_back({record.level, record.outcome, record.seconds, result.player.deathKind,
                              result.player.deathAt});
            watch.reset();
        }
    };
    std::ostringstream sceneFaults;
    const PlaybackResult result = PlayReplay(replay, scenePath, sceneFaults, look);
    if (!result.played) {
        error = result.error;
        return false;
    }
    reproduced = result.reproduced;
    for (std::size_t i = 0; i < replay.races.size(); ++i) {
        const ReplayRace& recorded = replay.races[i];
        const bool reached = i < played.size() &&
                             (result.reproduced || recorded.frame < result.divergentFrame) &&
                             played[i].outcome == recorded.outcome;
        races.push_back(reached ? played[i] : Race{recorded.level, recorded.outcome, -1, "", -1});
    }
    return true;
}

Json Stats(std::vector<double> values) {
    Json stats;
    stats["count"] = values.size();
    if (values.empty()) {
        stats["mean"] = nullptr;
        stats["median"] = nullptr;
        return stats;
    }
    double sum = 0;
    for (double v : values) sum += v;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    stats["mean"] = Round(sum / static_cast<double>(n));
    stats["median"] = Round(n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
    return stats;
}

// The novice player of the report (its first one), whose win rates are the prediction.
std::string Predictor(const Json& report) {
    if (!report.contains("players")) return {};
    for (const Json& player : report["players"]) {
        const std::string name = player.get<std::string>();
        if (name == "novice" || name.rfind("novice:", 0) == 0) return name;
    }
    return {};
}

Json PredictedRate(const Json& report, const std::string& predictor, int number) {
    if (predictor.empty() || !report.contains("levels")) return nullptr;
    for (const Json& level : report["levels"]) {
        if (level["number"].get<int>() != number) continue;
        const Json& players = level["players"];
        if (players.contains(predictor)) return players[predictor]["winRate"];
    }
    return nullptr;
}

Json LevelJson(int number, const std::vector<const Race*>& races, const LevelFacts* facts,
               const Json& predicted) {
    int won = 0, lost = 0, died = 0, unplaced = 0;
    std::vector<double> times;
    std::map<std::pair<long, std::string>, int> spots;
    std::vector<int> strip(ReplayFigures::kStripCells, 0);
    const double length = facts ? facts->length : 0;
    for (const Race* race : races) {
        won += race->outcome == "won";
        lost += race->outcome == "lost";
        if (race->seconds >= 0) times.push_back(race->seconds);
        if (race->outcome != "died") continue;
        ++died;
        if (race->deathAt < 0) {
            ++unplaced;
            continue;
        }
        ++spots[{static_cast<long>(std::floor(race->deathAt)), race->deathKind}];
        if (length > 0) {
            const int cell = static_cast<int>(race->deathAt / length * ReplayFigures::kStripCells);
            ++strip[static_cast<std::size_t>(std::clamp(cell, 0, ReplayFigures::kStripCells - 1))];
        }
    }
    const int attempts = static_cast<int>(races.size());
    Json level;
    level["number"] = number;
    level["name"] = facts ? facts->name : "";
    level["attempts"] = attempts;
    level["won"] = won;
    level["lost"] = lost;
    level["died"] = died;
    level["winRate"] = Round(static_cast<double>(won) / attempts, 10000);
    const ReportBuilder::Interval interval = ReportBuilder::Wilson(won, attempts);
    level["winInterval"] = Json::array({Round(interval.low, 10000), Round(interval.high, 10000)});
    level["attemptsPerWin"] =
        won > 0 ? Json(Round(static_cast<double>(attempts) / won, 100)) : Json();
    level["raceTime"] = Stats(times);
    Json deaths = Json::array();
    std::vector<std::pair<std::pair<long, std::string>, int>> sorted(spots.begin(), spots.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [spot, count] : sorted)
        deaths.push_back({{"kind", spot.second}, {"at", spot.first}, {"count", count}});
    level["deaths"] = std::move(deaths);
    level["unplacedDeaths"] = unplaced;
    level["length"] = length > 0 ? Json(Round(length, 100)) : Json();
    level["strip"] = length > 0 ? Json(strip) : Json::array();
    level["predictedWinRate"] = predicted;
    level["gap"] =
        predicted.is_number()
            ? Json(Round(level["winRate"].get<double>() - predicted.get<double>(), 10000))
            : Json();
    return level;
}

std::string Fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

std::string Percent(const Json& share) {
    return share.is_number() ? Fixed(share.get<double>() * 100, 0) + " %" : "–";
}

std::string Points(const Json& gap) {
    if (!gap.is_number()) return "–";
    const double points = gap.get<double>() * 100;
    std::string text = points > 0 ? "+" : "";
    text += Fixed(points, 0);
    return text;
}

std::string Spots(const Json& level, std::size_t most = 3) {
    std::string text;
    std::size_t shown = 0;
    for (const Json& spot : level["deaths"]) {
        if (shown++ == most) break;
        if (!text.empty()) text += ", ";
        text += spot["kind"].get<std::string>() + " at " + std::to_string(spot["at"].get<long>()) +
                " (" + std::to_string(spot["count"].get<int>()) + ")";
    }
    if (const int unplaced = level["unplacedDeaths"].get<int>(); unplaced > 0)
        text += (text.empty() ? "" : ", ") + std::to_string(unplaced) + " not placed";
    return text.empty() ? "–" : text;
}

// The table's rows: level, attempts, won, win rate, attempts per win, race time, predicted,
// gap, where people die.
std::vector<std::vector<std::string>> Rows(const Json& section) {
    std::vector<std::vector<std::string>> rows;
    for (const Json& level : section["levels"]) {
        const Json& interval = level["winInterval"];
        const Json& time = level["raceTime"]["mean"];
        rows.push_back(
            {std::to_string(level["number"].get<int>()) + " " + level["name"].get<std::string>(),
             std::to_string(level["attempts"].get<int>()), std::to_string(level["won"].get<int>()),
             Percent(level["winRate"]) + " (" + Fixed(interval[0].get<double>() * 100, 0) + "–" +
                 Fixed(interval[1].get<double>() * 100, 0) + ")",
             level["attemptsPerWin"].is_number() ? Fixed(level["attemptsPerWin"].get<double>(), 1)
                                                 : "–",
             time.is_number() ? Fixed(time.get<double>(), 1) : "–",
             Percent(level["predictedWinRate"]), Points(level["gap"]), Spots(level)});
    }
    return rows;
}

const char* const kHeads[] = {
    "Level",         "Attempts",         "Won",          "Win rate",        "Attempts per win",
    "Race time (s)", "Novice predicted", "Gap (points)", "Where people die"};

std::string Sentence(const Json& section) {
    std::ostringstream out;
    out << "From " << section["replays"].get<std::size_t>() << " replays in "
        << section["source"].get<std::string>() << ", " << section["races"].get<std::size_t>()
        << " races; " << section["reproduced"].get<std::size_t>()
        << " replays reproduced on this build and scene to the end, the races of the others "
           "count up to their first differing frame with their time and place of death, and "
           "after it with their outcome only.";
    if (const std::size_t automatic = section["automatic"].get<std::size_t>(); automatic > 0)
        out << " " << automatic << " replays of automatic players are left out.";
    if (section["predictor"].is_string()) {
        out << " The predicted win rate is the " << section["predictor"].get<std::string>()
            << " player's above; the gap is the observed rate minus the predicted one, "
            << Points(section["meanGap"]) << " points on the mean over the levels.";
    } else {
        out << " No novice player was raced, so there is no predicted win rate.";
    }
    return out.str();
}

// One level's deaths along its road: kStripCells cells start to finish, the darker the more.
std::string Strip(const Json& level) {
    const Json& strip = level["strip"];
    if (strip.empty()) return "";
    int most = 0;
    for (const Json& cell : strip) most = std::max(most, cell.get<int>());
    constexpr int kCell = 24, kHeight = 18;
    std::ostringstream svg;
    svg << "<svg class='strip' data-level='" << level["number"].get<int>() << "' width='"
        << kCell * static_cast<int>(strip.size()) << "' height='" << kHeight << "'>";
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const int count = strip[i].get<int>();
        const double shade = most > 0 ? static_cast<double>(count) / most : 0;
        svg << "<rect x='" << kCell * static_cast<int>(i) << "' width='" << kCell - 1
            << "' height='" << kHeight << "' fill='#e03c3c' fill-opacity='"
            << Fixed(0.08 + 0.92 * shade, 2) << "'><title>" << count << " deaths</title></rect>";
    }
    svg << "</svg>";
    return svg.str();
}

}  // namespace

bool ReplayFigures::Gather(const std::string& path, const std::string& scenePath, People& people,
                           std::string& error) {
    std::vector<ReplayArchive::Entry> entries;
    if (!Entries(path, entries, error)) return false;
    if (entries.empty()) {
        error = path + ": holds no replay files";
        return false;
    }
    // The game's own log lines are not the report's.
    const LogCapture quiet;
    for (const auto& [name, bytes] : entries) {
        Replay replay;
        std::string fault;
        bool whole = false;
        if (ReplayFormat::Read(bytes, replay, fault) && !replay.player.empty()) {
            ++people.automatic;
            continue;
        }
        if (!fault.empty() || !PlayOne(replay, scenePath, people.races, whole, fault)) {
            people.skipped.push_back(name + ": " + fault);
            continue;
        }
        ++people.replays;
        people.reproduced += whole;
    }
    return true;
}

Json ReplayFigures::Build(const std::string& path, const People& people,
                          const std::vector<LevelFacts>& levels, const Json& report) {
    std::map<int, std::vector<const Race*>> byLevel;
    for (const Race& race : people.races) byLevel[race.level].push_back(&race);
    const std::string predictor = Predictor(report);
    Json section;
    section["source"] = path;
    section["replays"] = people.replays;
    section["reproduced"] = people.reproduced;
    section["automatic"] = people.automatic;
    section["races"] = people.races.size();
    section["skipped"] = people.skipped;
    section["predictor"] = predictor.empty() ? Json() : Json(predictor);
    Json list = Json::array();
    double gaps = 0;
    int gapCount = 0;
    for (const auto& [number, levelRaces] : byLevel) {
        const auto facts =
            std::find_if(levels.begin(), levels.end(),
                         [n = number](const LevelFacts& f) { return f.number == n; });
        Json level = LevelJson(number, levelRaces, facts == levels.end() ? nullptr : &*facts,
                               PredictedRate(report, predictor, number));
        if (level["gap"].is_number()) {
            gaps += level["gap"].get<double>();
            ++gapCount;
        }
        list.push_back(std::move(level));
    }
    section["meanGap"] = gapCount > 0 ? Json(Round(gaps / gapCount, 10000)) : Json();
    section["levels"] = std::move(list);
    return section;
}

std::string ReplayFigures::Markdown(const Json& section) {
    std::ostringstream out;
    out << "\n## People's races\n\n" << Sentence(section) << "\n\n|";
    for (const char* head : kHeads) out << " " << head << " |";
    out << "\n|";
    for (std::size_t i = 0; i < std::size(kHeads); ++i) out << "---|";
    out << "\n";
    for (const auto& row : Rows(section)) {
        out << "|";
        for (const std::string& cell : row) out << " " << cell << " |";
        out << "\n";
    }
    for (const Json& line : section["skipped"])
        out << "- a replay left out: " << line.get<std::string>() << "\n";
    return out.str();
}

std::string ReplayFigures::Html(const Json& section) {
    std::ostringstream out;
    out << "<h2>People's races</h2>\n<p>" << EscapeHtml(Sentence(section)) << "</p>\n<table><tr>";
    for (const char* head : kHeads) out << "<th>" << EscapeHtml(head) << "</th>";
    out << "</tr>";
    for (const auto& row : Rows(section)) {
        out << "<tr>";
        for (const std::string& cell : row) out << "<td>" << EscapeHtml(cell) << "</td>";
        out << "</tr>";
    }
    out << "</table>\n<h3>Where people die</h3>\n<p>One strip per level, start to finish in "
        << kStripCells << " cells, the darker the more deaths.</p>\n<table>";
    for (const Json& level : section["levels"]) {
        out << "<tr><td>" << level["number"].get<int>() << " "
            << EscapeHtml(level["name"].get<std::string>()) << "</td><td>" << Strip(level)
            << "</td></tr>";
    }
    out << "</table>\n";
    if (!section["skipped"].empty()) {
        out << "<ul>";
        for (const Json& line : section["skipped"])
            out << "<li>a replay left out: " << EscapeHtml(line.get<std::string>()) << "</li>";
        out << "</ul>\n";
    }
    return out.str();
}

}  // namespace sizeway
