/*
 * Turns one slice of a level report into file text and back, so that slices raced apart can be
 * joined later. Plan packs what the slices share into JSON, and ReadPlan unpacks it into options,
 * scene and levels. Text writes the slice's number, plan and results, and Read takes them back,
 * refusing a race that InSlice does not give to that slice. The key names and the slice rule are
 * therefore shared by writer and reader, and a change on one side needs the same change on the
 * other.
 */
#include "app/report/ReportPart.h"

#include <cstdio>

#include "app/report/Population.h"

namespace sizeway {

namespace {

using Json = nlohmann::ordered_json;

// The scene's text as 16 hex digits (FNV-1a): parts raced on different scenes do not join.
std::string TextHash(const std::string& text) {
    // The unsigned char keeps bytes above 127 from being sign-extended before the xor, and the
    // multiplication wraps at 64 bits, as the hash expects. The buffer of 17 holds the 16 digits
    // and the closing zero.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

Json FactsJson(const LevelFacts& facts) {
    Json json;
    json["number"] = facts.number;
    json["name"] = facts.name;
    json["length"] = facts.length;
    json["parts"] = facts.parts;
    json["coins"] = facts.coins;
    json["impossible"] = facts.impossible;
    return json;
}

// Takes back the keys FactsJson wrote. A missing key or wrong type throws, which ReadPlan turns
// into its error text.
LevelFacts FactsFromJson(const Json& json) {
    LevelFacts facts;
    facts.number = json.at("number").get<int>();
    facts.name = json.at("name").get<std::string>();
    facts.length = json.at("length").get<double>();
    facts.parts = json.at("parts").get<std::map<std::string, int>>();
    facts.coins = json.at("coins").get<int>();
    facts.impossible = json.at("impossible").get<std::vector<std::string>>();
    return facts;
}

}  // namespace

// With 3 parts, part 2 holds the races 1, 4, 7 and so on, as 4 % 3 == 2 - 1. The test of parts
// comes first because a remainder by zero is undefined, so the default 0 of 0 holds no race.
bool ReportPart::InSlice(std::size_t index, int part, int parts) {
    // Every N-th race from the K-th: each slice gets a share of every level.
    return parts > 0 &&
           index % static_cast<std::size_t>(parts) == static_cast<std::size_t>(part - 1);
}

std::string ReportPart::FileName(int part, int parts) {
    return "report-part-" + std::to_string(part) + "-of-" + std::to_string(parts) + ".json";
}

Json ReportPart::Plan(const ReportOptions& options, const std::string& scene,
                      const std::string& sceneText, const std::vector<LevelFacts>& levels,
                      std::size_t races) {
    // An ordered_json keeps its keys in the order they are added here.
    Json plan;
    plan["scene"] = scene;
    plan["sceneHash"] = TextHash(sceneText);
    plan["overrides"] = options.overrides;
    plan["seed"] = options.seed;
    plan["runs"] = options.runs;
    plan["players"] = options.players;
    plan["botLevels"] = options.botLevels;
    plan["races"] = races;
    // Only a plan with a population names it, so a part without one reads as before.
    if (options.population > 0) plan["population"] = options.population;
    Json list = Json::array();
    for (const LevelFacts& facts : levels) list.push_back(FactsJson(facts));
    plan["levels"] = std::move(list);
    return plan;
}

// On false the outputs may already be partly overwritten, so a caller must not go on with them.
// The number of races is worked out again from the settings rather than taken from the plan's
// "races".
bool ReportPart::ReadPlan(const Json& plan, ReportOptions& options, std::string& scene,
                          std::vector<LevelFacts>& levels, std::string& error) {
    try {
        scene = plan.at("scene").get<std::string>();
        options.overrides = plan.at("overrides").get<std::vector<std::string>>();
        options.seed = plan.at("seed").get<uint32_t>();
        options.runs = plan.at("runs").get<int>();
        options.players = plan.at("players").get<std::vector<std::string>>();
        options.botLevels = plan.at("botLevels").get<std::vector<std::string>>();
        options.population = plan.value("population", 0);
        levels.clear();
        for (const Json& facts : plan.at("levels")) levels.push_back(FactsFromJson(facts));
    } catch (const nlohmann::json::exception& fault) {
        error = std::string("its plan cannot be read: ") + fault.what();
        return false;
    }
    if (options.runs < 1 || options.runs > kMaxRuns || options.players.empty() ||
        options.botLevels.empty() || levels.empty() || options.population < 0 ||
        options.population > Population::kMaxMembers) {
        error = "its plan has no races";
        return false;
    }
    // A plan no report would race (a part written by hand) is not planned out in memory.
    const std::size_t players =
        options.players.size() + static_cast<std::size_t>(options.population);
    // For example, 10 levels, 3 bot starts, 3 players and 20 runs make 1800 races.
    const std::size_t races =
        levels.size() * options.botLevels.size() * players * static_cast<std::size_t>(options.runs);
    if (races > kMaxRaces) {
        error = "its plan has " + std::to_string(races) + " races, more than a report races";
        return false;
    }
    return true;
}

std::string ReportPart::Text() const {
    Json json;
    json["part"] = part;
    json["parts"] = parts;
    json["plan"] = plan;
    Json list = Json::array();
    for (const auto& [index, result] : results) {
        Json entry = ToJson(result);
        // The index is stored with the result because a slice's races are not neighbours in the
        // plan.
        entry["index"] = index;
        list.push_back(std::move(entry));
    }
    json["results"] = std::move(list);
    return json.dump(1) + "\n";
}

bool ReportPart::Read(const std::string& text, ReportPart& out, std::string& error) {
    // The false turns parse exceptions off, so malformed text comes back as a discarded value and
    // is reported here.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a report part (not a JSON object)";
        return false;
    }
    try {
        out.part = json.at("part").get<int>();
        out.parts = json.at("parts").get<int>();
        out.plan = json.at("plan");
        const std::size_t races = out.plan.at("races").get<std::size_t>();
        // The numbers are checked before the results, whose own check relies on them.
        if (out.parts < 1 || out.parts > kMaxShards || out.part < 1 || out.part > out.parts) {
            error = "part " + std::to_string(out.part) + " of " + std::to_string(out.parts) +
                    " is no part";
            return false;
        }
        out.results.clear();
        for (const Json& entry : json.at("results")) {
            const std::size_t index = entry.at("index").get<std::size_t>();
            // In part 2 of 3 of a plan of 10 races, index 4 is accepted, while 5 (another slice)
            // and 10 (past the end) are refused.
            if (index >= races || !InSlice(index, out.part, out.parts)) {
                error = "race " + std::to_string(index) + " is not in part " +
                        std::to_string(out.part) + " of " + std::to_string(out.parts);
                return false;
            }
            // The entry is an ordered_json, and writing it out and parsing it again gives a plain
            // json value for the conversion.
            RaceResult result = RaceResultFromJson(nlohmann::json::parse(entry.dump()));
            out.results.emplace_back(index, std::move(result));
        }
    } catch (const nlohmann::json::exception& fault) {
        error = std::string("not a report part: ") + fault.what();
        return false;
    }
    return true;
}

}  // namespace sizeway
