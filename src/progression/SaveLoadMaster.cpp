#include "progression/SaveLoadMaster.h"

#include "core/BinaryStream.h"
#include "core/Log.h"
#include "core/Preferences.h"
#include "core/Scene.h"
#include "core/Storage.h"

namespace sizeway {

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty()) joined += "; ";
        joined += line;
    }
    return joined;
}

}  // namespace

void SaveLoadMaster::Init() {
    Storage* storage = GetScene().GetStorage();
    hasDirectory_ = storage != nullptr;
    _filePath = (storage ? storage->DataDirectoryString() : std::string()) + fileName;
    Log::Write(_filePath);
    if (UsesFile() && !storage) {
        Log::Write("no data directory is set: progress is not saved to " + fileName);
    }
    std::string error;
    if (UsesFile() && storage && !storage->EnsureDataDirectory(&error)) Log::Write(error);

    switch (fileFormat) {
        case FileFormat::Prefs:
            saveDataImpl = &SaveLoadMaster::SaveDataPrefs;
            loadDataImpl = &SaveLoadMaster::LoadDataPrefs;
            break;
        case FileFormat::Binary:
            saveDataImpl = &SaveLoadMaster::SaveDataBinary;
            loadDataImpl = &SaveLoadMaster::LoadDataBinary;
            break;
        case FileFormat::Text:
        default:
            saveDataImpl = &SaveLoadMaster::SaveDataText;
            loadDataImpl = &SaveLoadMaster::LoadDataText;
            break;
    }

    if (!playerData) return;
    playerData->onChanged.AddListener(this, &SaveLoadMaster::Save);
    playerData->onHatChanged.AddListener(this, &SaveLoadMaster::Save);
}

bool SaveLoadMaster::Load() {
    if (!loadDataImpl) return StartFresh();
    StoredText stored = (this->*loadDataImpl)();
    if (stored.state == StoredText::State::Missing) return StartFresh();
    if (stored.state == StoredText::State::Unreadable) {
        KeepUnreadable(stored.problem, {});
        return StartFresh();
    }
    std::string problem;
    if (!FromJsonString(stored.text, &problem)) {
        KeepUnreadable(problem, stored.text);
        return StartFresh();
    }
    _jsonString = std::move(stored.text);
    Log::Write("json_string load: " + _jsonString);
    SyncLinksAndData();
    return true;
}

bool SaveLoadMaster::StartFresh() {
    SyncLinksAndData();
    Save();
    return false;
}

void SaveLoadMaster::Save() {
    _jsonString = ToJsonString();
    if (saveDataImpl && !savesHeld_) (this->*saveDataImpl)(_jsonString);
    Log::Write("json_string save: " + _jsonString);
}

void SaveLoadMaster::Reset() {
    if (playerData) playerData->Reset();
    for (RecordRef<HatSaveLoadData>& hat : saveLoadData.hatSaveLoadData) hat->Reset();
    Save();
    if (fileFormat == FileFormat::Prefs && Prefs()) Prefs()->DeleteKey(prefsString);
    GetScene().RequestQuit();
}

std::string SaveLoadMaster::ToJsonString() const {
    return ToJson(saveLoadData);
}

bool SaveLoadMaster::FromJsonString(const std::string& jsonString, std::string* problem) {
    if (jsonString.empty()) return true;
    // Read into a fresh root so that a bad text leaves the current one whole; missing keys take
    // the record defaults, not the scene's starting values.
    SaveLoadData parsed;
    std::vector<std::string> errors;
    if (!FromJson(jsonString, parsed, &errors, SourceName())) {
        if (problem) *problem = Join(errors);
        return false;
    }
    saveLoadData = std::move(parsed);
    return true;
}

RecordRef<HatSaveLoadData>* SaveLoadMaster::GetHatByName(const std::string& hatName) {
    RecordRef<HatSaveLoadData>* found = nullptr;
    for (RecordRef<HatSaveLoadData>& record : saveLoadData.hatSaveLoadData) {
        if (record->name == hatName) found = &record;
    }
    return found;
}

void SaveLoadMaster::SyncLinksAndData() {
    if (playerData) playerData->playerSaveLoadData.Share(saveLoadData.playerSaveLoadData);
    if (!hatsMaster) return;
    for (const Handle<Hat>& hat : hatsMaster->hats) {
        if (!hat) continue;
        if (RecordRef<HatSaveLoadData>* stored = GetHatByName(hat->GetName())) {
            hat->hatSaveLoadData.Share(*stored);
            continue;
        }
        saveLoadData.hatSaveLoadData.push_back(
            RecordRef<HatSaveLoadData>::SharedWith(hat->hatSaveLoadData));
    }
}

// --- Storage forms ---

void SaveLoadMaster::SaveDataText(const std::string& jsonString) {
    WriteFile(jsonString);
}

StoredText SaveLoadMaster::LoadDataText() {
    StoredText result;
    std::optional<std::string> bytes = ReadFile(result);
    if (!bytes) return result;
    return StoredText::Found(std::move(*bytes));
}

void SaveLoadMaster::SaveDataBinary(const std::string& jsonString) {
    BinaryWriter writer;
    writer.WriteString(jsonString);
    WriteFile(writer.Bytes());
}

StoredText SaveLoadMaster::LoadDataBinary() {
    StoredText result;
    std::optional<std::string> bytes = ReadFile(result);
    if (!bytes) return result;
    BinaryReader reader(*bytes);
    std::string text;
    if (!reader.ReadString(text)) {
        return StoredText::Unreadable(
            "its length prefix is damaged or it is shorter than the "
            "prefix says");
    }
    return StoredText::Found(std::move(text));
}

void SaveLoadMaster::SaveDataPrefs(const std::string& jsonString) {
    // The store writes itself and logs its own failures.
    if (Preferences* prefs = Prefs()) prefs->SetString(prefsString, jsonString);
}

StoredText SaveLoadMaster::LoadDataPrefs() {
    Preferences* prefs = Prefs();
    return StoredText::Found(prefs ? prefs->GetString(prefsString, "") : std::string());
}

std::string SaveLoadMaster::SourceName() const {
    return UsesFile() ? _filePath : "preferences key " + prefsString;
}

Preferences* SaveLoadMaster::Prefs() const {
    return GetScene().GetPreferences();
}

void SaveLoadMaster::WriteFile(const std::string& bytes) {
    if (!hasDirectory_) return;
    std::string error;
    if (WriteFileAtomic(_filePath, bytes, &error)) return;
    Log::Write("save failed, the previous save is kept: " + error);
}

std::optional<std::string> SaveLoadMaster::ReadFile(StoredText& failure) {
    failure = StoredText::Missing();
    if (!hasDirectory_ || !FileExists(_filePath)) return std::nullopt;
    std::string error;
    std::optional<std::string> bytes = ReadTextFile(_filePath, &error);
    if (!bytes) failure = StoredText::Unreadable(error);
    return bytes;
}

void SaveLoadMaster::KeepUnreadable(const std::string& problem, const std::string& text) {
    if (!UsesFile()) {
        const std::string key = prefsString + ".corrupt";
        if (Preferences* prefs = Prefs()) prefs->SetString(key, text);
        Log::Write("the save under the preferences key " + prefsString + " cannot be read (" +
                   problem + "); it is kept under the key " + key +
                   " and the game starts from the starting state");
        return;
    }
    const std::string copy = _filePath + ".corrupt";
    std::string error;
    if (CopyFileTo(_filePath, copy, &error)) {
        Log::Write("the save " + _filePath + " cannot be read (" + problem + "); it is kept as " +
                   copy + " and the game starts from the starting state");
        return;
    }
    savesHeld_ = true;
    Log::Write("the save " + _filePath + " cannot be read (" + problem + ") nor copied aside (" +
               error +
               "); it is left in place, the game starts from the starting state and saves "
               "nothing in this run");
}

}  // namespace sizeway
