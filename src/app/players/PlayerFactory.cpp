#include "app/players/PlayerFactory.h"

#include "app/players/IdlePlayer.h"
#include "app/players/PerfectPlayer.h"
#include "app/players/RandomPlayer.h"
#include "app/players/ScriptPlayer.h"

namespace sizeway {

namespace {
constexpr const char* kScriptPrefix = "script:";
constexpr std::size_t kScriptPrefixLength = 7;
}  // namespace

bool IsAutomaticPlayerName(const std::string& name) {
    if (name == "idle" || name == "perfect" || name == "random") return true;
    return name.rfind(kScriptPrefix, 0) == 0 && name.size() > kScriptPrefixLength;
}

std::unique_ptr<AutomaticPlayer> MakeAutomaticPlayer(const std::string& name, std::string& error) {
    if (name == "idle") return std::make_unique<IdlePlayer>();
    if (name == "perfect") return std::make_unique<PerfectPlayer>();
    if (name == "random") return std::make_unique<RandomPlayer>();
    if (IsAutomaticPlayerName(name)) {
        auto script = std::make_unique<ScriptPlayer>();
        if (!script->Load(name.substr(kScriptPrefixLength), error)) return nullptr;
        return script;
    }
    error = "--player expects idle, perfect, random or script:FILE, got \"" + name + "\"";
    return nullptr;
}

}  // namespace sizeway
