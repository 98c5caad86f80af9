// Every run keeps a replay of its races: recorded and played back it reproduces the run, a
// changed input shows as the first frame that differs, a replay of another build or scene is
// refused, a damaged file is one line, and the folder of replays stays bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/replay/BuildId.h"
#include "app/replay/ReplayCommand.h"
#include "app/replay/ReplayFormat.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayStore.h"
#include "core/base/Log.h"
#include "core/io/Storage.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

long Lines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// One recorded run of the shipped scene, its replay file read back.
class ReplayTest : public ::testing::Test {
  protected:
    testing::TempDirectory temp{"replay"};
    LogCapture log;

    // Runs headless with `args` and returns the bytes of the replay the run left.
    std::string Record(std::vector<std::string> args) {
        const std::vector<std::string> base{"--headless", "--no-sync", "--data-dir",
                                            (temp / "data").string()};
        args.insert(args.begin(), base.begin(), base.end());
        Options options;
        std::string error;
        EXPECT_TRUE(ParseCommandLine(args, options, error)) << error;
        std::ostringstream out, err;
        EXPECT_EQ(RunApplication(options, out, err), 0) << err.str();
        const fs::path folder = temp / "data" / "replays";
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        if (files.empty()) return {};
        recorded = files.front();
        return ReadTextFile(recorded).value_or("");
    }

    static Replay Decoded(const std::string& bytes) {
        Replay replay;
        std::string error;
        EXPECT_TRUE(ReplayFormat::Read(bytes, replay, error)) << error;
        return replay;
    }

    int Command(std::vector<std::string> args) {
        said.str("");
        refused.str("");
        return RunReplayCommand(args, said, refused);
    }

    fs::path recorded;
    std::ostringstream said, refused;
};

struct RecordedRun {
    const char* player;
    unsigned seed;
};

class ReplayOfEveryPlayer : public ReplayTest, public ::testing::WithParamInterface<RecordedRun> {};

TEST_P(ReplayOfEveryPlayer, ReproducesItsRunFitsTwoKilobytesAThirtySecondRaceAndNamesAChange) {
    const RecordedRun run = GetParam();
    const std::string bytes =
        Record({"--player", run.player, "--races", "2", "--seed", std::to_string(run.seed)});
    const Replay replay = Decoded(bytes);
    ASSERT_EQ(replay.races.size(), 2u);
    EXPECT_EQ(replay.buildId, BuildId());
    EXPECT_EQ(replay.seed, run.seed);
    EXPECT_EQ(replay.player, run.player);
    // The bytes the recording wrote are the bytes of what was read.
    EXPECT_EQ(ReplayFormat::Write(replay), bytes);
    // They are version 2's; the same replay in version 1, larger, still reads as itself.
    EXPECT_EQ(bytes.substr(0, 5), std::string("SZRP\x02", 5));
    const std::string first = ReplayFormat::Write(replay, 1);
    EXPECT_EQ(first.substr(0, 5), std::string("SZRP\x01", 5));
    EXPECT_GT(first.size(), bytes.size());
    EXPECT_EQ(ReplayFormat::Write(Decoded(first)), bytes);
    EXPECT_LE(static_cast<double>(bytes.size()) * 1800 / static_cast<double>(replay.Frames()),
              2048.0)
        << bytes.size() << " bytes for " << replay.Frames() << " frames";

    std::ostringstream err;
    const PlaybackResult same = PlayReplay(replay, replay.scenePath, err);
    ASSERT_TRUE(same.played) << same.error << err.str();
    EXPECT_TRUE(same.reproduced) << "frame " << same.divergentFrame << ": " << same.recorded
                                 << " / " << same.replayed;
    EXPECT_EQ(same.frames, replay.Frames());

    // Every drag lands a third of the screen lower (a player that never drags: its taps), so
    // the runner's scale follows another finger, and the replay says where the run left the
    // recording: at or after the first changed event.
    Replay changed = replay;
    const bool drags = std::any_of(
        changed.pointers.begin(), changed.pointers.end(),
        [](const ReplayPointer& event) { return event.kind == InterfaceInput::Kind::Move; });
    long firstChanged = 0;
    for (ReplayPointer& event : changed.pointers) {
        if (drags && event.kind != InterfaceInput::Kind::Move) continue;
        event.position.y -= 640;
        if (!firstChanged) firstChanged = event.frame;
    }
    ASSERT_GT(firstChanged, 0);
    const PlaybackResult moved = PlayReplay(changed, replay.scenePath, err);
    ASSERT_TRUE(moved.played) << moved.error;
    EXPECT_FALSE(moved.reproduced);
    EXPECT_GE(moved.divergentFrame, firstChanged);
    EXPECT_LE(moved.divergentFrame, replay.Frames());
    EXPECT_FALSE(moved.recorded.empty());
    EXPECT_FALSE(moved.replayed.empty());
}

INSTANTIATE_TEST_SUITE_P(Players, ReplayOfEveryPlayer,
                         ::testing::Values(RecordedRun{"perfect", 1}, RecordedRun{"perfect", 4},
                                           RecordedRun{"novice", 2}, RecordedRun{"novice", 9},
                                           RecordedRun{"random", 3}, RecordedRun{"random", 8},
                                           RecordedRun{"idle", 5}),
                         [](const ::testing::TestParamInfo<RecordedRun>& info) {
                             return std::string(info.param.player) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

// A person who keeps the finger on the screen and moves it before every frame, at 60 frames a
// second, through four races: 30 seconds of it still take at most 2 KB, head included.
TEST_F(ReplayTest, AFingerMovingEveryFrameAtSixtyASecondFitsTwoKilobytesAThirtySecondRace) {
    std::string script = "2 down 540 900\n";
    constexpr double kTau = 6.283185307179586;
    for (int step = 1; step <= 2400; ++step) {
        const double t = 2 + step / 60.0;
        const long x =
            std::lround(540 + 220 * std::sin(kTau * t / 3.1) + 40 * std::sin(kTau * t / 0.7));
        const long y =
            std::lround(900 + 40 * std::sin(kTau * t / 2.3 + 1) + 10 * std::sin(kTau * t / 0.45));
        script += std::to_string(t + 1 / 120.0) + " move " + std::to_string(x) + " " +
                  std::to_string(y) + "\n";
    }
    script += "43 up 540 900\n";
    const fs::path file = temp / "drag.script";
    ASSERT_TRUE(WriteFileAtomic(file, script));
    const std::string bytes =
        Record({"--player", "script:" + file.string(), "--races", "4", "--seed", "7"});
    const Replay replay = Decoded(bytes);
    const long moves = std::count_if(
        replay.pointers.begin(), replay.pointers.end(),
        [](const ReplayPointer& event) { return event.kind == InterfaceInput::Kind::Move; });
    // A move before nearly every frame of the run: the heavy case, nine times 2 KB in version 1.
    ASSERT_GE(moves, 2000);
    ASSERT_GE(replay.Frames(), moves);
    const double frames = static_cast<double>(replay.Frames());
    EXPECT_GT(static_cast<double>(ReplayFormat::Write(replay, 1).size()) * 1800 / frames,
              8 * 1024.0);
    EXPECT_LE(static_cast<double>(bytes.size()) * 1800 / frames, 2048.0)
        << bytes.size() << " bytes for " << replay.Frames() << " frames";

    std::ostringstream err;
    const PlaybackResult same = PlayReplay(replay, replay.scenePath, err);
    ASSERT_TRUE(same.played) << same.error << err.str();
    EXPECT_TRUE(same.reproduced) << "frame " << same.divergentFrame;
    EXPECT_EQ(same.frames, replay.Frames());
}

// A race block the packed form could not give back exactly stays plain in a version-2 file,
// and reads as it would in version 1.
TEST_F(ReplayTest, AVersionTwoFileReadsItsPlainBlocksAsVersionOneDoes) {
    const std::string bytes = Record({"--player", "novice", "--races", "2", "--seed", "4"});
    const Replay replay = Decoded(bytes);
    const std::string plainBlocks =
        ReplayFormat::Write(replay, 1).substr(ReplayFormat::Head(replay, 1).size());
    const Replay mixed = Decoded(ReplayFormat::Head(replay) + plainBlocks);
    EXPECT_EQ(mixed.races.size(), 2u);
    EXPECT_EQ(ReplayFormat::Write(mixed), bytes);
}

TEST_F(ReplayTest, TheCommandSaysReproducedOrTheFirstFrameThatDiffersWithBothStates) {
    const std::string bytes = Record({"--player", "perfect", "--races", "1", "--seed", "2"});
    // Playing back saves without waiting for the disk, and leaves the process as it was.
    SetDurableWrites(true);
    EXPECT_EQ(Command({(temp / "data" / "replays").string()}), 0) << refused.str();
    EXPECT_TRUE(DurableWrites());
    EXPECT_EQ(said.str(), recorded.string() + ": reproduced, 1 races, " +
                              std::to_string(Decoded(bytes).Frames()) + " frames\n");
    EXPECT_EQ(refused.str(), "");

    // A checkpoint's checksum changed by one bit.
    Replay replay = Decoded(bytes);
    ASSERT_GE(replay.checks.size(), 3u);
    // The checkpoints follow the runner's body along the road, not its fixed place at the start.
    EXPECT_GT(replay.checks.back().runnerZ, replay.checks.front().runnerZ + 20);
    replay.checks[2].checksum ^= 1;
    const fs::path changed = temp / "changed.replay";
    ASSERT_TRUE(WriteFileAtomic(changed, ReplayFormat::Write(replay)));
    EXPECT_EQ(Command({changed.string()}), 1);
    const std::string line = said.str();
    EXPECT_NE(line.find(": differs at frame 180: recorded runner z "), std::string::npos) << line;
    EXPECT_NE(line.find("; replayed runner ("), std::string::npos) << line;
    EXPECT_EQ(Lines(line), 1);
}

TEST_F(ReplayTest, ARunThatBeginsFromAnEarlierRunsSaveReplaysFromThatSave) {
    Record({"--player", "perfect", "--races", "2", "--seed", "1"});
    const fs::path first = recorded;
    // The second run of the same data directory starts on level 3 with the first run's coins.
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"--headless", "--no-sync", "--data-dir", (temp / "data").string(),
                                  "--player", "novice", "--races", "2", "--seed", "2"},
                                 options, error));
    std::ostringstream out, err;
    ASSERT_EQ(RunApplication(options, out, err), 0) << err.str();
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(temp / "data" / "replays"))
        if (entry.path() != first) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const Replay second = Decoded(ReadTextFile(files.front()).value_or(""));
    bool startsFromTheSave = false;
    for (const auto& [name, bytes] : second.files)
        startsFromTheSave |= name == "save.json" && bytes.find("\"level\":2") != std::string::npos;
    EXPECT_TRUE(startsFromTheSave);
    EXPECT_EQ(Command({(temp / "data" / "replays").string()}), 0) << said.str() << refused.str();
    EXPECT_EQ(Lines(said.str()), 2) << said.str();
}

TEST_F(ReplayTest, AReplayOfAnotherBuildOrSceneIsRefusedWithBothIdsUnlessForced) {
    const std::string bytes = Record({"--player", "idle", "--races", "1", "--seed", "2"});
    Replay replay = Decoded(bytes);

    // Another build: the file's id is not this program's.
    Replay other = replay;
    other.buildId = std::string(64, 'a');
    const fs::path otherBuild = temp / "other-build.replay";
    ASSERT_TRUE(WriteFileAtomic(otherBuild, ReplayFormat::Write(other)));
    EXPECT_EQ(Command({otherBuild.string()}), kExitDataFault);
    EXPECT_EQ(refused.str(), "sizeway: " + otherBuild.string() + ": recorded by build " +
                                 std::string(64, 'a') + ", this is build " +
                                 std::string(BuildId()) + "; --force plays it anyway\n");
    EXPECT_EQ(Command({"--force", otherBuild.string()}), 0) << refused.str();

    // Another scene: the same game with one more space in its description still plays the
    // same, so a forced replay reproduces.
    const fs::path scene = temp / "scene.json";
    ASSERT_TRUE(WriteFileAtomic(scene, ReadTextFile(replay.scenePath).value_or("") + " "));
    EXPECT_EQ(Command({"--scene", scene.string(), recorded.string()}), kExitDataFault);
    EXPECT_NE(
        refused.str().find("recorded on scene " + replay.sceneSha + ", " + scene.string() + " is "),
        std::string::npos)
        << refused.str();
    EXPECT_EQ(Command({"--force", "--scene", scene.string(), recorded.string()}), 0)
        << refused.str();
    EXPECT_NE(said.str().find("reproduced"), std::string::npos);
}

// Where the code of a version-2 file's packed part whose mark is at `mark` begins: after the
// mark, its size and its length (the head's mark follows the version, at byte 5).
std::size_t CodeAt(const std::string& bytes, std::size_t mark = 5) {
    std::size_t at = mark + 1;
    for (int number = 0; number < 2; ++number)
        while (static_cast<std::uint8_t>(bytes[at++]) & 0x80) {
        }
    return at;
}

// `bytes` with the byte at `at` changed.
std::string Flipped(std::string bytes, std::size_t at) {
    bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
    return bytes;
}

TEST_F(ReplayTest, EveryCutOrDamagedFileIsOneLineAndStatusTwoNeverACrash) {
    const std::string bytes = Record({"--player", "random", "--races", "2", "--seed", "3"});
    const Replay whole = Decoded(bytes);
    const std::size_t firstBlock = ReplayFormat::Head(whole).size();
    ASSERT_EQ(bytes[firstBlock], 'P');
    // Every prefix: a cut at a race's end is a shorter replay, any other cut is refused.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Replay replay;
        std::string error;
        if (ReplayFormat::Read(std::string_view(bytes).substr(0, size), replay, error)) {
            EXPECT_LT(replay.races.size(), whole.races.size()) << size;
        } else {
            EXPECT_EQ(error.find('\n'), std::string::npos) << size;
            EXPECT_EQ(error.rfind("byte ", 0), 0u) << size << ": " << error;
        }
    }
    // Every byte turned over: read as something or refused, never past its end.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(~damaged[at]);
        Replay replay;
        std::string error;
        (void)ReplayFormat::Read(damaged, replay, error);
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::string says;
    };
    const Case cases[] = {
        {"empty", "", ": byte 0: not a replay file (it does not begin with SZRP)\n"},
        {"another kind of file", "{\"coins\": 3}", ": byte 4: not a replay file"},
        {"a later version", std::string("SZRP\x03", 5),
         ": byte 5: a replay format this program does not know\n"},
        {"cut inside a race", bytes.substr(0, bytes.size() - 3), ": byte "},
        {"a version-2 file with version 1's head",
         std::string("SZRP\x02", 5) + ReplayFormat::Head(whole, 1).substr(5),
         ": byte 6: the head is missing\n"},
        // No code begins otherwise than with a 0.
        {"a damaged packed head", Flipped(bytes, CodeAt(bytes)),
         ": byte " + std::to_string(CodeAt(bytes)) + ": the packed head is cut or damaged\n"},
        {"a damaged packed race block", Flipped(bytes, CodeAt(bytes, firstBlock)),
         ": byte " + std::to_string(CodeAt(bytes, firstBlock)) +
             ": a packed race block is cut or damaged\n"},
        // A head that says it unpacks to 128 MB, in a file of a few bytes.
        {"a packed head larger than a replay may be",
         std::string("SZRP\x02h\x80\x80\x80\x40\x01", 11) + '\0',
         ": byte 11: the packed head unpacks to more than a replay may hold\n"},
    };
    for (const Case& c : cases) {
        const fs::path file = temp / "damaged.replay";
        ASSERT_TRUE(WriteFileAtomic(file, c.bytes));
        EXPECT_EQ(Command({file.string()}), kExitDataFault) << c.name;
        EXPECT_NE(refused.str().find(file.string() + c.says), std::string::npos)
            << c.name << ": " << refused.str();
        EXPECT_EQ(Lines(refused.str()), 1) << c.name;
        EXPECT_EQ(said.str(), "") << c.name;
    }
}

TEST_F(ReplayTest, TheCommandLineIsRefusedInOneLine) {
    fs::create_directories(temp / "empty");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{}, "sizeway: replay needs a FILE or a DIR of replays\n"},
        {{"--window-size", "x"}, "sizeway: replay: unknown option \"--window-size\"\n"},
        {{"--scene"}, "sizeway: replay --scene needs a FILE\n"},
        {{(temp / "empty").string()},
         "sizeway: " + (temp / "empty").string() + ": holds no replay files\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Command(c.args), kExitDataFault) << c.says;
        EXPECT_EQ(refused.str(), c.says);
    }
    EXPECT_EQ(Command({(temp / "missing.replay").string()}), kExitDataFault);
    EXPECT_EQ(Lines(refused.str()), 1) << refused.str();
}

// The races played by touch in the page and kept in the source tree (docs/replays.md) still play
// the same here, on the scene they were played on (kept beside them, so that retuned content does
// not touch them): forced, since a change of any source file changes the build id. When the
// game's code changes what it does on purpose they are recorded again.
TEST_F(ReplayTest, TheKeptBrowserRacesStillReproduce) {
    const fs::path kept =
        fs::path(DefaultScenePath()).parent_path().parent_path() / "tests/data/replays";
    EXPECT_EQ(Command({"--force", "--scene", (kept / "scene.json").string(), kept.string()}), 0)
        << said.str() << refused.str();
    EXPECT_EQ(refused.str(), "");
    EXPECT_EQ(Lines(said.str()), 3) << said.str();
    for (const char* name : {"follow", "still", "sway"}) {
        EXPECT_NE(said.str().find((kept / name).string() + ".replay: reproduced, 1 races, "),
                  std::string::npos)
            << name << ": " << said.str();
    }
}

// The same races in version 2, packed from the kept version-1 files: each is the same replay
// (its version-1 form is the kept file byte for byte), and plays the same.
TEST_F(ReplayTest, TheKeptBrowserRacesInVersionTwoAreTheSameRaces) {
    const fs::path kept =
        fs::path(DefaultScenePath()).parent_path().parent_path() / "tests/data/replays";
    for (const char* name : {"follow", "still", "sway"}) {
        const std::string first = ReadTextFile(kept / (std::string(name) + ".replay")).value_or("");
        const std::string second =
            ReadTextFile(kept / "version2" / (std::string(name) + ".replay")).value_or("");
        ASSERT_EQ(second.substr(0, 5), std::string("SZRP\x02", 5)) << name;
        EXPECT_EQ(ReplayFormat::Write(Decoded(second), 1), first) << name;
        EXPECT_EQ(ReplayFormat::Write(Decoded(first)), second) << name;
        EXPECT_LT(second.size() * 2, first.size()) << name;
    }
    EXPECT_EQ(Command({"--force", "--scene", (kept / "scene.json").string(),
                       (kept / "version2").string()}),
              0)
        << said.str() << refused.str();
    EXPECT_EQ(Lines(said.str()), 3) << said.str();
    EXPECT_EQ(said.str().find("differs"), std::string::npos) << said.str();
}

// Every finger's lifting comes back as itself, in either version: a mark of a finger's event
// that is also a token's letter would be read as that token.
TEST(ReplayFormat, EveryFingersEventsComeBackAsThemselvesInEitherVersion) {
    Replay replay;
    replay.buildId = std::string(64, 'a');
    replay.sceneSha = std::string(64, 'b');
    replay.scenePath = "scene.json";
    replay.ticks = {{4, 40}};
    long frame = 1;
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 16, -1}) {
        for (auto kind :
             {InterfaceInput::Kind::Down, InterfaceInput::Kind::Move, InterfaceInput::Kind::Up})
            replay.pointers.push_back({frame, kind, id, {static_cast<float>(10 * frame), 200}});
        frame += 2;
    }
    replay.races = {{40, 1, "won", 3}};
    for (std::uint8_t version : {1, 2}) {
        Replay back;
        std::string error;
        ASSERT_TRUE(ReplayFormat::Read(ReplayFormat::Write(replay, version), back, error))
            << int{version} << ": " << error;
        ASSERT_EQ(back.pointers.size(), replay.pointers.size()) << int{version};
        for (std::size_t i = 0; i < replay.pointers.size(); ++i) {
            const ReplayPointer& want = replay.pointers[i];
            const ReplayPointer& got = back.pointers[i];
            EXPECT_TRUE(got.frame == want.frame && got.kind == want.kind &&
                        got.pointerId == want.pointerId && got.position.x == want.position.x &&
                        got.position.y == want.position.y)
                << int{version} << ": event " << i << " of finger " << want.pointerId;
        }
        EXPECT_EQ(back.races.size(), 1u) << int{version};
    }
}

// The folder is listed once a run; a long run's own growth still makes room as it crosses the
// byte bound, and the other files are counted as that listing left them.
TEST_F(ReplayTest, ALongRunMakesRoomAsItsOwnFileGrows) {
    const fs::path folder = temp / "replays";
    fs::create_directories(folder);
    const std::uintmax_t otherBytes = ReplayStore::kMaxBytes / 40;
    for (int other = 0; other < 40; ++other) {
        char name[32];
        std::snprintf(name, sizeof name, "old-%02d.replay", other);
        ASSERT_TRUE(WriteFileAtomic(folder / name, std::string(otherBytes, 'o')));
    }
    const auto folderBytes = [&] {
        std::uintmax_t bytes = 0;
        for (const auto& entry : fs::directory_iterator(folder)) bytes += entry.file_size();
        return bytes;
    };
    ReplayStore store(folder, "run.replay");
    const std::string race(20000, 'r');
    std::string error;
    for (int races = 0; races < 40; ++races) {
        ASSERT_TRUE(store.Append(race, error)) << error;
        ASSERT_LE(folderBytes(), ReplayStore::kMaxBytes) << "after race " << races + 1;
    }
    EXPECT_TRUE(fs::exists(folder / "old-39.replay"));  // the newest others stay
    EXPECT_FALSE(fs::exists(folder / "old-00.replay"));
}

TEST_F(ReplayTest, AThousandRunsKeepOnlyTheNewestReplaysUnderTheByteBound) {
    const fs::path folder = temp / "replays";
    const std::string race(3000, 'r');
    std::string error;
    for (int run = 0; run < 1000; ++run) {
        char name[32];
        std::snprintf(name, sizeof name, "run-%04d.replay", run);
        ReplayStore store(folder, name);
        // Most runs are one race; every tenth is a long session.
        for (int races = run % 10 == 0 ? 300 : 1; races > 0; --races)
            if (!store.Append(race, error)) break;
    }
    std::vector<std::string> kept;
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        kept.push_back(entry.path().filename().string());
        bytes += entry.file_size();
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_LE(kept.size(), static_cast<std::size_t>(ReplayStore::kMaxFiles));
    EXPECT_LE(bytes, ReplayStore::kMaxBytes);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), "run-0999.replay");
    // The newest runs are the ones kept, without a gap.
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_EQ(std::stoi(kept[i].substr(4, 4)), std::stoi(kept[i - 1].substr(4, 4)) + 1);

    // A second run that starts under a name already taken keeps a file of its own.
    ReplayStore again(folder, "run-0999.replay");
    ASSERT_TRUE(again.Append("second", error)) << error;
    EXPECT_EQ(again.File().filename(), "run-0999-2.replay");
    EXPECT_EQ(ReadTextFile(folder / "run-0999.replay").value_or("").size(), race.size());

    // A long run's file stops growing at its bound, said once.
    ReplayStore store(folder, "long.replay");
    int appended = 0;
    std::vector<std::string> said;
    for (int i = 0; i < 400; ++i) {
        error.clear();
        if (store.Append(race, error)) ++appended;
        if (!error.empty()) said.push_back(error);
    }
    EXPECT_EQ(static_cast<std::uintmax_t>(appended), ReplayStore::kMaxFileBytes / race.size());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("the later races of this run are not kept"), std::string::npos);
}

}  // namespace
}  // namespace sizeway
