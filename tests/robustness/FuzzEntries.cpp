#include "robustness/FuzzEntries.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/BinaryStream.h"
#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/base/Saturating.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Scene.h"
#include "core/object/TypeInfo.h"
#include "core/reflect/Reflection.h"
#include "game/ContentCheck.h"
#include "game/GameRegistry.h"
#include "progression/SaveLoadMaster.h"

namespace sizeway::fuzzing {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 3;

// A broken property is a finding: say which, and stop so the fuzzer keeps the input.
void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// A directory of this process's own for the files the readers open, on a memory file system
// when there is one (a fuzzer opens thousands of files a second). Removed at exit.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("sizeway-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path_, ec);
    }
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // The directory, emptied, so one input never sees the files of the one before.
    const fs::path& Fresh() {
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
        return path_;
    }

  private:
    fs::path path_;
};

ScratchDirectory& Scratch() {
    static ScratchDirectory directory;
    return directory;
}

// A plain write (not atomic): the input is placed as a file for a reader to find.
void PlaceFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        unsigned minimum = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, minimum = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, minimum = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, minimum = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The progression objects of a small game: player data, three hats (two share a name, as a
// careless designer might write) and the save controller.
struct SaveGame {
    PlayerData* player = nullptr;
    HatsMaster* hats = nullptr;
    SaveLoadMaster* save = nullptr;
};

SaveGame BuildSaveGame(Scene& scene, FileFormat format) {
    SaveGame game;
    game.player = &scene.CreateObject("PlayerData").AddComponent<PlayerData>();
    game.hats = &scene.CreateObject("Hats").AddComponent<HatsMaster>();
    game.hats->playerData = game.player;
    for (const char* name : {"Cap", "Crown", "Cap"}) {
        Hat& hat = scene.CreateObject(name).AddComponent<Hat>();
        hat.hatSaveLoadData->name = name;
        game.hats->hats.push_back(&hat);
    }
    game.save = &scene.CreateObject("Save").AddComponent<SaveLoadMaster>();
    game.save->playerData = game.player;
    game.save->hatsMaster = game.hats;
    game.save->fileFormat = format;
    game.save->fileName = "/save.dat";
    return game;
}

// Parses a stored text as the game does and checks what linking and writing make of it.
void ReadSaveText(SaveLoadMaster& save, const std::string& text) {
    const std::string before = save.ToJsonString();
    std::string problem;
    if (!save.FromJsonString(text, &problem)) {
        Require(!problem.empty(), "a refused save text says why");
        Require(save.ToJsonString() == before, "a refused save text leaves the root unchanged");
        return;
    }
    save.SyncLinksAndData();
    const std::string written = save.ToJsonString();
    SaveLoadData reread;
    Require(FromJson(written, reread), "a written save reads back");
    Require(ToJson(reread) == written, "a written save reads back to the same text");
}

// A scene with the program's storage and preferences in a fresh scratch directory.
struct ScratchGame {
    ScratchGame() : storage(Scratch().Fresh()), prefs(storage.DataDirectory() / "prefs.json") {
        scene->SetStorage(&storage);
        scene->SetPreferences(&prefs);
    }
    /// A few frames, as a start of the game would run them.
    void RunFrames() {
        for (int frame = 0; frame < kFrames && !scene->QuitRequested(); ++frame) {
            scene->RunFrame(kFrame);
        }
    }

    Storage storage;
    Preferences prefs;
    // The scene goes before the services it points at.
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

}  // namespace

void FuzzSaveText(std::string_view input) {
    LogCapture quiet;
    Scene scene;
    SaveGame game = BuildSaveGame(scene, FileFormat::Text);
    game.save->Init();  // no data directory: nothing is written
    ReadSaveText(*game.save, std::string(input));
    // The linked records take changes and save them.
    // As a win would: a saved level may already be at the top of int.
    game.player->SetLevel(SaturatingAdd(game.player->GetLevel(), 1));
    game.hats->Init();
    if (Hat* next = game.hats->GetNextClosedHat()) next->UpdateProgress(1.0f);
}

void FuzzSaveBinary(std::string_view input) {
    // The stream reader on its own: values decode, failed reads leave the position alone, and
    // what was read writes back to bytes that read the same.
    BinaryReader values(input);
    while (true) {
        const std::size_t start = values.Position();
        uint64_t value = 0;
        if (!values.ReadUleb128(value)) {
            Require(values.Position() == start, "a failed LEB128 read keeps the position");
            break;
        }
        BinaryWriter writer;
        writer.WriteUleb128(value);
        BinaryReader again(writer.Bytes());
        uint64_t back = 0;
        Require(again.ReadUleb128(back) && back == value, "an LEB128 value round-trips");
    }
    BinaryReader strings(input);
    std::string text;
    if (strings.ReadString(text)) {
        Require(strings.Position() <= input.size(), "a string read stays inside the bytes");
        Require(input.substr(strings.Position() - text.size(), text.size()) == text,
                "a string read is the bytes after its prefix");
        BinaryWriter writer;
        writer.WriteString(text);
        BinaryReader again(writer.Bytes());
        std::string back;
        Require(again.ReadString(back) && back == text, "a string round-trips");
    } else {
        Require(strings.Position() == 0, "a failed string read keeps the position");
    }

    // The same bytes as the binary save file.
    LogCapture quiet;
    const fs::path& dir = Scratch().Fresh();
    Storage storage(dir);
    Scene scene;
    scene.SetStorage(&storage);
    SaveGame game = BuildSaveGame(scene, FileFormat::Binary);
    PlaceFile(dir / "save.dat", input);
    game.save->Init();
    StoredText stored = game.save->LoadDataBinary();
    Require(stored.state != StoredText::State::Missing, "a placed save file is found");
    if (stored.state == StoredText::State::Unreadable) {
        Require(!stored.problem.empty(), "an unreadable binary save says why");
        return;
    }
    ReadSaveText(*game.save, stored.text);
}

void FuzzPreferences(std::string_view input) {
    LogCapture quiet;
    const fs::path file = Scratch().Fresh() / "prefs.json";
    PlaceFile(file, input);
    // Key and value of the set below come from the input too: its first line is the key.
    const std::size_t newline = input.find('\n');
    const std::string key(input.substr(0, newline == std::string_view::npos ? 0 : newline));
    const std::string value(newline == std::string_view::npos ? input : input.substr(newline + 1));
    {
        Preferences prefs(file);
        prefs.SetString(key, value);
        prefs.SetInt("Fuzz.Counter", 7);
        prefs.DeleteKey("Fuzz.Gone");
        Require(prefs.Save(), "the store saves into a writable directory");
    }
    const std::size_t linesBefore = quiet.Lines().size();
    Preferences reread(file);
    Require(quiet.Lines().size() == linesBefore, "a file the store wrote reads back undamaged");
    Require(reread.GetInt("Fuzz.Counter") == 7, "an integer set before the reload is kept");
    Require(!reread.HasKey("Fuzz.Gone"), "a deleted key stays deleted");
    if (IsValidUtf8(key) && IsValidUtf8(value)) {
        const bool replaced = key == "Fuzz.Counter" || key == "Fuzz.Gone";
        Require(replaced || reread.GetString(key, "<absent>") == value,
                "a string set before the reload is kept");
    }
}

void FuzzSceneLoad(std::string_view input) {
    LogCapture quiet;
    Random::Seed(1);
    ScratchGame game;
    Scene& scene = *game.scene;
    SceneLoader loader(AllTypes());
    std::vector<std::string> errors;
    ScenePlaces places;
    if (!loader.LoadText(scene, input, "fuzz.json", errors, LoadMode::Check, &places)) {
        Require(!errors.empty(), "a refused scene says why");
        for (const std::string& error : errors) {
            Require(error.rfind("fuzz.json", 0) == 0, "every scene fault names the file");
        }
        return;
    }
    Require(errors.empty(), "a scene that loads reports no fault");
    // As the program does: the content is checked before anything wakes.
    const std::vector<ContentFinding> findings = CheckContent(scene, places);
    for (const ContentFinding& finding : findings) {
        Require(finding.message.rfind("fuzz.json", 0) == 0, "every content finding names the file");
    }
    if (HasErrors(findings)) return;
    scene.EndBuild();
    game.RunFrames();
}

namespace {

// Every kind of field an override can reach: records, lists, references, enumerations, vectors,
// colours and event channels, on engine and game components.
constexpr const char* kOverrideScene = R"({
  "templates": [
    {"name": "CapModel", "components": [{"type": "MeshRenderer"}]}
  ],
  "objects": [
    {"name": "PlayerData", "components": [{"type": "PlayerData"}]},
    {"name": "Hats", "components": [
      {"type": "HatsMaster", "fields": {"playerData": "PlayerData", "hats": ["Cap", "Crown"]}}],
     "children": [
      {"name": "Cap", "components": [{"type": "Hat", "fields": {
        "hatSaveLoadData": {"name": "Cap"}, "hatTemplate": "#CapModel"}}]},
      {"name": "Crown", "components": [{"type": "Hat", "fields": {
        "hatSaveLoadData": {"name": "Crown", "progress": 0.5}}}]}
    ]},
    {"name": "Save", "components": [{"type": "SaveLoadMaster", "fields": {
      "playerData": "PlayerData", "hatsMaster": "Hats", "fileName": "/save.json"}}]},
    {"name": "Box", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "MeshRenderer"}]},
    {"name": "Ui", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
      {"name": "Play", "components": [{"type": "Button", "fields": {
        "onClick": [{"target": "Box", "call": "WakeUp"}]}}]},
      {"name": "Label", "components": [{"type": "Text", "fields": {"text": "Level 1"}}]},
      {"name": "Bar", "components": [{"type": "Slider"}]}
    ]}
  ]
})";

}  // namespace

void FuzzSceneOverride(std::string_view input) {
    LogCapture quiet;
    Random::Seed(1);
    ScratchGame game;
    Scene& scene = *game.scene;
    SceneLoader loader(AllTypes());
    std::vector<std::string> errors;
    Require(loader.LoadText(scene, kOverrideScene, "override.json", errors),
            "the override scene loads");
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string error;
        if (!loader.ApplyOverride(scene, input.substr(start, end - start), error)) {
            Require(error.rfind("--set ", 0) == 0, "an override fault names the override");
        }
        start = end + 1;
    }
    game.RunFrames();
}

}  // namespace sizeway::fuzzing
