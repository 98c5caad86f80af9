#pragma once

// The shipped scene loaded as the program loads it (the scene file, every type, the content
// check, the wake), keeping its progress in a test's own storage and preferences.

#include <memory>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "game/GameRegistry.h"

namespace sizeway::testing {

/// The shipped game on `storage` and `preferences`; null with `faults` holding what the loader
/// said when it does not load.
inline std::unique_ptr<Scene> LoadShippedGame(Storage& storage, Preferences& preferences,
                                              std::string& faults) {
    auto scene = std::make_unique<Scene>();
    scene->SetStorage(&storage);
    scene->SetPreferences(&preferences);
    std::ostringstream said;
    if (LoadGameScene(*scene, AllTypes(), DefaultScenePath(), {}, said) != 0) {
        faults = said.str();
        return nullptr;
    }
    return scene;
}

}  // namespace sizeway::testing
