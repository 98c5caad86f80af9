#include "app/run/RaceRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/players/GameView.h"
#include "core/object/Scene.h"

namespace sizeway {

RaceRecorder::RaceRecorder(Scene& scene, int raceLimit) : scene_(scene), raceLimit_(raceLimit) {
    gameMaster_ = FindFirstInScene<GameMaster>(scene.Roots());
    if (!gameMaster_ || !gameMaster_->humanPlayer) return;
    human_ = gameMaster_->humanPlayer;
    if (gameMaster_->levelMaster) playerData_ = gameMaster_->levelMaster->playerData;
    if (!playerData_ && gameMaster_->guiMaster) playerData_ = gameMaster_->guiMaster->playerData;
    started_ = gameMaster_->onStartGame.AddListener([this] { RaceStarted(); });
    won_ = human_->onPlayerWin.AddListener([this] { RaceEnded("won"); });
    lost_ = human_->onPlayerLose.AddListener([this] { RaceEnded("lost"); });
    died_ = human_->onPlayerDead.AddListener([this] { RaceEnded("died"); });
    collected_ = human_->onCollectableItemCollected.AddListener(
        [this](CollectableItem* item) { Collected(item); });
    if ((bot_ = gameMaster_->botPlayer)) {
        botFinished_ = bot_->onLevelComplete.AddListener([this] { BotEnded("finished"); });
        botDied_ = bot_->onPlayerDead.AddListener([this] { BotEnded("died"); });
    }
    watching_ = true;
}

RaceRecorder::~RaceRecorder() {
    // The scene may have gone first; its channels went with it then.
    if (gameMaster_) gameMaster_->onStartGame.RemoveListener(started_);
    if (!human_) return;
    human_->onPlayerWin.RemoveListener(won_);
    human_->onPlayerLose.RemoveListener(lost_);
    human_->onPlayerDead.RemoveListener(died_);
    human_->onCollectableItemCollected.RemoveListener(collected_);
    if (!bot_) return;
    bot_->onLevelComplete.RemoveListener(botFinished_);
    bot_->onPlayerDead.RemoveListener(botDied_);
}

double RaceRecorder::Seconds() const {
    const double seconds = scene_.GetTime().RealtimeSinceStartup() - startedAt_;
    return std::round(seconds * 1000) / 1000;
}

std::string RaceRecorder::BotLevelNow() const {
    return bot_ ? BotLevelName(bot_->_currentBotLevel) : std::string();
}

void RaceRecorder::RaceStarted() {
    // A restart while a race runs leaves that race without an outcome; it is not counted.
    racing_ = true;
    current_ = RaceRecord{};
    if (const LevelMaster* levels = gameMaster_ ? gameMaster_->levelMaster.Get() : nullptr) {
        current_.level = levels->GetCurrentLevelNumber();
        current_.name = levels->GetCurrentLevel().name;
    }
    startedAt_ = scene_.GetTime().RealtimeSinceStartup();
    // The controller raises onStartGame before the runners start, so the bot's level read here
    // is the one its race begins with.
    current_.hasBot = bool(bot_);
    botRacing_ = current_.hasBot;
    if (botRacing_) current_.bot.startLevel = current_.bot.endLevel = BotLevelNow();
}

void RaceRecorder::RaceEnded(const char* outcome) {
    if (!racing_) return;
    racing_ = false;
    current_.outcome = outcome;
    current_.seconds = Seconds();
    if (botRacing_) {
        current_.bot.seconds = current_.seconds;
        current_.bot.endLevel = BotLevelNow();
    }
    races_.push_back(current_);
    if (raceLimit_ > 0 && static_cast<int>(races_.size()) >= raceLimit_) scene_.RequestQuit();
}

void RaceRecorder::BotEnded(const char* outcome) {
    // A fall raises onPlayerDead again at the death; only the first end counts.
    if (!botRacing_) return;
    botRacing_ = false;
    // The bot's race belongs to the race under way, or to the last one when the player's
    // outcome came first.
    BotRaceRecord& bot = racing_ || races_.empty() ? current_.bot : races_.back().bot;
    bot.outcome = outcome;
    bot.seconds = Seconds();
    bot.endLevel = BotLevelNow();
}

void RaceRecorder::Collected(CollectableItem* item) {
    if (racing_ && item && item->collectableItemType == CollectableItemType::Coin) {
        ++current_.levelCoins;
    }
}

namespace {

nlohmann::ordered_json RaceJson(const RaceRecord& race) {
    return {{"level", race.level},
             {"name", race.name},
             {"outcome", race.outcome},
             {"seconds", race.seconds},
             {"levelCoins", race.levelCoins},
             {"bot", race.hasBot ? nlohmann::ordered_json{{"outcome", race.bot.outcome},
                                                          {"seconds", race.bot.seconds},
                                                          {"startLevel", race.bot.startLevel},
                                                          {"endLevel", race.bot.endLevel}}
                                 : nlohmann::ordered_json()}};
}

}  // namespace

nlohmann::ordered_json RaceRecorder::Summary() const {
    nlohmann::ordered_json races = nlohmann::ordered_json::array();
    for (const RaceRecord& race : races_) races.push_back(RaceJson(race));
    nlohmann::ordered_json summary = Totals();
    summary["races"] = std::move(races);
    return summary;
}

nlohmann::ordered_json RaceRecorder::Totals() const {
    nlohmann::ordered_json summary;
    summary["races"] = nlohmann::ordered_json::array();
    summary["coins"] = playerData_ ? playerData_->GetCoins() : 0;
    summary["savedLevel"] = playerData_ ? playerData_->GetLevel() : 0;
    summary["wornHat"] = playerData_ ? playerData_->GetCurrentHat() : std::string();
    return summary;
}

bool RaceRecorder::WriteSummary(const std::string& path, std::string& error) const {
    // The text of Summary().dump(2), written a race at a time: a long run's summary is not
    // held in memory whole, as a tree and again as text.
    std::ofstream file(path, std::ios::trunc);
    const std::string totals = Totals().dump(2);
    constexpr std::string_view kEmptyRaces = "\"races\": []";
    const std::size_t races = totals.find(kEmptyRaces);
    if (file) file << totals.substr(0, races) << "\"races\": [";
    for (std::size_t i = 0; file && i < races_.size(); ++i) {
        const std::string race = RaceJson(races_[i]).dump(2);
        file << (i ? ",\n" : "\n");
        // Each line two levels in, as inside the summary's array.
        for (std::size_t line = 0; line < race.size();) {
            const std::size_t end = std::min(race.find('\n', line), race.size());
            file << "    " << std::string_view(race).substr(line, end - line);
            if (end < race.size()) file << '\n';
            line = end + 1;
        }
    }
    if (file) file << (races_.empty() ? "]" : "\n  ]") << totals.substr(races + kEmptyRaces.size())
                   << "\n";
    file.close();
    if (file) return true;
    error = "--summary " + path + ": cannot be written";
    return false;
}

}  // namespace sizeway
