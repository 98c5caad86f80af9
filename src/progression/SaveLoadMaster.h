#pragma once

// Saves the player's progress (the player record and every hat's record) and reads it back. The
// save is one compact JSON text of the root record, kept as a text file, as a binary file with a
// length prefix, or in the preferences store. Loading links PlayerData and every hat to the
// records inside the root, so each save writes exactly what the game shows.
//
// Files are replaced atomically: a failed or interrupted write leaves the previous save whole
// (the failure is logged). Stored data that cannot be read is never lost: the file (whatever is
// at its path: an empty or damaged file, a FIFO, a device link, a file over the stored-file cap)
// is moved aside to the next kept-copy name "<file>.corrupt", "<file>.corrupt.1", ... (in the
// preferences form the text moves to the key "<prefsString>.corrupt", ".corrupt.1", ...); no kept
// copy is ever overwritten and the newest kKeptCopies stay. One log line says so, and the game
// starts from the starting state. When the file cannot be moved aside, it is left in place and
// this run writes no save over it. Valid JSON without any of the game's records is unreadable
// too; one that holds hat records but no player record keeps the hats.

#include <cstddef>
#include <optional>
#include <string>

#include "core/base/Json.h"
#include "core/reflect/ReflectionFwd.h"
#include "progression/FileFormat.h"
#include "progression/HatsMaster.h"
#include "progression/PlayerData.h"
#include "progression/SaveLoadData.h"
#include "progression/StoredText.h"

namespace sizeway {

class Preferences;

class SaveLoadMaster : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(SaveLoadMaster, Component)

    /// Writes the JSON text in one storage form.
    using SaveData = void (SaveLoadMaster::*)(const std::string& jsonString);
    /// Reads the JSON text from one storage form.
    using LoadData = StoredText (SaveLoadMaster::*)();

    /// The root record: the scene's starting state until a stored one is loaded.
    SaveLoadData saveLoadData;
    /// The player data linked to the root's player record.
    Handle<PlayerData> playerData;
    /// Source of the hats linked to the root's hat records.
    Handle<HatsMaster> hatsMaster;
    /// Storage form.
    FileFormat fileFormat = FileFormat::Text;
    /// Appended to the data directory as it is; it begins with the path separator.
    std::string fileName;
    /// Data directory + fileName, set by Init.
    std::string _filePath;
    /// Key of the preferences entry.
    std::string prefsString = "Valmora";
    /// The last JSON text written or read.
    std::string _jsonString;
    /// The "json_string save: " and "json_string load: " lines show at most this many bytes of
    /// the text, then a marker that it was cut.
    static constexpr std::size_t kLoggedSaveTextBytes = 4096;
    /// The chosen form's write and read, set by Init.
    SaveData saveDataImpl = nullptr;
    LoadData loadDataImpl = nullptr;

    /// Computes and logs the path, chooses the storage form, and saves on every change of the
    /// player's level counter or worn hat.
    virtual void Init();
    /// Reads, parses and links; true when stored data was found and read. Nothing stored or
    /// unreadable data: links the starting state, saves it and gives false.
    virtual bool Load();
    /// Writes the root record in the chosen form, then logs it (cut to kLoggedSaveTextBytes).
    virtual void Save();
    /// Clears all progress, saves it, removes the preferences entry (Prefs form) and ends the
    /// application.
    void Reset();
    /// The compact JSON text of the root record.
    std::string ToJsonString() const;
    /// Replaces the root by one parsed from `jsonString`; an empty text changes nothing. False
    /// (the root unchanged, the faults in `problem`) when the text is not a save, also when it
    /// is JSON without a player record holding any of its fields.
    bool FromJsonString(const std::string& jsonString, std::string* problem = nullptr);
    /// The last record in the root's hat list named exactly `hatName`, or nullptr.
    RecordRef<HatSaveLoadData>* GetHatByName(const std::string& hatName);
    /// Points PlayerData and every hat at the root's records; a hat with no stored record has
    /// its own record appended to the root.
    void SyncLinksAndData();
    /// Why the progress in memory is not in storage: the last save could not be stored (a
    /// failed write, no data directory, a refused fileName, an unreadable save left in place).
    /// Empty when the last save was stored, or before any save.
    const std::string& UnsavedReason() const { return unsaved_; }

    void SaveDataText(const std::string& jsonString);
    StoredText LoadDataText();
    void SaveDataBinary(const std::string& jsonString);
    StoredText LoadDataBinary();
    void SaveDataPrefs(const std::string& jsonString);
    StoredText LoadDataPrefs();

    static void Describe(TypeBuilder<SaveLoadMaster>& type);

  private:
    bool UsesFile() const { return fileFormat != FileFormat::Prefs; }
    Preferences* Prefs() const;
    void WriteFile(const std::string& bytes);
    std::optional<std::string> ReadFile(StoredText& failure);
    /// Moves unreadable stored data aside to a new kept copy and says so in one log line.
    void KeepUnreadable(const std::string& problem, const std::string& text);
    /// Links and saves the starting state; the result of Load when nothing usable was stored.
    bool StartFresh();
    /// Where the save lives, for messages.
    std::string SourceName() const;

    // Why the file forms neither read nor write (no data directory, a refused fileName); empty
    // when they do.
    std::string fileProblem_;
    // Set when unreadable data could not be copied aside: saving would overwrite it.
    std::string heldReason_;
    // Why the last save did not reach storage; empty once one did.
    std::string unsaved_;
    // Kept between saves, which come at the end of every race, so that making the text and its
    // log line reuses storage already grown.
    JsonWriter saveWriter_;
    std::string logLine_;
    // What the last successful write left in the file, if this object wrote it.
    std::optional<std::string> written_;
};

}  // namespace sizeway
