// The turn every front end runs: its steps in order, the end of a limited run, the picture of
// its last frame, and the ways a run stops early.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run/GameTurn.h"
#include "core/audio/SceneAudio.h"
#include "core/object/Scene.h"
#include "core/ui/InterfaceInput.h"

namespace sizeway {
namespace {

// Writes every call of the turn into one ordered list.
class RecordingFrontEnd : public FrontEnd {
  public:
    // A reference to the fixture's list, so that the hook's entries and the front end's fall into
    // one order. It also lets the const methods below add to it.
    std::vector<std::string>& calls;
    bool keepRunning = true;
    bool pictureSaves = true;

    explicit RecordingFrontEnd(std::vector<std::string>& log) : calls(log) {}

    bool Open(std::string&) override { return true; }
    const std::string& Warning() const override { return warning_; }
    // Loops until a turn returns false, so an open run must have some other reason to stop or this
    // never returns.
    bool Run(std::function<bool()> turn) override {
        while (turn()) {
        }
        return true;
    }
    bool PollEvents(InterfaceInput&) override {
        calls.push_back("events");
        return keepRunning;
    }
    Vector2 DrawableSize() const override {
        calls.push_back("size");
        return {300, 600};
    }
    float FrameTime() override {
        calls.push_back("time");
        // Deliberately not the fixed frame of 1/60 s, so a test can tell which of the two lengths
        // a turn used.
        return 0.05f;
    }
    std::filesystem::path DataDirectory() const override { return "."; }
    void Draw(Scene&) override { calls.push_back("draw"); }
    bool SaveScreenshot(const std::string& path, std::string& error) override {
        // Recorded before the result is known, so a picture that fails still shows in the list.
        calls.push_back("picture " + path);
        if (!pictureSaves) error = "cannot write " + path;
        return pictureSaves;
    }
    void Present(const Scene&) override { calls.push_back("present"); }
    void Close() override {}

  private:
    std::string warning_;
};

class GameTurnTest : public ::testing::Test {
  protected:
    // Declared before frontEnd, which binds a reference to it, just as scene comes before the
    // input built on it.
    std::vector<std::string> calls;
    RecordingFrontEnd frontEnd{calls};
    Scene scene;
    InterfaceInput input{scene};

    // A negative frame count makes an open run. A screenshot name is used only when a limited run
    // reaches its last frame.
    RunOptions Run(long frames, std::string screenshot = "") {
        RunOptions run;
        run.frames = frames;
        run.screenshot = std::move(screenshot);
        run.beforeFrame = [this](Scene&, InterfaceInput& hooked) {
            calls.push_back("hook");
            // The size step has to come before the hook, which may rely on the screen size already
            // being that of this frame.
            EXPECT_EQ(hooked.ScreenSize(), (Vector2{300, 600}));
        };
        return run;
    }
};

TEST_F(GameTurnTest, ALimitedRunTakesItsStepsInOrderAndPicturesItsLastFrame) {
    std::string error;
    ASSERT_TRUE(PlayToEnd(frontEnd, scene, input, Run(2, "last.png"), error)) << error;
    const std::vector<std::string> turn = {"events", "size", "hook", "time", "draw"};
    std::vector<std::string> expected = turn;
    expected.push_back("present");
    expected.insert(expected.end(), turn.begin(), turn.end());
    // The picture is taken between drawing and presenting, and only on the second, last frame.
    expected.push_back("picture last.png");
    expected.push_back("present");
    EXPECT_EQ(calls, expected);
}

TEST_F(GameTurnTest, ALimitedRunGivesEveryFrameTheFixedLength) {
    GameTurn turn(frontEnd, scene, input, Run(3));
    while (turn.Play()) {
    }
    EXPECT_EQ(turn.Frames(), 3);
    // The front end is still asked for its time in a limited run, but its 0.05 s is not used.
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), GameTurn::kFixedFrame);
}

TEST_F(GameTurnTest, AnOpenRunTakesTheFrontEndsTime) {
    GameTurn turn(frontEnd, scene, input, Run(-1));
    EXPECT_TRUE(turn.Play());
    // 0.05 s is exactly 12 of the 240 ticks in a second, so rounding to whole ticks does not
    // change it.
    EXPECT_FLOAT_EQ(scene.GetTime().UnscaledDeltaTime(), 0.05f);
}

TEST_F(GameTurnTest, TurnsAfterTheFirstFrameMakeTheWaitingSoundsAhead) {
    SoundRecipe recipe;
    recipe.name = "chime";
    SoundTone tone;
    tone.duration = 0.05f;
    recipe.tones = {tone, tone, tone};
    scene.Audio().AddRecipe("chime", recipe);
    scene.Audio().AddRecipe("bell", recipe);
    GameTurn turn(frontEnd, scene, input, Run(-1));
    ASSERT_TRUE(turn.Play());
    EXPECT_EQ(scene.Audio().ReadyClipCount(), 0u) << "the first frame waits for nothing";
    // How many turns the sounds take is left open; 20 is only a bound that keeps a stalled run
    // from looping forever.
    for (int i = 0; i < 20 && scene.Audio().ReadyClipCount() < 2; ++i) ASSERT_TRUE(turn.Play());
    EXPECT_EQ(scene.Audio().ReadyClipCount(), 2u);
    // A clip made ahead over several turns must equal the same recipe made in one go.
    EXPECT_EQ(scene.Audio().FindClip("bell")->samples, Synthesize(recipe).samples);
}

TEST_F(GameTurnTest, MeasuredFramesAreWholeTicksThatCarryTheirRestAndStayInBounds) {
    struct Case {
        const char* name;
        std::vector<float> seconds;
        std::vector<int> ticks;
    };
    // Time is rounded to the nearest tick and the rest carried on. At 144 Hz a frame is 1.67
    // ticks: 2 are played and -0.33 is kept, then 1.33 gives 1 and keeps 0.33, then 2.0 gives 2. A
    // frame of no time plays 1 tick and owes it, so 0.02 s, or 4.8 ticks, becomes 3.8 and plays 4.
    // Of a 5 s pause 240 ticks are played and the rest is dropped, since the next frame is back to
    // 4.
    const Case cases[] = {
        {"sixtieths are four ticks, never drifting", std::vector<float>(600, 1.0f / 60),
         std::vector<int>(600, 4)},
        {"144 Hz carries its thirds",
         {1.0f / 144, 1.0f / 144, 1.0f / 144, 1.0f / 144, 1.0f / 144, 1.0f / 144},
         {2, 1, 2, 2, 1, 2}},
        {"no time is still one tick, paid back later", {0, 0.02f}, {1, 4}},
        {"a long pause is one second", {5, 1.0f / 60}, {240, 4}},
    };
    for (const Case& c : cases) {
        // TicksOf keeps the rest between calls, so each case needs a turn of its own that starts
        // with none.
        GameTurn turn(frontEnd, scene, input, Run(-1));
        std::vector<int> got;
        for (float seconds : c.seconds) got.push_back(turn.TicksOf(seconds));
        EXPECT_EQ(got, c.ticks) << c.name;
    }
    // Four ticks are exactly the fixed frame, so a headless run plays as it always did.
    EXPECT_EQ(static_cast<float>(GameTurn::kFixedTicks) / GameTurn::kTicksPerSecond,
              GameTurn::kFixedFrame);
}

TEST_F(GameTurnTest, ARunStopsWhenThePersonOrTheSceneAsksOrThePictureFails) {
    struct Case {
        const char* name;
        bool personStops;
        bool sceneQuits;
        bool pictureSaves;
        long framesRun;
        bool ok;
    };
    // A stop by the person or the scene comes before any frame is counted and is no error. The
    // frame whose picture fails has been played, so it counts.
    const Case cases[] = {
        {"the person closes the window", true, false, true, 0, true},
        {"the scene asks to quit", false, true, true, 0, true},
        {"the picture cannot be saved", false, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that the quit request of one cannot end the next.
        Scene played;
        InterfaceInput pointer(played);
        calls.clear();
        frontEnd.keepRunning = !c.personStops;
        frontEnd.pictureSaves = c.pictureSaves;
        if (c.sceneQuits) played.RequestQuit();
        // Only a limited run takes a picture, so the failing case is given one frame while the
        // others stay open and must be stopped from outside.
        GameTurn turn(frontEnd, played, pointer, Run(c.pictureSaves ? -1 : 1, "shot.png"));
        frontEnd.Run([&turn] { return turn.Play(); });
        EXPECT_EQ(turn.Frames(), c.framesRun);
        EXPECT_EQ(turn.Error().empty(), c.ok) << turn.Error();
        if (!c.ok) {
            EXPECT_EQ(calls.back(), "picture shot.png");  // not shown after a failure
        }
    }
}

}  // namespace
}  // namespace sizeway
