// Window framework: timings from clips, one window at a time, binding order, closed relays and
// the order of the closed listeners.

#include "ui/UiFixture.h"

namespace sizeway::testing {
namespace {

class WindowTest : public UiFixture {};

// Clip lengths in seconds, then the times expected from the request to the opened event and from
// the close call to the object's destruction. A length of 0 leaves that clip out; with both at 0
// the template has no animator.
struct TimingCase {
    const char* label;
    float openClip;
    float closeClip;
    double expectedOpen;
    double expectedClose;
};

class WindowTimingTest : public UiFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(WindowTimingTest, OpenedAndClosedAfterTheClipLengths) {
    const TimingCase& c = GetParam();
    WindowBase& window =
        MakeWindow("Timed", MakeTemplate("TimedTemplate", {}, c.openClip, c.closeClip));
    bool opened = false;
    window.onWindowOpened.AddListener([&] { opened = true; });

    const double requested = scene.GetTime().SceneTime();
    manager->OpenWindow("Timed");
    ASSERT_TRUE(window.windowObject);
    EXPECT_TRUE(window.stubImage->ActiveSelf());
    // StepUntil moves in whole frames, so the measured time can miss the clip length by about a
    // frame; the factor 1.01 leaves room for rounding.
    const double openedAt = StepUntil([&] { return opened; });
    EXPECT_NEAR(openedAt - requested, c.expectedOpen, kFrame * 1.01) << c.label;

    GameObject* object = window.windowObject.Get();
    // The handle turns false when the object is destroyed. If that did not happen, StepUntil would
    // give up after 5 s and the time check would fail.
    Handle<GameObject> watched(object);
    const double closeAt = scene.GetTime().SceneTime();
    window.CloseWindow();
    const double destroyedAt = StepUntil([&] { return !watched; });
    EXPECT_NEAR(destroyedAt - closeAt, c.expectedClose, kFrame * 1.01) << c.label;
    EXPECT_FALSE(window.stubImage->ActiveSelf());
    EXPECT_FALSE(manager->currentWindow);
}

// A missing clip falls back to 1.0 s, separately for each side: with just an open clip of 0.25 s
// the closing still takes 1.0 s. The labels become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clips, WindowTimingTest,
                         ::testing::Values(TimingCase{"clips", 0.4f, 0.3f, 0.4, 0.3},
                                           TimingCase{"no_clips", 0, 0, 1.0, 1.0},
                                           TimingCase{"open_clip_only", 0.25f, 0, 0.25, 1.0}),
                         [](const auto& info) { return std::string(info.param.label); });

// The lengths are copied into the window's own delays within OpenWindow, before a frame is
// stepped.
TEST_F(WindowTest, ClipTimesStayForLaterOpenings) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}, 0.4f, 0.3f));
    manager->OpenWindow("W");
    EXPECT_FLOAT_EQ(window.openDelay, 0.4f);
    EXPECT_FLOAT_EQ(window.closeDelay, 0.3f);
}

// A request made while a window is current is ignored, whether that window is still opening or,
// after 1.1 s, fully open (an opening without a clip takes 1.0 s). Second opens by a new request
// once First has finished closing.
TEST_F(WindowTest, SecondRequestWhileAWindowIsCurrentIsDropped) {
    WindowBase& first = MakeWindow("First", MakeTemplate("FirstT", {}));
    WindowBase& second = MakeWindow("Second", MakeTemplate("SecondT", {}));
    manager->OpenWindow("First");
    manager->OpenWindow("Second");
    EXPECT_EQ(manager->currentWindow.Get(), &first);
    EXPECT_FALSE(second.windowObject);
    StepSeconds(1.1f);
    manager->OpenWindow("Second");
    EXPECT_FALSE(second.windowObject) << "still refused while the first is open";

    first.CloseWindow();
    StepSeconds(1.1f);
    manager->OpenWindow("Second");
    EXPECT_TRUE(second.windowObject);
    EXPECT_EQ(manager->currentWindow.Get(), &second);
}

TEST_F(WindowTest, UnknownNameDoesNothing) {
    MakeWindow("Known", MakeTemplate("KnownT", {}));
    manager->OpenWindow("known");
    EXPECT_FALSE(manager->currentWindow);
}

TEST_F(WindowTest, FieldValuesWinOverFixedTextsAndOnlyTheFirstNamesakeIsFilled) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {{Element::Text, "Title", "template"},
                                                            {Element::Text, "Title", "second"},
                                                            {Element::Text, "Hint", "template"}}));
    // Title gets both a fixed text and a field value, Hint only a fixed text, so the result shows
    // which one wins. The second Title keeps its template text, because filling stops at the first
    // child of that name.
    window.windowBaseContext.textConnectors = {{"Title", "fixed"}, {"Hint", "fixed hint"}};
    manager->OpenWindow("W", std::vector<FieldConnector>{{"Title", "value"}});

    const auto texts = window.windowObject->GetComponentsInChildren<Text>(true);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->text, "value");
    EXPECT_EQ(texts[1]->text, "second");
    EXPECT_EQ(texts[2]->text, "fixed hint");
}

// The window keeps the values passed to the earlier opening. The second opening has a new object
// whose template text is empty, so "first" can only come from those kept values.
TEST_F(WindowTest, OpeningWithoutValuesAppliesTheEarlierValuesAgain) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {{Element::Text, "Field", ""}}));
    manager->OpenWindow("W", std::vector<FieldConnector>{{"Field", "first"}});
    window.CloseWindow();
    StepSeconds(1.1f);
    ASSERT_FALSE(manager->currentWindow);

    manager->OpenWindow("W");
    EXPECT_EQ(TextOf(window, "Field"), "first");
}

// The choice of overload decides whether the delay applies: an empty list still counts as an
// opening with values. The steps of 0.45 s and 0.1 s bracket the 0.5 s delay.
TEST_F(WindowTest, BeforeOpenDelayWaitsOnlyForOpeningsWithValues) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}));
    window.beforeOpenDelay = 0.5f;
    manager->OpenWindow("W", std::vector<FieldConnector>{});
    EXPECT_FALSE(window.windowObject);
    EXPECT_EQ(window.GetState(), WindowState::Pending);
    EXPECT_TRUE(manager->currentWindow) << "the manager is busy from the accepted request";
    StepSeconds(0.45f);
    EXPECT_FALSE(window.windowObject);
    StepSeconds(0.1f);
    EXPECT_TRUE(window.windowObject);

    window.CloseWindow();
    StepSeconds(1.1f);
    manager->OpenWindow("W");
    EXPECT_TRUE(window.windowObject) << "an opening without values never waits";
}

TEST_F(WindowTest, BeforeOpenDelayOfZeroOpensAtOnce) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}));
    window.beforeOpenDelay = 0;
    manager->OpenWindow("W", std::vector<FieldConnector>{});
    EXPECT_TRUE(window.windowObject);
}

TEST_F(WindowTest, ClosingThroughEitherButtonRaisesBothClosedRelays) {
    WindowBase& window = MakeWindow(
        "W", MakeTemplate("T", {{Element::Button, "Ok", ""}, {Element::Button, "Cancel", ""}}));
    window.windowBaseContext.buttonConnectors.resize(3);
    window.windowBaseContext.buttonConnectors[0].buttonName = "Ok";
    window.windowBaseContext.buttonConnectors[1].buttonName = "Cancel";
    // No element has this name. The opening must still work, and this connector must raise neither
    // event.
    window.windowBaseContext.buttonConnectors[2].buttonName = "Missing";
    std::vector<std::string> calls;
    for (auto& connector : window.windowBaseContext.buttonConnectors) {
        // Copied, because the listeners outlive this turn of the loop.
        const std::string name = connector.buttonName;
        connector.buttonClickedEvent.AddListener(
            [&calls, name] { calls.push_back("click " + name); });
        connector.windowClosedEvent.AddListener(
            [&calls, name] { calls.push_back("closed " + name); });
    }

    // The second round reopens the same window: connectors bound twice would leave extra entries
    // in `calls`. The closed relays run in connector order, Ok before Cancel, whichever button
    // closed the window.
    for (int round = 0; round < 2; ++round) {
        calls.clear();
        manager->OpenWindow("W");
        sizeway::Button* closer = ButtonOf(window, round == 0 ? "Cancel" : "Ok");
        closer->onClick.AddListener([&window] { window.CloseWindow(); });
        closer->Click();
        StepSeconds(1.1f);
        const std::string clicked = round == 0 ? "click Cancel" : "click Ok";
        EXPECT_EQ(calls, (std::vector<std::string>{clicked, "closed Ok", "closed Cancel"}))
            << "round " << round;
    }
}

TEST_F(WindowTest, PointerAreasRelayDownAndUp) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {{Element::Area, "Area", ""}}));
    window.windowBaseContext.pointerListenerConnectors.resize(1);
    auto& connector = window.windowBaseContext.pointerListenerConnectors[0];
    connector.pointerListenerName = "Area";
    std::vector<std::string> calls;
    connector.onPointerDown.AddListener([&] { calls.push_back("down"); });
    connector.onPointerUp.AddListener([&] { calls.push_back("up"); });
    manager->OpenWindow("W");

    auto* area = window.windowObject->GetComponentInChildren<PointerListener>();
    area->OnPointerDown({});
    area->OnPointerUp({});
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "up"}));
}

// A double tap on a button that closes its window (PLAY, TRY AGAIN), or a tap on another button
// of the window just after (PLAY then HATS), must not run any button's work a second time: from
// the moment the window starts closing its controls are inert.
TEST_F(WindowTest, ControlsAreInertFromTheStartOfTheClosing) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {{Element::Button, "Play", ""},
                                                            {Element::Button, "Hats", ""},
                                                            {Element::Area, "Area", ""}}));
    auto& buttons = window.windowBaseContext.buttonConnectors;
    buttons.resize(2);
    buttons[0].buttonName = "Play";
    buttons[1].buttonName = "Hats";
    window.windowBaseContext.pointerListenerConnectors.resize(1);
    auto& area = window.windowBaseContext.pointerListenerConnectors[0];
    area.pointerListenerName = "Area";
    std::vector<std::string> calls;
    // The window starts closing before this handler has finished. The rest of the running handler
    // still executes, while the second Click finds the controls inert.
    buttons[0].buttonClickedEvent.AddListener([&] {
        window.CloseWindow();
        calls.push_back("play");
    });
    buttons[1].buttonClickedEvent.AddListener([&] { calls.push_back("hats"); });
    area.onPointerDown.AddListener([&] { calls.push_back("down"); });
    area.onPointerUp.AddListener([&] { calls.push_back("up"); });

    for (int round = 0; round < 2; ++round) {
        calls.clear();
        manager->OpenWindow("W");
        auto* pointer = window.windowObject->GetComponentInChildren<PointerListener>();
        pointer->OnPointerDown({});  // held across the closing: its release is still relayed
        ButtonOf(window, "Play")->Click();
        ButtonOf(window, "Play")->Click();
        // A quarter second is well inside the 1.0 s closing, so the object and its buttons still
        // exist and can be tapped.
        StepSeconds(0.25f);
        ButtonOf(window, "Hats")->Click();
        // This release belongs to the press made before the closing and is relayed; the press and
        // release after it are both dropped.
        pointer->OnPointerUp({});
        pointer->OnPointerDown({});
        pointer->OnPointerUp({});
        EXPECT_EQ(calls, (std::vector<std::string>{"down", "play", "up"})) << "round " << round;
        StepSeconds(1);
        ASSERT_EQ(window.GetState(), WindowState::Closed);
    }
}

// A relay bound without a before-open delay runs before the manager's own listener, so the
// manager is still busy and an immediate request from the relay is dropped; after a delayed
// opening the manager's listener came first and the request goes through.
TEST_F(WindowTest, ClosedRelayRequestsDependOnTheOrderOfListeners) {
    // A negative delay opens the window without waiting, even when values are passed; 0.2 s takes
    // the delayed path.
    for (const float delay : {-1.0f, 0.2f}) {
        SCOPED_TRACE(delay);
        WindowBase& first =
            MakeWindow("First", MakeTemplate("FirstT", {{Element::Button, "Go", ""}}));
        WindowBase& next = MakeWindow("Next", MakeTemplate("NextT", {}));
        first.beforeOpenDelay = delay;
        first.windowBaseContext.buttonConnectors.resize(1);
        first.windowBaseContext.buttonConnectors[0].buttonName = "Go";
        first.windowBaseContext.buttonConnectors[0].windowClosedEvent.AddListener(
            [this] { manager->OpenWindow("Next"); });

        manager->OpenWindow("First", std::vector<FieldConnector>{});
        // This is past the longer delay of 0.2 s, so First has its object in both rounds when it
        // is closed.
        StepSeconds(0.3f);
        first.CloseWindow();
        StepSeconds(1.1f);
        EXPECT_EQ(next.windowObject != nullptr, delay > 0);
        if (next.windowObject) next.CloseWindow();
        StepSeconds(1.1f);
        // The next round registers windows under the same names, so the old ones are taken out to
        // keep them from being found.
        manager->windows.clear();
    }
}

TEST_F(WindowTest, ClosingWithoutStubImageStillFreesTheManager) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}), false);
    manager->OpenWindow("W");
    window.CloseWindow();
    StepSeconds(1.1f);
    EXPECT_FALSE(manager->currentWindow);
    EXPECT_EQ(window.GetState(), WindowState::Closed);
}

// The closing takes 1.0 s from the first call. A second timer started at 0.5 s would end at 1.5 s,
// within the 1.7 s stepped, and would show up as a second closed event.
TEST_F(WindowTest, SecondCloseDuringClosingChangesNothing) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}));
    int closed = 0;
    window.onWindowClosed.AddListener([&] { ++closed; });
    manager->OpenWindow("W");
    window.CloseWindow();
    StepSeconds(0.5f);
    window.CloseWindow();
    StepSeconds(1.2f);
    EXPECT_EQ(closed, 1);
}

TEST_F(WindowTest, ClosingBeforeOpenedCancelsTheOpenedReport) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}, 0.4f, 0.1f));
    int opened = 0;
    window.onWindowOpened.AddListener([&] { ++opened; });
    manager->OpenWindow("W");
    window.CloseWindow();
    StepSeconds(1.0f);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(manager->currentWindow);
}

// The text is changed on the first opening's object, not on the template, so the change goes away
// with that object. The handle is copied because windowObject refers to a new object after the
// next opening.
TEST_F(WindowTest, EveryOpeningGetsAFreshObjectAndTheEarlierOneIsDestroyed) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {{Element::Text, "Field", "start"}}));
    manager->OpenWindow("W");
    Handle<GameObject> firstObject = window.windowObject;
    window.windowObject->GetComponentInChildren<Text>()->text = "changed";
    window.CloseWindow();
    StepSeconds(1.1f);
    EXPECT_FALSE(firstObject);
    manager->OpenWindow("W");
    EXPECT_EQ(TextOf(window, "Field"), "start");
}

// Two seconds of frames at time scale 0 outlast the 1.0 s opening but count for nothing. The whole
// delay is still left afterwards, so another 1.05 s is stepped.
TEST_F(WindowTest, DelaysStandStillWhileTimeIsPaused) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}));
    bool opened = false;
    window.onWindowOpened.AddListener([&] { opened = true; });
    manager->OpenWindow("W");
    scene.GetTime().SetTimeScale(0);
    StepSeconds(2);
    EXPECT_FALSE(opened);
    scene.GetTime().SetTimeScale(1);
    StepSeconds(1.05f);
    EXPECT_TRUE(opened);
}

// A refused window must not be left as the current one, or the manager would drop later requests.
// The log line names both the window and the object that carries it, here the holder made by
// MakeWindow.
TEST_F(WindowTest, WindowWithoutTemplateSaysSoAndLeavesTheManagerFree) {
    WindowBase& window = MakeWindow("W", MakeTemplate("T", {}));
    window.windowTemplate = nullptr;
    manager->OpenWindow("W");
    EXPECT_FALSE(manager->currentWindow);
    EXPECT_TRUE(log.Contains(
        "WindowBase W on WHolder: no windowTemplate is set; the window does not open"));
}

}  // namespace
}  // namespace sizeway::testing
