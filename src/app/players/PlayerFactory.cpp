/*
 * Maps a player's name to a new player. Fixed names are compared first, then the two prefixes,
 * whose remaining text goes to ParseLimits or ScriptPlayer::Load; a fault from either is handed on
 * unchanged with nullptr.
 */
#include "app/players/PlayerFactory.h"

#include "app/players/IdlePlayer.h"
#include "app/players/NovicePlayer.h"
#include "app/players/PerfectPlayer.h"
#include "app/players/RandomPlayer.h"
#include "app/players/ScriptPlayer.h"

namespace sizeway {

namespace {
constexpr const char* kScriptPrefix = "script:";
// Must equal the length of the prefix above, since substr cuts the name there.
constexpr std::size_t kScriptPrefixLength = 7;
constexpr const char* kNovicePrefix = "novice:";
constexpr std::size_t kNovicePrefixLength = 7;
}  // namespace

const char* const kAutomaticPlayerNames =
    "idle, perfect, novice[:NAME=VALUE,...], random or script:FILE";

bool IsAutomaticPlayerName(const std::string& name) {
    if (name == "idle" || name == "perfect" || name == "random" || name == "novice") return true;
    if (name.rfind(kNovicePrefix, 0) == 0) return true;
    // A bare "script:" is refused, while a bare "novice:" passes and gives the default limits.
    return name.rfind(kScriptPrefix, 0) == 0 && name.size() > kScriptPrefixLength;
}

std::unique_ptr<AutomaticPlayer> MakeAutomaticPlayer(const std::string& name, std::string& error) {
    if (name == "idle") return std::make_unique<IdlePlayer>();
    if (name == "perfect") return std::make_unique<PerfectPlayer>();
    if (name == "random") return std::make_unique<RandomPlayer>();
    if (name == "novice") return std::make_unique<NovicePlayer>();
    if (name.rfind(kNovicePrefix, 0) == 0) {
        NovicePlayer::Limits limits;
        if (!NovicePlayer::ParseLimits(name.substr(kNovicePrefixLength), limits, error)) {
            return nullptr;
        }
        return std::make_unique<NovicePlayer>(limits);
    }
    // The other players' names have returned by now, so a name accepted here can only be a
    // script's, and it is cut after that prefix.
    if (IsAutomaticPlayerName(name)) {
        auto script = std::make_unique<ScriptPlayer>();
        if (!script->Load(name.substr(kScriptPrefixLength), error)) return nullptr;
        return script;
    }
    error = std::string("--player expects ") + kAutomaticPlayerNames + ", got \"" + name + "\"";
    return nullptr;
}

}  // namespace sizeway
