/*
 * Exercises one road part or one section at a time by calling its methods directly, with no road
 * master to drive them. Loose parts are put into the scene at a chosen z; sections start as
 * templates, which a test instantiates when it needs a laid copy. The checks on destroyed
 * collectables and on the stub's delay have to step the scene first, while the others read the
 * result at once. Complaints are looked up in the fixture's log.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "track/CollectableItem.h"

namespace sizeway::testing {
namespace {

class RoadPartTest : public TrackFixture {
  protected:
    // The part sits on a root object, so its local z is also its world z. The object name is the
    // same for each part, and the log checks below expect it in the message.
    RoadPart& LoosePart(float z, float length) {
        GameObject& object = scene.CreateObject("Part");
        object.GetTransform().SetLocalPosition({0, 0, z});
        auto& part = object.AddComponent<RoadPart>();
        part.roadLength = length;
        return part;
    }
    CollectableItem& Item(const std::string& name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent).AddComponent<CollectableItem>();
    }
};

struct SpanCase {
    float length;
    float pos;
    bool on;
};

// The part starts at 5, so a length of 10 covers 5 to 15 with both ends left out: 5.01 is on it, 5
// and 15 are not. A zero length covers nothing, yet its farthest point is still the origin, 5.
TEST_F(RoadPartTest, SpansAreOpenAtBothEnds) {
    for (SpanCase c : {SpanCase{10, 5, false},
                       {10, 5.01f, true},
                       {10, 10, true},
                       {10, 14.99f, true},
                       {10, 15, false},
                       {10, 4, false},
                       {10, 16, false},
                       {0, 5, false}}) {
        RoadPart& part = LoosePart(5, c.length);
        EXPECT_EQ(part.IsPosOnRoad(c.pos), c.on) << c.length << " at " << c.pos;
        EXPECT_FLOAT_EQ(part.GetFarestPoint().z, 5 + c.length);
    }
}

// A part's origin ends up at its far end: Init adds the offset and the part's own length to z,
// here 2 - 16 + 10 = -4, and leaves x and y alone.
TEST_F(RoadPartTest, InitMovesThePartByItsLengthAndShowsItsStub) {
    RoadPart& part = LoosePart(2, 10);
    part.GetTransform().SetLocalPosition({1, 3, 2});
    part.stubObj = &scene.CreateObject("Stub", &part.GetTransform());
    part.stubObj->SetActive(false);
    part.Init(-16);
    EXPECT_EQ(part.GetLocalPos(), (Vector3{1, 3, -4}));
    EXPECT_TRUE(part.stubObj->ActiveSelf());
}

// Unlike a single part, a section moves by the offset alone, so two calls of Init(4) take it from
// 0 to 4 and then to 8.
TEST_F(RoadPartTest, ASectionMeasuresItselfOnceAndMovesOnEveryInit) {
    GameObject& templ = PlainSection("S", {10, 15});
    auto* laid = scene.Instantiate(templ).GetComponent<ComplexRoadPart>();
    // A total of zero makes the first Init add up the parts, 10 + 15 = 25; the second finds a
    // total and keeps it.
    laid->totalLength = 0;
    laid->Init(4);
    EXPECT_FLOAT_EQ(laid->GetLength(), 25);
    EXPECT_FLOAT_EQ(laid->GetLocalPos().z, 4);
    laid->roadParts[0]->roadLength = 99;  // not measured again
    laid->Init(4);
    EXPECT_FLOAT_EQ(laid->GetLength(), 25);
    EXPECT_FLOAT_EQ(laid->GetLocalPos().z, 8);
    // The section now spans 8 to 8 + 25 = 33, and the far end is again left out.
    EXPECT_TRUE(laid->IsPosOnRoad(20));
    EXPECT_FALSE(laid->IsPosOnRoad(33));
}

TEST_F(RoadPartTest, InitShowsTheSectionsCollectables) {
    GameObject& templ = PlainSection("S", {10});
    auto& item = Item("Coin", &templ.GetTransform());
    item.GetGameObject().SetActive(false);
    templ.GetComponent<ComplexRoadPart>()->collectableItems.emplace_back(&item);
    auto* laid = scene.Instantiate(templ).GetComponent<ComplexRoadPart>();
    laid->Init(0);
    EXPECT_TRUE(laid->collectableItems[0]->GetGameObject().ActiveSelf());
}

struct LevelCompleteCase {
    bool finalLevelPoint;
    RoadPartType secondKind;
    bool hasChannel;
};

// Both conditions are needed: the section's own flag and a part of the finish type. The result is
// compared by address, so it must be the channel of that very part and not a copy.
TEST_F(RoadPartTest, OnlyAFinishSectionWithAFinishPartGivesALevelCompleteChannel) {
    for (LevelCompleteCase c : {LevelCompleteCase{false, RoadPartType::FinalLevelPoint, false},
                                {true, RoadPartType::FinalLevelPoint, true},
                                {true, RoadPartType::Hammer, false}}) {
        GameObject& templ = SectionTemplate("S", std::vector<PartSpec>{{10}, {10, c.secondKind}});
        auto* section = templ.GetComponent<ComplexRoadPart>();
        section->finalLevelPoint = c.finalLevelPoint;
        EventChannel<>* expected =
            c.hasChannel ? &section->roadParts[1]->onFinalLevelPointReached : nullptr;
        EXPECT_EQ(section->GetLevelCompleteEvent(), expected);
    }
}

// With a single place the outcome is fixed, however the place is chosen. The item takes the
// place's local position under the part, which puts it at world z 40 + 3 = 43.
TEST_F(RoadPartTest, ACollectableGoesToOneOfThePlaces) {
    RoadPart& part = LoosePart(40, 10);
    GameObject& place = scene.CreateObject("Place", &part.GetTransform());
    place.GetTransform().SetLocalPosition({1, 0.5f, 3});
    part.collectablePlaces.emplace_back(&place.GetTransform());
    CollectableItem& item = Item("Coin");
    item.GetTransform().SetPosition({7, 7, 7});

    part.PlaceCollectable(&item);
    EXPECT_EQ(item.GetTransform().Parent(), &part.GetTransform());
    EXPECT_EQ(item.GetTransform().LocalPosition(), (Vector3{1, 0.5f, 3}));
    EXPECT_EQ(item.GetWorldPos(), (Vector3{1, 0.5f, 43}));
}

TEST_F(RoadPartTest, APartWithoutPlacesLeavesTheCollectableAlone) {
    RoadPart& part = LoosePart(40, 10);
    CollectableItem& item = Item("Coin");
    item.GetTransform().SetPosition({7, 7, 7});
    part.PlaceCollectable(&item);
    EXPECT_EQ(item.GetTransform().Parent(), nullptr);
    EXPECT_EQ(item.GetWorldPos(), (Vector3{7, 7, 7}));
}

// One item is nested a level deeper and one is already collected, so Clear has to search the whole
// subtree, inactive objects included. The handles turn null only once the step has carried out the
// destruction.
TEST_F(RoadPartTest, ClearDestroysEveryCollectableOnThePartHiddenOnesIncluded) {
    RoadPart& part = LoosePart(0, 10);
    GameObject& holder = scene.CreateObject("Holder", &part.GetTransform());
    Handle<CollectableItem> shown = &Item("Coin", &holder.GetTransform());
    Handle<CollectableItem> hidden = &Item("Key", &part.GetTransform());
    hidden->Collect();
    Handle<CollectableItem> elsewhere = &Item("Other");
    part.Clear();
    Step();
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(hidden, nullptr);
    EXPECT_NE(elsewhere, nullptr);
}

TEST_F(RoadPartTest, TheStubGoesAfterTheDelayInScaledTime) {
    RoadPart& part = LoosePart(0, 10);
    part.stubObj = &scene.CreateObject("Stub", &part.GetTransform());
    part.DelayedRemoveStubObj(0.5f);
    StepSeconds(0.4f);
    EXPECT_TRUE(part.stubObj->ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(part.stubObj->ActiveSelf());
}

// Each part points at the other, so following the links to their end would never finish. The
// visual bodies are there to keep the complaint about a missing one out of this case.
TEST_F(RoadPartTest, LinkedPartsThatFormALoopDoNotHang) {
    RoadPart& a = LoosePart(0, 10);
    RoadPart& b = LoosePart(0, 10);
    a.visualObj = &scene.CreateObject("VisualA");
    b.visualObj = &scene.CreateObject("VisualB");
    a.SetLinkToMainRoad(&b);
    b.SetLinkToMainRoad(&a);
    EXPECT_FALSE(a.GetIsActivated());
    EXPECT_TRUE(log.Contains("RoadPart 'Part': twin links form a loop"));
}

// The missing body is only reported: the link is stored all the same.
TEST_F(RoadPartTest, ALinkedTwinWithoutAVisualBodySaysSo) {
    RoadPart& bot = LoosePart(0, 10);
    RoadPart& main = LoosePart(0, 10);
    bot.SetLinkToMainRoad(&main);
    EXPECT_EQ(bot._linkToMainRoad.Get(), &main);
    EXPECT_TRUE(log.Contains("RoadPart 'Part': a twin part needs visualObj; nothing is hidden"));
}

TEST_F(RoadPartTest, KillAnnouncesThePart) {
    RoadPart& part = LoosePart(0, 10);
    RoadPart* heard = nullptr;
    part.killRoadPartEvent.AddListener([&](RoadPart* p) { heard = p; });
    part.Kill();
    EXPECT_EQ(heard, &part);
}

}  // namespace
}  // namespace sizeway::testing
