#include "app/report/RaceTask.h"

#include <nlohmann/json.hpp>

#include "core/reflect/Reflection.h"

namespace sizeway {

namespace {

nlohmann::json RunnerJson(const RunnerResult& runner) {
    return {{"outcome", runner.outcome},
            {"seconds", runner.seconds},
            {"deathKind", runner.deathKind},
            {"deathAt", runner.deathAt}};
}

RunnerResult RunnerFromJson(const nlohmann::json& json) {
    RunnerResult runner;
    runner.outcome = json.value("outcome", "");
    runner.seconds = json.value("seconds", 0.0);
    runner.deathKind = json.value("deathKind", "");
    // The default of -1 is the same mark for no fall that a fresh RunnerResult carries.
    runner.deathAt = json.value("deathAt", -1.0);
    return runner;
}

}  // namespace

nlohmann::json ToJson(const RaceResult& result) {
    return {{"player", RunnerJson(result.player)},
            {"bot", RunnerJson(result.bot)},
            {"botStart", result.botStart},
            {"botEnd", result.botEnd},
            {"harder", result.harder},
            {"easier", result.easier},
            {"twins", {result.twinsPlayer, result.twinsBot, result.twinsLinked}},
            {"error", result.error}};
}

RaceResult RaceResultFromJson(const nlohmann::json& json) {
    RaceResult result;
    // A discarded parse is not an object either, so unreadable text ends here as a result with an
    // error.
    if (!json.is_object()) {
        result.error = "a race's result could not be read";
        return result;
    }
    result.player = RunnerFromJson(json.value("player", nlohmann::json::object()));
    result.bot = RunnerFromJson(json.value("bot", nlohmann::json::object()));
    result.botStart = json.value("botStart", "");
    result.botEnd = json.value("botEnd", "");
    result.harder = json.value("harder", 0);
    result.easier = json.value("easier", 0);
    const nlohmann::json twins = json.value("twins", nlohmann::json::array({0, 0, 0}));
    // The counts are told apart by position alone: player, bot, linked. An array of another size
    // leaves all three at 0.
    if (twins.is_array() && twins.size() == 3) {
        result.twinsPlayer = twins[0].get<int>();
        result.twinsBot = twins[1].get<int>();
        result.twinsLinked = twins[2].get<int>();
    }
    result.error = json.value("error", "");
    return result;
}

}  // namespace sizeway
