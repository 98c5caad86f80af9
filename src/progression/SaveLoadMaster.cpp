#include "progression/SaveLoadMaster.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "core/base/BinaryStream.h"
#include "core/base/Log.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/reflect/Reflection.h"
#include "progression/RecordRefCodec.h"

namespace sizeway {

SIZEWAY_DEFINE_TYPE(SaveLoadMaster)

void SaveLoadMaster::Describe(TypeBuilder<SaveLoadMaster>& type) {
    type.Field("saveLoadData", &SaveLoadMaster::saveLoadData);
    type.Field("playerData", &SaveLoadMaster::playerData);
    type.Field("hatsMaster", &SaveLoadMaster::hatsMaster);
    type.Field("fileFormat", &SaveLoadMaster::fileFormat);
    type.Field("fileName", &SaveLoadMaster::fileName);
    type.Field("prefsString", &SaveLoadMaster::prefsString);
    type.Operation("Init", &SaveLoadMaster::Init);
    type.Operation("Load", &SaveLoadMaster::Load);
    type.Operation("Save", &SaveLoadMaster::Save);
    type.Operation("Reset", &SaveLoadMaster::Reset);
    type.Operation("SyncLinksAndData", &SaveLoadMaster::SyncLinksAndData);
}

namespace {

std::string Join(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty()) joined += "; ";
        joined += line;
    }
    return joined;
}

// Whether the JSON object `record` holds any of `fields`.
bool HoldsAnyOf(const nlohmann::json& record, std::initializer_list<const char*> fields) {
    if (!record.is_object()) return false;
    for (const char* field : fields) {
        if (record.contains(field)) return true;
    }
    return false;
}

// What a readable save holds of this game's progress.
struct SaveContent {
    bool playerRecord = false;  // a player record with any of its fields
    bool hatRecords = false;    // at least one hat record with any of its fields
};

SaveContent ContentOf(const std::string& text) {
    SaveContent content;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return content;
    if (const auto player = root.find("playerSaveLoadData"); player != root.end()) {
        content.playerRecord = HoldsAnyOf(*player, {"coins", "level", "currentWearHat"});
    }
    if (const auto hats = root.find("hatSaveLoadData"); hats != root.end() && hats->is_array()) {
        for (const nlohmann::json& hat : *hats) {
            content.hatRecords =
                content.hatRecords || HoldsAnyOf(hat, {"name", "progress", "isOpened"});
        }
    }
    return content;
}

// The save's text as the log shows it: whole up to kLoggedSaveTextBytes, else cut at a character
// boundary with a marker, so a huge save cannot flood the log.
std::string LoggedText(const std::string& text) {
    if (text.size() <= SaveLoadMaster::kLoggedSaveTextBytes) return text;
    std::size_t cut = SaveLoadMaster::kLoggedSaveTextBytes;
    // Back off over UTF-8 continuation bytes, so the line stays valid text.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... [cut: the first " + std::to_string(cut) + " of " +
           std::to_string(text.size()) + " bytes]";
}

// Appends `text` to `line` as LoggedText gives it, without a copy when it is short enough.
void AppendLoggedText(std::string& line, const std::string& text) {
    if (text.size() <= SaveLoadMaster::kLoggedSaveTextBytes) {
        line += text;
        return;
    }
    line += LoggedText(text);
}

// Why the save cannot be kept in `storage` under `fileName`, logged; empty when it can (a data
// directory that cannot be made is logged too, and each save then reports its own failure).
std::string SaveFileProblem(Storage* storage, const std::string& fileName) {
    if (!storage) {
        std::string problem = "no data directory is set: progress is not saved to " + fileName;
        Log::Write(problem);
        return problem;
    }
    std::string error;
    // The content check refuses such a name already; this guards every other way a scene
    // reaches here, since a bad name would store the save over the directory, the lock or
    // outside the directory.
    if (!storage->StoredFilePath(fileName, &error)) {
        Log::Write(error + "; progress is not saved");
        return error;
    }
    if (!storage->EnsureDataDirectory(&error)) Log::Write(error);
    return {};
}

}  // namespace

void SaveLoadMaster::Init() {
    Storage* storage = GetScene().GetStorage();
    _filePath = (storage ? storage->DataDirectoryString() : std::string()) + fileName;
    Log::Write(_filePath);
    fileProblem_ = UsesFile() ? SaveFileProblem(storage, fileName) : std::string();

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
    Log::Write("json_string load: " + LoggedText(_jsonString));
    SyncLinksAndData();
    return true;
}

bool SaveLoadMaster::StartFresh() {
    SyncLinksAndData();
    Save();
    return false;
}

void SaveLoadMaster::Save() {
    ToJson(saveLoadData, saveWriter_);
    _jsonString.assign(saveWriter_.Text());
    if (!saveDataImpl) {
        unsaved_ = "the save is not prepared";
    } else if (!heldReason_.empty()) {
        unsaved_ = heldReason_;
    } else {
        (this->*saveDataImpl)(_jsonString);
    }
    logLine_.assign("json_string save: ");
    AppendLoggedText(logLine_, _jsonString);
    Log::Write(logLine_);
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
    // A root with none of this game's records (an empty object, a stranger's document, a key of
    // the wrong case) holds no progress: the reader would take it for a fresh player and the next
    // save would write over it, so it counts as damaged. Any record that is there is progress:
    // hats without a player record are kept, the player record starting from its defaults.
    const SaveContent content = ContentOf(jsonString);
    if (!content.playerRecord && !content.hatRecords) {
        if (problem) {
            *problem = SourceName() +
                       ": it holds neither a player record (an object \"playerSaveLoadData\" with "
                       "any of \"coins\", \"level\", \"currentWearHat\") nor a hat record";
        }
        return false;
    }
    if (!content.playerRecord) {
        Log::Write(SourceName() +
                   ": the save holds hat records but no player record; the hats' progress is "
                   "kept and the player's record starts from its defaults");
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
    // Every save the game writes has a player record; an empty file is one that lost it.
    if (bytes->empty()) return StoredText::Unreadable("the file is empty");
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
    if (text.empty()) return StoredText::Unreadable("its length prefix says the text is empty");
    return StoredText::Found(std::move(text));
}

void SaveLoadMaster::SaveDataPrefs(const std::string& jsonString) {
    // The store writes itself and logs its own failures.
    Preferences* prefs = Prefs();
    if (!prefs) {
        unsaved_ = "no preferences store is set: progress is not saved under " + prefsString;
        return;
    }
    prefs->SetString(prefsString, jsonString);
    unsaved_ = prefs->LastError();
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
    if (!fileProblem_.empty()) {
        unsaved_ = fileProblem_;
        return;
    }
    // The file already holds these very bytes, flushed to the disk: writing them again would
    // only wait for the disk once more (a race ends with saves of unchanged progress).
    if (written_ && *written_ == bytes) return;
    std::string error;
    if (WriteFileAtomic(_filePath, bytes, &error)) {
        written_ = bytes;
        unsaved_.clear();
        return;
    }
    written_.reset();
    unsaved_ = error;
    Log::Write("save failed, the previous save is kept: " + error);
}

std::optional<std::string> SaveLoadMaster::ReadFile(StoredText& failure) {
    failure = StoredText::Missing();
    if (!fileProblem_.empty()) return std::nullopt;
    StoredFile stored = ReadStoredFile(_filePath);
    if (stored.state == StoredFile::State::Missing) return std::nullopt;
    if (stored.state == StoredFile::State::Unreadable) {
        failure = StoredText::Unreadable(std::move(stored.problem));
        return std::nullopt;
    }
    return std::move(stored.bytes);
}

void SaveLoadMaster::KeepUnreadable(const std::string& problem, const std::string& text) {
    if (!UsesFile()) {
        std::string key = KeptCopyName(prefsString, 0);
        if (Preferences* prefs = Prefs()) {
            // A new key each time, the older ones beyond the newest few dropped after it is in.
            const KeptCopyPlan plan = PlanKeptCopy(prefsString, prefs->Keys());
            key = KeptCopyName(prefsString, plan.next);
            prefs->SetString(key, text);
            for (int number : plan.expired) prefs->DeleteKey(KeptCopyName(prefsString, number));
        }
        Log::Write("the save under the preferences key " + prefsString + " cannot be read (" +
                   problem + "); it is kept under the key " + key +
                   " and the game starts from the starting state");
        return;
    }
    std::string error;
    if (std::optional<std::filesystem::path> copy = KeepAside(_filePath, &error)) {
        Log::Write("the save " + _filePath + " cannot be read (" + problem + "); it is kept as " +
                   copy->string() + " and the game starts from the starting state");
        return;
    }
    heldReason_ = "the unreadable save " + _filePath +
                  " could not be kept aside, so nothing is written over it in this run";
    Log::Write("the save " + _filePath + " cannot be read (" + problem + ") nor kept aside (" +
               error +
               "); it is left in place, the game starts from the starting state and saves "
               "nothing in this run");
}

}  // namespace sizeway
