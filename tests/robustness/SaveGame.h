#pragma once

// A small game's progression objects (player data, hats and the save controller) in a scene
// that saves into a given data directory, for the tests that stop and starve a saving game.

#include <filesystem>
#include <memory>
#include <string>

#include "core/base/BinaryStream.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "progression/SaveLoadMaster.h"

namespace sizeway::testing {

class SaveGame {
  public:
    /// Hats in the save: enough that one save is a few kilobytes, so writes take a while.
    static constexpr int kHats = 40;

    SaveGame(const std::filesystem::path& dir, FileFormat format)
        : storage_(dir), prefs_(dir / "prefs.json") {
        scene_ = std::make_unique<Scene>();
        scene_->SetStorage(&storage_);
        scene_->SetPreferences(&prefs_);
        player = &scene_->CreateObject("PlayerData").AddComponent<PlayerData>();
        hats = &scene_->CreateObject("Hats").AddComponent<HatsMaster>();
        hats->playerData = player;
        for (int i = 0; i < kHats; ++i) {
            const std::string name = "Hat" + std::to_string(i);
            Hat& hat = scene_->CreateObject(name).AddComponent<Hat>();
            hat.hatSaveLoadData->name = name;
            hats->hats.push_back(&hat);
        }
        save = &scene_->CreateObject("Save").AddComponent<SaveLoadMaster>();
        save->playerData = player;
        save->hatsMaster = hats;
        save->fileFormat = format;
        save->fileName = "/save.json";
    }
    ~SaveGame() { scene_.reset(); }  // the scene goes before the services it points at
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    /// Init, Load and the hats' Init, as the game's start-up runs them; true when a save was
    /// found and read.
    bool Boot() {
        save->Init();
        const bool found = save->Load();
        hats->Init();
        return found;
    }
    /// What the chosen form holds right now, as the bytes a whole save of the current state
    /// would be: the JSON text (text and preferences forms) or the prefixed text (binary form).
    std::string ExpectedStoredBytes() const {
        const std::string text = save->ToJsonString();
        if (save->fileFormat != FileFormat::Binary) return text;
        BinaryWriter writer;
        writer.WriteString(text);
        return writer.Bytes();
    }
    Scene& GetScene() { return *scene_; }
    Preferences& Prefs() { return prefs_; }

    PlayerData* player = nullptr;
    HatsMaster* hats = nullptr;
    SaveLoadMaster* save = nullptr;

  private:
    Storage storage_;
    Preferences prefs_;
    std::unique_ptr<Scene> scene_;
};

}  // namespace sizeway::testing
