#pragma once

// A scene with the player data, a hat collection and the save controller, saving into a
// temporary data directory of its own.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "progression/SaveLoadMaster.h"
#include "support/SceneFixture.h"

namespace sizeway::testing {

namespace fs = std::filesystem;

/// The progression components of one scene.
struct ProgressionObjects {
    PlayerData* player = nullptr;
    HatsMaster* hatsMaster = nullptr;
    std::vector<Hat*> hats;
    SaveLoadMaster* save = nullptr;
};

class ProgressionFixture : public SceneFixture {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("sizeway-progression-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(++counter_) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        storage = std::make_unique<Storage>(dir);
        prefs = std::make_unique<Preferences>(dir / "prefs.json");
        scene.SetStorage(storage.get());
        scene.SetPreferences(prefs.get());
    }
    void TearDown() override {
        SceneFixture::TearDown();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    /// Builds player data, one hat per name (object and record named alike) and the save
    /// controller in `target`, not yet initialised.
    ProgressionObjects Build(Scene& target, FileFormat format,
                             const std::vector<std::string>& hatNames = {"Cap", "Crown"}) {
        ProgressionObjects built;
        built.player = &target.CreateObject("PlayerData").AddComponent<PlayerData>();
        built.hatsMaster = &target.CreateObject("Hats").AddComponent<HatsMaster>();
        built.hatsMaster->playerData = built.player;
        for (const std::string& name : hatNames) {
            Hat& hat = target.CreateObject(name).AddComponent<Hat>();
            hat.hatSaveLoadData->name = name;
            hat.hatTemplate = &target.CreateTemplate(name + "Model");
            built.hatsMaster->hats.push_back(&hat);
            built.hats.push_back(&hat);
        }
        built.save = &target.CreateObject("Save").AddComponent<SaveLoadMaster>();
        built.save->playerData = built.player;
        built.save->hatsMaster = built.hatsMaster;
        built.save->fileFormat = format;
        built.save->fileName = "/save.json";
        return built;
    }
    ProgressionObjects Build(FileFormat format,
                             const std::vector<std::string>& hatNames = {"Cap", "Crown"}) {
        return Build(scene, format, hatNames);
    }
    /// Init, Load and the hat collection's Init, as the game's start-up runs them.
    static bool Boot(ProgressionObjects& objects) {
        objects.save->Init();
        const bool found = objects.save->Load();
        objects.hatsMaster->Init();
        objects.hatsMaster->onHatProgressChanged.AddListener(objects.save, &SaveLoadMaster::Save);
        return found;
    }

    fs::path SavePath() const { return dir / "save.json"; }
    std::string ReadSave() const { return ReadTextFile(SavePath()).value_or("<missing>"); }
    void WriteSave(const std::string& bytes) const {
        ASSERT_TRUE(WriteFileAtomic(SavePath(), bytes));
    }

    fs::path dir;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Preferences> prefs;

  private:
    static inline int counter_ = 0;
};

}  // namespace sizeway::testing
