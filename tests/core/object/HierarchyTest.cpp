/*
 * Checks the order in which Hierarchy's walks and searches meet objects, over one small tree that
 * the fixture builds before each test. Walk turns a walk into the list of names it visited, which
 * the tests compare with literal lists; Label hangs Tagged components on objects so that search
 * results can be compared as text. The last test edits the tree from inside the visit, and its
 * three walks build on one another's edits, so their order matters.
 */
#include "core/object/Hierarchy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reflect/Reflection.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

class Tagged : public Component {
  public:
    SIZEWAY_COMPONENT(Tagged, Component)
    std::string label;
};

// Adds nothing to Tagged, so a search for Tagged that returns one of these proves matching by base
// type.
class SpecialTagged : public Tagged {
  public:
    SIZEWAY_COMPONENT(SpecialTagged, Tagged)
};

// r1
//   a
//     a1
//     a2
//   b (inactive)
//     b1
// r2
//   c
class HierarchyTest : public testing::SceneFixture {
  protected:
    // Creation order sets the sibling order that the expected lists rely on. Only b itself is
    // switched off, so b1 is hidden through its parent and not by a flag of its own.
    HierarchyTest() {
        r1 = &Make("r1");
        a = &Make("a", r1);
        Make("a1", a);
        Make("a2", a);
        b = &Make("b", r1);
        Make("b1", b);
        r2 = &Make("r2");
        Make("c", r2);
        b->SetActive(false);
    }
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // The lookup includes inactive objects, since b1 has to be labelled as well. The name must
    // exist, because the result is used unchecked. Each call adds one more component, even to an
    // object that already has a Tagged.
    Tagged& Label(const std::string& name, const std::string& label) {
        auto& tagged = scene.Find(name, true)->AddComponent<Tagged>();
        tagged.label = label;
        return tagged;
    }
    // The names a walk over the scene's roots visits.
    template <class Visit>
    std::vector<std::string> Walk(bool includeInactive, Visit visit) {
        std::vector<std::string> names;
        Hierarchy::ForEach(scene.Roots(), includeInactive, [&](GameObject& object) {
            // Recorded before the visit decides, so an object that answers SkipChildren or Stop is
            // still in the list.
            names.push_back(object.Name());
            return visit(object);
        });
        return names;
    }
    std::vector<std::string> WalkAll(bool includeInactive) {
        return Walk(includeInactive, [](GameObject&) { return WalkStep::Continue; });
    }
    static std::vector<std::string> Labels(const std::vector<Tagged*>& found) {
        std::vector<std::string> out;
        for (const Tagged* t : found) out.push_back(t->label);
        return out;
    }

    // The leaves are not kept here; tests reach them by name.
    GameObject* r1 = nullptr;
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    GameObject* r2 = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(HierarchyTest, VisitsDepthFirstParentsFirstInSiblingOrder) {
    EXPECT_EQ(WalkAll(true), (Names{"r1", "a", "a1", "a2", "b", "b1", "r2", "c"}));
    EXPECT_EQ(WalkAll(false), (Names{"r1", "a", "a1", "a2", "r2", "c"}))
        << "an inactive object is left out with its subtree";
    // Reordering after creation shows that the walk follows the current sibling order and not the
    // order of creation.
    a->GetTransform().Find("a2")->SetAsFirstSibling();
    EXPECT_EQ(WalkAll(false), (Names{"r1", "a", "a2", "a1", "r2", "c"}));

    std::vector<std::string> one;
    // This visitor returns nothing, which counts as going on: all three objects are reached.
    Hierarchy::ForEach(a->GetTransform(), false,
                       [&](GameObject& object) { one.push_back(object.Name()); });
    EXPECT_EQ(one, (Names{"a", "a2", "a1"})) << "a walk from one object stays in its subtree";
}

TEST_F(HierarchyTest, AVisitCanSkipASubtreeOrStopTheWalk) {
    EXPECT_EQ(Walk(true,
                   [](GameObject& o) {
                       return o.Name() == "a" ? WalkStep::SkipChildren : WalkStep::Continue;
                   }),
              (Names{"r1", "a", "b", "b1", "r2", "c"}));
    bool stopped = false;
    std::vector<std::string> names;
    // ForEach returns true when a visit stopped it. Here b is the last name; b1, r2 and c are
    // never reached.
    stopped = Hierarchy::ForEach(scene.Roots(), true, [&](GameObject& o) {
        names.push_back(o.Name());
        return o.Name() == "b" ? WalkStep::Stop : WalkStep::Continue;
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(names, (Names{"r1", "a", "a1", "a2", "b"}));
    EXPECT_FALSE(Hierarchy::ForEach(scene.Roots(), true, [](GameObject&) {}));
}

TEST_F(HierarchyTest, FindFirstAndAllOfFollowTheSameOrder) {
    // Labels are added against the tree order, c first, so the expected lists can only come from
    // the walk.
    Label("c", "c");
    Label("b1", "b1");
    Label("a2", "a2");
    // Added to a1 before the plain Tagged, so it comes first among the components of that object.
    auto& special = scene.Find("a1")->AddComponent<SpecialTagged>();
    special.label = "a1 special";
    Label("a1", "a1 plain");

    EXPECT_EQ(Hierarchy::FindFirst<Tagged>(scene.Roots()), &special) << "derived types count";
    // The subtree of r2 holds only a plain Tagged on c: a base object does not satisfy a search
    // for the derived type.
    EXPECT_EQ(Hierarchy::FindFirst<SpecialTagged>(r2->GetTransform()), nullptr);
    EXPECT_EQ(Labels(Hierarchy::AllOf<Tagged>(scene.Roots())),
              (Names{"a1 special", "a1 plain", "a2", "c"}));
    EXPECT_EQ(Labels(Hierarchy::AllOf<Tagged>(scene.Roots(), true)),
              (Names{"a1 special", "a1 plain", "a2", "b1", "c"}));
    EXPECT_EQ(Hierarchy::FindFirst<Tagged>(b->GetTransform()), nullptr)
        << "nothing active below an inactive object";
    EXPECT_EQ(Hierarchy::FindFirst<Tagged>(b->GetTransform(), true)->label, "b1");
}

TEST_F(HierarchyTest, ChangesDuringTheWalkFollowTheDocumentedRules) {
    // A child added to the object being visited is walked; one added under an object the walk
    // has left, or at the root, is not.
    EXPECT_EQ(Walk(false,
                   [&](GameObject& o) {
                       // Made while a is being visited, before its children are walked, so a3
                       // follows a1 and a2 in the same walk.
                       if (o.Name() == "a") Make("a3", &o);
                       if (o.Name() == "a1") {
                           // By the time a1 is visited, the children of r1 and the roots are
                           // already settled for this walk. Both late objects turn up first in the
                           // next one.
                           Make("late under r1", r1);
                           Make("late root");
                       }
                       return WalkStep::Continue;
                   }),
              (Names{"r1", "a", "a1", "a2", "a3", "r2", "c"}));

    // A waiting object moved under an object not reached yet is visited there, once; hiding an
    // object that the walk has not reached leaves it out, showing one lets it in.
    EXPECT_EQ(Walk(false,
                   [&](GameObject& o) {
                       if (o.Name() == "r1") {
                           // r2 was a root still waiting its turn. It becomes the last child of a,
                           // so r2 and c now come after a3 and are not repeated at root level.
                           r2->GetTransform().SetParent(&a->GetTransform());
                           a->GetTransform().Find("a2")->GetGameObject().SetActive(false);
                           b->SetActive(true);
                       }
                       return WalkStep::Continue;
                   }),
              (Names{"r1", "a", "a1", "a3", "r2", "c", "b", "b1", "late under r1", "late root"}));

    // One moved under an object that the walk has left is not visited.
    EXPECT_EQ(Walk(false,
                   [&](GameObject& o) {
                       // At b1 the walk has finished with a, so the moved root is met neither in
                       // its new place nor in its old one.
                       if (o.Name() == "b1")
                           scene.Find("late root")->GetTransform().SetParent(&a->GetTransform());
                       return WalkStep::Continue;
                   }),
              (Names{"r1", "a", "a1", "a3", "r2", "c", "b", "b1", "late under r1"}));
}

}  // namespace
}  // namespace sizeway
