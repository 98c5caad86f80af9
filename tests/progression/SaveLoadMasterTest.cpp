/*
 * Checks how the save controller turns a scene's progress into JSON, stores it as plain text, as
 * length-prefixed binary or as a preferences entry, and brings it back. The usual path is Build,
 * which wires the objects, then Boot, which loads and links the records, then a setter that
 * changes a live record and triggers a save, then a look at the stored bytes and the log. A
 * restart is played by another Scene that shares the fixture's Storage and Preferences. Rounds
 * within one test share one directory, so what an earlier round left there has to be removed or
 * replaced before the next Boot.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "core/base/BinaryStream.h"
#include "core/reflect/Reflection.h"
#include "progression/ProgressionFixture.h"
#include "support/OddFiles.h"

namespace sizeway {
namespace {

using testing::ProgressionFixture;
namespace fs = std::filesystem;

// The exact bytes a fresh scene with the hats Cap and Crown saves, so it only fits tests that keep
// Build's default hat names. Comparisons are byte for byte: a new field, another key order or
// added whitespace in the writer changes this text.
constexpr const char* kStartingText =
    R"({"playerSaveLoadData":{"coins":0,"level":0,"currentWearHat":""},)"
    R"("hatSaveLoadData":[{"name":"Cap","progress":0,"isOpened":false},)"
    R"({"name":"Crown","progress":0,"isOpened":false}]})";

// Encodes text the way the binary save form is expected to hold it: the byte count as a prefix,
// then the bytes themselves. BinaryPrefixIsUnsignedLeb128OfTheByteCount checks that prefix against
// literal bytes, without this helper.
std::string BinaryOf(const std::string& text) {
    BinaryWriter writer;
    writer.WriteString(text);
    return writer.Bytes();
}

// --- The JSON text ---

using SaveTextTest = ProgressionFixture;

// Pins the text format down to the byte, because saves already stored depend on its key names and
// order. The log has to end with the same text the file holds.
TEST_F(SaveTextTest, KnownStateIsWrittenByteForByte) {
    auto game = Build(FileFormat::Text);
    Boot(game);
    // Setting coins stores nothing by itself; the 15 reaches the file with the saves triggered
    // below.
    game.player->SetCoins(15);
    // Written straight into the record, past the hat's own methods, so no save is triggered here.
    // The values still appear in the file because after Boot the hat and the save data share this
    // record.
    game.hats[0]->hatSaveLoadData->progress = 1;
    game.hats[0]->hatSaveLoadData->isOpened = true;
    game.hats[1]->UpdateProgress(0.33f);  // a save through the hat channels
    game.player->SetLevel(3);             // and one through the player's
    const std::string expected =
        R"({"playerSaveLoadData":{"coins":15,"level":3,"currentWearHat":""},)"
        R"("hatSaveLoadData":[{"name":"Cap","progress":1,"isOpened":true},)"
        R"({"name":"Crown","progress":0.33,"isOpened":false}]})";
    EXPECT_EQ(ReadSave(), expected);
    EXPECT_EQ(game.save->ToJsonString(), expected);
    EXPECT_EQ(log.Lines().back(), "json_string save: " + expected);
}

// Sends floats through JSON and back and compares their bits. The values are ones that short
// decimal output would spoil: a sum with accumulated rounding, a third, a very small number and
// one that uses a float's full precision.
TEST_F(SaveTextTest, FloatsReadBackToTheSameValue) {
    const float values[] = {0.1f, 0.33f, 0.33f + 0.33f + 0.33f, 1.0f / 3.0f, 1e-7f, 123456.79f};
    for (float value : values) {
        auto game = Build(FileFormat::Text, {"Cap"});
        game.hats[0]->hatSaveLoadData->progress = value;
        game.save->Init();
        // Boot is not used here, so the hat's record has to be linked into the save data by hand
        // before ToJsonString can include it.
        game.save->SyncLinksAndData();
        const std::string text = game.save->ToJsonString();
        SaveLoadData parsed;
        ASSERT_TRUE(FromJson(text, parsed)) << text;
        ASSERT_EQ(parsed.hatSaveLoadData.size(), 1u);
        const float back = parsed.hatSaveLoadData[0]->progress;
        // Comparing bytes is stricter than a tolerance: a result off by the last bit fails, and
        // the text is printed to show which digits were lost.
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

// Loading reads into records that start from their type's defaults, not into the values the scene
// had before. A key that is left out therefore gives the default, and a key the records do not
// know does not make the load fail.
TEST_F(SaveTextTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    auto game = Build(FileFormat::Text, {});
    game.save->saveLoadData.playerSaveLoadData->coins = 99;  // the scene's starting value
    ASSERT_TRUE(game.save->FromJsonString(R"({"playerSaveLoadData":{"level":4},"extra":[1]})"));
    EXPECT_EQ(game.save->saveLoadData.playerSaveLoadData->level, 4);
    // 0 and not 99: the text has a level but no coins, and the scene's earlier value must not leak
    // into a loaded save.
    EXPECT_EQ(game.save->saveLoadData.playerSaveLoadData->coins, 0);
    EXPECT_TRUE(game.save->saveLoadData.hatSaveLoadData.empty());
}

// --- Storage forms ---

class StorageFormTest : public ProgressionFixture {};

// With no file there, Boot returns false for "nothing found", yet a save exists afterwards, since
// the file forms write the starting state at once. The first log line is the full path of the
// save.
TEST_F(StorageFormTest, FirstStartInTheTextFormWritesTheStartingState) {
    auto game = Build(FileFormat::Text);
    EXPECT_FALSE(Boot(game));
    EXPECT_EQ(ReadSave(), kStartingText);
    EXPECT_EQ(log.Lines().front(), (dir / "save.json").string());
}

TEST_F(StorageFormTest, FirstStartInTheBinaryFormWritesThePrefixedStartingState) {
    auto game = Build(FileFormat::Binary);
    EXPECT_FALSE(Boot(game));
    EXPECT_EQ(ReadSave(), BinaryOf(kStartingText));
}

TEST_F(StorageFormTest, FirstStartInThePrefsFormWritesNothingUntilTheFirstSave) {
    auto game = Build(FileFormat::Prefs);
    EXPECT_TRUE(Boot(game));
    EXPECT_FALSE(prefs->HasKey("Valmora"));
    EXPECT_FALSE(fs::exists(SavePath()));
    game.player->SetLevel(1);
    EXPECT_EQ(prefs->GetString("Valmora"), game.save->ToJsonString());
}

// Saves texts whose lengths lie around the point where the prefix grows from one byte to two, then
// reads them back with extra bytes behind them. The prefix alone decides where the text ends.
TEST_F(StorageFormTest, BinaryPrefixIsUnsignedLeb128OfTheByteCount) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Each prefix byte carries seven bits, lowest first, and its top bit says that another byte
    // follows. 127 fits in 7F; 128 becomes 80 01; 300 is 2 * 128 + 44, so 44 with the top bit set
    // gives AC, followed by 02.
    const Case cases[] = {{127, "\x7F"}, {128, std::string("\x80\x01", 2)}, {300, "\xAC\x02"}};
    for (const Case& c : cases) {
        auto game = Build(FileFormat::Binary);
        game.save->Init();
        const std::string text(c.length, 'x');
        game.save->SaveDataBinary(text);
        const std::string bytes = ReadSave();
        EXPECT_EQ(bytes, c.prefix + text) << c.length;
        // Bytes after the string are not part of it.
        WriteSave(bytes + "trailing");
        StoredText read = game.save->LoadDataBinary();
        EXPECT_EQ(read.state, StoredText::State::Found);
        EXPECT_EQ(read.text, text) << c.length;
    }
}

// Plays a level completion and a restart for each storage form. The coins are set first and travel
// with the save that SetLevel triggers.
TEST_F(StorageFormTest, EveryFormBringsALevelCompletionToTheNextStart) {
    for (FileFormat format : {FileFormat::Text, FileFormat::Binary, FileFormat::Prefs}) {
        auto first = Build(format);
        Boot(first);
        first.player->SetCoins(7);
        first.player->SetLevel(5);

        // A new scene has none of the first one's objects, so level 5 and 7 coins can only come
        // from the shared storage or preferences.
        Scene next;
        next.SetStorage(storage.get());
        next.SetPreferences(prefs.get());
        auto second = Build(next, format);
        EXPECT_TRUE(Boot(second)) << static_cast<int>(format);
        EXPECT_EQ(second.player->GetLevel(), 5);
        EXPECT_EQ(second.player->GetCoins(), 7);
        // The text and binary forms use the same path. Left in place, the text save would be what
        // the binary round finds at its first Boot.
        fs::remove(SavePath());
        prefs->DeleteAll();
    }
}

// A change of coins stays in memory until something else saves, so the file still holds what Boot
// wrote.
TEST_F(StorageFormTest, CoinsAloneAreNotStored) {
    auto game = Build(FileFormat::Text);
    Boot(game);
    game.player->SetCoins(40);
    EXPECT_EQ(ReadSave(), kStartingText);
}

TEST_F(StorageFormTest, StoredEmptyTextInThePrefsFormKeepsTheStartingState) {
    // An empty value in the store is no save at all; the file forms treat an empty file as a
    // damaged save instead (DamagedSaveTest).
    auto game = Build(FileFormat::Prefs);
    // A value that differs from the default 0, so the check below can tell a kept starting state
    // from one replaced by a default record.
    game.save->saveLoadData.playerSaveLoadData->coins = 3;
    prefs->SetString("Valmora", "");
    EXPECT_TRUE(Boot(game));
    EXPECT_EQ(game.player->GetCoins(), 3);
    EXPECT_FALSE(prefs->HasKey("Valmora.corrupt"));
}

// --- Linking ---

using LinkingTest = ProgressionFixture;

// Loads a file with a duplicate name, a record without a hat in the scene and no record for Crown,
// then saves it again. Records are matched to hats by name, and those without a match stay in the
// list, so progress for a hat the scene lacks is not lost.
TEST_F(LinkingTest, StoredRecordsAreLinkedAndUnknownOnesSurvive) {
    WriteSave(R"({"playerSaveLoadData":{"coins":5,"level":2,"currentWearHat":"Cap"},)"
              R"("hatSaveLoadData":[{"name":"Cap","progress":0.25,"isOpened":false},)"
              R"({"name":"Ghost","progress":0.5,"isOpened":true},)"
              R"({"name":"Cap","progress":0.75,"isOpened":false}]})");
    auto game = Build(FileFormat::Text, {"Cap", "Crown"});
    ASSERT_TRUE(Boot(game));
    // The last record of a name wins; the earlier one stays untouched.
    EXPECT_FLOAT_EQ(game.hats[0]->GetProgress(), 0.75f);
    // Sharing is checked, not equal values: a hat holding a copy would show 0.75 as well, but its
    // later changes would miss the save. Index 2 is the second Cap record.
    EXPECT_TRUE(
        game.hats[0]->hatSaveLoadData.SharesWith(game.save->saveLoadData.hatSaveLoadData[2]));
    EXPECT_TRUE(
        game.player->playerSaveLoadData.SharesWith(game.save->saveLoadData.playerSaveLoadData));

    game.hats[0]->UpdateProgress(0.25f);  // opens Cap and saves
    // 0.75 + 0.25 gives exactly 1, which opens the hat. The stored records keep their order and
    // Ghost is written back unchanged, while Crown, which had no record, is appended at the end
    // with its starting values.
    EXPECT_EQ(ReadSave(), R"({"playerSaveLoadData":{"coins":5,"level":2,"currentWearHat":"Cap"},)"
                          R"("hatSaveLoadData":[{"name":"Cap","progress":0.25,"isOpened":false},)"
                          R"({"name":"Ghost","progress":0.5,"isOpened":true},)"
                          R"({"name":"Cap","progress":1,"isOpened":true},)"
                          R"({"name":"Crown","progress":0,"isOpened":false}]})");
}

// The progress is changed directly in the record, which saves nothing; SetCurrentHat then triggers
// the save, and both changes have to be in it.
TEST_F(LinkingTest, ChangesThroughTheLiveRecordsAreWhatTheNextSaveWrites) {
    auto game = Build(FileFormat::Text);
    Boot(game);
    game.hats[1]->hatSaveLoadData->progress = 0.5f;
    game.player->SetCurrentHat("Crown");
    EXPECT_NE(ReadSave().find(R"("currentWearHat":"Crown")"), std::string::npos);
    EXPECT_NE(ReadSave().find(R"({"name":"Crown","progress":0.5,"isOpened":false})"),
              std::string::npos);
}

TEST_F(LinkingTest, ASaveOfUnchangedProgressLeavesTheFileAloneAndAChangeIsWrittenAgain) {
    auto game = Build(FileFormat::Text);
    Boot(game);
    game.player->SetLevel(2);
    const std::string written = ReadSave();
    // Every write flushes its file and the directory: an untouched save waits for no flush.
    ASSERT_TRUE(DurableWrites());
    // The count is taken after the last real write. Comparing file contents alone would not be
    // enough, because rewriting the same bytes looks just like not writing at all.
    const std::uint64_t syncs = DiskSyncCount();
    game.save->Save();
    game.save->Save();
    EXPECT_EQ(DiskSyncCount(), syncs);
    EXPECT_EQ(ReadSave(), written);

    game.player->SetCoins(11);
    // The explicit call is needed since SetCoins does not save. It also shows that skipping
    // unchanged saves does not hold back a later change.
    game.save->Save();
    EXPECT_NE(ReadSave().find(R"("coins":11)"), std::string::npos);
    EXPECT_GT(DiskSyncCount(), syncs);
}

// --- Reset ---

using ResetTest = ProgressionFixture;

// In the file forms Reset leaves a save behind, and its bytes equal those of a first start: coins,
// level and hat progress are all back at their starting values. It also asks the scene to quit.
TEST_F(ResetTest, FileFormsKeepAClearedSaveAndTheApplicationEnds) {
    for (FileFormat format : {FileFormat::Text, FileFormat::Binary}) {
        // Without this the binary round would boot on the text file left by the round before it.
        fs::remove(SavePath());
        auto game = Build(format);
        Boot(game);
        game.player->SetCoins(9);
        game.player->SetLevel(4);
        game.hats[0]->UpdateProgress(2);
        game.save->Reset();
        const std::string expected =
            format == FileFormat::Text ? std::string(kStartingText) : BinaryOf(kStartingText);
        EXPECT_EQ(ReadSave(), expected);
        EXPECT_TRUE(scene.QuitRequested());
    }
}

// In the preferences form Reset removes the entry itself instead of storing a cleared state. The
// check before it makes sure there was an entry to remove.
TEST_F(ResetTest, PrefsFormLeavesNoEntry) {
    auto game = Build(FileFormat::Prefs);
    Boot(game);
    game.player->SetLevel(4);
    ASSERT_TRUE(prefs->HasKey("Valmora"));
    game.save->Reset();
    EXPECT_FALSE(prefs->HasKey("Valmora"));
    EXPECT_TRUE(scene.QuitRequested());
}

// --- Damaged saves and failed writes ---

using DamagedSaveTest = ProgressionFixture;

// Runs each damaged save through the same steps: Boot returns false, the original bytes sit
// unchanged in the kept copy, one log line names both paths, and the starting state is stored in
// the form that was asked for.
TEST_F(DamagedSaveTest, UnreadableSaveIsKeptAsideReportedAndTheGameStartsFresh) {
    struct Case {
        const char* what;
        FileFormat format;
        std::string stored;
    };
    // Two cases depend on exact lengths. The short binary announces 90 01, that is 16 + 128 = 144
    // bytes, but only two follow. The text with a NUL is given its length of 46 (34 bytes of JSON,
    // the NUL, 11 more), since a std::string built from the literal alone would stop at the NUL.
    const Case cases[] = {
        {"not JSON", FileFormat::Text, "{\"playerSaveLoadData\":{\"coins\":"},
        {"wrong shape", FileFormat::Text, R"({"playerSaveLoadData":{"coins":"many"}})"},
        {"not an object", FileFormat::Text, "[1,2]"},
        {"short binary", FileFormat::Binary, std::string("\x90\x01{}", 4)},
        {"binary JSON of the wrong shape", FileFormat::Binary,
         BinaryOf(R"({"hatSaveLoadData":3})")},
        // Valid JSON, but no player record to read: taken as a fresh player, the next save
        // would write over the progress.
        {"an empty object", FileFormat::Text, "{}"},
        {"a stranger's document", FileFormat::Text, R"({"foo":1})"},
        {"the record's key in the wrong case", FileFormat::Text,
         R"({"PlayerSaveLoadData":{"coins":500,"level":9,"currentWearHat":""}})"},
        {"the fields' keys in the wrong case", FileFormat::Text,
         R"({"playerSaveLoadData":{"Coins":500,"Level":9}})"},
        {"binary, no record", FileFormat::Binary, BinaryOf(R"({"hatSaveLoadData":[]})")},
        {"hat records without any of their fields", FileFormat::Text,
         R"({"hatSaveLoadData":[{},{"Name":"Cap"}]})"},
        {"an empty file", FileFormat::Text, ""},
        {"an empty binary file", FileFormat::Binary, ""},
        {"a binary file holding an empty text", FileFormat::Binary, BinaryOf("")},
        // Let through by the parser without a word: a second value would replace the first,
        // the bytes after a NUL would be ignored.
        {"a key given twice", FileFormat::Text,
         R"({"playerSaveLoadData":{"coins":5,"level":1,"currentWearHat":"","coins":500}})"},
        {"a record given twice", FileFormat::Binary,
         BinaryOf(R"({"playerSaveLoadData":{"coins":5},"playerSaveLoadData":{"level":9}})")},
        {"bytes after a NUL", FileFormat::Text,
         std::string("{\"playerSaveLoadData\":{\"coins\":5}}\0{\"level\":9}", 46)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSave(c.stored);
        // Kept copies do not replace each other, so with the last case's copy still there this one
        // would go under another name and the comparison below would read old bytes.
        fs::remove(dir / "save.json.corrupt");
        LogCapture lines;
        auto game = Build(c.format);
        EXPECT_FALSE(Boot(game));
        const std::string copy = (dir / "save.json.corrupt").string();
        EXPECT_EQ(ReadTextFile(copy).value_or("<missing>"), c.stored);
        int reports = 0;
        for (const std::string& line : lines.Lines()) {
            // Other lines, such as the path and the JSON text, are logged as well; only the damage
            // report counts, and it has to appear exactly once.
            if (line.find("cannot be read") == std::string::npos) continue;
            ++reports;
            EXPECT_NE(line.find(SavePath().string()), std::string::npos) << line;
            EXPECT_NE(line.find(copy), std::string::npos) << line;
        }
        EXPECT_EQ(reports, 1);
        EXPECT_EQ(game.player->GetLevel(), 0);
        const std::string starting =
            c.format == FileFormat::Text ? std::string(kStartingText) : BinaryOf(kStartingText);
        EXPECT_EQ(ReadSave(), starting);
    }
}

// A save is progress as long as any of the game's records is in it: hats without a player
// record keep their progress (the player's record starts from its defaults), and nothing is set
// aside.
TEST_F(DamagedSaveTest, HatRecordsWithoutAPlayerRecordAreKept) {
    struct Case {
        const char* what;
        FileFormat format;
        std::string stored;
    };
    // Shared by the stored input and the expected output below, so the hat records must come
    // through load and save without changing a byte.
    const std::string hats = R"("hatSaveLoadData":[{"name":"Cap","progress":1,"isOpened":true},)"
                             R"({"name":"Crown","progress":0.5,"isOpened":false}])";
    const Case cases[] = {
        {"no player record", FileFormat::Text, "{" + hats + "}"},
        {"binary, no player record", FileFormat::Binary, BinaryOf("{" + hats + "}")},
        {"a player record without its fields", FileFormat::Text,
         R"({"playerSaveLoadData":{"Level":9},)" + hats + "}"},
        {"an empty player record", FileFormat::Text, R"({"playerSaveLoadData":{},)" + hats + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "save.json.corrupt");
        WriteSave(c.stored);
        // Each case gets its own scene, so the hats and the player checked below belong to this
        // load alone.
        Scene own;
        own.SetStorage(storage.get());
        own.SetPreferences(prefs.get());
        LogCapture lines;
        auto game = Build(own, c.format);
        EXPECT_TRUE(Boot(game));
        EXPECT_FALSE(fs::exists(dir / "save.json.corrupt")) << "nothing is set aside";
        EXPECT_TRUE(game.hats[0]->GetIsOpened());
        EXPECT_FLOAT_EQ(game.hats[1]->GetProgress(), 0.5f);
        // Also holds for the case with "Level":9: keys are matched by case, so that value is
        // ignored and the level starts from its default.
        EXPECT_EQ(game.player->GetLevel(), 0);
        int notes = 0;
        for (const std::string& line : lines.Lines()) {
            notes += line.find("holds hat records but no player record") != std::string::npos;
        }
        EXPECT_EQ(notes, 1);
        // The next save stores the hats with the player's record.
        game.player->SetLevel(1);
        // The player record is written in full with its defaults, even where the stored file had
        // none or an empty one; only the level was changed.
        const std::string text =
            R"({"playerSaveLoadData":{"coins":0,"level":1,"currentWearHat":""},)" + hats + "}";
        EXPECT_EQ(ReadSave(), c.format == FileFormat::Text ? text : BinaryOf(text));
    }
}

// The preferences counterpart of the kept file: the damaged value moves to a second key. Unlike a
// start with no entry, the starting state is then stored at once under the main key.
TEST_F(DamagedSaveTest, UnreadablePreferencesEntryIsKeptUnderItsOwnKey) {
    prefs->SetString("Valmora", "not a save");
    auto game = Build(FileFormat::Prefs);
    EXPECT_FALSE(Boot(game));
    EXPECT_EQ(prefs->GetString("Valmora.corrupt"), "not a save");
    EXPECT_EQ(prefs->GetString("Valmora"), kStartingText);
}

TEST_F(DamagedSaveTest, SaveThatCannotBeKeptAsideIsNotOverwritten) {
    // A name so long that the save itself (and its ".tmp") fits the file system's limit but its
    // kept-copy name ".corrupt" does not: the move aside fails, also for root.
    const std::string name(250, 's');
    // With the usual limit of 255 bytes for a file name, 250 + 4 for ".tmp" makes 254 and fits,
    // while 250 + 8 for ".corrupt" makes 258 and does not. Writing the save would therefore work,
    // and only the controller's refusal protects the old bytes.
    ASSERT_TRUE(WriteFileAtomic(dir / name, "garbage"));
    LogCapture lines;
    auto game = Build(FileFormat::Text);
    // Has to be set before Boot, which loads from this name; Build gives "/save.json".
    game.save->fileName = "/" + name;
    EXPECT_FALSE(Boot(game));
    // Would normally trigger a save. Here it must leave the file alone, because the bytes at that
    // path are the only copy.
    game.player->SetLevel(2);
    EXPECT_EQ(ReadTextFile(dir / name).value_or("<missing>"), "garbage");
    int reports = 0;
    for (const std::string& line : lines.Lines()) {
        reports += line.find("nor kept aside") != std::string::npos ? 1 : 0;
    }
    // One report for the whole run: the save attempted by SetLevel does not repeat what Boot has
    // already said.
    EXPECT_EQ(reports, 1);
}

TEST_F(DamagedSaveTest, EveryDamagedSaveGetsAKeptCopyOfItsOwn) {
    // Two more than are kept, so rounds 0 and 1 have to be dropped while the later ones remain.
    constexpr int kDamaged = kKeptCopies + 2;
    for (FileFormat format : {FileFormat::Text, FileFormat::Prefs}) {
        SCOPED_TRACE(static_cast<int>(format));
        // Each round puts new damage over the starting save that the previous Boot stored, then
        // starts again. The texts carry the round number so that a copy can be traced to the round
        // it came from.
        for (int round = 0; round < kDamaged; ++round) {
            const std::string stored = "damaged save " + std::to_string(round);
            if (format == FileFormat::Prefs) {
                prefs->SetString("Valmora", stored);
            } else {
                WriteSave(stored);
            }
            Scene next;
            next.SetStorage(storage.get());
            next.SetPreferences(prefs.get());
            auto game = Build(next, format);
            EXPECT_FALSE(Boot(game));
        }
        // The newest ones, each under its own number; the oldest beyond the few are gone.
        for (int round = 0; round < kDamaged; ++round) {
            // The number in the name goes up with every damaged save and is not reused once old
            // copies are gone, so a round's index gives the name of its copy.
            const std::string copy =
                KeptCopyName(format == FileFormat::Prefs ? "Valmora" : "save.json", round);
            // kDamaged - kKeptCopies is 2, so this is false for rounds 0 and 1 and true from round
            // 2 on.
            const bool kept = round >= kDamaged - kKeptCopies;
            const std::string held = format == FileFormat::Prefs
                                         ? prefs->GetString(copy, "<missing>")
                                         : ReadTextFile(dir / copy).value_or("<missing>");
            EXPECT_EQ(held, kept ? "damaged save " + std::to_string(round) : "<missing>") << copy;
        }
    }
}

// Whatever is at the save's path that is no regular file of a sane size is moved aside whole
// (a link as a link, never its target), reported in one line, and a fresh save takes its place.
TEST_F(DamagedSaveTest, ANonRegularOrHugeFileAtTheSavePathIsKeptAside) {
    struct Case {
        const char* what;
        // Puts the odd entry at the given path and returns whether that worked, so a failed set-up
        // stops the test instead of passing for a result.
        std::function<bool(const fs::path&)> make;
        // The type of the kept entry itself. For the links this is symlink, whatever they point
        // to.
        fs::file_type kept;
        const char* says;
    };
    // Plainly opening and reading these would go wrong in different ways: a FIFO can block with no
    // writer, and /dev/zero has no end. The dangling link must not pass for a first start either:
    // its target is missing, but the link still occupies the save's path.
    const Case cases[] = {
        {"a FIFO", testing::MakeFifo, fs::file_type::fifo, "a FIFO"},
        {"a link to /dev/zero",
         [](const fs::path& p) { return testing::MakeLinkTo("/dev/zero", p); },
         fs::file_type::symlink, "a character device"},
        {"a directory", [](const fs::path& p) { return fs::create_directory(p); },
         fs::file_type::directory, "a directory"},
        {"a dangling link",
         [](const fs::path& p) { return testing::MakeLinkTo(p.parent_path() / "gone", p); },
         fs::file_type::symlink, "No such file"},
        {"a file over the 16 MB cap",
         [](const fs::path& p) {
             // The file begins with a valid player record, so its size is what rules it out. Being
             // sparse, it takes up hardly any disk space.
             return testing::MakeSparseFile(p, R"({"playerSaveLoadData":{"level":9}})",
                                            testing::kEightGigabytes);
         },
         fs::file_type::regular, "more than the 16 MB"},
    };
    for (FileFormat format : {FileFormat::Text, FileFormat::Binary}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", form " + std::to_string(int(format)));
            // The entry may be a directory, so a plain remove is not enough. remove_all does not
            // follow links, so /dev/zero is left alone.
            fs::remove_all(SavePath());
            fs::remove_all(dir / "save.json.corrupt");
            ASSERT_TRUE(c.make(SavePath()));
            LogCapture lines;
            Scene next;
            next.SetStorage(storage.get());
            next.SetPreferences(prefs.get());
            auto game = Build(next, format);
            EXPECT_FALSE(Boot(game));
            // symlink_status looks at the entry without following it; status would report the
            // character device behind the link, or nothing for the dangling one.
            EXPECT_EQ(fs::symlink_status(dir / "save.json.corrupt").type(), c.kept);
            EXPECT_EQ(fs::symlink_status(SavePath()).type(), fs::file_type::regular);
            EXPECT_EQ(ReadSave(), format == FileFormat::Text ? std::string(kStartingText)
                                                             : BinaryOf(kStartingText));
            int reports = 0;
            for (const std::string& line : lines.Lines()) {
                if (line.find("cannot be read") == std::string::npos) continue;
                ++reports;
                // The report has to give the reason for this kind of entry, not just say that
                // reading failed.
                EXPECT_NE(line.find(c.says), std::string::npos) << line;
                EXPECT_NE(line.find("kept as " + (dir / "save.json.corrupt").string()),
                          std::string::npos)
                    << line;
            }
            EXPECT_EQ(reports, 1);
        }
    }
}

TEST_F(DamagedSaveTest, TheLogShowsAHugeSaveCutWithAMarker) {
    // A hat name of 50,000 two-byte characters makes a save far longer than the log shows.
    std::string name;
    for (int i = 0; i < 50000; ++i) name += "\xC3\xA9";
    auto game = Build(FileFormat::Text, {"Cap", name});
    Boot(game);
    // Capturing starts after the first Boot, so its lines are left out. What remains is the save
    // from SetLevel and the load by the second scene.
    LogCapture lines;
    game.player->SetLevel(1);
    const std::string saved = game.save->ToJsonString();
    EXPECT_EQ(ReadSave(), saved) << "the file holds the whole save";
    Scene next;
    next.SetStorage(storage.get());
    next.SetPreferences(prefs.get());
    // This scene has no hat with the long name. Its record stays in the save data unlinked, and
    // the load logs the text as it was stored.
    auto again = Build(next, FileFormat::Text, {"Cap"});
    ASSERT_TRUE(Boot(again));
    std::vector<std::string> logged;
    for (const std::string& line : lines.Lines()) {
        if (line.rfind("json_string ", 0) == 0) logged.push_back(line);
    }
    ASSERT_EQ(logged.size(), 2u) << "one save and one load";
    // Cut at the limit, or one byte before it so that no character is split.
    for (int shown : {4096, 4095}) {
        // saved[shown] is the first byte left out. If its top bits are 10 it continues a
        // character, and cutting there would split it. With the name stored as it is, 137 bytes
        // come before it, so byte 4096 lies at odd offset 3959, the second half of a character,
        // and the cut falls at 4095.
        if ((static_cast<unsigned char>(saved[shown]) & 0xC0) == 0x80) continue;
        const std::string cut = saved.substr(0, shown) + "... [cut: the first " +
                                std::to_string(shown) + " of " + std::to_string(saved.size()) +
                                " bytes]";
        EXPECT_EQ(logged[0], "json_string save: " + cut);
        EXPECT_EQ(logged[1], "json_string load: " + cut);
        break;
    }
}

TEST_F(DamagedSaveTest, FailedWriteIsLoggedAndLeavesThePreviousSaveWhole) {
    // Beside the data directory and not inside it, because the directory itself is moved there.
    const fs::path aside = dir.string() + ".aside";
    for (FileFormat format : {FileFormat::Text, FileFormat::Binary}) {
        fs::remove(SavePath());
        auto game = Build(format);
        Boot(game);
        game.player->SetLevel(1);
        // An empty reason means that the progress in memory is stored; this is the state the
        // failure below has to change.
        EXPECT_EQ(game.save->UnsavedReason(), "");
        const std::string previous = ReadSave();
        // The data directory goes away and a file takes its place: the write fails (also for
        // root), and the previous save waits aside.
        fs::rename(dir, aside);
        std::ofstream(dir) << "not a directory";
        LogCapture lines;
        game.player->SetLevel(2);
        // The file has to go first: a directory cannot be renamed onto an existing file.
        fs::remove(dir);
        fs::rename(aside, dir);
        EXPECT_EQ(ReadSave(), previous);
        ASSERT_EQ(lines.Lines().size(), 2u);
        EXPECT_EQ(lines.Lines()[0].rfind("save failed, the previous save is kept: ", 0), 0u)
            << lines.Lines()[0];
        // The JSON text is logged even when the write fails, after the failure line, so the log
        // still holds the progress that did not reach the disk.
        EXPECT_EQ(lines.Lines()[1], "json_string save: " + game.save->ToJsonString());
        EXPECT_NE(game.save->UnsavedReason().find(SavePath().string()), std::string::npos)
            << "the progress in memory is not stored: " << game.save->UnsavedReason();
        // The progress is still in memory and reaches the next save that succeeds.
        game.hats[0]->UpdateProgress(0.25f);
        // The hat's save writes the whole state, so the level from the failed save goes with it,
        // and the reason is cleared again.
        EXPECT_NE(ReadSave().find(R"("level":2)"), std::string::npos);
        EXPECT_EQ(game.save->UnsavedReason(), "");
    }
}

// Something left at the temporary file's name never blocks saving: the save is stored, and what
// a directory there held is kept beside it.
TEST_F(DamagedSaveTest, ADirectoryAtTheTemporaryNameDoesNotBlockSaving) {
    for (FileFormat format : {FileFormat::Text, FileFormat::Binary}) {
        SCOPED_TRACE(static_cast<int>(format));
        fs::remove(SavePath());
        // Removes the directory kept in the round before, so this round's copy can take the same
        // name.
        fs::remove_all(dir / "save.json.tmp.corrupt");
        fs::create_directories(dir / "save.json.tmp");
        // With a file inside, the directory cannot be dropped as an empty one could; its content
        // has to turn up again below.
        std::ofstream(dir / "save.json.tmp" / "note") << "someone's";
        auto game = Build(format);
        Boot(game);
        game.player->SetLevel(4);
        EXPECT_EQ(game.save->UnsavedReason(), "");
        EXPECT_EQ(ReadSave(), format == FileFormat::Text ? game.save->ToJsonString()
                                                         : BinaryOf(game.save->ToJsonString()));
        EXPECT_EQ(ReadTextFile(dir / "save.json.tmp.corrupt" / "note").value_or("<missing>"),
                  "someone's");
    }
}

// The content check refuses such names before a scene starts; the save refuses them itself too,
// whatever brought them: nothing is stored outside the data directory, over it or over the
// program's own files, and the run knows its progress is not stored.
TEST_F(DamagedSaveTest, AFileNameThatIsNoPlainNameStoresNothing) {
    // A sibling of the data directory, named after it so that parallel runs do not meet. The last
    // name in the list climbs out to it with "/../".
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.json");
    std::ofstream(dir / "lock") << "4242\n";
    std::ofstream(dir / "prefs.json") << R"({"SessionCount": {"i": 4}})";
    std::ofstream(dir / "keep") << "the directory's own file";
    // Covers an empty name, a bare slash, a name without the leading slash that Build's
    // "/save.json" has, two of the program's own files and a path that leaves the directory.
    for (const std::string& name :
         {std::string(""), std::string("/"), std::string("save.json"), std::string("/lock"),
          std::string("/prefs.json"), "/../" + outside.filename().string()}) {
        SCOPED_TRACE(name);
        LogCapture lines;
        Scene own;
        own.SetStorage(storage.get());
        own.SetPreferences(prefs.get());
        auto game = Build(own, FileFormat::Text);
        game.save->fileName = name;
        EXPECT_FALSE(Boot(game));
        game.player->SetLevel(3);
        EXPECT_EQ(game.player->GetLevel(), 3) << "the game goes on";
        EXPECT_NE(game.save->UnsavedReason().find("the stored file name \"" + name + "\""),
                  std::string::npos)
            << game.save->UnsavedReason();
        int reports = 0;
        for (const std::string& line : lines.Lines()) {
            reports += line.find("the stored file name") != std::string::npos ? 1 : 0;
        }
        // Counted over Boot and SetLevel together, so a refused save must not add the same line
        // again.
        EXPECT_EQ(reports, 1) << "one line says why nothing is stored";
    }
    EXPECT_TRUE(fs::is_directory(dir)) << "the data directory is never moved aside";
    EXPECT_EQ(ReadTextFile(dir / "lock").value_or("<missing>"), "4242\n");
    EXPECT_EQ(ReadTextFile(dir / "prefs.json").value_or("<missing>"),
              R"({"SessionCount": {"i": 4}})");
    EXPECT_EQ(ReadTextFile(dir / "keep").value_or("<missing>"), "the directory's own file");
    EXPECT_FALSE(fs::exists(outside));
    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dir)) {
        entries.push_back(entry.path().filename().string());
    }
    // directory_iterator gives entries in no set order, so they are sorted before comparing.
    // Listing the whole directory also catches leftovers that the checks above do not name, such
    // as a temporary file or a kept copy.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"keep", "lock", "prefs.json"}));
}

}  // namespace
}  // namespace sizeway
