// The script player: its file format, its faults with their places, and the replay of timed
// pointer events at the frames they fall in.

#include <gtest/gtest.h>

#include <vector>

#include "app/players/ScriptPlayer.h"
#include "core/reflect/Reflection.h"
#include "core/ui/Canvas.h"
#include "core/ui/Image.h"
#include "core/ui/InterfaceInput.h"
#include "core/ui/PointerHandler.h"
#include "core/ui/RectTransform.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// Feeds script text to ScriptPlayer and checks both what it parses and when the events reach the
// interface. The format tests look at the error text, the parsed events and the pressButtons flag.
// The replay test puts a PointerLog on an element that fills the canvas, then repeats the same
// three steps each frame: the player hands over its due events, the input dispatches them and the
// scene runs the frame. The log notes the frame number on arrival, which ties each event to its
// time in the script.
TEST(ScriptFormatTest, FaultsNameTheLineAndWhatWasExpected) {
    const std::pair<const char*, const char*> cases[] = {
        {"0.5 down 10 10\nsoon down 1 1",
         "s.txt:2: expected a time in seconds (0 or more), got \"soon\""},
        {"-1 down 1 1", "s.txt:1: expected a time in seconds (0 or more), got \"-1\""},
        {"1 tap 1 1", "s.txt:1: expected down, move or up, got \"tap\""},
        {"1 down x 1", "s.txt:1: expected an x in pixels or a share like 50%, got \"x\""},
        {"1 down 1 5%%", "s.txt:1: expected a y in pixels or a share like 50%, got \"5%%\""},
        {"1 down 1", "s.txt:1: expected \"SECONDS down|move|up X Y [POINTER]\", got 3 words"},
        {"1 up 1 1 -2", "s.txt:1: expected a pointer number (0 or more), got \"-2\""},
        {"# start\n\nbuttons maybe", "s.txt:3: expected \"buttons on\" or \"buttons off\""},
    };
    for (const auto& [text, message] : cases) {
        ScriptPlayer player;
        std::string error;
        // A good script is loaded first so that there is one event to keep when the faulty text is
        // refused.
        ASSERT_TRUE(player.Parse("1 down 5 5", "good.txt", error));
        EXPECT_FALSE(player.Parse(text, "s.txt", error)) << text;
        EXPECT_EQ(error, message);
        EXPECT_EQ(player.Events().size(), 1u) << "a faulty script leaves the last good one";
    }
}

TEST(ScriptFormatTest, ReadsEventsInTimeOrderWithSharesAndPointers) {
    ScriptPlayer player;
    std::string error;
    // The lines are out of order on purpose: sorted by time, the down at 0.5 comes first, then the
    // up and the move at 2, in the order they were written.
    ASSERT_TRUE(
        player.Parse("# a drag\nbuttons off\n2 up 50% 25%  # lift\n0.5 down 540 960 3\n"
                     "2 move 10 20\n",
                     "s.txt", error))
        << error;
    EXPECT_FALSE(player.pressButtons);
    const auto& events = player.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, ScriptPlayer::Kind::Down);
    EXPECT_EQ(events[0].pointerId, 3);
    EXPECT_EQ(events[1].kind, ScriptPlayer::Kind::Up) << "equal times keep the written order";
    // A percentage is stored as a fraction with the share flag set, so 25% becomes 0.25.
    EXPECT_TRUE(events[1].x.share);
    EXPECT_FLOAT_EQ(events[1].y.value, 0.25f);
    EXPECT_EQ(events[1].pointerId, 1) << "pointer 1 unless the line names one";
    EXPECT_EQ(events[2].kind, ScriptPlayer::Kind::Move);
}

TEST(ScriptFormatTest, AMissingFileIsAFault) {
    ScriptPlayer player;
    std::string error;
    EXPECT_FALSE(player.Load("/nonexistent/drag.txt", error));
    EXPECT_EQ(error, "/nonexistent/drag.txt: cannot be read");
}

// Records what reaches a full-screen element, with the frame it arrived in.
class PointerLog : public PointerHandler {
  public:
    SIZEWAY_COMPONENT(PointerLog, PointerHandler)
    struct Entry {
        std::string kind;
        Vector2 at;
        long frame;
    };
    std::vector<Entry> entries;
    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("up", d); }
    static void Describe(TypeBuilder<PointerLog>&) {}

  private:
    // Reads the frame count at the moment of the call. Events are dispatched before RunFrame, so
    // one sent ahead of the very first frame is noted as frame 0.
    void Note(const char* kind, const PointerEventData& d) {
        entries.push_back({kind, d.position, static_cast<long>(GetScene().GetTime().FrameCount())});
    }
};

class ScriptReplayTest : public testing::SceneFixture {};

TEST_F(ScriptReplayTest, EventsArriveBeforeTheFirstFrameAtOrAfterTheirTime) {
    GameObject& root = scene.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject& area = scene.CreateObject("Area", &root.GetTransform());
    auto& rect = area.AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the area over the whole canvas, so
    // each position in the script falls inside it.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    area.AddComponent<Image>();
    auto& pointerLog = area.AddComponent<PointerLog>();
    InterfaceInput input(scene);
    // Shares are resolved against this size: 50% 50% becomes 500, 1000, as checked below.
    input.SetScreenSize({1000, 2000});

    ScriptPlayer player;
    std::string error;
    ASSERT_TRUE(player.Parse("0 down 50% 50%\n0.5 move 500 700\n1.01 up 500 700\n", "s", error));
    // 90 frames are 1.5 seconds, enough to pass the last event at 1.01 s.
    for (int frame = 0; frame < 90; ++frame) {
        // The order matters: with RunFrame first, the clock would have moved on and each event
        // would be noted against a later frame.
        player.BeforeFrame(scene, input);
        input.Dispatch();
        scene.RunFrame(kFrame);
    }
    // The entries are read by index below, so a wrong count has to stop the test.
    ASSERT_EQ(pointerLog.entries.size(), 3u);
    EXPECT_EQ(pointerLog.entries[0].kind, "down");
    EXPECT_EQ(pointerLog.entries[0].at, (Vector2{500, 1000}));
    EXPECT_EQ(pointerLog.entries[0].frame, 0);
    EXPECT_EQ(pointerLog.entries[1].kind, "drag");
    EXPECT_EQ(pointerLog.entries[1].frame, 30) << "0.5 s is the start of frame 30";
    EXPECT_EQ(pointerLog.entries[2].kind, "up");
    // Frame 60 starts at 1.0 s, before the event is due; frame 61 starts at about 1.017 s and is
    // the first to reach it.
    EXPECT_EQ(pointerLog.entries[2].frame, 61) << "1.01 s falls in frame 60, so before 61";
}

}  // namespace
}  // namespace sizeway
