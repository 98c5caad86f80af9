// The shipped game heard as a player hears it: a headless run of the first level by the perfect
// player, its mix written and read back as a WAV file, checked against the race: a sound starts
// at every pickup and at the finish, and nothing loud starts during the race at any other
// moment. With the sound switched off in the preferences, the whole file is silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/GameTurn.h"
#include "app/RaceRecorder.h"
#include "app/players/PlayerFactory.h"
#include "core/AudioClip.h"
#include "core/InterfaceInput.h"
#include "core/Log.h"
#include "core/Preferences.h"
#include "core/Scene.h"
#include "core/Storage.h"
#include "core/WavFile.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "runners/CharacterMaster.h"
#include "runners/BotPlayer.h"
#include "runners/HumanPlayer.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr std::size_t kSamplesPerFrame = kAudioSampleRate / kFramesPerSecond;
// Loud: above anything the bot's lane makes (its coins peak below 0.1); one coin of the player's
// peaks near 0.112.
constexpr float kLoud = 0.105f;
// Two voices of the player's coin at once peak near 0.22: a pickup heard alone stays below this.
constexpr float kOneCoin = 0.16f;
// A sound of two notes turns loud again at its second: the coin's starts 0.06 s after its first.
constexpr long kSecondNoteFrames = 4;
constexpr int kFrameLimit = 90 * kFramesPerSecond;

// The loudest sample of the frames [from, to) of an interleaved stereo mix.
float PeakOver(const WavData& wav, long from, long to) {
    float peak = 0;
    const auto first = static_cast<std::size_t>(std::max(0L, from)) * kSamplesPerFrame * 2;
    const auto last =
        std::min(wav.samples.size(), static_cast<std::size_t>(to) * kSamplesPerFrame * 2);
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, std::fabs(wav.samples[i]));
    return peak;
}

TEST(ShippedSceneSoundTest, APerfectFirstLevelSoundsAtEachPickupAndTheFinish) {
    testing::TempDirectory data{"shipped-sound"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    auto scene = std::make_unique<Scene>();
    scene->SetStorage(&storage);
    scene->SetPreferences(&preferences);
    std::ostringstream err;
    ASSERT_EQ(LoadGameScene(*scene, AllTypes(), DefaultScenePath(), {}, err), 0) << err.str();
    GameMaster* game = nullptr;
    for (Transform* root : scene->Roots()) {
        if (!game) game = root->GetGameObject().GetComponentInChildren<GameMaster>(true);
    }
    ASSERT_TRUE(game && game->humanPlayer && game->humanPlayer->characterMaster &&
                game->botPlayer && game->botPlayer->characterMaster);

    HeadlessFrontEnd frontEnd;
    frontEnd.CaptureAudio(true);
    InterfaceInput input(*scene);
    RaceRecorder recorder(*scene, 1);
    std::string error;
    std::unique_ptr<AutomaticPlayer> player = MakeAutomaticPlayer("perfect", error);
    ASSERT_TRUE(player) << error;
    RunOptions run;
    run.beforeFrame = [&](Scene& played, InterfaceInput& in) { player->BeforeFrame(played, in); };
    GameTurn turn(frontEnd, *scene, input, std::move(run));

    // The frame each moment happened in; a frame's sound is mixed right after it.
    long started = -1, finished = -1;
    std::vector<long> pickups, botPickups;
    game->onStartGame.AddListener([&] { started = turn.Frames(); });
    game->humanPlayer->characterMaster->onCollectableItemCollected.AddListener(
        [&](CollectableItem*) { pickups.push_back(turn.Frames()); });
    game->humanPlayer->onPlayerWin.AddListener([&] { finished = turn.Frames(); });
    // The bot's coins sound from its lane too, loud enough to hear while it runs close behind.
    game->botPlayer->characterMaster->onCollectableItemCollected.AddListener(
        [&](CollectableItem*) { botPickups.push_back(turn.Frames()); });
    while (turn.Play() && turn.Frames() < kFrameLimit) {
    }

    ASSERT_EQ(recorder.Races().size(), 1u);
    const RaceRecord& race = recorder.Races()[0];
    ASSERT_EQ(race.outcome, "won");
    ASSERT_GE(started, 0);
    ASSERT_GT(finished, started);
    EXPECT_EQ(static_cast<int>(pickups.size()), race.levelCoins) << "every coin was heard for";
    ASSERT_GT(pickups.size(), 3u);

    const std::string path = (data / "run.wav").string();
    ASSERT_TRUE(WriteWav(path, frontEnd.CapturedAudio(), kAudioSampleRate, 2, error)) << error;
    WavData wav;
    ASSERT_TRUE(ReadWav(path, wav, error)) << error;
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.sampleRate, kAudioSampleRate);
    ASSERT_EQ(wav.samples.size(), static_cast<std::size_t>(turn.Frames()) * kSamplesPerFrame * 2)
        << "the mix is exactly as long as the run";

    // A sound starts at each pickup and at the finish, within the frame it happened in.
    for (long frame : pickups)
        EXPECT_GT(PeakOver(wav, frame, frame + 2), kLoud) << "pickup " << frame;
    EXPECT_GT(PeakOver(wav, finished, finished + 2), kLoud) << "finish";
    // The first pickup is heard alone: the coin sounds once, not once per listener that
    // collects it.
    EXPECT_LT(PeakOver(wav, pickups.front(), pickups.front() + 2), kOneCoin) << "one voice";
    // Before the tap that starts the race nothing sounds on its own.
    EXPECT_EQ(PeakOver(wav, 0, started), 0) << "before the race";

    // Every loud moment of the race begins where one of those moments happened (or at the
    // tap that started it, or at a coin the bot picked up): a frame turns loud only right after
    // such a frame, or at the second note of the sound it started.
    std::vector<long> moments = pickups;
    moments.insert(moments.end(), botPickups.begin(), botPickups.end());
    moments.push_back(started);
    moments.push_back(finished);
    bool wasLoud = false;
    for (long frame = started; frame <= finished; ++frame) {
        const bool loud = PeakOver(wav, frame, frame + 1) > kLoud;
        if (loud && !wasLoud) {
            const bool explained = std::any_of(moments.begin(), moments.end(), [&](long moment) {
                return frame >= moment && frame <= moment + kSecondNoteFrames;
            });
            EXPECT_TRUE(explained)
                << "a loud sound begins at frame " << frame << " with no pickup or finish there";
        }
        wasLoud = loud;
    }
}

// The whole program, as a test or a person runs it: --audio-out writes the run's mix, and
// "useSound" = 0 in prefs.json makes it silence.
TEST(ShippedSceneSoundTest, TheSoundSwitchInThePreferencesSilencesTheWholeRun) {
    const struct {
        const char* name;
        int useSound;  // -1: not stored
        bool silent;
    } cases[] = {{"not stored", -1, false}, {"on", 1, false}, {"off", 0, true}};
    for (const auto& c : cases) {
        testing::TempDirectory data{"sound-switch"};
        if (c.useSound >= 0) Preferences(data / "prefs.json").SetInt("useSound", c.useSound);
        // Beside the data directory: the game keeps its own files in there.
        testing::TempDirectory wavDir{"sound-switch-wav"};
        const std::string wavPath = (wavDir / "run.wav").string();
        Options options;
        std::string error;
        ASSERT_TRUE(
            ParseCommandLine({"--headless", "--player", "perfect", "--races", "1", "--seed", "1",
                              "--data-dir", data.Path().string(), "--audio-out", wavPath},
                             options, error))
            << error;
        LogCapture log;
        std::ostringstream out, err;
        ASSERT_EQ(RunApplication(options, out, err), 0) << err.str();
        WavData wav;
        ASSERT_TRUE(ReadWav(wavPath, wav, error)) << c.name << ": " << error;
        EXPECT_GT(wav.samples.size(), 20u * kAudioSampleRate * 2) << c.name << ": a whole race";
        const float peak = PeakOver(wav, 0, kFrameLimit);
        if (c.silent) {
            EXPECT_EQ(peak, 0) << c.name;
        } else {
            EXPECT_GT(peak, kLoud) << c.name;
        }
        EXPECT_EQ(Preferences(data / "prefs.json").HasKey("useSound"), c.useSound >= 0)
            << c.name << ": the switch is only read";
    }
}

}  // namespace
}  // namespace sizeway
