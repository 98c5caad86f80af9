#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "TrackFixture.h"
#include "core/reflect/Reflection.h"

namespace sizeway::testing {
namespace {

/// Owns a scale channel the way the human runner does.
class ScaleOwner : public Component {
  public:
    SIZEWAY_COMPONENT(ScaleOwner, Component)
    RunnerScaleEvent onUpdateScale;
};

class ComplexRoadMasterTest : public TrackFixture {};

// --- Laying the track ---------------------------------------------------------------------------

TEST_F(ComplexRoadMasterTest, SectionsAreLaidEndToEndFromTheStartOffset) {
    // Each section starts where the one before it ends: -16, then -16 + 30 = 14, then 14 + 20 =
    // 34. The lengths sum to 90, and the far end lies at 34 + 40 = 74.
    auto& level =
        Level({&PlainSection("A", {30}), &PlainSection("B", {20}), &PlainSection("C", {40})});
    auto& road = Road(level);
    road.Create();

    ASSERT_EQ(road._complexRoadParts.size(), 3u);
    EXPECT_FLOAT_EQ(SectionZ(road, 0), -16);
    EXPECT_FLOAT_EQ(SectionZ(road, 1), 14);
    EXPECT_FLOAT_EQ(SectionZ(road, 2), 34);
    EXPECT_FLOAT_EQ(road.roadLength, 90);
    EXPECT_FLOAT_EQ(road.GetFarestPartPos(), 74);
    EXPECT_TRUE(road._isCreated);
    // Creating the track sets this to 0.5; on a road not yet created it is 0. A hint shown before
    // the runner's scale has changed is drawn with this value.
    EXPECT_FLOAT_EQ(road.prevScale, 0.5f);
    EXPECT_TRUE(road._currentComplexRoadPartTemplates.empty());
}

TEST_F(ComplexRoadMasterTest, RoadLengthSumsTheTemplatesStoredLengthsOnly) {
    // The middle template leaves totalLength 0: its instance measures itself (so the third
    // section still follows it), but the road length only adds what the templates store.
    GameObject& unstored = SectionTemplate("B", std::vector<PartSpec>{{20}}, false);
    auto& road = Road(Level({&PlainSection("A", {30}), &unstored, &PlainSection("C", {40})}));
    road.Create();

    // The stored lengths give 30 + 0 + 40 = 70, but the third section starts at -16 + 30 + 20 =
    // 34, because placement uses the measured length of the instance.
    EXPECT_FLOAT_EQ(road.roadLength, 70);
    EXPECT_FLOAT_EQ(road._complexRoadParts[1]->GetLength(), 20);
    // The measured length stays on the instance. Writing it back to the template would change the
    // road length of the next build from the same level.
    EXPECT_FLOAT_EQ(unstored.GetComponent<ComplexRoadPart>()->totalLength, 0);
    EXPECT_FLOAT_EQ(SectionZ(road, 2), 34);
}

TEST_F(ComplexRoadMasterTest, SectionsGoUnderTheRoadParentKeepingLocalPlacement) {
    GameObject& holder = scene.CreateObject("Track");
    holder.GetTransform().SetPosition({5, 0, 100});
    auto& road = Road(Level({&PlainSection("A", {30}), &PlainSection("B", {20})}));
    road.roadPartParent = &holder;
    road.Create();

    // The section keeps z = -16 + 30 = 14 as its local position, so the holder's offset moves the
    // whole track: 100 + 14 = 114 in the world, with x taken from the holder.
    Transform& second = road._complexRoadParts[1]->GetTransform();
    EXPECT_EQ(second.Parent(), &holder.GetTransform());
    EXPECT_EQ(second.LocalPosition(), (Vector3{0, 0, 14}));
    EXPECT_EQ(second.Position(), (Vector3{5, 0, 114}));
}

TEST_F(ComplexRoadMasterTest, BadLevelDataGivesAClearMessageAndAnEmptyTrack) {
    GameObject& bare = scene.CreateTemplate("Bare");
    // The unset entry and the template without a ComplexRoadPart come before the good one on
    // purpose: a skipped entry must take up no length, so section A still starts at -16.
    auto& level = Level({nullptr, &bare, &PlainSection("A", {30})});
    auto& road = Road(level);
    road.Create();
    EXPECT_TRUE(
        log.Contains("ComplexRoadMaster 'Road': a section template of the level is not "
                     "set; it is skipped"));
    EXPECT_TRUE(
        log.Contains("ComplexRoadMaster 'Road': section template 'Bare' has no "
                     "ComplexRoadPart; it is skipped"));
    ASSERT_EQ(road._complexRoadParts.size(), 1u);
    EXPECT_FLOAT_EQ(SectionZ(road, 0), -16);

    // This master is given no levelMaster. Create has to report that and return with an empty
    // track, and the later calls must cope with having no sections and a road length of 0.
    auto& orphan = scene.CreateObject("Orphan").AddComponent<ComplexRoadMaster>();
    orphan.Create();
    EXPECT_TRUE(
        log.Contains("ComplexRoadMaster 'Orphan': levelMaster does not give the level's "
                     "sections; the track is empty"));
    EXPECT_TRUE(orphan._complexRoadParts.empty());
    EXPECT_FLOAT_EQ(orphan.GetPosOnRoad(0), 0);  // no division by an empty road's length
    orphan.StartWinAnim();                       // nothing to show, nothing to break
}

// --- Current and next road part -----------------------------------------------------------------

struct LookupCase {
    float trackPos;
    std::optional<std::pair<int, int>> current;  // section, part
    std::optional<std::pair<int, int>> next;     // checked only when current is set
};

// Section A: parts of 10, 10, 10 at road -16; section B: one part of 20 at road 14.
const std::vector<LookupCase> kLookups = {
    {0, std::nullopt, std::nullopt},   // road -16: the very start lies in no section
    {5, {{0, 0}}, {{0, 1}}},           //
    {10, std::nullopt, std::nullopt},  // border between A's first and second part
    {15, {{0, 1}}, {{0, 2}}},          //
    {25, {{0, 2}}, {{1, 0}}},          // next part lies across the section border
    {30, std::nullopt, std::nullopt},  // border between the sections
    {35, {{1, 0}}, std::nullopt},      // last part of the last section: no next part
    {50, std::nullopt, std::nullopt},  // the far end
    {80, std::nullopt, std::nullopt},  // past the track
    {-5, std::nullopt, std::nullopt},  // before the track
};

// In road coordinates the parts span -16 to -6, -6 to 4, 4 to 14 and 14 to 34, and both ends of a
// part are excluded. For example, trackPos 25 is road 9, inside A's third part, so the next part
// is the first one of B. A position exactly on a border has no current part.
TEST_F(ComplexRoadMasterTest, CurrentAndNextRoadPartFollowTheRunnerWhicheverWayItJumps) {
    auto& road = Road(Level({&PlainSection("A", {10, 10, 10}), &PlainSection("B", {20})}));
    road.Run();
    EXPECT_EQ(road.currentRoadPart, nullptr);

    auto check = [&](const LookupCase& c) {
        SCOPED_TRACE(c.trackPos);
        road.UpdateCharPos(c.trackPos);
        EXPECT_FLOAT_EQ(road.currentPos, c.trackPos - 16);
        if (!c.current) {
            EXPECT_EQ(road.currentRoadPart, nullptr);
            return;
        }
        EXPECT_EQ(road.currentRoadPart.Get(), PartOf(road, c.current->first, c.current->second));
        RoadPart* next = c.next ? PartOf(road, c.next->first, c.next->second) : nullptr;
        EXPECT_EQ(road.nextRoadPart.Get(), next);
        // The argument has nothing to do with the runner's position here; the parts in the result
        // must still be the ones that UpdateCharPos has just set.
        CurrentRoadData data = road.GetCurrentRoadData(123);
        EXPECT_EQ(data.currentRoadPart, road.currentRoadPart);
        EXPECT_EQ(data.nextRoadPart, road.nextRoadPart);
    };
    // Going through the table in both directions reaches a position from either side, for example
    // 25 from 15 and later from 30. A lookup that only searched forward from the last part found
    // would fail on the way back.
    for (const LookupCase& c : kLookups) check(c);
    for (auto it = kLookups.rbegin(); it != kLookups.rend(); ++it) check(*it);
}

// The parts span -16 to -6, -6 to -6 and -6 to 4. The empty middle part can't become current, yet
// it keeps its place in the order and is still reported as the next part while the runner is in
// the first.
TEST_F(ComplexRoadMasterTest, APartOfLengthZeroHoldsNoPosition) {
    auto& road = Road(Level({&PlainSection("A", {10, 0, 10})}));
    road.Run();
    road.UpdateCharPos(10);  // where the empty part sits, between its neighbours
    EXPECT_EQ(road.currentRoadPart, nullptr);
    road.UpdateCharPos(9);
    EXPECT_EQ(road.nextRoadPart.Get(), PartOf(road, 0, 1));
    road.UpdateCharPos(11);
    EXPECT_EQ(road.currentRoadPart.Get(), PartOf(road, 0, 2));
}

TEST_F(ComplexRoadMasterTest, ChangesOfCurrentPartAreAnnouncedOnceEach) {
    auto& road = Road(Level({&PlainSection("A", {10, 10})}));
    std::vector<CurrentRoadData> heard;
    road.onCurrentRoadPartChanged.AddListener([&](CurrentRoadData d) { heard.push_back(d); });
    road.Run();
    // Positions 1, 2 and 3 lie in the first part and give one event, 12 and 13 lie in the second
    // and give another, and 10 is the border and gives the third. Run itself announces nothing,
    // although the listener is already attached.
    for (float p : {1.0f, 2.0f, 3.0f, 12.0f, 13.0f, 10.0f}) road.UpdateCharPos(p);

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].currentRoadPart.Get(), PartOf(road, 0, 0));
    EXPECT_EQ(heard[0].nextRoadPart.Get(), PartOf(road, 0, 1));
    EXPECT_EQ(heard[1].currentRoadPart.Get(), PartOf(road, 0, 1));
    EXPECT_EQ(heard[1].nextRoadPart, nullptr);
    EXPECT_EQ(heard[2].currentRoadPart, nullptr);  // the border
    // Without a scale channel (the bot's road) the change is not kept.
    EXPECT_EQ(road.prevRoadData.currentRoadPart, nullptr);
}

TEST_F(ComplexRoadMasterTest, TheChangeIsKeptWhenTheRunnerHasAScaleChannel) {
    auto& road = Road(Level({&PlainSection("A", {10, 10})}));
    auto& owner = scene.CreateObject("Runner").AddComponent<ScaleOwner>();
    // The channel is attached before Run. With it the road stores the announced data in
    // prevRoadData; position 12 is road -4, inside the second part, which spans -6 to 4.
    road.FollowRunnerScale(owner, owner.onUpdateScale);
    road.Run();
    road.UpdateCharPos(12);
    EXPECT_EQ(road.prevRoadData.currentRoadPart.Get(), PartOf(road, 0, 1));
}

// The road follows one runner's channel: a later one replaces it, and a destroyed runner's
// channel is followed no more.
TEST_F(ComplexRoadMasterTest, TheRoadFollowsOnlyTheLatestLivingScaleChannel) {
    auto& road = Road(Level({&PlainSection("A", {10, 10})}));
    auto& first = scene.CreateObject("First").AddComponent<ScaleOwner>();
    auto& second = scene.CreateObject("Second").AddComponent<ScaleOwner>();
    road.FollowRunnerScale(first, first.onUpdateScale);
    road.FollowRunnerScale(second, second.onUpdateScale);
    // The road has not been created yet, so prevScale is still 0 and any value from the replaced
    // channel would show.
    first.onUpdateScale.Raise(0.1f);
    EXPECT_FLOAT_EQ(road.prevScale, 0) << "the replaced channel is not heard";
    second.onUpdateScale.Raise(0.8f);
    EXPECT_FLOAT_EQ(road.prevScale, 0.8f);
    EXPECT_EQ(first.onUpdateScale.ListenerCount(), 0);

    // The step lets the destruction take effect before the road runs. From then on the road
    // behaves like one that had no channel at all, which shows in prevRoadData staying empty after
    // a change of part.
    scene.Destroy(second.GetGameObject());
    Step();
    road.Run();
    road.UpdateCharPos(12);
    EXPECT_EQ(road.prevRoadData.currentRoadPart, nullptr) << "no runner's scale is followed";
}

struct PosOnRoadCase {
    float trackPos;
    float share;
};

// The share is 1 - (trackPos - 16) / roadLength, here with a length of 100. Position 0 gives 1 +
// 0.16 = 1.16, 66 gives 1 - 0.5 = 0.5, and 216 gives 1 - 2 = -1. Callers must expect values below
// 0 and above 1.
TEST_F(ComplexRoadMasterTest, PositionOnRoadIsTheShareAheadUnclamped) {
    auto& road = Road(Level({&PlainSection("A", {100})}));
    road.Create();
    for (PosOnRoadCase c : {PosOnRoadCase{0, 1.16f}, {116, 0}, {66, 0.5f}, {216, -1}, {-84, 2}}) {
        EXPECT_NEAR(road.GetPosOnRoad(c.trackPos), c.share, 1e-6f) << c.trackPos;
    }
}

// --- Hints --------------------------------------------------------------------------------------

TEST_F(ComplexRoadMasterTest, AHintIsOfferedOnceAtTheFirstPartChangeWithinRange) {
    // Parts at local 0, 25, 75, 100; the hinted part starts at local 150, road 134: 150 ahead
    // of the start.
    auto& road = Road(Level({&SectionTemplate(
        "A", std::vector<PartSpec>{{25}, {50}, {25}, {50}, {10, RoadPartType::Hammer, true}})}));
    auto& owner = scene.CreateObject("Runner").AddComponent<ScaleOwner>();
    road.FollowRunnerScale(owner, owner.onUpdateScale);
    road.Run();
    RoadPart* hinted = PartOf(road, 0, 4);
    GameObject& marker = hinted->hintObject->GetGameObject();

    // Inside this test the name hides the fixture's Step function, so frames can't be stepped here
    // by its plain name.
    struct Step {
        float trackPos;
        bool shown;
    };
    // The distance to the hinted part is checked only when the current part changes. The table
    // shows that 120 ahead is too far and 70 ahead is near enough; it doesn't fix the exact limit.
    // At 110 the marker is still active from the earlier offer.
    for (Step s : {Step{1, false},      // part 0, 149 ahead
                   Step{30, false},     // part 1, 120 ahead
                   Step{70, false},     // still part 1, 80 ahead: no change of part, no offer
                   Step{80, true},      // part 2, 70 ahead
                   Step{110, true}}) {  // part 3: the hint is not offered again
        road.UpdateCharPos(s.trackPos);
        EXPECT_EQ(marker.ActiveSelf(), s.shown) << s.trackPos;
    }
    EXPECT_EQ(road.currentHintRoadPart.Get(), hinted);
    EXPECT_EQ(road.RunnerScale().ListenerCount(), 1) << "one hint follows the runner's scale";
}

TEST_F(ComplexRoadMasterTest, HintsComeOneAtATimeAndChainOnCompletion) {
    auto& road = Road(Level({&SectionTemplate(
        "A", std::vector<PartSpec>{
                 {10, RoadPartType::Hammer, true}, {10, RoadPartType::Narrow, true}, {10}})}));
    auto& owner = scene.CreateObject("Runner").AddComponent<ScaleOwner>();
    road.FollowRunnerScale(owner, owner.onUpdateScale);
    road.Run();
    RoadPart* first = PartOf(road, 0, 0);
    RoadPart* second = PartOf(road, 0, 1);

    // Both hinted parts are close by, but only the first is offered. The second has to wait until
    // the shown hint is completed.
    road.UpdateCharPos(5);
    EXPECT_EQ(road.currentHintRoadPart.Get(), first);
    EXPECT_FALSE(second->hintObject->GetGameObject().ActiveSelf());

    // The runner passes the first part: its hint ends and the next one follows at once.
    first->PassRoadPart();
    EXPECT_FALSE(first->hintObject->GetGameObject().ActiveSelf());
    EXPECT_EQ(road.currentHintRoadPart.Get(), second);
    EXPECT_TRUE(second->hintObject->GetGameObject().ActiveSelf());
    // The road must stop listening to a finished hint, or a repeated completion of the first part
    // could move the chain on again while the second hint is showing.
    EXPECT_EQ(first->onCompleteHint.ListenerCount(), 0);

    // The runner's scale redraws the shown hint: interval [0.5, 0.7].
    MeshRenderer& renderer = *second->hintObject->hintRenderer;
    // The scale 0.5 is the lower end of the interval and counts as inside it, so nothing is drawn.
    // The value 0.9 lies above 0.7, which turns the renderer on.
    EXPECT_FALSE(renderer.IsEnabled());  // started at the road's prevScale 0.5
    owner.onUpdateScale.Raise(0.9f);
    EXPECT_TRUE(renderer.IsEnabled());

    // Completing the hint directly has the same effect on the road as passing the part. The
    // remaining part has no hint, so the chain ends with no current hint.
    second->hintObject->CompleteHint();
    EXPECT_EQ(road.currentHintRoadPart, nullptr);
}

// A runner can go by a hinted part without its trigger reporting the pass: it ducks under a
// hammer's head, or the marker is gone so no completion can fire. The hint ends once the runner
// is wholly past the part, not before, and the next part's hint is offered then.
TEST_F(ComplexRoadMasterTest, AHintEndsWhenTheRunnerIsPastItsPartWithoutTouchingIt) {
    struct Case {
        const char* name;
        bool markerDestroyed;
    };
    for (const Case& c : {Case{"ducked under", false}, Case{"marker destroyed", true}}) {
        SCOPED_TRACE(c.name);
        // Road: A at -16 with parts (-16, -6) plain and (-6, 4) a hammer; B at 4 with (4, 14)
        // plain and (14, 24) narrow.
        auto& road = Road(Level(
            {&SectionTemplate("A", std::vector<PartSpec>{{10}, {10, RoadPartType::Hammer, true}}),
             &SectionTemplate("B",
                              std::vector<PartSpec>{{10}, {10, RoadPartType::Narrow, true}})}));
        road.Run();
        RoadPart* hammer = PartOf(road, 0, 1);
        RoadPart* next = PartOf(road, 1, 1);
        road.UpdateCharPos(5);
        ASSERT_EQ(road.currentHintRoadPart.Get(), hammer);
        GameObject& marker = hammer->hintObject->GetGameObject();
        if (c.markerDestroyed) scene.Destroy(hammer->hintObject->GetGameObject());
        Step();

        road.UpdateCharPos(15);  // on the hammer
        EXPECT_EQ(road.currentHintRoadPart.Get(), hammer);
        road.UpdateCharPos(19.9f);  // still on it, at its last stretch
        EXPECT_EQ(road.currentHintRoadPart.Get(), hammer);
        road.UpdateCharPos(21);  // on B's first part: the hammer lies behind
        EXPECT_EQ(road.currentHintRoadPart.Get(), next);
        EXPECT_TRUE(next->hintObject->GetGameObject().ActiveSelf());
        EXPECT_EQ(hammer->onCompleteHint.ListenerCount(), 0);
        if (!c.markerDestroyed) {
            EXPECT_FALSE(marker.ActiveSelf());
            EXPECT_TRUE(hammer->hintObject->IsComplete());
        }
        road.Clear();
        Step();
    }
}

TEST_F(ComplexRoadMasterTest, PassedPartsOfferNoHintAndTheBotsHintIsNeverRedrawn) {
    auto& road = Road(Level(
        {&SectionTemplate("A", std::vector<PartSpec>{{10, RoadPartType::Hammer, true}, {10}})}));
    road.Run();
    PartOf(road, 0, 0)->PassRoadPart();  // passed before the runner's road offered it
    road.UpdateCharPos(5);
    EXPECT_EQ(road.currentHintRoadPart, nullptr);

    auto& bot = Road(
        Level({&SectionTemplate("B", std::vector<PartSpec>{{10, RoadPartType::Hammer, true}})}),
        RoadType::Bot, "BotRoad");
    bot.Run();
    // This is set after Run because creating the track puts prevScale at 0.5. The hint is drawn
    // from 0.2 when it is offered, and with no scale channel attached nothing redraws it later.
    bot.prevScale = 0.2f;
    bot.UpdateCharPos(5);
    ASSERT_NE(bot.currentHintRoadPart, nullptr);
    EXPECT_TRUE(bot.currentHintRoadPart->hintObject->hintRenderer->IsEnabled());
}

TEST_F(ComplexRoadMasterTest, NoHintWhenHintsAreOff) {
    auto& road = Road(
        Level({&SectionTemplate("A", std::vector<PartSpec>{{10, RoadPartType::Hammer, true}})}));
    // The flag is cleared before Run. With it left on, a road with the same kind of section offers
    // its hint at position 5, as the bot's road above does.
    road.useHint = false;
    road.Run();
    road.UpdateCharPos(5);
    EXPECT_EQ(road.currentHintRoadPart, nullptr);
}

// --- Twin parts ---------------------------------------------------------------------------------

class TwinTrackTest : public ComplexRoadMasterTest {
  protected:
    // Parts 0 and 2 are twins and part 1 is plain, and both roads are built from the same level.
    // The player's Create puts its twin parts in the shared queue and the bot's Create takes them
    // out, so links form only when the player's track is built first. With botFirst the order is
    // reversed.
    void Build(bool botFirst = false) {
        GameObject& templ = SectionTemplate(
            "Twins", std::vector<PartSpec>{{10, RoadPartType::BrickFloor, false, true, true},
                                           {10, RoadPartType::Empty, false, false, true},
                                           {10, RoadPartType::Twister, false, true, true}});
        LevelMaster& level = Level({&templ});
        player = &Road(level, RoadType::Player, "PlayerRoad");
        bot = &Road(level, RoadType::Bot, "BotRoad");
        if (botFirst) bot->Create();
        player->Create();
        if (!botFirst) bot->Create();
    }
    RoadPart* P(int i) { return PartOf(*player, 0, static_cast<std::size_t>(i)); }
    RoadPart* B(int i) { return PartOf(*bot, 0, static_cast<std::size_t>(i)); }

    // Both stay null until Build runs, so a test must call it before P or B. A later Build points
    // them at new roads.
    ComplexRoadMaster* player = nullptr;
    ComplexRoadMaster* bot = nullptr;
};

TEST_F(TwinTrackTest, TheBotsTwinPartsLinkToThePlayersInRoadOrder) {
    Build();
    EXPECT_EQ(B(0)->_linkToMainRoad.Get(), P(0));
    EXPECT_EQ(B(2)->_linkToMainRoad.Get(), P(2));
    // The plain part takes nothing from the queue, so the bot's third part still gets the player's
    // third part and not a shifted one.
    EXPECT_EQ(B(1)->_linkToMainRoad, nullptr);
    // A linked bot part hides its own visual, leaving the player's to stand for the pair. The
    // empty queue shows that each twin part was taken.
    EXPECT_FALSE(B(0)->visualObj->ActiveSelf());
    EXPECT_TRUE(P(0)->visualObj->ActiveSelf());
    EXPECT_TRUE(ComplexRoadMaster::SharedTwinRoadParts().empty());
}

struct TwinCase {
    const char* name;
    bool byBot;
};

TEST_F(TwinTrackTest, EitherRunnerActivatesThePairHeldByThePlayersPart) {
    for (TwinCase c : {TwinCase{"player", false}, TwinCase{"bot", true}}) {
        SCOPED_TRACE(c.name);
        Build();
        int playerHeard = 0;
        int botHeard = 0;
        P(0)->onPlayerActivated.AddListener([&] { ++playerHeard; });
        P(0)->onBotActivated.AddListener([&] { ++botHeard; });

        (c.byBot ? B(0) : P(0))->Interact();

        // The activated state lives on the player's part, and the bot's part answers
        // GetIsActivated through its link. That is why both report true while the bot's own
        // _isActivated stays false.
        EXPECT_TRUE(P(0)->GetIsActivated());
        EXPECT_TRUE(B(0)->GetIsActivated());
        EXPECT_FALSE(B(0)->_isActivated);  // the bot's own part is never marked
        EXPECT_FALSE(P(0)->stubObj->ActiveSelf());
        // The player's stub goes away whoever interacts, but the bot's goes away only when the bot
        // itself does. Both events are raised on the player's part, and just the one for the
        // acting runner fires.
        EXPECT_EQ(B(0)->stubObj->ActiveSelf(), !c.byBot);
        EXPECT_EQ(playerHeard, c.byBot ? 0 : 1);
        EXPECT_EQ(botHeard, c.byBot ? 1 : 0);
        EXPECT_FALSE(P(2)->GetIsActivated());  // the other pair is untouched
        // Removes this round's tracks before the next round builds a new pair of roads, so the
        // rounds start alike.
        player->Clear();
        bot->Clear();
    }
}

TEST_F(TwinTrackTest, AnInteractedPlainPartIsNeverActivated) {
    Build();
    // Interacting hides the stub on a plain part as well; only the activated state is reserved for
    // twins.
    P(1)->Interact();
    EXPECT_FALSE(P(1)->stubObj->ActiveSelf());
    EXPECT_FALSE(P(1)->GetIsActivated());
}

TEST_F(TwinTrackTest, BuildingTheBotsTrackFirstLeavesItsTwinsUnlinked) {
    // The bot's track finds the queue empty and keeps its parts unlinked and visible. The player's
    // two twin parts are queued afterwards, with no bot track left to take them.
    Build(true);
    EXPECT_EQ(B(0)->_linkToMainRoad, nullptr);
    EXPECT_TRUE(B(0)->visualObj->ActiveSelf());
    P(0)->Interact();
    EXPECT_FALSE(B(0)->GetIsActivated());
    // The player's parts wait in the queue for a bot track that already passed.
    EXPECT_EQ(ComplexRoadMaster::SharedTwinRoadParts().size(), 2u);
    // The queue outlives a single road, so Clear must take the road's own parts out of it. Parts
    // left behind would be handed to the next bot track that is built.
    player->Clear();
    EXPECT_TRUE(ComplexRoadMaster::SharedTwinRoadParts().empty());
}

TEST_F(TwinTrackTest, AShortQueueLinksWhatItCanAndSaysWhatIsLeft) {
    GameObject& two =
        SectionTemplate("Two", std::vector<PartSpec>{{10, RoadPartType::Twister, false, true},
                                                     {10, RoadPartType::Twister, false, true}});
    GameObject& one =
        SectionTemplate("One", std::vector<PartSpec>{{10, RoadPartType::Twister, false, true}});
    // These locals hide the fixture's pointers of the same names, so P and B can't be used in this
    // test, and Build is not called.
    auto& player = Road(Level({&one}), RoadType::Player, "PlayerRoad");
    auto& bot = Road(Level({&two}), RoadType::Bot, "BotRoad");
    player.Create();
    // The bot needs two twins and the queue holds one. Parts are served in road order, so the
    // first gets the link and the second is reported.
    bot.Create();
    EXPECT_EQ(PartOf(bot, 0, 0)->_linkToMainRoad.Get(), PartOf(player, 0, 0));
    EXPECT_EQ(PartOf(bot, 0, 1)->_linkToMainRoad, nullptr);
    EXPECT_TRUE(
        log.Contains("ComplexRoadPart 'Two(Clone)': no player twin part left for "
                     "'Two/1'; it stays unlinked"));
}

// --- Level completion, killing and clearing -----------------------------------------------------

class FinishTest : public ComplexRoadMasterTest {
  protected:
    // The level is a section of 10 followed by a finish section of 10 + 10, so the sections start
    // at -16 and -6. The effect starts inactive so that switching it on can be seen. The listener
    // is added once and survives Clear, so completed counts across rebuilds.
    void Build() {
        GameObject& finish = SectionTemplate(
            "Finish", std::vector<PartSpec>{{10}, {10, RoadPartType::FinalLevelPoint}});
        finish.GetComponent<ComplexRoadPart>()->finalLevelPoint = true;
        GameObject& effect = scene.CreateObject(
            "Effect", &finish.GetComponent<ComplexRoadPart>()->roadParts[1]->GetTransform());
        effect.SetActive(false);
        finish.GetComponent<ComplexRoadPart>()->roadParts[1]->finalEffect = &effect;
        road = &Road(Level({&PlainSection("A", {10}), &finish}));
        road->onLevelComplete.AddListener([this] { ++completed; });
        road->Create();
    }
    ComplexRoadMaster* road = nullptr;
    int completed = 0;
};

TEST_F(FinishTest, ReachingTheFinishCompletesTheLevel) {
    Build();
    PartOf(*road, 1, 1)->FinalLevelPointReached();
    EXPECT_EQ(completed, 1);
}

TEST_F(FinishTest, KillingTheFinishSectionCompletesTheLevelAndKeepsTheSection) {
    Build();
    // Handles are used because they read as null once their object is destroyed. They are taken
    // before the kills, since Kill removes a section from the list and moves the later ones
    // forward.
    Handle<ComplexRoadPart> finish = road->_complexRoadParts[1];
    Handle<ComplexRoadPart> first = road->_complexRoadParts[0];
    first->Kill();
    finish->Kill();
    // After the frame the ordinary section is gone, while the finish section has left the list but
    // still exists. Only the finish section's kill counts as a completion.
    Step();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(road->_complexRoadParts.empty());
    EXPECT_EQ(first, nullptr);
    EXPECT_NE(finish, nullptr);
}

// Kill is bindable, so it can come again, and the runner can still reach the finish of a killed
// finish section: the track completes once per build. The kept section must not outlive Clear,
// or it would lie over the next level's track.
TEST_F(FinishTest, ATrackCompletesOnceAndClearRemovesAKilledFinishSection) {
    Build();
    Handle<ComplexRoadPart> finish = road->_complexRoadParts[1];
    // Fetched before the kill, because a killed section can no longer be reached by its index.
    RoadPart* finishPoint = PartOf(*road, 1, 1);
    finish->Kill();
    finish->Kill();
    finishPoint->FinalLevelPointReached();
    finish->Kill();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(road->_complexRoadParts.size(), 1u) << "a second kill drops nothing else";

    // The killed section is not in the list any more, so the road has to remember it separately
    // for Clear to remove it.
    road->Clear();
    Step();
    EXPECT_EQ(finish, nullptr) << "Clear removes the killed finish section too";

    road->Run();
    ASSERT_EQ(road->_complexRoadParts.size(), 2u);
    // The first section is 10 long, so the finish starts at -16 + 10 = -6 again; nothing of the
    // old layout is carried over.
    EXPECT_FLOAT_EQ(SectionZ(*road, 1), -6) << "the new track is laid as the first was";
    // The rebuild allows one more completion, so two calls raise the count from 1 to 2 and not to
    // 3.
    PartOf(*road, 1, 1)->FinalLevelPointReached();
    PartOf(*road, 1, 1)->FinalLevelPointReached();
    EXPECT_EQ(completed, 2) << "the rebuilt track completes once";
}

TEST_F(FinishTest, TheWinEffectShowsOnTheLastPartOfTheTrack) {
    Build();
    road->StartWinAnim();
    EXPECT_TRUE(PartOf(*road, 1, 1)->finalEffect->ActiveSelf());
}

TEST_F(FinishTest, ClearRemovesTheTrackAndARunRebuildsIt) {
    Build();
    road->Run();
    road->UpdateCharPos(5);
    Handle<ComplexRoadPart> old = road->_complexRoadParts[0];
    // A plain pointer, unlike the handle above, doesn't turn null. It is used only before the Step
    // below, after which the cleared section is gone.
    RoadPart* oldFinish = PartOf(*road, 1, 1);

    road->Clear();
    EXPECT_FALSE(road->_isCreated);
    EXPECT_FLOAT_EQ(road->roadLength, 0);
    EXPECT_EQ(road->currentRoadPart, nullptr);
    EXPECT_TRUE(road->_complexRoadParts.empty());
    oldFinish->FinalLevelPointReached();  // unregistered: no longer this road's finish
    EXPECT_EQ(completed, 0);
    Step();
    EXPECT_EQ(old, nullptr);

    road->Run();
    ASSERT_EQ(road->_complexRoadParts.size(), 2u);
    EXPECT_FLOAT_EQ(SectionZ(*road, 0), -16);
    // The length is 10 + 20 = 30 again. It would grow with each rebuild if Clear didn't set it
    // back to 0.
    EXPECT_FLOAT_EQ(road->roadLength, 30);
}

}  // namespace
}  // namespace sizeway::testing
