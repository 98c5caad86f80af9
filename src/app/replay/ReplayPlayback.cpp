/*
 * Replays a recorded run in a throwaway data directory and reports the first place where the game
 * did something else. PlayReplay prepares the directory, the random seed, the scene and a headless
 * or windowed front end, then PlayFrames plays turns until an end condition holds. In each turn
 * the Feeder puts in the recorded input, dictates the frame's length and afterwards compares state
 * checksums and race outcomes. The Feeder and the loop share one PlaybackResult: its frame count
 * tells both which frame comes next, and its divergent frame ends the loop.
 */
#include "app/replay/ReplayPlayback.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "app/players/PlayerFactory.h"
#include "app/replay/GameStateProbe.h"
#include "app/replay/ReplayWindow.h"
#include "app/run/GameTurn.h"
#include "app/run/RaceRecorder.h"
#include "app/run/SceneStart.h"
#include "app/run/TurnObserver.h"
#include "core/audio/SceneAudio.h"
#include "core/base/Random.h"
#include "core/io/Preferences.h"
#include "core/io/Storage.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"
#include "game/GameRegistry.h"
#include "platform/headless/HeadlessFrontEnd.h"

namespace sizeway {

namespace fs = std::filesystem;

namespace {

// A data directory of its own, gone with the playback.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        static std::atomic<int> next{0};
        // The process id keeps running processes apart, the counter keeps playbacks within one
        // process apart.
        path_ = fs::temp_directory_path() /
                ("sizeway-replay-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        std::error_code ec;
        // An earlier process with the same id may have left a directory of this name, and its
        // files must not mix with the replay's.
        fs::remove_all(path_, ec);
        fs::create_directories(path_, ec);
    }
    ~ScratchDirectory() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy's destructor would remove the directory while the other object still uses it.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Only text for the result: z is rounded to six significant digits (1234.5678 reads 1234.57), so
// it cannot stand in for the checksum in a comparison.
std::string RecordedState(const ReplayCheck& check) {
    char line[160];
    std::snprintf(line, sizeof line, "runner z %.6g, coins %d, checksum %08x",
                  static_cast<double>(check.runnerZ), check.coins, check.checksum);
    return line;
}

// Gives each frame what the recording gave it and compares what the game did.
class Feeder : public TurnObserver {
  public:
    Feeder(const Replay& replay, Scene& scene, const RaceRecorder& races, PlaybackResult& result)
        : replay_(replay), races_(races), probe_(scene), result_(result) {}

    // Before the input dispatches: the shadow player, then the recorded screen and events.
    void BeforeFrame(Scene& scene, InterfaceInput& input, AutomaticPlayer* shadow) {
        // Frames count from 1, and `frames` still holds the last one that ran, so the one about to
        // be played is the next.
        const long frame = result_.frames + 1;
        // When several entries are due the last one wins. `current_` points into the replay's own
        // list, which must stay unchanged during the playback.
        while (screen_ < replay_.screens.size() && replay_.screens[screen_].frame <= frame) {
            current_ = &replay_.screens[screen_++];
        }
        // Set again in every frame, not only when an entry comes due, so that the recorded screen
        // replaces whatever the input held before this call.
        if (current_) {
            input.SetScreenSize(current_->size);
            input.SetSafeArea(current_->safeArea);
            input.SetPixelRatio(current_->pixelRatio);
        }
        // The recorded screen is already in `input` here, so the shadow player is shown the values
        // of this frame and not those of the last. Its events end with `scratch`.
        if (shadow) {
            InterfaceInput scratch(scene);
            scratch.SetScreenSize(input.ScreenSize());
            scratch.SetSafeArea(input.SafeArea());
            scratch.SetPixelRatio(input.PixelRatio());
            shadow->BeforeFrame(scene, scratch);
        }
        // The list must be in frame order, as the cursor only moves forward. With events at frames
        // 3, 3 and 7, frame 3 sends two in their recorded order and the third waits for frame 7.
        for (; pointer_ < replay_.pointers.size() && replay_.pointers[pointer_].frame <= frame;
             ++pointer_) {
            const ReplayPointer& event = replay_.pointers[pointer_];
            switch (event.kind) {
                case InterfaceInput::Kind::Down:
                    input.PointerDown(event.pointerId, event.position);
                    break;
                case InterfaceInput::Kind::Move:
                    input.PointerMove(event.pointerId, event.position);
                    break;
                case InterfaceInput::Kind::Up:
                    input.PointerUp(event.pointerId, event.position);
                    break;
            }
        }
    }

    void Queued(const InterfaceInput&) override {}

    // Unrolls the runs of equal frame lengths, one frame a call: a run of 3 frames at 2 ticks and
    // then one of 1 frame at 5 give 2, 2, 2, 5. Once the runs are used up, the measured length
    // passes through. An extra call would shift every later frame's length.
    int FrameTicks(int measured) override {
        if (run_ >= replay_.ticks.size()) return measured;
        const int ticks = replay_.ticks[run_].ticks;
        if (++inRun_ >= replay_.ticks[run_].count) {
            ++run_;
            inRun_ = 0;
        }
        return ticks;
    }

    // Takes stock after a frame: checkpoints first, then the races that ended. The frame count is
    // stored before any comparison can return, because BeforeFrame and the playing loop go by it.
    void Ran(long frame, int ticks) override {
        result_.frames = frame;
        ticks_ += ticks;
        const std::size_t races = races_.Races().size();
        for (; check_ < replay_.checks.size() && replay_.checks[check_].frame <= frame; ++check_) {
            const ReplayCheck& check = replay_.checks[check_];
            // ReplayRecorder::Ran reads the probe with the same argument, the number of races
            // ended including this frame's. The two must stay alike or the checksums cannot agree.
            const GameState state = probe_.Read(static_cast<int>(races));
            // The checksum alone decides; the recorded coins and z serve only the message.
            if (state.checksum != check.checksum) {
                return Differ(frame, RecordedState(check), state.Describe());
            }
        }
        // One frame may end several races, so the cursor catches up with the recorder's list and
        // pairs races by their position in it.
        for (; race_ < races; ++race_) {
            const RaceRecord& got = races_.Races()[race_];
            if (race_ >= replay_.races.size()) {
                return Differ(frame, "no race ended",
                              "race " + std::to_string(race_ + 1) + " " + got.outcome);
            }
            const ReplayRace& want = replay_.races[race_];
            // The frame is part of the outcome: the same result one frame early or late counts as
            // a difference.
            if (want.frame != frame || want.outcome != got.outcome || want.level != got.level ||
                want.levelCoins != got.levelCoins) {
                return Differ(frame,
                              RaceText(want.outcome, want.level, want.levelCoins, want.frame),
                              RaceText(got.outcome, got.level, got.levelCoins, frame));
            }
        }
        if (race_ < replay_.races.size() && replay_.races[race_].frame < frame) {
            const ReplayRace& want = replay_.races[race_];
            return Differ(frame, RaceText(want.outcome, want.level, want.levelCoins, want.frame),
                          "the race still runs");
        }
    }

    // 0 can mean "none" because no frame has that number.
    bool Diverged() const { return result_.divergentFrame != 0; }
    /// The ticks of the frames played so far.
    long Ticks() const { return ticks_; }

  private:
    static std::string RaceText(const std::string& outcome, int level, int coins, long frame) {
        return "level " + std::to_string(level) + " " + outcome + " with " + std::to_string(coins) +
               " coins at frame " + std::to_string(frame);
    }
    void Differ(long frame, std::string recorded, std::string replayed) {
        // The first difference stays, since later ones may merely follow from it.
        if (Diverged()) return;
        result_.divergentFrame = frame;
        result_.recorded = std::move(recorded);
        result_.replayed = std::move(replayed);
    }

    const Replay& replay_;
    const RaceRecorder& races_;
    GameStateProbe probe_;
    PlaybackResult& result_;
    // Places in the replay's lists, which never move back: a Feeder serves one playback from its
    // first frame. `run_` is the current run of frame lengths and `inRun_` the frames already
    // taken from it.
    std::size_t screen_ = 0, pointer_ = 0, check_ = 0, race_ = 0, run_ = 0;
    long inRun_ = 0;
    long ticks_ = 0;
    const ReplayScreen* current_ = nullptr;
};

// The size of the window a replay is watched in: its first screen, in window units.
Vector2 WindowSize(const Replay& replay) {
    if (replay.screens.empty()) return {360, 640};
    const ReplayScreen& screen = replay.screens.front();
    // Recorded sizes are in pixels: 1080 by 1920 at ratio 3 gives a window of 360 by 640. A ratio
    // of zero or less counts as 1, which keeps the division defined.
    const float ratio = screen.pixelRatio > 0 ? screen.pixelRatio : 1;
    return {std::round(screen.size.x / ratio), std::round(screen.size.y / ratio)};
}

// Plays the turns in a window: at the recording's pace when asked, ' ' pausing and going on,
// '.' stepping one frame (and pausing). False once the window is closed.
class WatchedTurns {
  public:
    // The recording's clock starts at construction, so this is built just before the first frame;
    // slow work in between would make the first frames hurry.
    WatchedTurns(FrontEnd& window, Scene& scene, bool realTime)
        : window_(window), scene_(scene), realTime_(realTime), begun_(Clock::now()) {}

    // Plays the next frame when it is due; false when the turn or the window ended.
    bool Next(GameTurn& turn, const Feeder& feeder) {
        while (paused_ && !step_) {
            // Pointer events made in the window while paused end up in an input that is dropped,
            // so they do not reach the replayed game.
            InterfaceInput unused(scene_);
            if (!window_.PollEvents(unused)) return false;
            // The frame stands still: drawn again, at a calm pace.
            window_.Draw(scene_);
            window_.Present(scene_);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            Hold();
            Answer(window_.TakeKeys());
        }
        // Cleared before the frame, so one '.' lets one frame through, while a '.' read right
        // after the frame asks for the next.
        step_ = false;
        if (!turn.Play()) return false;
        Answer(window_.TakeKeys());
        // The wait is until a moment counted from the start, not for a length per frame, so small
        // delays do not add up. When Ticks() is twice kTicksPerSecond, the frame is held until two
        // seconds after `begun_`; if that has passed, the call returns at once.
        if (realTime_) {
            const std::chrono::duration<double> played(static_cast<double>(feeder.Ticks()) /
                                                       GameTurn::kTicksPerSecond);
            std::this_thread::sleep_until(begun_ +
                                          std::chrono::duration_cast<Clock::duration>(played));
        }
        return true;
    }

  private:
    using Clock = std::chrono::steady_clock;

    // While held, the recording's clock stands still: its start moves on with the wall's.
    void Hold() {
        // Moving `heldSince_` along keeps time from being counted twice: held at 10.0 s and called
        // at 10.5 and 10.8, the start moves by 0.5 and then by 0.3.
        const Clock::time_point now = Clock::now();
        begun_ += now - heldSince_;
        heldSince_ = now;
    }

    // Keys act in the order they were typed. Two '.' in one batch still give one step, because the
    // request is a flag and not a count.
    void Answer(const std::string& keys) {
        for (char key : keys) {
            if (!paused_ && (key == ' ' || key == '.')) {
                paused_ = true;
                heldSince_ = Clock::now();
                step_ = key == '.';
            } else if (key == ' ') {
                // Adds the last stretch of the pause before going on; without it the playback
                // would rush to make up that time.
                Hold();
                paused_ = false;
            } else if (key == '.') {
                step_ = true;
            }
        }
    }

    FrontEnd& window_;
    Scene& scene_;
    bool realTime_;
    // `heldSince_` has a meaning only while `paused_` is true.
    Clock::time_point begun_, heldSince_;
    bool paused_ = false;
    bool step_ = false;
};

}  // namespace

namespace {

// The data directory the replayed run began from: the files its head keeps.
void WriteStartingFiles(const Replay& replay, const std::filesystem::path& dir) {
    for (const auto& [name, bytes] : replay.files) {
        // Only plain names: a file that names another place is no file of this data directory.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            continue;
        WriteFileAtomic(dir / name, bytes);
    }
}

// The automatic player that played the run, played along in the shadow of the recorded events
// (it draws what it drew then); none for a person or a script.
bool MakeShadow(const Replay& replay, std::unique_ptr<AutomaticPlayer>& shadow,
                PlaybackResult& result) {
    // True with `shadow` left null means there is nothing to play along. False is kept for a named
    // player that cannot be made, which ends the playback before the scene is loaded.
    if (replay.player.empty() || replay.player.starts_with("script:")) return true;
    std::string error;
    shadow = MakeAutomaticPlayer(replay.player, error);
    if (!shadow) result.error = "its player: " + error;
    return shadow != nullptr;
}

// What a playback runs on: the scene on its data directory, and the front end.
struct Stage {
    explicit Stage(std::filesystem::path data) : dir(std::move(data)) {}

    std::filesystem::path dir;
    HeadlessFrontEnd headless;
    std::unique_ptr<ReplayWindow> window;
    // Members are destroyed from the last to the first, so the scene goes before the preferences
    // and storage it holds as plain pointers. Keep it declared after them.
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Scene> scene;

    // Answers with the headless front end until `window` is set, so ask only after OpenStage has
    // had its chance to set it.
    FrontEnd& frontEnd() { return window ? static_cast<FrontEnd&>(*window) : headless; }
};

bool LoadStage(Stage& stage, const Replay& replay, const std::string& scenePath, std::ostream& err,
               PlaybackResult& result) {
    stage.storage = std::make_unique<Storage>(stage.dir);
    stage.preferences =
        std::make_unique<Preferences>(stage.dir / std::string(kPreferencesFileName));
    stage.scene = std::make_unique<Scene>();
    // Attached before the scene is loaded, so that loading already finds the replay's starting
    // files and not an empty scene's defaults.
    stage.scene->SetStorage(stage.storage.get());
    stage.scene->SetPreferences(stage.preferences.get());
    stage.scene->Audio().SetUnheard(true);
    if (LoadGameScene(*stage.scene, AllTypes(), scenePath, replay.overrides, err) == 0) return true;
    // The details have gone to `err`; the result only names the scene.
    result.error = "its scene " + scenePath + " is refused";
    return false;
}

// Needs a stage whose scene is loaded, as the window is built around it. A maker that gives no
// window is an error, not a reason to fall back to headless.
bool OpenStage(Stage& stage, const Replay& replay, const PlaybackView& view,
               PlaybackResult& result) {
    std::string error;
    if (view.makeWindow) {
        std::unique_ptr<FrontEnd> made = view.makeWindow(WindowSize(replay), error);
        if (!made) {
            result.error = error;
            return false;
        }
        stage.window = std::make_unique<ReplayWindow>(std::move(made), *stage.scene);
    }
    if (stage.frontEnd().Open(error)) return true;
    result.error = error;
    return false;
}

// Plays the recorded frames until the last, the first that differs, the picture's frame or a
// closed window.
void PlayFrames(Stage& stage, const Replay& replay, AutomaticPlayer* shadow,
                const PlaybackWatch& watch, const PlaybackView& view, PlaybackResult& result) {
    Scene& scene = *stage.scene;
    FrontEnd& frontEnd = stage.frontEnd();
    RaceRecorder races(scene, 0);
    InterfaceInput input(scene);
    // The feeder refers to `races`, and the turn declared further down refers to the feeder.
    // Destruction in reverse order keeps each alive as long as it is used.
    Feeder feeder(replay, scene, races, result);
    RunOptions run;
    // The picture's frame ends the playback there, as --frames ends a run.
    if (view.pictureAt > 0) {
        run.frames = view.pictureAt;
        run.screenshot = view.picture;
    }
    run.beforeFrame = [&feeder, shadow](Scene& played, InterfaceInput& queued) {
        feeder.BeforeFrame(played, queued, shadow);
    };
    GameTurn turn(frontEnd, scene, input, std::move(run));
    turn.Observe(&feeder);
    const long frames = replay.Frames();
    WatchedTurns watched(frontEnd, scene, view.realTime);
    // The limits are tested before a frame is played, so none runs past the recording's last. Both
    // ways of playing reach Feeder::Ran through the turn, which is what moves `result.frames` on.
    while (result.frames < frames && !feeder.Diverged() &&
           (stage.window ? watched.Next(turn, feeder) : turn.Play())) {
        if (watch) watch(scene, races);
    }
    // An error of the turn is no verdict on the replay, so it leaves before the checks for an
    // early end.
    if (!turn.Error().empty()) {
        result.error = turn.Error();
        return;
    }
    // Stopped on purpose: at the picture's frame, or the window closed.
    result.stopped = result.frames < frames && !feeder.Diverged() &&
                     (view.pictureAt == result.frames || stage.window);
    // What is left is a run that ended by itself too soon: with 500 of 900 frames played, frame
    // 501 is reported as the first that differs.
    if (!feeder.Diverged() && result.frames < frames && !result.stopped) {
        result.divergentFrame = result.frames + 1;
        result.recorded = "the run goes on to frame " + std::to_string(frames);
        result.replayed = "the run ended";
    }
}

}  // namespace

PlaybackResult PlayReplay(const Replay& replay, const std::string& scenePath, std::ostream& err,
                          const PlaybackWatch& watch, const PlaybackView& view) {
    PlaybackResult result;
    ScratchDirectory data;
    WriteStartingFiles(replay, data.Path());
    // The scratch directory is thrown away: its saves need not wait for the disk.
    const bool durable = DurableWrites();
    SetDurableWrites(false);
    // Puts the process-wide setting back on every return path. It is declared before the stage, so
    // the stage is torn down while writes still need not wait.
    struct Restore {
        bool durable;
        ~Restore() { SetDurableWrites(durable); }
    } restore{durable};
    std::unique_ptr<AutomaticPlayer> shadow;
    if (!MakeShadow(replay, shadow, result)) return result;
    // Seeded after the shadow player is made and before the scene loads: draws while loading
    // belong to the recorded sequence, draws while making the player do not shift it.
    Random::Seed(replay.seed);
    Stage stage(data.Path());
    if (!LoadStage(stage, replay, scenePath, err, result) ||
        !OpenStage(stage, replay, view, result)) {
        return result;
    }
    PlayFrames(stage, replay, shadow.get(), watch, view, result);
    if (!result.error.empty()) return result;
    // PlayFrames has returned, so the recorder, feeder and turn that refer to the scene are gone,
    // while the front end, storage and preferences still stand.
    stage.scene.reset();
    result.played = true;
    // Speaks for the frames that were played: a playback stopped at frame 200 without a difference
    // counts as reproduced too, so read it together with `stopped`.
    result.reproduced = result.divergentFrame == 0;
    return result;
}

}  // namespace sizeway
