// Hat screens: the unlock step applied once by the level-complete window, the one-second fill
// and its marker, and the selection window's cells, their pictures and choice.

#include <memory>
#include <vector>

#include "core/reflect/Reflection.h"
#include "core/render/MeshRenderer.h"
#include "core/ui/Image.h"
#include "runners/HapticMaster.h"
#include "ui/CompleteLevelWindow.h"
#include "ui/HatPicture.h"
#include "ui/SelectHatWindow.h"
#include "ui/UIHatController.h"
#include "ui/UiFixture.h"

namespace sizeway::testing {
namespace {

// Counts calls bound to it as a scene listener (scene bindings are copied with a template).
class HitCounter : public Component {
  public:
    SIZEWAY_COMPONENT(HitCounter, Component)
    int hits = 0;
    void Hit() { ++hits; }
    // Publishes Hit under the name "Hit". EveryHatOpenRaisesLastHatAndAddsNothing looks it up by
    // that string through FindOperation, so the two names must stay the same.
    static void Describe(TypeBuilder<HitCounter>& type) { type.Operation("Hit", &HitCounter::Hit); }
};

// Sets up one player, a hats master with three hats and a level-complete window ready to open. A
// test that opens a hat window first writes the hats' save data, then calls hatsMaster->Init(),
// and only then opens the window and steps frames. Init is left to the test because the starting
// progress, the open flags and the worn hat differ from case to case.
class HatScreensTest : public UiFixture {
  protected:
    // UiFixture::SetUp runs before anything touches the scene or the window manager.
    void SetUp() override {
        UiFixture::SetUp();
        player = &scene.CreateObject("PlayerData").AddComponent<PlayerData>();
        hatsMaster = &scene.CreateObject("Hats").AddComponent<HatsMaster>();
        hatsMaster->playerData = player;
        // Each name is a key as well as a label: the player's worn hat is compared with it, and
        // the sprite and model names derive from it. "Cap" gives "CapGray", "CapColored" and a
        // template called "CapModel". The models start without any mesh, and the tests that leave
        // them so expect the sprites; the tests that add a mesh expect the model's parts instead.
        for (const char* name : {"Cap", "Crown", "Horns"}) {
            Hat& hat = scene.CreateObject(name).AddComponent<Hat>();
            hat.hatSaveLoadData->name = name;
            hat.graySprite = std::string(name) + "Gray";
            hat.coloredSprite = std::string(name) + "Colored";
            hat.hatTemplate = &scene.CreateTemplate(std::string(name) + "Model");
            // Both lists are filled in the same order, so hats[i] is also the master's hat i. The
            // tests lean on this for the hat that opens next and for the pairing of cells with
            // hats.
            hats.push_back(&hat);
            hatsMaster->hats.emplace_back(&hat);
        }
        // Records the name of each model announced as the current hat, with "none" for a null one,
        // so a test can check the order of the announcements as well as their number.
        hatsMaster->onCurrentHatChanged.AddListener(
            [this](GameObject* model) { putOn.push_back(model ? model->Name() : "none"); });

        // The widget is built inside the window's template, and all the parts it refers to are its
        // own children. Tests that check an opened window must go through Widget(), which reads
        // the window's own object and not this template.
        GameObject& completeT = scene.CreateTemplate("CompleteT");
        GameObject& widgetObject = scene.CreateObject("Widget", &completeT.GetTransform());
        UIHatController& widget = widgetObject.AddComponent<UIHatController>();
        widget.hatFiller =
            &scene.CreateObject("Filler", &widgetObject.GetTransform()).AddComponent<Image>();
        widget.grayHatUI =
            &scene.CreateObject("Gray", &widgetObject.GetTransform()).AddComponent<Image>();
        widget.coloredHatUI =
            &scene.CreateObject("Colored", &widgetObject.GetTransform()).AddComponent<Image>();
        widget.hatPercentText =
            &scene.CreateObject("Percent", &widgetObject.GetTransform()).AddComponent<Text>();
        widget.newHatObject = &scene.CreateObject("NewHat", &widgetObject.GetTransform());
        complete = &MakeWindow<CompleteLevelWindow>("CompleteLevelWindow", completeT);
        complete->hatsMaster = hatsMaster;
    }

    /// The selection window with `cells` cells, each with a hidden marker.
    SelectHatWindow& MakeSelection(int cells) {
        GameObject& selectT = scene.CreateTemplate("SelectT");
        for (int i = 0; i < cells; ++i) {
            GameObject& cellObject =
                scene.CreateObject("Cell" + std::to_string(i), &selectT.GetTransform());
            // The image and the button sit on the cell object itself and the other parts are its
            // children. The object behind currentImage is therefore the cell, and a drawn hat
            // model is searched for directly beneath it.
            HatVisual& cell = cellObject.AddComponent<HatVisual>();
            cell.currentImage = &cellObject.AddComponent<Image>();
            cell.button = &cellObject.AddComponent<sizeway::Button>();
            cell.progressImage =
                &scene.CreateObject("Progress", &cellObject.GetTransform()).AddComponent<Image>();
            GameObject& marker = scene.CreateObject("Marker", &cellObject.GetTransform());
            // Starting hidden means that a marker found active was switched on by the window.
            marker.SetActive(false);
            cell.currentChosenHatObject = &marker;
            cell.nameText =
                &scene.CreateObject("Name", &cellObject.GetTransform()).AddComponent<Text>();
            cell.levelsText =
                &scene.CreateObject("Levels", &cellObject.GetTransform()).AddComponent<Text>();
            cell.lockObject = &scene.CreateObject("Lock", &cellObject.GetTransform());
        }
        SelectHatWindow& window = MakeWindow<SelectHatWindow>("SelectHatWindow", selectT);
        window.hatsMaster = hatsMaster;
        window.playerData = player;
        return window;
    }

    // Usable only while the level-complete window has its object, so after OpenWindow: both the
    // object and the widget found in it are dereferenced without a check.
    UIHatController& Widget() {
        return *complete->windowObject->GetComponentInChildren<UIHatController>();
    }
    bool MarkerShown() { return Widget().newHatObject->ActiveSelf(); }
    float Fill() { return Widget().hatFiller->FillAmount(); }

    PlayerData* player = nullptr;
    HatsMaster* hatsMaster = nullptr;
    std::vector<Hat*> hats;
    // Names of the models announced by onCurrentHatChanged, oldest first.
    std::vector<std::string> putOn;
    CompleteLevelWindow* complete = nullptr;
};

TEST_F(HatScreensTest, StepFromHalfRunsTheFillOverOneSecondWithoutMarker) {
    hats[0]->hatSaveLoadData->progress = 0.5f;
    hatsMaster->Init();
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    // The step is already in the hat's progress when OpenWindow returns, before any frame has run.
    // The default step is 0.25, so 0.5 becomes 0.75 and the widget only has to animate towards it.
    EXPECT_FLOAT_EQ(hats[0]->GetProgress(), 0.75f);
    Step();
    EXPECT_EQ(Widget().hatPercentText->text, "75.0%") << "the new percentage from the first frame";
    EXPECT_EQ(Widget().grayHatUI->sprite, "CapGray");
    EXPECT_EQ(Widget().hatFiller->sprite, "CapGray");
    EXPECT_EQ(Widget().coloredHatUI->sprite, "CapColored");
    StepSeconds(0.5f);
    // Half a second is half of the way from 0.5 to 0.75, hence 0.625. The tolerance of 0.01 equals
    // 0.04 seconds of this fill, which leaves room for the single frame stepped before.
    EXPECT_NEAR(Fill(), 0.625f, 0.01f);
    StepSeconds(1.0f);
    // More than 1.5 seconds have passed by now, so an exact 0.75 also shows that the fill stops at
    // its target instead of running on.
    EXPECT_FLOAT_EQ(Fill(), 0.75f);
    EXPECT_FALSE(MarkerShown());
    EXPECT_TRUE(Widget()._isWorking) << "a step that leaves the hat locked keeps running";
    EXPECT_FALSE(hats[0]->GetIsOpened());
}

TEST_F(HatScreensTest, StepFromThreeQuartersOpensTheHatAndShowsTheMarkerPast099) {
    hats[0]->hatSaveLoadData->progress = 0.75f;
    hatsMaster->Init();
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    // 0.75 plus 0.25 reaches 1, so opening the window alone unlocks the hat, puts it on the player
    // and moves the master on to the next one. The animation that follows only shows what has
    // already happened.
    EXPECT_TRUE(hats[0]->GetIsOpened());
    EXPECT_EQ(player->GetCurrentHat(), "Cap");
    EXPECT_EQ(hatsMaster->currentOpeningHat.Get(), hats[1]);
    Step();
    EXPECT_EQ(Widget().hatPercentText->text, "100.0%");
    // The fill climbs from 0.75 by 0.25 a second and so passes 0.99 after 0.96 seconds. This check
    // falls just before that moment, at about 0.9825, and the next one just after it.
    StepSeconds(0.93f);
    EXPECT_FALSE(MarkerShown());
    EXPECT_LT(Fill(), 0.99f);
    StepSeconds(0.05f);
    EXPECT_TRUE(MarkerShown());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(Widget()._isWorking);
}

// The reward shows the hat itself: its model in grey, the same model in colour filling up over
// it with the fill, and in colour in the marker; the coming-hat caption gives way to the marker.
TEST_F(HatScreensTest, TheHatsOwnPictureFillsUpInColourAndOneCaptionShows) {
    // A part with a mesh gives the hat a model that can be drawn, so the pictures are now made
    // from it and the sprites "CapGray" and "CapColored" no longer appear. It has to be added
    // before the window opens and builds its pictures.
    GameObject& brim = scene.CreateObject("Brim", &hats[0]->hatTemplate->GetTransform());
    auto& mesh = brim.AddComponent<MeshRenderer>();
    mesh.sharedMaterial = std::make_shared<Material>();
    mesh.sharedMaterial->color = {1, 0, 0, 1};
    // The caption is added to the template, since the window's own object does not exist until
    // OpenWindow.
    GameObject& widget = complete->windowTemplate->GetTransform().Find("Widget")->GetGameObject();
    GameObject& caption = scene.CreateObject("Caption", &widget.GetTransform());
    widget.GetComponent<UIHatController>()->progressCaption = &caption;
    hats[0]->hatSaveLoadData->progress = 0.67f;
    // 0.67 plus 0.34 is 1.01, a step that overshoots. The checks further down still expect the
    // fill to end at exactly 1.
    hatsMaster->hatUpdateDelta = 0.34f;
    hatsMaster->Init();
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});

    // Returns the image of the drawn part under a picture, or null when no part was drawn. The
    // null lets the assertion below fail with its message instead of the test dereferencing
    // nothing.
    auto part = [](const Image* holder) -> const Image* {
        Transform* drawn = holder->GetTransform().Find(HatPicture::kPartName);
        return drawn ? drawn->GetGameObject().GetComponent<Image>() : nullptr;
    };
    UIHatController& shown = Widget();
    const Image* grey = part(shown.grayHatUI.Get());
    const Image* filling = part(shown.hatFiller.Get());
    const Image* marked = part(shown.coloredHatUI.Get());
    ASSERT_TRUE(grey && filling && marked) << "each picture is the hat's model";
    EXPECT_EQ(grey->sprite, "part_gray");
    EXPECT_EQ(filling->sprite, "part");
    EXPECT_EQ(marked->sprite, "part");
    EXPECT_EQ(filling->color, (Color{1, 0, 0, 1}));
    // The brim spans the picture, so its cut follows the fill exactly.
    EXPECT_NEAR(filling->FillAmount(), 0.67f, 1e-4f) << "the old progress at once";
    // Looked up by name in the opened window, because the local caption reference still points at
    // the template's object.
    Transform* shownCaption = shown.GetTransform().Find("Caption");
    ASSERT_NE(shownCaption, nullptr);
    EXPECT_TRUE(shownCaption->GetGameObject().ActiveSelf());
    // Halfway through, the fill is near 0.835. The part's cut is compared with the widget's own
    // value, which holds whatever number of frames half a second takes.
    StepSeconds(0.5f);
    EXPECT_NEAR(filling->FillAmount(), Fill(), 1e-4f);
    EXPECT_GT(Fill(), 0.67f);
    // Brings the total to 1.1 seconds, past the end of the fill.
    StepSeconds(0.6f);
    ASSERT_TRUE(MarkerShown());
    EXPECT_FLOAT_EQ(filling->FillAmount(), 1);
    EXPECT_FALSE(shownCaption->GetGameObject().ActiveSelf()) << "one caption at a time";
}

// The unlock is felt once, as the new hat's marker comes up; a step that leaves it locked is not.
TEST_F(HatScreensTest, TheNewHatIsFeltAsItsMarkerComesUp) {
    std::vector<int> pulses;
    // Guards the haptic settings, which are static and would otherwise leak into later tests. The
    // destructor restores them even when an ASSERT leaves the test early. The guard is declared
    // after pulses and so is destroyed before it, which keeps the reference held by the callback
    // valid for as long as the callback is installed.
    struct Installed {
        explicit Installed(std::vector<int>& into) {
            HapticMaster::Init(true);
            HapticMaster::pulse = [&into](int milliseconds) { into.push_back(milliseconds); };
        }
        ~Installed() {
            HapticMaster::pulse = nullptr;
            HapticMaster::Init(false);
        }
    } installed(pulses);
    hats[0]->hatSaveLoadData->progress = 0.75f;
    hatsMaster->Init();
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    // The marker is due at 0.96 seconds, when the fill passes 0.99, so at 0.9 nothing may have
    // been felt yet.
    StepSeconds(0.9f);
    EXPECT_TRUE(pulses.empty()) << "not while the picture still fills";
    StepSeconds(1.0f);
    ASSERT_TRUE(MarkerShown());
    // The whole list is compared, so a second pulse in the frames after the marker came up would
    // fail the test too.
    EXPECT_EQ(pulses, std::vector<int>{60});
}

TEST_F(HatScreensTest, EveryHatOpenRaisesLastHatAndAddsNothing) {
    // Both values are set because a hat's open flag and its progress are saved separately.
    for (Hat* hat : hats) {
        hat->hatSaveLoadData->isOpened = true;
        hat->hatSaveLoadData->progress = 1;
    }
    hatsMaster->Init();
    HitCounter& counter = scene.CreateObject("Counter").AddComponent<HitCounter>();
    // The binding goes on the template's widget, because the last-hat event is raised while the
    // window opens, when there is no earlier chance to reach the opened widget. The counter lives
    // outside the template, so the reference to it here and the object that gets hit are the same.
    complete->windowTemplate->GetComponentInChildren<UIHatController>(true)
        ->onLastHat.AddSceneListener(&counter, HitCounter::StaticType().FindOperation("Hit"), {},
                                     false);
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    Step();
    EXPECT_EQ(counter.hits, 1);
    EXPECT_FALSE(Widget().currentHat);
    EXPECT_FALSE(Widget()._isWorking);
    // Another step would have taken a hat from 1 to 1.25; each must still read exactly 1.
    for (Hat* hat : hats) EXPECT_FLOAT_EQ(hat->GetProgress(), 1);
}

TEST_F(HatScreensTest, InitWithLastHatRaisesTheChannelFirst) {
    // None of the widget's images, texts or objects are assigned, so Init has to manage without
    // them when there is no hat to show. The listener is added before Init because the event is
    // raised within that call.
    UIHatController& widget = scene.CreateObject("Loose").AddComponent<UIHatController>();
    std::vector<std::string> calls;
    widget.onLastHat.AddListener([&] { calls.push_back("last hat"); });
    widget.Init(nullptr, true);
    EXPECT_EQ(calls, (std::vector<std::string>{"last hat"}));
    EXPECT_FALSE(widget._isWorking);
}

TEST_F(HatScreensTest, OnlyAnOpenedCompleteWindowAddsAStep) {
    hatsMaster->Init();
    // With another window already open, the request for the level-complete window adds no
    // progress.
    WindowBase& other = MakeWindow("Other", MakeTemplate("OtherT", {}));
    manager->OpenWindow("Other");
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    EXPECT_FLOAT_EQ(hats[0]->GetProgress(), 0);
    other.CloseWindow();
    // Gives the first window time to finish closing before the next request is made.
    StepSeconds(1.1f);
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    // Two requests were made in all, yet the total is a single step of 0.25.
    EXPECT_FLOAT_EQ(hats[0]->GetProgress(), 0.25f);
}

TEST_F(HatScreensTest, PausedTimeHoldsTheFillButTheTextIsFinal) {
    hatsMaster->Init();
    manager->OpenWindow("CompleteLevelWindow", std::vector<FieldConnector>{});
    // Stopped only after the window was opened and before any frame ran, so the fill is still at
    // its start. Two seconds, twice the length of the fill, must then leave it at 0, while the
    // text already gives the new progress of 0.25 as a percentage.
    scene.GetTime().SetTimeScale(0);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_EQ(Widget().hatPercentText->text, "25.0%");
}

TEST_F(HatScreensTest, SelectionCellsShowLockedHatsGrayAndMarkTheWornHat) {
    hats[0]->hatSaveLoadData->isOpened = true;
    hats[1]->hatSaveLoadData->isOpened = true;
    hats[2]->hatSaveLoadData->progress = 0.5f;
    player->playerSaveLoadData->currentWearHat = "Crown";
    hatsMaster->Init();
    SelectHatWindow& window = MakeSelection(3);
    manager->OpenWindow("SelectHatWindow");

    ASSERT_EQ(window.hatsVisual.size(), 3u);
    // One row for each property, indexed like the hats. Cap is open but not worn, Crown is open
    // and worn, and Horns is locked at half progress, so each cell tests a different combination.
    const char* sprites[] = {"CapColored", "CrownColored", "HornsGray"};
    const bool clickable[] = {true, true, false};
    const bool marked[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        HatVisual& cell = *window.hatsVisual[i];
        EXPECT_EQ(cell.hat.Get(), hats[i]);
        EXPECT_EQ(cell.currentImage->sprite, sprites[i]);
        EXPECT_EQ(cell.button->interactable, clickable[i]);
        EXPECT_EQ(cell.currentChosenHatObject->ActiveSelf(), marked[i]) << i;
    }
    EXPECT_FLOAT_EQ(window.hatsVisual[2]->progressImage->FillAmount(), 0.5f);
}

TEST_F(HatScreensTest, SelectionCellsDrawTheirHatsModelGreyWhileLocked) {
    // Every hat gets a colour of its own, so a cell that drew a neighbour's model would be caught.
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        GameObject& part = scene.CreateObject("Part", &hats[i]->hatTemplate->GetTransform());
        auto& mesh = part.AddComponent<MeshRenderer>();
        mesh.sharedMaterial = std::make_shared<Material>();
        mesh.sharedMaterial->color = colours[i];
    }
    hats[1]->hatSaveLoadData->isOpened = true;
    hatsMaster->Init();
    SelectHatWindow& window = MakeSelection(3);
    manager->OpenWindow("SelectHatWindow");

    ASSERT_EQ(window.hatsVisual.size(), 3u);
    // Only the middle hat is open. The grey look of a locked hat comes from the choice of sprite,
    // since the part's colour is expected to be the material's own in all three cells.
    const char* sprites[] = {"part_gray", "part", "part_gray"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        GameObject& picture = window.hatsVisual[i]->currentImage->GetGameObject();
        Transform* drawn = picture.GetTransform().Find(HatPicture::kPartName);
        ASSERT_NE(drawn, nullptr) << "the cell shows its hat";
        const Image* image = drawn->GetGameObject().GetComponent<Image>();
        EXPECT_EQ(image->color, colours[i]) << "each cell shows its own hat";
        EXPECT_EQ(image->sprite, sprites[i]);
    }
}

// A locked hat tells what opens it: hats open in list order, so a later one waits for the wins
// the earlier locked ones still need as well.
TEST_F(HatScreensTest, LockedCellsShowALockAndTheWinsStillNeeded) {
    hats[0]->hatSaveLoadData->isOpened = true;
    // Crown has 0.66 left at 0.34 a win, which takes two wins. Horns starts from 0 and needs
    // three, and it also waits for Crown's two, which makes five.
    hats[1]->hatSaveLoadData->progress = 0.34f;
    hatsMaster->hatUpdateDelta = 0.34f;
    hatsMaster->Init();
    SelectHatWindow& window = MakeSelection(3);
    manager->OpenWindow("SelectHatWindow");

    ASSERT_EQ(window.hatsVisual.size(), 3u);
    const bool locked[] = {false, true, true};
    const char* levels[] = {"", "2 levels", "5 levels"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const HatVisual& cell = *window.hatsVisual[i];
        EXPECT_EQ(cell.lockObject->ActiveSelf(), locked[i]);
        EXPECT_EQ(cell.levelsText->text, levels[i]);
        EXPECT_EQ(cell.nameText->text, hats[i]->GetName());
    }
}

TEST(HatVisualLevels, CountsTheWinsThatOpenAHat) {
    // The count is the progress still to go divided by the step, rounded up: from 0.34, 0.66 /
    // 0.34 is about 1.94, so 2. An exact fit is not rounded further, as 0.5 by 0.25 gives 2. A
    // full hat needs 0, and a step of zero or less also gives 0 because no number of wins would
    // open the hat.
    const struct {
        float progress, step;
        int levels;
    } cases[] = {{0, 0.34f, 3},    {0.34f, 0.34f, 2}, {0.68f, 0.34f, 1},
                 {0.5f, 0.25f, 2}, {0.75f, 0.25f, 1}, {0.99f, 0.34f, 1},
                 {1, 0.34f, 0},    {0.2f, 0, 0},      {0.2f, -1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HatVisual::LevelsToOpen(c.progress, c.step), c.levels)
            << c.progress << " by " << c.step;
    }
}

TEST(HatVisualLevels, OneWinLeftIsSaidInTheSingular) {
    Scene scene;
    GameObject& object = scene.CreateObject("Cell");
    // A cell with only its levels text assigned, so Init and ShowLevelsToOpen must work without
    // the picture, the button and the lock.
    HatVisual& cell = object.AddComponent<HatVisual>();
    Hat& hat = scene.CreateObject("Crown").AddComponent<Hat>();
    cell.levelsText = &scene.CreateObject("Levels").AddComponent<Text>();
    cell.Init(&hat, false);
    cell.ShowLevelsToOpen(1);
    EXPECT_EQ(cell.levelsText->text, "1 level");
    // The text still holds "1 level" here, so a count of zero has to clear it and not merely leave
    // it alone.
    cell.ShowLevelsToOpen(0);
    EXPECT_EQ(cell.levelsText->text, "") << "no count is better than a wrong one";
}

TEST(HatVisualName, SplitsTheWordsOfAHatsName) {
    // A space goes in where a capital follows a small letter. A run of capitals such as "UFO"
    // stays whole, a name that already has its space does not gain a second, and an empty name
    // stays empty.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {{"TopHat", "Top Hat"}, {"PartyCone", "Party Cone"}, {"Cap", "Cap"}, {"", ""},
                 {"UFO", "UFO"},        {"Top Hat", "Top Hat"}};
    for (const auto& c : cases) EXPECT_EQ(HatVisual::DisplayName(c.name), c.shown) << c.name;
}

TEST_F(HatScreensTest, ChoosingAnOpenHatWearsItAtOnceAndMovesTheMarker) {
    hats[0]->hatSaveLoadData->isOpened = true;
    hats[1]->hatSaveLoadData->isOpened = true;
    player->playerSaveLoadData->currentWearHat = "Crown";
    int hatChanged = 0;
    // Counts from before Init, and the later total of 2 matches the two accepted clicks, so
    // neither Init nor opening the window raises this event.
    player->onHatChanged.AddListener([&] { ++hatChanged; });
    hatsMaster->Init();
    SelectHatWindow& window = MakeSelection(3);
    manager->OpenWindow("SelectHatWindow");

    window.hatsVisual[0]->button->Click();
    EXPECT_EQ(player->GetCurrentHat(), "Cap");
    // Crown was worn from the start, yet only Cap's model is listed: the model is announced on a
    // choice, not when the window opens.
    EXPECT_EQ(putOn, (std::vector<std::string>{"CapModel"}));
    EXPECT_TRUE(window.hatsVisual[0]->currentChosenHatObject->ActiveSelf());
    EXPECT_FALSE(window.hatsVisual[1]->currentChosenHatObject->ActiveSelf());

    window.hatsVisual[2]->button->Click();
    EXPECT_EQ(player->GetCurrentHat(), "Cap") << "a locked hat cannot be clicked";
    window.hatsVisual[0]->button->Click();
    EXPECT_EQ(hatChanged, 2) << "the worn hat clicked again is recorded again";
    EXPECT_EQ(putOn, (std::vector<std::string>{"CapModel", "CapModel"}));

    // No frame is stepped between closing and clicking, so the cells are still there to be
    // clicked. Crown is open, which leaves the closing window as the only reason for its cell to
    // be ignored.
    window.CloseWindow();
    window.hatsVisual[1]->button->Click();
    EXPECT_EQ(player->GetCurrentHat(), "Cap") << "a closing window's cells choose nothing";
    EXPECT_EQ(hatChanged, 2);
}

TEST_F(HatScreensTest, WornHatNamedByNoHatMarksNoCell) {
    hats[0]->hatSaveLoadData->isOpened = true;
    // None of the three hats has this name. Cap is open, so the test also shows that no open hat
    // is marked in place of the unknown one.
    player->playerSaveLoadData->currentWearHat = "Helmet";
    hatsMaster->Init();
    SelectHatWindow& window = MakeSelection(3);
    manager->OpenWindow("SelectHatWindow");
    for (auto& cell : window.hatsVisual) EXPECT_FALSE(cell->currentChosenHatObject->ActiveSelf());
}

TEST_F(HatScreensTest, FewerCellsThanHatsPairsTheFirstOnes) {
    hatsMaster->Init();
    // Horns, the third hat, gets no cell. The list has the length of the cells and not of the
    // hats, so hatsVisual must not be indexed by the number of hats.
    SelectHatWindow& window = MakeSelection(2);
    manager->OpenWindow("SelectHatWindow");
    ASSERT_EQ(window.hatsVisual.size(), 2u);
    EXPECT_EQ(window.hatsVisual[1]->hat.Get(), hats[1]);
}

}  // namespace
}  // namespace sizeway::testing
