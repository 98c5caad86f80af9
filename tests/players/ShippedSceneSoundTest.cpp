// The shipped game heard as a player hears it: a headless run of the first level by the perfect
// player, its mix written and read back as a WAV file, checked against the race: a sound starts
// at every pickup and at the finish, and nothing loud starts during the race at any other
// moment. Twenty races of the perfect and of the random player, measured as the mix is made:
// nothing near clipping, no long silence in a race, the win louder than anything in the race
// before it; the same seed mixes the same sound. With the sound switched off in the
// preferences, the whole file is silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/players/PlayerFactory.h"
#include "app/run/GameTurn.h"
#include "app/run/RaceRecorder.h"
#include "core/audio/AudioClip.h"
#include "core/audio/AudioSource.h"
#include "core/audio/WavFile.h"
#include "core/base/Log.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"
#include "flow/GameMaster.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"
#include "runners/BotPlayer.h"
#include "runners/CharacterMaster.h"
#include "runners/HumanPlayer.h"
#include "sound/ShapeSound.h"
#include "sound/SoundMaster.h"
#include "sound/StepSound.h"
#include "support/ShippedGame.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr std::size_t kSamplesPerFrame = kAudioSampleRate / kFramesPerSecond;
// Loud, on the quieter side of the mix: above the bed under the race (the music, the steps and
// the shape ticks peak below 0.08 there together; the bot's lane, panned to its side, adds
// little), below one coin of the player's (0.2 and up).
constexpr float kLoud = 0.14f;
// Two voices of the player's coin at once peak near 0.5: a pickup heard alone stays below this.
constexpr float kOneCoin = 0.36f;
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

// The loudest sample of the frames [from, to) on the quieter side: a sound at the centre (the
// player's) counts whole, one from the bot's lane (panned to its side) hardly at all.
float CentrePeakOver(const WavData& wav, long from, long to) {
    float side[2] = {0, 0};
    const auto first = static_cast<std::size_t>(std::max(0L, from)) * kSamplesPerFrame * 2;
    const auto last =
        std::min(wav.samples.size(), static_cast<std::size_t>(to) * kSamplesPerFrame * 2);
    for (std::size_t i = first; i < last; ++i)
        side[i % 2] = std::max(side[i % 2], std::fabs(wav.samples[i]));
    return std::min(side[0], side[1]);
}

TEST(ShippedSceneSoundTest, APerfectFirstLevelSoundsAtEachPickupAndTheFinish) {
    testing::TempDirectory data{"shipped-sound"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    std::string err;
    auto scene = testing::LoadShippedGame(storage, preferences, err);
    ASSERT_TRUE(scene) << err;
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
        const bool loud = CentrePeakOver(wav, frame, frame + 1) > kLoud;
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

// A run's mix measured as the front end makes it, block by block, so a long run keeps no sound:
// the peak, and the energy and peak of every hundredth of a second.
class MixMeter {
  public:
    static constexpr std::size_t kSlice = kAudioSampleRate / 100;
    static constexpr std::size_t kSecond = 100;  // slices

    void Add(const float* samples, std::size_t count) {
        for (std::size_t f = 0; f < count; ++f, ++frames_) {
            if (frames_ % kSlice == 0) {
                energy_.push_back(0);
                peaks_.push_back(0);
            }
            for (std::size_t side = 0; side < 2; ++side) {
                const float v = samples[2 * f + side];
                energy_.back() += static_cast<double>(v) * v;
                peaks_.back() = std::max(peaks_.back(), std::fabs(v));
                peak_ = std::max(peak_, std::fabs(v));
                hash_ = (hash_ ^ static_cast<uint32_t>(std::lround(v * 32767.0f))) * 16777619u;
            }
        }
    }
    /// The slice the next sample falls in: a moment's mark.
    std::size_t Now() const { return peaks_.size(); }
    float Peak() const { return peak_; }
    uint32_t Hash() const { return hash_; }
    /// Root mean square over the second from slice `from` (both sides).
    double SecondRms(std::size_t from) const {
        double sum = 0;
        const std::size_t to = std::min(energy_.size(), from + kSecond);
        for (std::size_t i = from; i < to; ++i) sum += energy_[i];
        return std::sqrt(sum / (2.0 * kSlice * kSecond));
    }
    /// The loudest second that lies wholly within slices [from, to).
    double LoudestSecond(std::size_t from, std::size_t to) const {
        double loudest = 0;
        for (std::size_t at = from; at + kSecond <= to; ++at)
            loudest = std::max(loudest, SecondRms(at));
        return loudest;
    }
    /// Seconds of the longest row of slices in [from, to) that stay below `level`.
    double LongestQuiet(std::size_t from, std::size_t to, float level) const {
        std::size_t longest = 0, row = 0;
        for (std::size_t i = from; i < std::min(to, peaks_.size()); ++i) {
            row = peaks_[i] < level ? row + 1 : 0;
            longest = std::max(longest, row);
        }
        return static_cast<double>(longest) / kSecond;
    }

  private:
    uint64_t frames_ = 0;
    float peak_ = 0;
    uint32_t hash_ = 2166136261u;
    std::vector<double> energy_;
    std::vector<float> peaks_;
};

// A race's span in slices of the mix, from the tap that started it to its end (the win, or the
// fall or loss that ended it), and whether it was won.
struct RaceSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    bool won = false;
};

struct MeteredRun {
    MixMeter meter;
    std::vector<RaceSpan> races;
};

// Plays `races` races of the shipped game with `playerName` at the controls from seed 1, the
// sound on, measuring the mix as it is made.
void PlayMetered(const std::string& playerName, int races, MeteredRun& run) {
    Random::Seed(1);
    testing::TempDirectory data{"metered-sound"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    std::string err;
    auto scene = testing::LoadShippedGame(storage, preferences, err);
    ASSERT_TRUE(scene) << err;
    GameMaster* game = nullptr;
    for (Transform* root : scene->Roots()) {
        if (!game) game = root->GetGameObject().GetComponentInChildren<GameMaster>(true);
    }
    ASSERT_TRUE(game && game->humanPlayer);
    HeadlessFrontEnd frontEnd;
    frontEnd.StreamAudio(
        [&run](const float* samples, std::size_t frames) { run.meter.Add(samples, frames); });
    InterfaceInput input(*scene);
    RaceRecorder recorder(*scene, 0);
    std::string error;
    std::unique_ptr<AutomaticPlayer> player = MakeAutomaticPlayer(playerName, error);
    ASSERT_TRUE(player) << error;
    RunOptions options;
    options.beforeFrame = [&](Scene& played, InterfaceInput& in) {
        player->BeforeFrame(played, in);
    };
    GameTurn turn(frontEnd, *scene, input, std::move(options));
    bool running = false;
    auto end = [&](bool won) {
        if (!running) return;
        running = false;
        run.races.back().end = run.meter.Now();
        run.races.back().won = won;
    };
    game->onStartGame.AddListener([&] {
        end(false);  // a restart in mid-race
        running = true;
        run.races.push_back({run.meter.Now(), 0, false});
    });
    game->onEndGame.AddListener([&] { end(false); });
    game->humanPlayer->onPlayerWin.AddListener([&] { end(true); });
    // On past the last race's end, so its outcome's jingle is heard whole.
    const long frameLimit = static_cast<long>(races) * kFrameLimit;
    long lastEnd = -1;
    while (turn.Play() && turn.Frames() < frameLimit) {
        if (lastEnd < 0 && static_cast<int>(recorder.Races().size()) >= races) {
            lastEnd = turn.Frames();
        }
        if (lastEnd >= 0 && turn.Frames() >= lastEnd + 2 * kFramesPerSecond) break;
    }
    ASSERT_GE(static_cast<int>(recorder.Races().size()), races) << playerName;
    end(false);
    run.races.resize(static_cast<std::size_t>(races));
}

// The loudest sample a mix may hold: -1 dBFS.
constexpr float kCeiling = 0.8913f;
// Quieter than this (-60 dBFS) is silence to a listener on a phone.
constexpr float kSilence = 0.001f;

// Twenty races of each player, heard whole: nothing near clipping anywhere (the breaks, blows
// and falls of the random player among them), the bed of music and steps never leaves a race
// silent for long, and every win sounds louder than the loudest second of its race before it,
// coins and all.
TEST(ShippedSceneSoundTest, TwentyRacesNeverClipNeverFallSilentAndTheWinStandsOut) {
    const struct {
        const char* player;
        bool wins;  // whether it wins races (the perfect player wins them all)
    } cases[] = {{"perfect", true}, {"random", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        MeteredRun run;
        PlayMetered(c.player, 20, run);
        ASSERT_EQ(run.races.size(), 20u);
        EXPECT_LE(run.meter.Peak(), kCeiling) << "peak over the whole run";
        int won = 0;
        for (std::size_t i = 0; i < run.races.size(); ++i) {
            const RaceSpan& race = run.races[i];
            SCOPED_TRACE(::testing::Message() << "race " << i + 1);
            ASSERT_GT(race.end, race.start);
            EXPECT_LE(run.meter.LongestQuiet(race.start, race.end, kSilence), 2.0)
                << "seconds of silence in the race";
            if (!race.won) continue;
            ++won;
            const double loudest = run.meter.LoudestSecond(race.start, race.end);
            const double win = run.meter.SecondRms(race.end);
            EXPECT_GT(win, 1.25 * loudest) << "the win's second against the race's loudest";
        }
        if (c.wins) {
            EXPECT_EQ(won, 20);
        }
    }
}

// The same seed makes the same mix, sample for sample.
TEST(ShippedSceneSoundTest, TheSameSeedMixesTheSameSound) {
    MeteredRun first, second;
    PlayMetered("random", 2, first);
    PlayMetered("random", 2, second);
    EXPECT_EQ(first.meter.Hash(), second.meter.Hash());
    EXPECT_EQ(first.meter.Now(), second.meter.Now());
}

// A clip named where no recipe makes it plays nothing, without a word: every source, footstep,
// shape tick and the music in the shipped scene (its templates too: the road parts' blows, the
// collectables) name one of the recipes.
TEST(ShippedSceneSoundTest, EveryClipTheSceneNamesIsOneOfItsRecipes) {
    testing::TempDirectory data{"sound-names"};
    Storage storage{data.Path()};
    Preferences preferences{data / "prefs.json"};
    LogCapture log;
    Scene scene;
    scene.SetStorage(&storage);
    scene.SetPreferences(&preferences);
    std::ostringstream err;
    ASSERT_EQ(LoadGameScene(scene, AllTypes(), DefaultScenePath(), {}, err), 0) << err.str();
    std::vector<const Transform*> roots(scene.Roots().begin(), scene.Roots().end());
    roots.insert(roots.end(), scene.TemplateRoots().begin(), scene.TemplateRoots().end());
    std::set<std::string> recipes, named;
    for (const Transform* root : roots) {
        const GameObject& object = root->GetGameObject();
        for (SoundMaster* master : object.GetComponentsInChildren<SoundMaster>(true)) {
            for (const SoundRecipe& recipe : master->recipes) recipes.insert(recipe.name);
            named.insert(master->music);
        }
        for (AudioSource* source : object.GetComponentsInChildren<AudioSource>(true)) {
            if (!source->clip.empty()) named.insert(source->clip);
        }
        for (StepSound* steps : object.GetComponentsInChildren<StepSound>(true))
            named.insert(steps->clip);
        for (ShapeSound* shape : object.GetComponentsInChildren<ShapeSound>(true))
            named.insert(shape->clip);
    }
    for (const char* clip : {"music", "step", "shape", "hitWall", "hitPillars", "hitGates",
                             "hitHammer", "hitTwister", "hitNarrow", "coin", "wall"}) {
        EXPECT_TRUE(named.count(clip)) << clip << " is played somewhere";
    }
    for (const std::string& clip : named) EXPECT_TRUE(recipes.count(clip)) << clip;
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
            EXPECT_LE(peak, kCeiling) << c.name << ": -1 dBFS at most, also as written";
        }
        EXPECT_EQ(Preferences(data / "prefs.json").HasKey("useSound"), c.useSound >= 0)
            << c.name << ": the switch is only read";
    }
}

}  // namespace
}  // namespace sizeway
