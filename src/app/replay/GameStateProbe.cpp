/*
 * Reads a race's state out of the scene and boils it down to one checksum. The probe looks for the
 * game controller once, when it is built; each reading then follows handles from it to the two
 * runners and the level, and a part that is absent leaves its numbers at their defaults. The
 * numbers are hashed last, when all are in place, and can be printed as one line.
 */
#include "app/replay/GameStateProbe.h"

#include <cstdio>
#include <cstring>

#include "app/players/GameView.h"
#include "core/object/Scene.h"
#include "runners/CharacterMaster.h"

namespace sizeway {

namespace {

// FNV-1a over the bytes of each number.
class Checksum {
  public:
    template <typename T>
    void Add(T value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        // Hashes the bits, not the value: 0.0 and -0.0 compare equal yet give different checksums.
        for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 16777619u;
    }
    std::uint32_t Value() const { return hash_; }

  private:
    std::uint32_t hash_ = 2166136261u;
};

// Where the runner's body is: the runner's own object stays at its road's start, the body
// runs along the road.
Vector3 BodyPosition(const BasePlayer& runner) {
    const CharacterMaster* body = runner.characterMaster.Get();
    if (!body) return runner.GetTransform().Position();
    if (const Transform* moving = body->_charTransform.Get()) return moving->Position();
    return body->GetTransform().Position();
}

}  // namespace

// Floats are rounded to six significant digits here, so two states can print the same numbers and
// still differ in checksum.
std::string GameState::Describe() const {
    char line[320];
    std::snprintf(
        line, sizeof line,
        "runner (%.6g, %.6g, %.6g) scale %.6g, bot (%.6g, %.6g, %.6g) scale %.6g, "
        "coins %d, level %d, races %d, checksum %08x",
        static_cast<double>(runner.x), static_cast<double>(runner.y), static_cast<double>(runner.z),
        static_cast<double>(runnerScale), static_cast<double>(bot.x), static_cast<double>(bot.y),
        static_cast<double>(bot.z), static_cast<double>(botScale), coins, level, races, checksum);
    return line;
}

GameStateProbe::GameStateProbe(Scene& scene) : game_(FindFirstInScene<GameMaster>(scene.Roots())) {}

GameState GameStateProbe::Read(int races) const {
    GameState state;
    state.races = races;
    if (const GameMaster* game = game_.Get()) {
        if (const HumanPlayer* human = game->humanPlayer.Get()) {
            state.runner = BodyPosition(*human);
            state.runnerScale = human->_currentScale;
        }
        if (const BotPlayer* bot = game->botPlayer.Get()) {
            state.bot = BodyPosition(*bot);
            state.botScale = bot->_currentScale;
        }
        if (const LevelMaster* levels = game->levelMaster.Get()) {
            state.level = levels->GetCurrentLevelNumber();
            if (const PlayerData* data = levels->playerData.Get()) state.coins = data->GetCoins();
        }
    }
    Checksum sum;
    // The order is part of the checksum: swapping two fields, or adding one, changes the result
    // for the same state, and checksums stored earlier no longer match.
    for (float value : {state.runner.x, state.runner.y, state.runner.z, state.runnerScale,
                        state.bot.x, state.bot.y, state.bot.z, state.botScale})
        sum.Add(value);
    for (int value : {state.coins, state.level, state.races}) sum.Add(value);
    state.checksum = sum.Value();
    return state;
}

}  // namespace sizeway
