/*
 * Exercises the Preferences store against real files in a temporary directory. Tests set values
 * through one instance and read them back through another on the same path, so a set or a deletion
 * must reach the disk without a call to Save. A damaged, oversized or non-regular file must be
 * moved to a .corrupt name, with its readable entries kept and one log line written. The file is
 * read while a Preferences is constructed, so a LogCapture has to exist before the instance whose
 * lines it should collect.
 */
#include "core/io/Preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/base/Log.h"
#include "core/io/Storage.h"
#include "support/OddFiles.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// The directory carries the process id and the test's name, so tests running at the same time do
// not share files.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("sizeway-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Only the path is set; the file is not made, so a test begins with nothing stored.
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // With an error_code a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferencesTest, ValuesSurviveANewInstance) {
    {
        // The inner scope ends this instance before the file is read again.
        Preferences prefs(file_);
        prefs.SetString("Valmora", "{\"playerSaveLoadData\":{\"coins\":3}}");
        prefs.SetInt("SessionCount", 4);
        // Both ends of the int range must pass the 32-bit check made on loading, which 4294967296
        // in the damaged cases fails.
        prefs.SetInt("Lowest", INT_MIN);
        prefs.SetInt("Highest", INT_MAX);
        prefs.SetString("Empty", "");
        EXPECT_EQ(prefs.LastError(), "");
    }
    Preferences again(file_);
    EXPECT_EQ(again.GetString("Valmora"), "{\"playerSaveLoadData\":{\"coins\":3}}");
    EXPECT_EQ(again.GetInt("SessionCount"), 4);
    EXPECT_EQ(again.GetInt("Lowest"), INT_MIN);
    EXPECT_EQ(again.GetInt("Highest"), INT_MAX);
    // An empty string is a stored value, not an absent one, so the fallback must not be given for
    // it.
    EXPECT_TRUE(again.HasKey("Empty"));
    EXPECT_EQ(again.GetString("Empty", "fallback"), "");
}

TEST_F(PreferencesTest, FileKeepsStringsAndIntegersApart) {
    Preferences prefs(file_);
    prefs.SetString("text", "5");
    prefs.SetInt("number", 5);
    // A missing file becomes "" and the parse is told not to throw, so either fault ends in a
    // failed comparison and not in an exception.
    const auto stored = nlohmann::json::parse(ReadTextFile(file_).value_or(""), nullptr, false);
    // The tag inside each entry carries the type: "s" for a string, "i" for an integer. Without it
    // the text "5" could come back as the number 5.
    EXPECT_EQ(stored, nlohmann::json::parse(R"({"number": {"i": 5}, "text": {"s": "5"}})"));
}

TEST_F(PreferencesTest, MissingFileStartsEmptyQuietly) {
    LogCapture log;
    Preferences prefs(file_);
    EXPECT_FALSE(prefs.HasKey("FirstLaunch"));
    EXPECT_EQ(prefs.GetInt("FirstLaunch", 1), 1);
    EXPECT_EQ(prefs.GetString("Valmora"), "");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(file_)) << "nothing is written before a change";
}

TEST_F(PreferencesTest, GettingTheOtherTypeGivesTheFallback) {
    Preferences prefs(file_);
    prefs.SetString("name", "12");
    prefs.SetInt("count", 7);
    EXPECT_EQ(prefs.GetInt("name", -1), -1);
    EXPECT_EQ(prefs.GetString("count", "none"), "none");

    prefs.SetInt("name", 3);  // a set replaces the value of the other type
    EXPECT_EQ(prefs.GetInt("name"), 3);
    EXPECT_EQ(prefs.GetString("name", "none"), "none");
    // The file must have lost the old string as well, because an entry with both tags counts as
    // damaged on the next load.
    EXPECT_EQ(Preferences(file_).GetInt("name"), 3);
}

TEST_F(PreferencesTest, DeletionsAreStored) {
    Preferences prefs(file_);
    prefs.SetString("Valmora", "save");
    prefs.SetInt("SessionCount", 2);
    prefs.SetInt("FirstLaunch", 0);
    prefs.DeleteKey("Valmora");
    // Deleting a key that was never set must leave the other entries as they are.
    prefs.DeleteKey("never set");
    EXPECT_FALSE(prefs.HasKey("Valmora"));
    {
        Preferences reread(file_);
        EXPECT_FALSE(reread.HasKey("Valmora"));
        EXPECT_EQ(reread.GetInt("SessionCount"), 2);
    }
    // SessionCount and FirstLaunch are still stored at this point, so their absence below is the
    // work of DeleteAll.
    prefs.DeleteAll();
    Preferences reread(file_);
    EXPECT_FALSE(reread.HasKey("SessionCount"));
    EXPECT_FALSE(reread.HasKey("FirstLaunch"));
}

TEST_F(PreferencesTest, InvalidUtf8IsStoredReplacedInsteadOfFailing) {
    Preferences prefs(file_);
    // The byte 0xFF never occurs in UTF-8. The literal is split because a hex escape takes in all
    // hex digits that follow, and "b" is one.
    prefs.SetString("bytes",
                    "a\xFF"
                    "b");
    EXPECT_EQ(prefs.LastError(), "");
    // The bad byte comes back as EF BF BD, the UTF-8 form of the replacement character U+FFFD,
    // with the letters around it unchanged.
    EXPECT_EQ(Preferences(file_).GetString("bytes"),
              "a\xEF\xBF\xBD"
              "b");
}

// One damaged file and what must be left after loading it. The bad entry is called "a" wherever a
// case needs to name one, and it must not be loaded.
struct CorruptCase {
    const char* name;
    const char* content;
    const char* keptKey;  // an entry that is still readable, or nullptr
    const char* fault;    // part of the log line that says what was wrong
};

TEST_F(PreferencesTest, DamagedFileIsKeptAsACopyAndReported) {
    const CorruptCase cases[] = {
        {"empty file", "", nullptr, "not JSON"},
        {"not JSON", "SessionCount=3", nullptr, "line 1, column 1"},
        {"cut short", "{\"a\": {\"i\": 1}", nullptr, "not JSON"},
        {"array", "[1, 2]", nullptr, "not a JSON object"},
        {"bare value", R"({"a": 5, "good": {"i": 1}})", "good", "key \"a\""},
        {"string tag holds a number", R"({"a": {"s": 1}})", nullptr, "key \"a\""},
        {"fraction", R"({"a": {"i": 1.5}})", nullptr, "key \"a\""},
        {"beyond 32 bits", R"({"a": {"i": 4294967296}, "good": {"s": "x"}})", "good", "key \"a\""},
        {"both tags", R"({"a": {"s": "x", "i": 1}})", nullptr, "key \"a\""},
        {"unknown tag", R"({"a": {"f": 1.0}, "b": {}, "good": {"i": 2}})", "good",
         "1 more bad entries"},
        // The parser would keep the second value unseen; neither is taken.
        {"an entry given twice", R"({"a": {"i": 1}, "good": {"i": 2}, "a": {"s": "x"}})", "good",
         "/a: the key \"a\" is given twice in one object"},
        {"a tag given twice", R"({"good": {"s": "x"}, "a": {"i": 1, "i": 2}})", "good",
         "/a/i: the key \"i\" is given twice in one object"},
    };
    const fs::path copy = dir_ / "prefs.json.corrupt";
    for (const CorruptCase& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(file_, c.content));
        // A copy left from the round before would push the next one to a numbered name, and the
        // check below would then read the old content.
        fs::remove(copy);
        LogCapture log;
        Preferences prefs(file_);

        // The copy must match the damaged file byte for byte, readable entries included.
        EXPECT_EQ(ReadTextFile(copy).value_or("<missing>"), c.content) << c.name;
        // Several bad entries still share one line: in the "unknown tag" case both "a" and "b" are
        // wrong, and the line counts the second as "1 more bad entries".
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        const std::string& line = log.Lines()[0];
        EXPECT_NE(line.find(file_.string()), std::string::npos) << c.name << ": " << line;
        EXPECT_NE(line.find("copy at " + copy.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << c.name << ": " << line;
        EXPECT_FALSE(prefs.HasKey("a")) << c.name;
        if (c.keptKey) {
            EXPECT_TRUE(prefs.HasKey(c.keptKey)) << c.name;
        }
    }
}

// A FIFO would block the start, a link to /dev/zero or a huge file would fill the memory: none
// is read. Each is moved aside as it is (a link stays a link), and the store starts empty.
TEST_F(PreferencesTest, ANonRegularOrHugeFileIsKeptAsideUnread) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> make;
        // The type of the entry at the kept name itself, so a moved link counts as a link and not
        // as the device it points to.
        fs::file_type kept;
        const char* says;
    };
    const Case cases[] = {
        {"a FIFO", testing::MakeFifo, fs::file_type::fifo, "is a FIFO, not a regular file"},
        {"a link to /dev/zero",
         [](const fs::path& p) { return testing::MakeLinkTo("/dev/zero", p); },
         fs::file_type::symlink, "is a character device, not a regular file"},
        {"an 8 GB file",
         [](const fs::path& p) {
             // Eight times 1024 * 1024 * 1024 is 8589934592, the byte count the log line must
             // give.
             return testing::MakeSparseFile(p, "{", testing::kEightGigabytes);
         },
         fs::file_type::regular, "8589934592 bytes, more than the 16 MB"},
    };
    const fs::path copy = dir_ / "prefs.json.corrupt";
    ::alarm(20);  // a read that blocks ends the test program instead of hanging it
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For a link this removes the link and leaves its target alone.
        fs::remove_all(copy);
        ASSERT_TRUE(c.make(file_));
        LogCapture log;
        Preferences prefs(file_);
        EXPECT_EQ(fs::symlink_status(copy).type(), c.kept);
        // symlink_status looks at the name itself; a plain exists would follow a link and miss one
        // that dangles.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file_)));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.says), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("copy at " + copy.string()), std::string::npos)
            << log.Lines()[0];
        // The name is free after the move, so this change must create a regular file there and not
        // write into a FIFO or a device.
        prefs.SetInt("SessionCount", 1);
        EXPECT_EQ(fs::symlink_status(file_).type(), fs::file_type::regular);
        EXPECT_EQ(Preferences(file_).GetInt("SessionCount"), 1);
        fs::remove(file_);
    }
    ::alarm(0);
}

TEST_F(PreferencesTest, EachDamagedFileIsKeptUnderItsOwnNumberAndTheGoodEntriesStay) {
    for (int round = 0; round < 3; ++round) {
        // The bare value under "bad" makes the file damaged in each round, while "round" stays
        // readable and later tells the copies apart.
        ASSERT_TRUE(
            WriteFileAtomic(file_, R"({"bad": 1, "round": {"i": )" + std::to_string(round) + "}}"));
        LogCapture log;
        Preferences prefs(file_);
        EXPECT_EQ(prefs.GetInt("round", -1), round);
        // The readable entries are in a sound file again at once, before any change.
        EXPECT_EQ(Preferences(file_).GetInt("round", -1), round);
    }
    for (int round = 0; round < 3; ++round) {
        // Round 0 is kept as prefs.json.corrupt and round 2 as prefs.json.corrupt.2. Three rounds
        // stay below the number of copies that are kept, so none has expired.
        const std::string kept =
            ReadTextFile(dir_ / KeptCopyName("prefs.json", round)).value_or("<missing>");
        EXPECT_NE(kept.find(R"("round": {"i": )" + std::to_string(round)), std::string::npos)
            << kept;
    }
}

TEST_F(PreferencesTest, ADamagedFileThatCannotBeKeptAsideIsNotWrittenOver) {
    // The file's name fits the file system's limit, its kept-copy name does not: the move aside
    // fails, also for root.
    const fs::path file = dir_ / std::string(250, 'p');
    // With ".tmp" the name has 254 characters and fits the usual limit of 255, so this write
    // works; with ".corrupt" it has 258 and does not.
    ASSERT_TRUE(WriteFileAtomic(file, R"({"Valmora": {"s": "a save"}, "bad": 1})"));
    LogCapture log;
    Preferences prefs(file);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("could not keep a copy"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(prefs.GetString("Valmora"), "a save");
    prefs.SetInt("SessionCount", 2);
    // The damaged file is the sole copy of its content here, so Save must refuse to replace it
    // while memory still takes the change.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.GetInt("SessionCount"), 2) << "the values stay in memory";
    EXPECT_EQ(ReadTextFile(file).value_or("<missing>"),
              R"({"Valmora": {"s": "a save"}, "bad": 1})");
    EXPECT_NE(prefs.LastError().find("left in place"), std::string::npos) << prefs.LastError();
}

TEST_F(PreferencesTest, ChangesAfterADamagedFileAreStoredAgain) {
    ASSERT_TRUE(WriteFileAtomic(file_, "{{{"));
    LogCapture log;
    Preferences prefs(file_);
    prefs.SetInt("SessionCount", 1);
    // The damaged file was moved away on loading, so the change above wrote a sound file that a
    // new instance can read.
    EXPECT_EQ(Preferences(file_).GetInt("SessionCount"), 1);
    EXPECT_EQ(log.Lines().size(), 1u) << "the repaired file is read without complaint";
}

TEST_F(PreferencesTest, FailedWritesAreLoggedAndValuesStayInMemory) {
    // A file where the directory should be makes every write fail, even for root.
    ASSERT_TRUE(WriteFileAtomic(dir_ / "blocker", "not a directory"));
    const fs::path file = dir_ / "blocker" / "prefs.json";
    LogCapture log;
    Preferences prefs(file);
    prefs.SetInt("SessionCount", 5);
    prefs.SetString("Valmora", "save");

    EXPECT_EQ(prefs.GetInt("SessionCount"), 5);
    EXPECT_EQ(prefs.GetString("Valmora"), "save");
    // Loading from this path adds no line of its own, so the two lines belong to the two sets.
    ASSERT_EQ(log.Lines().size(), 2u) << "one line per failed write";
    for (const std::string& line : log.Lines()) {
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find("Not a directory"), std::string::npos) << line;
    }
    EXPECT_NE(prefs.LastError().find("Not a directory"), std::string::npos);

    // Removing the blocker leaves no directory at that path, so Save has to make it, write the
    // values held in memory and clear LastError.
    fs::remove(dir_ / "blocker");
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.LastError(), "");
    EXPECT_EQ(Preferences(file).GetString("Valmora"), "save");
}

}  // namespace
}  // namespace sizeway
