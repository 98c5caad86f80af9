#pragma once

// The shipped scene loaded as the program loads it (scene file, types, content check, wake), on a
// data directory of the test's own, with the log kept out of the test's output. SetUp fails the
// test when the scene does not load or has no game controller.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "support/ShippedGame.h"
#include "support/TempDirectory.h"

namespace sizeway::testing {

class ShippedGameFixture : public ::testing::Test {
  protected:
    /// `tag` names the data directory, so that a failed test's leftovers say whose they are.
    explicit ShippedGameFixture(const std::string& tag) : data(tag) {}

    void SetUp() override {
        std::string err;
        scene = LoadShippedGame(storage, preferences, err);
        ASSERT_TRUE(scene) << err;
        for (Transform* root : scene->Roots()) {
            if (!game) game = root->GetGameObject().GetComponentInChildren<GameMaster>(true);
        }
        ASSERT_NE(game, nullptr) << "the shipped scene has a game controller";
    }

    TempDirectory data;
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    std::unique_ptr<Scene> scene;
    GameMaster* game = nullptr;
};

}  // namespace sizeway::testing
