// "Export my races": the kept replays go out as one archive, offered for download where the
// front end can and written beside the data directory elsewhere; `sizeway replay` plays an
// archive's replays one by one, and a damaged archive is one line with its place.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/replay/ReplayArchive.h"
#include "app/replay/ReplayCommand.h"
#include "app/replay/ReplayExport.h"
#include "app/replay/ReplayStore.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// A front end that takes downloads, as a page does, and keeps what it was given.
class DownloadingFrontEnd : public HeadlessFrontEnd {
  public:
    bool OfferDownload(const std::string& name, std::string_view bytes) override {
        offered.emplace_back(name, std::string(bytes));
        return true;
    }
    std::vector<ReplayArchive::Entry> offered;
};

class ReplayExportTest : public ::testing::Test {
  protected:
    testing::TempDirectory temp{"replay-export"};
    LogCapture log;
    fs::path data = temp / "data";

    // Runs headless on the data directory and returns the name of the replay the run added.
    std::string Record(const char* player, int seed) {
        Options options;
        std::string error;
        EXPECT_TRUE(
            ParseCommandLine({"--headless", "--no-sync", "--data-dir", data.string(), "--player",
                              player, "--races", "1", "--seed", std::to_string(seed)},
                             options, error))
            << error;
        const std::vector<ReplayArchive::Entry> before = Kept();
        std::ostringstream out, err;
        EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
        for (const ReplayArchive::Entry& kept : Kept()) {
            if (std::none_of(before.begin(), before.end(), [&](const ReplayArchive::Entry& old) {
                    return old.first == kept.first;
                })) {
                return kept.first;
            }
        }
        ADD_FAILURE() << "the run kept no replay";
        return {};
    }
    std::vector<ReplayArchive::Entry> Kept() const {
        return ReplayArchive::Gather(data / std::string(ReplayStore::kFolderName));
    }
    int Command(std::vector<std::string> args) {
        said.str("");
        refused.str("");
        return RunReplayCommand(args, said, refused);
    }

    std::ostringstream said, refused;
};

TEST_F(ReplayExportTest, ADesktopExportWritesEveryKeptReplayBesideTheDataDirectory) {
    HeadlessFrontEnd frontEnd;
    const ExportOutcome none = ExportRaces(frontEnd, data);
    EXPECT_FALSE(none.exported);
    EXPECT_EQ(none.shown, "No races kept yet");

    const std::string first = Record("perfect", 1);
    const std::string second = Record("novice", 2);
    const ExportOutcome outcome = ExportRaces(frontEnd, data);
    ASSERT_TRUE(outcome.exported) << outcome.logged;
    // Beside the data directory, named after it, never inside it (the replays folder prunes).
    EXPECT_EQ(outcome.file.parent_path(), fs::absolute(temp.Path()).lexically_normal());
    EXPECT_TRUE(outcome.file.filename().string().starts_with("data-races-"));
    EXPECT_EQ(outcome.file.extension(), ".replays");
    EXPECT_EQ(outcome.shown, "Saved: " + outcome.file.filename().string());
    EXPECT_EQ(outcome.logged, "export: 2 replays written to " + outcome.file.string());

    std::vector<ReplayArchive::Entry> entries;
    std::string error;
    ASSERT_TRUE(ReplayArchive::Read(ReadTextFile(outcome.file).value_or(""), entries, error))
        << error;
    // Every replay whole, in the order the runs began, under its own name.
    EXPECT_EQ(entries, Kept());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, std::min(first, second));

    // The export plays back as the replays folder does, one line per replay.
    EXPECT_EQ(Command({outcome.file.string()}), 0) << refused.str();
    EXPECT_EQ(Lines(said.str()), 2) << said.str();
    EXPECT_EQ(
        said.str().rfind((outcome.file / entries[0].first).string() + ": reproduced, 1 races", 0),
        0u)
        << said.str();

    // A data directory named with a trailing separator is the same directory.
    EXPECT_EQ(ExportFileBeside(data.string() + "/").parent_path(), outcome.file.parent_path());
}

TEST_F(ReplayExportTest, APageOffersTheSameArchiveForDownloadAndWritesNothing) {
    Record("random", 3);
    DownloadingFrontEnd page;
    const ExportOutcome outcome = ExportRaces(page, data);
    ASSERT_TRUE(outcome.exported);
    EXPECT_TRUE(outcome.file.empty());
    ASSERT_EQ(page.offered.size(), 1u);
    const auto& [name, bytes] = page.offered.front();
    EXPECT_TRUE(name.starts_with("sizeway-races-") && name.ends_with(".replays")) << name;
    EXPECT_EQ(outcome.shown, "Offered for download");
    EXPECT_EQ(bytes, ReplayArchive::Write(Kept()));
    // Nothing new beside the data directory or in it.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        beside.push_back(entry.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"data"});
}

TEST_F(ReplayExportTest, EveryCutOrDamagedArchiveIsOneLineWithItsPlace) {
    const std::vector<ReplayArchive::Entry> entries{{"a.replay", "SZRP"}, {"b.replay", ""}};
    const std::string bytes = ReplayArchive::Write(entries);
    std::vector<ReplayArchive::Entry> read;
    std::string error;
    ASSERT_TRUE(ReplayArchive::Read(bytes, read, error)) << error;
    EXPECT_EQ(read, entries);
    // Every cut is refused, never read as fewer files.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ReplayArchive::Read(std::string_view(bytes).substr(0, size), read, error))
            << size;
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(error.rfind("byte ", 0), 0u) << size << ": " << error;
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"a later version", std::string("SZRA\x02\x00", 6),
         "byte 4: an archive format this program does not know"},
        {"a byte after the last file", bytes + "x", "byte 30: bytes follow the last file"},
        {"too many files", std::string("SZRA\x01\xff\xff\x01", 8),
         "byte 8: more files than an archive may hold"},
        {"a name longer than the file", std::string("SZRA\x01\x01\x7f", 7),
         "byte 6: the file ends early"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReplayArchive::Read(c.bytes, read, error)) << c.name;
        EXPECT_EQ(error, c.says) << c.name;
    }

    // The command names the archive's place, or the damaged replay inside it by its name; the
    // other replays still play.
    const fs::path archive = temp / "races.replays";
    ASSERT_TRUE(WriteFileAtomic(archive, std::string("SZRA\x01\x01\x7f", 7)));
    EXPECT_EQ(Command({archive.string()}), kExitDataFault);
    EXPECT_EQ(refused.str(), "sizeway: " + archive.string() + ": byte 6: the file ends early\n");
    ASSERT_TRUE(WriteFileAtomic(archive, ReplayArchive::Write({})));
    EXPECT_EQ(Command({archive.string()}), kExitDataFault);
    EXPECT_EQ(refused.str(), "sizeway: " + archive.string() + ": holds no replay files\n");

    Record("perfect", 4);
    std::vector<ReplayArchive::Entry> mixed = Kept();
    mixed.insert(mixed.begin(), {"cut.replay", mixed.front().second.substr(0, 40)});
    ASSERT_TRUE(WriteFileAtomic(archive, ReplayArchive::Write(mixed)));
    EXPECT_EQ(Command({archive.string()}), kExitDataFault);
    EXPECT_EQ(refused.str().rfind("sizeway: " + (archive / "cut.replay").string() + ": byte ", 0),
              0u)
        << refused.str();
    EXPECT_EQ(Lines(refused.str()), 1);
    EXPECT_NE(said.str().find((archive / mixed[1].first).string() + ": reproduced"),
              std::string::npos)
        << said.str();
}

}  // namespace
}  // namespace sizeway
