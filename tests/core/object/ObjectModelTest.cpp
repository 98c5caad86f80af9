/*
 * Exercises the object model from small trees built by each test: component lookup, sibling order,
 * transforms, lifecycle calls, deferred destruction and instantiation. Probe components write
 * their lifecycle calls into the fixture's journal, so the order of calls is compared as a list of
 * strings. Transform results are compared with values worked out again from the local placements,
 * within a tolerance or bit for bit. Two parameterized suites repeat one check over a table of
 * changes, reading placements beforehand so that values already computed have to be refreshed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/reflect/Reflection.h"
#include "support/CaseName.h"
#include "support/SceneFixture.h"

namespace sizeway {
namespace {

// Records lifecycle calls into a shared journal.
class Probe : public Component {
  public:
    SIZEWAY_COMPONENT(Probe, Component)
    std::string label;
    // Shared with the fixture and not owned. While it is null, Note drops the call silently, which
    // is why some Awake calls are missing from the expected journals.
    std::vector<std::string>* journal = nullptr;

    void Note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Only the label is described. The journal pointer is not, so a probe made by Instantiate
    // keeps its label but starts with no journal.
    static void Describe(TypeBuilder<Probe>& type) { type.Field("label", &Probe::label); }
};

// An empty derived type, for checking that a lookup by Probe finds it and that its own type name
// is still reported.
class Special : public Probe {
  public:
    SIZEWAY_COMPONENT(Special, Probe)
};

// A component whose fields point at other objects, to check Instantiate's remapping.
class Linker : public Component {
  public:
    SIZEWAY_COMPONENT(Linker, Component)
    Handle<GameObject> object;
    Handle<Probe> probe;
    std::vector<Handle<Transform>> transforms;
    EventChannel<> onPing;
    // Left out of Describe on purpose of the copy test: a clone starts at 0 whatever the original
    // has counted.
    int pings = 0;
    void Ping() { ++pings; }

    // Every member that a clone must carry over is listed here. Ping is registered by name so that
    // a scene listener can be bound to it through FindOperation.
    static void Describe(TypeBuilder<Linker>& type) {
        type.Field("object", &Linker::object)
            .Field("probe", &Linker::probe)
            .Field("transforms", &Linker::transforms)
            .Field("onPing", &Linker::onPing)
            .Operation("Ping", &Linker::Ping);
    }
};

// Moves objects across the edge of its own dying subtree when it is destroyed.
class Rehomer : public Component {
  public:
    SIZEWAY_COMPONENT(Rehomer, Component)
    Transform* bringIn = nullptr;    // an outside object moved under the dying one
    Transform* sendOut = nullptr;    // a dying child moved to the root
    Transform* lateChild = nullptr;  // made under the dying object
    // Runs while the subtree is being torn down. It tries all three ways of crossing the edge: one
    // object in, one out, and a new one created below the dying parent. The null checks allow a
    // test to set only some of them.
    void OnDestroy() override {
        if (bringIn) bringIn->SetParent(&GetTransform());
        if (sendOut) sendOut->SetParent(nullptr);
        lateChild = &GetScene().CreateObject("late", &GetTransform()).GetTransform();
    }
};

// Binds a returned value to a reference for a byte comparison.
template <class T>
const T& ValueOf(const T& value) {
    // The temporary passed in lives until the end of the full expression, so its address is valid
    // inside a memcmp call but must not be stored.
    return value;
}

class ObjectModelTest : public testing::SceneFixture {
  protected:
    GameObject& Make(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
    }
    // Label and journal are set after AddComponent returns. On an active object Awake has already
    // run by then and leaves no entry; on a hidden one it is still to come and is recorded.
    Probe& AddProbe(GameObject& object, const std::string& label) {
        auto& probe = object.AddComponent<Probe>();
        probe.label = label;
        probe.journal = &journal;
        return probe;
    }
    static std::vector<std::string> Labels(const std::vector<Probe*>& probes) {
        std::vector<std::string> out;
        for (Probe* p : probes) out.push_back(p->label);
        return out;
    }
    std::vector<std::string> journal;
};

// root
//   a (inactive)
//     a1
//   b
//     b1
TEST_F(ObjectModelTest, HierarchyQueriesWalkDepthFirstAndSkipInactiveUnlessAsked) {
    GameObject& root = Make("root");
    GameObject& a = Make("a", &root);
    GameObject& a1 = Make("a1", &a);
    GameObject& b = Make("b", &root);
    GameObject& b1 = Make("b1", &b);
    for (GameObject* o : {&root, &a, &a1, &b, &b1}) AddProbe(*o, o->Name());
    // Switched off after every probe is in place; a1 keeps its own active flag and is hidden only
    // through a.
    a.SetActive(false);

    EXPECT_EQ(Labels(root.GetComponentsInChildren<Probe>()),
              (std::vector<std::string>{"root", "b", "b1"}));
    EXPECT_EQ(Labels(root.GetComponentsInChildren<Probe>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "b1"}));
    EXPECT_FALSE(a1.ActiveInHierarchy());
    EXPECT_TRUE(a1.ActiveSelf());
    // The search starts at a1 itself and goes up: a1 and a are both inactive in the hierarchy, so
    // root is the first match.
    EXPECT_EQ(a1.GetComponentInParent<Probe>()->label, "root") << "inactive objects are skipped";
    EXPECT_EQ(a1.GetComponentInParent<Probe>(true)->label, "a1");
    EXPECT_EQ(b1.GetComponentInParent<Probe>()->label, "b1");
    EXPECT_EQ(scene.Find("a1"), nullptr);
    EXPECT_EQ(scene.Find("a1", true), &a1);
    // The path is relative to the transform it is called on, so root's own name is not part of it.
    EXPECT_EQ(root.GetTransform().Find("b/b1"), &b1.GetTransform());
}

TEST_F(ObjectModelTest, ComponentsAreFoundByBaseType) {
    GameObject& o = Make("o");
    o.AddComponent<Special>().label = "special";
    EXPECT_EQ(o.GetComponent<Probe>()->label, "special");
    // Looking up by the type object of Probe returns the same component, and GetType reports its
    // actual type, not the one asked for.
    EXPECT_EQ(o.GetComponent(Probe::StaticType())->GetType().name, "Special");
    EXPECT_EQ(o.GetComponent<Linker>(), nullptr);
}

TEST_F(ObjectModelTest, SiblingOrderCanBeChanged) {
    GameObject& root = Make("root");
    GameObject& a = Make("a", &root);
    GameObject& b = Make("b", &root);
    GameObject& c = Make("c", &root);
    // The order goes from a, b, c to c, a, b, which puts a at index 1.
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 1);
    // Now c, b, a: b moves up to index 1 and a takes index 2. Index 3 is past the end and gives
    // null instead of failing.
    a.GetTransform().SetAsLastSibling();
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 1);
    EXPECT_EQ(root.GetTransform().GetChild(2), &a.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(3), nullptr);
}

TEST_F(ObjectModelTest, SetParentKeepsWorldOrLocalPlacement) {
    GameObject& parent = Make("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    parent.GetTransform().SetLocalScale({2, 2, 2});

    GameObject& kept = Make("kept");
    kept.GetTransform().SetLocalPosition({0, 0, 5});
    // With true the world placement is held and the local one is recomputed: the object stays at z
    // = 5 although its new parent sits at x = 10, turned and scaled.
    kept.GetTransform().SetParent(&parent.GetTransform(), true);
    Vector3 world = kept.GetTransform().Position();
    EXPECT_NEAR(world.x, 0, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);

    GameObject& local = Make("local");
    local.GetTransform().SetLocalPosition({0, 0, 1});
    // With false the local values stay as written and the world placement follows from the parent.
    local.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_EQ(local.GetTransform().LocalPosition(), (Vector3{0, 0, 1}));
    // Rotated 90 degrees about y and scaled by 2: local +z becomes world +x times two.
    world = local.GetTransform().Position();
    // The parent's offset 10 plus the local distance 1 times scale 2 gives 12.
    EXPECT_NEAR(world.x, 12, 1e-4);
    EXPECT_NEAR(world.z, 0, 1e-4);
}

// World placement derived from the parent chain, the way a Transform without a kept placement
// would, to check the kept one against it bit for bit.
Quaternion ChainRotation(const Transform& t) {
    // The parent's rotation stands on the left and the product is built from the root down.
    // Floating-point products depend on grouping, so another order could differ in the last bits
    // and fail the memcmp checks.
    return t.Parent() ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
Vector3 ChainScale(const Transform& t) {
    return t.Parent() ? Vector3::Scale(ChainScale(*t.Parent()), t.LocalScale()) : t.LocalScale();
}
Vector3 ChainPosition(const Transform& t) {
    // Goes through the parent's own TransformPoint, so this checks that Position agrees with the
    // point mapping. The mapping itself is checked against FullTransformPoint.
    return t.Parent() ? t.Parent()->TransformPoint(t.LocalPosition()) : t.LocalPosition();
}

// Points through the chain one level at a time, each level's scale, rotation and offset in
// turn, the way the placement is defined: the kept matrices must agree with it.
Vector3 FullTransformPoint(const Transform& t, Vector3 p) {
    // Scale first, then rotation, then offset; the result is a point in the parent's space and
    // goes up one level at a time until the root.
    Vector3 local = t.LocalRotation() * Vector3::Scale(t.LocalScale(), p) + t.LocalPosition();
    return t.Parent() ? FullTransformPoint(*t.Parent(), local) : local;
}
Vector3 FullInverseTransformPoint(const Transform& t, Vector3 p) {
    // The reverse order: recursion first brings the point down from the world into the parent's
    // space, then offset, rotation and scale are undone at this level.
    Vector3 inParent = t.Parent() ? FullInverseTransformPoint(*t.Parent(), p) : p;
    Vector3 unrotated = t.LocalRotation().Inverse() * (inParent - t.LocalPosition());
    // A zero scale has no inverse. The rule checked here is that such an axis maps back to 0
    // instead of infinity or NaN.
    auto safeDivide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safeDivide(unrotated.x, t.LocalScale().x), safeDivide(unrotated.y, t.LocalScale().y),
            safeDivide(unrotated.z, t.LocalScale().z)};
}

TEST_F(ObjectModelTest, PointsPassEveryLevelOfTheChain) {
    // top (turned, scaled unevenly) > turned (turned, moved: skewed by top's scale) > flat (one
    // axis scaled to zero) > leaf (mirrored); and loose (moved only) > looseLeaf.
    Transform& top = Make("top").GetTransform();
    Transform& turned = Make("turned", &top.GetGameObject()).GetTransform();
    Transform& flat = Make("flat", &turned.GetGameObject()).GetTransform();
    Transform& leaf = Make("leaf", &flat.GetGameObject()).GetTransform();
    top.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    top.SetLocalScale({2, 0.5f, 3});
    top.SetLocalPosition({0, -1, 5});
    turned.SetLocalRotation(Quaternion::Euler({30, -15, 60}));
    turned.SetLocalPosition({1.5f, 0, -2});
    flat.SetLocalScale({3, -0.5f, 0});
    flat.SetLocalPosition({1, 4, 2});
    leaf.SetLocalScale({-1, 2, 1});
    leaf.SetLocalPosition({0.25f, 0, -4});
    Transform& loose = Make("loose").GetTransform();
    Transform& looseLeaf = Make("looseLeaf", &loose.GetGameObject()).GetTransform();
    loose.SetLocalPosition({-7, 2, 0});
    looseLeaf.SetLocalPosition({0, -3, 1});
    const Vector3 points[] = {{1, 2, 3}, {0, 0, 0}, {-1.5f, 0, 2.5f}, {40, -25, 1000}};
    auto near = [](Vector3 a, Vector3 b) {
        // The tolerance grows with the largest component of the expected point and never drops
        // below 1e-5. For a largest component of 1000 it is 0.01, since float error grows with
        // magnitude.
        const float room =
            1e-5f * std::max(1.0f, std::max({std::abs(b.x), std::abs(b.y), std::abs(b.z)}));
        return std::abs(a.x - b.x) <= room && std::abs(a.y - b.y) <= room &&
               std::abs(a.z - b.z) <= room;
    };
    // Both trees are covered: one with turned, skewed, flattened and mirrored levels, and one that
    // only has offsets.
    const Transform* chain[] = {&top, &turned, &flat, &leaf, &loose, &looseLeaf};
    // First with every placement stale, then read again after a change far up the chain.
    for (const char* pass : {"new", "after the top moved"}) {
        for (const Transform* t : chain) {
            for (Vector3 p : points) {
                SCOPED_TRACE(std::string(pass) + " " + t->GetGameObject().Name() + " at " +
                             std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                             std::to_string(p.z));
                EXPECT_TRUE(near(t->TransformPoint(p), FullTransformPoint(*t, p)));
                EXPECT_TRUE(near(t->InverseTransformPoint(p), FullInverseTransformPoint(*t, p)));
            }
        }
        // After the first pass this makes everything below top out of date, so the second pass
        // must see the new offset at all four levels. After the second pass it only repeats the
        // same values.
        top.SetLocalPosition({3, 3, -3});
    }
    // A flattened axis maps back to zero; through a skewed placement and back, a point comes
    // back where it was.
    EXPECT_EQ(flat.InverseTransformPoint({9, 9, 9}).z, 0);
    // The round trip uses turned because none of the scales above it is zero; through flat the z
    // value would be lost.
    const Vector3 back = turned.InverseTransformPoint(turned.TransformPoint({0.5f, -2, 0.75f}));
    EXPECT_TRUE(near(back, {0.5f, -2, 0.75f}));
}

// Guards against a partial refresh: reading a position must not mark the whole placement as up to
// date, or a later write would stop there.
TEST_F(ObjectModelTest, APositionReadAloneFollowsEveryLaterWrite) {
    // Reading only the world position refreshes only that; writes after it must still reach
    // the object, its children and its change count.
    Transform& parent = Make("parent").GetTransform();
    Transform& child = Make("child", &parent.GetGameObject()).GetTransform();
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    child.SetLocalPosition({0, 1, 2});
    // The parent's quarter turn about y takes the child's local z of 2 to world x, so 1 + 2 = 3.
    EXPECT_NEAR(child.Position().x, 3, 1e-5f);
    const uint32_t count = child.ChangeCount();
    (void)parent.Position();
    child.SetLocalPosition({0, 2, 2});
    EXPECT_NEAR(child.Position().y, 2, 1e-5f);
    parent.SetLocalPosition({5, 0, 0});
    (void)parent.Position();
    // The parent was written, read alone and written again, while the child has not been read
    // since the first of those writes. The second write must still reach it: 7 + 2 = 9.
    parent.SetLocalPosition({7, 0, 0});
    const Vector3 moved = child.Position();
    EXPECT_NEAR(moved.x, 9, 1e-5f);
    EXPECT_NEAR(moved.y, 2, 1e-5f);
    EXPECT_NEAR(moved.z, 0, 1e-5f);
    EXPECT_NE(child.ChangeCount(), count);
    // The origin of the child's own space must map exactly to its position, so the two ways of
    // reading it cannot drift apart.
    EXPECT_EQ(child.Position(), child.TransformPoint({}));
}

struct PlacementChange {
    const char* name;
    // root > mid > leaf, and other (a second root); `change` moves one of them.
    std::function<void(Transform& root, Transform& mid, Transform& leaf, Transform& other)> change;
};

// Joins the scene fixture with a change from the table; each entry runs on a newly built tree.
class KeptPlacement : public ObjectModelTest,
                      public ::testing::WithParamInterface<PlacementChange> {};

TEST_P(KeptPlacement, FollowsEveryChangeUpAndDownTheChain) {
    Transform& root = Make("root").GetTransform();
    Transform& mid = Make("mid", &root.GetGameObject()).GetTransform();
    Transform& leaf = Make("leaf", &mid.GetGameObject()).GetTransform();
    Transform& other = Make("other").GetTransform();
    // Hangs below other, which no change in the table moves. It shows that refreshing stays within
    // the affected branch.
    Transform& bystander = Make("bystander", &other.GetGameObject()).GetTransform();
    root.SetLocalPosition({3, -1, 7});
    root.SetLocalRotation(Quaternion::Euler({10, 33, -5}));
    root.SetLocalScale({1.5f, 0.75f, 2});
    mid.SetLocalPosition({0.3f, 2, -4});
    mid.SetLocalRotation(Quaternion::Euler({-20, 5, 71}));
    leaf.SetLocalPosition({1, 1, 1});
    leaf.SetLocalScale({0.5f, 3, 1});
    other.SetLocalPosition({-6, 0, 2});
    other.SetLocalRotation(Quaternion::Euler({0, -45, 0}));
    // Read first, so that the change has kept values to make stale.
    (void)leaf.Position();
    (void)bystander.Position();
    // Taken after the first reads and before the change, so that any difference later comes from
    // the change alone.
    const uint32_t leafCount = leaf.ChangeCount();
    const uint32_t bystanderCount = bystander.ChangeCount();

    GetParam().change(root, mid, leaf, other);

    for (const Transform* t : {&root, &mid, &leaf}) {
        const std::string& name = t->GetGameObject().Name();
        Vector3 position = ChainPosition(*t), scale = ChainScale(*t);
        Quaternion rotation = ChainRotation(*t);
        // A comparison of bytes, stricter than ==: a rounding difference in the last bit fails,
        // and so does -0 in place of 0. The expected values are computed from the local ones at
        // this point, after the change.
        EXPECT_EQ(std::memcmp(&position, &ValueOf(t->Position()), sizeof position), 0) << name;
        EXPECT_EQ(std::memcmp(&scale, &ValueOf(t->LossyScale()), sizeof scale), 0) << name;
        EXPECT_EQ(std::memcmp(&rotation, &ValueOf(t->Rotation()), sizeof rotation), 0) << name;
    }
    EXPECT_NE(leaf.ChangeCount(), leafCount) << "the leaf lies below what changed";
    EXPECT_EQ(bystander.ChangeCount(), bystanderCount) << "nothing above the bystander changed";
    // Writing back the values it already has changes nothing below.
    const uint32_t settled = leaf.ChangeCount();
    // Setting an equal value must not count as a change, so code that watches ChangeCount is not
    // woken by writes that do nothing.
    mid.SetLocalPosition(mid.LocalPosition());
    mid.SetLocalRotation(mid.LocalRotation());
    mid.SetLocalScale(mid.LocalScale());
    EXPECT_EQ(leaf.ChangeCount(), settled);
}

// The entries cover each way a placement can go stale: a write to an ancestor, to the object
// itself, a world-space write, a new parent, and a write through reflection.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptPlacement,
    ::testing::Values(PlacementChange{"root moved",
                                      [](Transform& r, Transform&, Transform&, Transform&) {
                                          r.SetLocalPosition({-2, 5, 1});
                                      }},
                      PlacementChange{"root turned",
                                      [](Transform& r, Transform&, Transform&, Transform&) {
                                          r.SetLocalEulerAngles({0, 120, 30});
                                      }},
                      PlacementChange{"root scaled",
                                      [](Transform& r, Transform&, Transform&, Transform&) {
                                          r.SetLocalScale({2, 2, 0.5f});
                                      }},
                      PlacementChange{"mid placed in the world",
                                      [](Transform&, Transform& m, Transform&, Transform&) {
                                          // World values given to an object under a turned and
                                          // scaled root: the setters have to convert them to local
                                          // ones, which the chain functions then read back.
                                          m.SetPosition({9, 9, 9});
                                          m.SetRotation(Quaternion::Euler({45, 0, 0}));
                                      }},
                      PlacementChange{"leaf moved itself",
                                      [](Transform&, Transform&, Transform& l, Transform&) {
                                          l.SetLocalPosition({0, -3, 2});
                                      }},
                      PlacementChange{"mid reparented keeping its world placement",
                                      [](Transform&, Transform& m, Transform&, Transform& o) {
                                          // The leaf's change count must still move here. The
                                          // parent's local values are rewritten and its chain is a
                                          // new one, even though its world placement is meant to
                                          // stay.
                                          m.SetParent(&o, true);
                                      }},
                      PlacementChange{"mid reparented keeping its local placement",
                                      [](Transform&, Transform& m, Transform&, Transform& o) {
                                          m.SetParent(&o, false);
                                      }},
                      PlacementChange{"leaf moved to the scene root",
                                      [](Transform&, Transform&, Transform& l, Transform&) {
                                          // Without a parent the chain functions return the local
                                          // values as they are, so nothing of root or mid may
                                          // remain in the leaf's placement.
                                          l.SetParent(nullptr, false);
                                      }},
                      PlacementChange{"set through the reflected field",
                                      [](Transform& r, Transform&, Transform&, Transform&) {
                                          const FieldInfo* field =
                                              Transform::StaticType().FindField("position");
                                          ASSERT_NE(field, nullptr);
                                          // A free-standing Transform that belongs to no object;
                                          // it only carries the value to be copied.
                                          Transform source;
                                          source.SetLocalPosition({4, 4, 4});
                                          // No setter is called by name on this path. Copying the
                                          // field must still refresh root and everything below it,
                                          // just as SetLocalPosition does.
                                          field->Copy(static_cast<Component*>(&r),
                                                      static_cast<const Component*>(&source));
                                      }}),
    testing::CaseName());

struct LocalRewrite {
    const char* name;
    // Writes to `node` (under a turned, scaled parent, with a child), read in between.
    std::function<void(Transform& node)> writes;
};

// Compares an object that was rewritten between reads with one that was only written, so a
// leftover of an earlier read shows up as a difference.
class RewrittenPlacement : public ObjectModelTest,
                           public ::testing::WithParamInterface<LocalRewrite> {};

TEST_P(RewrittenPlacement, MatchesAFreshObjectWithTheSameLocalPlacement) {
    // An object's own rotation and scale may be rewritten after its placement was read: every
    // read after that must be what a new object given the same local values reads.
    auto build = [this](const std::string& name) {
        Transform& parent = Make(name + " parent").GetTransform();
        Transform& node = Make(name, &parent.GetGameObject()).GetTransform();
        Make(name + " child", &node.GetGameObject()).GetTransform().SetLocalPosition({1, -2, 3});
        parent.SetLocalRotation(Quaternion::Euler({15, -40, 5}));
        parent.SetLocalScale({2, 0.5f, 1.5f});
        parent.SetLocalPosition({-3, 1, 8});
        node.SetLocalRotation(Quaternion::Euler({0, 30, 10}));
        node.SetLocalScale({1, 3, 0.25f});
        node.SetLocalPosition({0.5f, 0, -1});
        return &node;
    };
    Transform& node = *build("node");
    GetParam().writes(node);
    // Built after the writes and not read until the comparison, so it has no earlier result that
    // could be out of date. Taking over the node's final local values makes both chains equal.
    Transform& fresh = *build("fresh");
    fresh.SetLocalPosition(node.LocalPosition());
    fresh.SetLocalRotation(node.LocalRotation());
    fresh.SetLocalScale(node.LocalScale());
    // Bitwise again: a refreshed placement must go through the same arithmetic as a new one, not
    // merely come close.
    auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const Vector3 point{0.75f, -1.5f, 2};
    EXPECT_TRUE(same(node.TransformPoint(point), fresh.TransformPoint(point)));
    EXPECT_TRUE(same(node.InverseTransformPoint(point), fresh.InverseTransformPoint(point)));
    // The child is checked as well, because its placement derives from the node's and must be
    // refreshed along with it.
    const Transform& child = *node.GetChild(0);
    const Transform& freshChild = *fresh.GetChild(0);
    EXPECT_TRUE(same(child.Position(), freshChild.Position()));
    EXPECT_TRUE(same(child.TransformPoint(point), freshChild.TransformPoint(point)));
    EXPECT_TRUE(same(child.InverseTransformPoint(point), freshChild.InverseTransformPoint(point)));
}

// Reads the placement every way a reader can, so that whatever is kept of it is up to date.
void ReadAll(const Transform& t) {
    (void)t.TransformPoint({1, 2, 3});
    (void)t.InverseTransformPoint({1, 2, 3});
    (void)t.GetChild(0)->InverseTransformPoint({3, 2, 1});
}

// Most entries read through ReadAll before the last write, so that there is something to refresh;
// the differences lie in which part is written and how often it is read in between.
INSTANTIATE_TEST_SUITE_P(
    Writes, RewrittenPlacement,
    ::testing::Values(LocalRewrite{"turned after a read",
                                   [](Transform& t) {
                                       ReadAll(t);
                                       t.SetLocalRotation(Quaternion::Euler({70, 0, -20}));
                                   }},
                      LocalRewrite{"scaled after a read",
                                   [](Transform& t) {
                                       ReadAll(t);
                                       // The negative x scale also mirrors the node, so the sign
                                       // has to reach the inverse mapping and the child.
                                       t.SetLocalScale({-2, 1, 4});
                                   }},
                      LocalRewrite{"moved after a read, then turned",
                                   [](Transform& t) {
                                       ReadAll(t);
                                       t.SetLocalPosition({4, 4, 0});
                                       // A second read between the two writes: the rotation then
                                       // has to refresh a placement that was itself already
                                       // refreshed once.
                                       ReadAll(t);
                                       t.SetLocalRotation(Quaternion::Euler({0, -90, 0}));
                                   }},
                      LocalRewrite{"scaled flat, read, scaled back",
                                   [](Transform& t) {
                                       // With x scaled to 0 the inverse mapping is degenerate when
                                       // it is read. Restoring the scale that build gave must
                                       // bring back a full inverse, with no zeros left from the
                                       // flat state.
                                       t.SetLocalScale({0, 1, 1});
                                       ReadAll(t);
                                       t.SetLocalScale({1, 3, 0.25f});
                                   }},
                      LocalRewrite{"placed in the world after a read",
                                   [](Transform& t) {
                                       ReadAll(t);
                                       // The world setters work from the parent's placement and
                                       // the node's own; the read between them makes sure that the
                                       // second one does not rely on values from before the first.
                                       t.SetRotation(Quaternion::Euler({5, 5, 5}));
                                       ReadAll(t);
                                       t.SetPosition({10, 0, 0});
                                   }}),
    testing::CaseName());

TEST_F(ObjectModelTest, LifecycleRunsAwakeAtCreationStartBeforeFirstUpdate) {
    GameObject& o = Make("o");
    AddProbe(o, "p");  // journal set after Awake: awake is checked below on a hidden object
    // Two frames give one Start, ahead of the first Update, and then one Update per frame.
    Step(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Start", "p.Update", "p.Update"}));
}

TEST_F(ObjectModelTest, InactiveObjectsWakeWhenFirstShownParentsFirst) {
    GameObject& parent = Make("parent");
    // Hidden before the child and the probes exist, so no Awake has run when AddProbe attaches the
    // journal, and the wake-up can be recorded in full.
    parent.SetActive(false);
    GameObject& child = Make("child", &parent);
    AddProbe(parent, "parent");
    AddProbe(child, "child");
    // A frame on a hidden tree makes no lifecycle calls at all, neither Start nor Update.
    Step();
    EXPECT_TRUE(journal.empty());
    // The Awake calls come from within SetActive, with no frame in between, and the parent's comes
    // before the child's.
    parent.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.Awake", "child.Awake"}));
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(journal.size(), 2u) << "Awake runs once";
}

TEST_F(ObjectModelTest, DestroyTakesEffectAtTheEndOfTheFrameAndNullsHandles) {
    GameObject& parent = Make("parent");
    GameObject& child = Make("child", &parent);
    Probe& probe = AddProbe(child, "child");
    // Handles notice the death of their target. The plain references above must not be used after
    // the frame in which the objects die.
    Handle<GameObject> parentHandle(&parent);
    Handle<Probe> probeHandle(&probe);
    journal.clear();

    scene.Destroy(parent);
    EXPECT_TRUE(parentHandle) << "still alive until the frame ends";
    Step();
    EXPECT_EQ(parentHandle, nullptr);
    EXPECT_EQ(probeHandle, nullptr);
    EXPECT_FALSE(probeHandle);
    // Destroy only marks the object: the child still gets its Start and Update in that frame, and
    // OnDestroy follows at the end. Destroying the parent is enough to take the child along.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child.Start", "child.Update", "child.OnDestroy"}));
    EXPECT_EQ(scene.Find("child", true), nullptr);
}

// Moving an object into a dying subtree once left it with a freed parent, and moving one out
// left the scene listing a freed object; the dying subtree now stays as it was.
TEST_F(ObjectModelTest, AnOnDestroyCannotMoveObjectsIntoOrOutOfTheDyingSubtree) {
    GameObject& dying = Make("dying");
    GameObject& inside = Make("inside", &dying);
    GameObject& outside = Make("outside");
    outside.GetTransform().SetLocalPosition({1, 2, 3});
    dying.GetTransform().SetLocalPosition({10, 0, 0});
    Rehomer& rehomer = dying.AddComponent<Rehomer>();
    // The outside object is to be drawn in and the inner one sent out; the new object is made by
    // Rehomer itself.
    rehomer.bringIn = &outside.GetTransform();
    rehomer.sendOut = &inside.GetTransform();
    Handle<GameObject> insideHandle(&inside);
    Handle<GameObject> outsideHandle(&outside);
    const std::size_t before = scene.ObjectCount();

    scene.Destroy(dying);
    // Destruction happens at the end of this frame, and Rehomer's OnDestroy tries its moves in the
    // middle of it.
    Step();
    EXPECT_FALSE(insideHandle) << "a dying child dies with its subtree";
    ASSERT_TRUE(outsideHandle) << "an outside object is not drawn into the dying subtree";
    EXPECT_EQ(outside.GetTransform().Parent(), nullptr);
    EXPECT_EQ(outside.GetTransform().Position(), (Vector3{1, 2, 3}));
    GameObject* late = scene.Find("late");
    ASSERT_NE(late, nullptr) << "an object made under a dying one stays at the root";
    EXPECT_EQ(late->GetTransform().Parent(), nullptr);
    // Two objects die, dying and inside, and one is added, late; outside counts as before.
    EXPECT_EQ(scene.ObjectCount(), before - 2 + 1);
    std::vector<std::string> roots;
    // The list of roots has to hold exactly the survivors, in this order, with no entry left for
    // the dead root or its child.
    for (Transform* root : scene.Roots()) roots.push_back(root->GetGameObject().Name());
    EXPECT_EQ(roots, (std::vector<std::string>{"outside", "late"}));
    // One more frame over what is left, without checks of its own: it only has to run through
    // after the destruction.
    Step();
}

TEST_F(ObjectModelTest, DelayedDestroyWaitsForScaledTime) {
    GameObject& o = Make("o");
    Handle<GameObject> handle(&o);
    scene.Destroy(o, 0.5f);
    // At 0.4 of 0.5 seconds the object is still alive. The full second at time scale 0 adds
    // nothing, and the last 0.2 bring the total to 0.6, past the delay.
    StepSeconds(0.4f);
    EXPECT_TRUE(handle);
    scene.GetTime().SetTimeScale(0);
    StepSeconds(1.0f);
    EXPECT_TRUE(handle) << "delayed destroys count scaled time";
    scene.GetTime().SetTimeScale(1);
    StepSeconds(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(ObjectModelTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& o = Make("o");
    Probe& probe = AddProbe(o, "p");
    Handle<Probe> handle(&probe);
    scene.Destroy(probe);
    scene.Destroy(o.GetTransform());  // ignored: an object always has its transform
    Step();
    EXPECT_FALSE(handle);
    EXPECT_EQ(o.GetComponent<Probe>(), nullptr);
    // The one component left is the transform, which Components also lists.
    EXPECT_EQ(o.Components().size(), 1u);
}

TEST_F(ObjectModelTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    GameObject& outside = Make("outside");
    Probe& outsideProbe = AddProbe(outside, "outside");

    GameObject& tmpl = scene.CreateTemplate("Thing");
    // Being created below a template makes the part a template too, without a flag of its own
    // being set.
    GameObject& part = scene.CreateObject("Part", &tmpl.GetTransform());
    EXPECT_TRUE(part.IsTemplate());
    part.GetTransform().SetLocalPosition({0, 1, 0});
    auto& innerProbe = part.AddComponent<Probe>();
    innerProbe.label = "inner";
    auto& linker = tmpl.AddComponent<Linker>();
    // Together these cover both cases: references to objects inside the copied tree, which must be
    // redirected to the clone's parts, and one to an object outside, which must stay.
    linker.object = Handle<GameObject>(&part);
    linker.probe = Handle<Probe>(&innerProbe);
    linker.transforms = {Handle<Transform>(&part.GetTransform()),
                         Handle<Transform>(&outside.GetTransform())};
    // The listener's target is the linker itself, so an event copied without remapping would go on
    // calling the original.
    linker.onPing.AddSceneListener(&linker, Linker::StaticType().FindOperation("Ping"), {}, false);
    linker.pings = 7;  // not reflected: not copied

    GameObject& holder = Make("holder");
    holder.GetTransform().SetLocalPosition({0, 0, 10});
    // No placement is given, so the template's local values apply below holder.
    GameObject& copy = scene.Instantiate(tmpl, &holder.GetTransform());

    EXPECT_EQ(copy.Name(), "Thing(Clone)");
    EXPECT_FALSE(copy.IsTemplate());
    auto* copiedLinker = copy.GetComponent<Linker>();
    ASSERT_NE(copiedLinker, nullptr);
    // Only the root of the copy gets the "(Clone)" suffix; the part keeps its name and can be
    // found by it.
    GameObject* copiedPart = copy.GetTransform().Find("Part")
                                 ? &copy.GetTransform().Find("Part")->GetGameObject()
                                 : nullptr;
    ASSERT_NE(copiedPart, nullptr);
    EXPECT_EQ(copiedLinker->object.Get(), copiedPart);
    EXPECT_EQ(copiedLinker->probe.Get(), copiedPart->GetComponent<Probe>());
    EXPECT_EQ(copiedLinker->probe->label, "inner");
    EXPECT_EQ(copiedLinker->transforms[0].Get(), &copiedPart->GetTransform());
    EXPECT_EQ(copiedLinker->transforms[1].Get(), &outside.GetTransform())
        << "outside the tree: kept";
    EXPECT_EQ(copiedLinker->pings, 0);
    // Takes the clone from 0 to 1 while the original stays at 7, which shows that the call reached
    // the clone only.
    copiedLinker->onPing.Raise();
    EXPECT_EQ(copiedLinker->pings, 1) << "the copy's scene listener points at the copy";
    EXPECT_EQ(linker.pings, 7);
    // The holder's z of 10 and the part's own y of 1; the template root adds no offset.
    EXPECT_EQ(copiedPart->GetTransform().Position(), (Vector3{0, 1, 10}));
    EXPECT_NE(&outsideProbe, nullptr);
}

TEST_F(ObjectModelTest, InstantiateAtAPlacementAndKeepingWorldPlacement) {
    GameObject& tmpl = scene.CreateTemplate("T");
    tmpl.GetTransform().SetLocalPosition({1, 2, 3});
    GameObject& parent = Make("parent");
    parent.GetTransform().SetLocalPosition({0, 0, 100});

    // With true the template's own position is taken as a world position, so the parent's z of 100
    // does not show in it.
    GameObject& kept = scene.Instantiate(tmpl, &parent.GetTransform(), true);
    EXPECT_EQ(kept.GetTransform().Position(), (Vector3{1, 2, 3}));
    // With false it is taken as a local position: 3 + 100 gives z = 103.
    GameObject& local = scene.Instantiate(tmpl, &parent.GetTransform(), false);
    EXPECT_EQ(local.GetTransform().Position(), (Vector3{1, 2, 103}));
    // An explicit position is a world position even when a parent is given, so the local z becomes
    // 5 - 100 = -95.
    GameObject& placed =
        scene.Instantiate(tmpl, {5, 5, 5}, Quaternion::Identity(), &parent.GetTransform());
    EXPECT_EQ(placed.GetTransform().Position(), (Vector3{5, 5, 5}));
    EXPECT_EQ(placed.GetTransform().LocalPosition(), (Vector3{5, 5, -95}));
}

// Makes a copy of a template from its Awake, as start-up code does.
class Spawner : public Probe {
  public:
    SIZEWAY_COMPONENT(Spawner, Probe)
    GameObject* original = nullptr;
    void Awake() override {
        // The two notes bracket the Instantiate call. An Awake of another journalled object that
        // ran inside it would appear between them.
        Note("Awake begin");
        GetScene().Instantiate(*original, {0, 0, 7}, Quaternion::Identity());
        Note("Awake end");
    }
};

class PositionProbe : public Probe {
  public:
    SIZEWAY_COMPONENT(PositionProbe, Probe)
    Vector3 positionAtAwake;
    void Awake() override {
        // Read inside Awake, so it records where the object stood at that moment; a placement
        // applied only afterwards would not show here.
        positionAtAwake = GetTransform().Position();
        Probe::Awake();
    }
};

TEST_F(ObjectModelTest, ACopyMadeDuringStartUpWakesAloneAndAlreadyPlaced) {
    GameObject& tmpl = scene.CreateTemplate("T");
    tmpl.AddComponent<PositionProbe>().label = "copy";
    // Holds back the Awake calls until EndBuild. Without this, Spawner would wake inside
    // AddComponent, before original is set, and would dereference null.
    scene.BeginBuild();
    auto& spawner = Make("spawner").AddComponent<Spawner>();
    spawner.label = "spawner";
    spawner.journal = &journal;
    spawner.original = &tmpl;
    AddProbe(Make("later"), "later");
    // Wakes the waiting objects in the order they were made: spawner first, then later.
    scene.EndBuild();
    // The copy leaves no entry here, as its journal is null; the position checked below shows that
    // it woke.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"spawner.Awake begin", "spawner.Awake end", "later.Awake"}))
        << "the copy wakes alone, not the objects still waiting for the start-up pass";
    GameObject* copy = scene.Find("T(Clone)");
    ASSERT_NE(copy, nullptr);
    // A z of 7 means that the copy had its requested placement before its Awake ran.
    EXPECT_EQ(copy->GetComponent<PositionProbe>()->positionAtAwake, (Vector3{0, 0, 7}));
}

TEST_F(ObjectModelTest, TemplatesNeverWakeAndCopiesWakeOnce) {
    GameObject& tmpl = scene.CreateTemplate("T");
    AddProbe(tmpl, "t");
    // Even with an active probe and a journal attached, a template takes no part in the frame.
    Step();
    EXPECT_TRUE(journal.empty());
    GameObject& copy = scene.Instantiate(tmpl);
    // Set only after Instantiate has returned, so the copy's Awake goes unrecorded and the journal
    // begins with Start. The label "t" came over with the copy because it is reflected.
    copy.GetComponent<Probe>()->journal = &journal;  // journal pointer is not reflected
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"t.Start", "t.Update"}));
    // The copy does not match this name either, since Instantiate adds a suffix to it.
    EXPECT_EQ(scene.Find("T"), nullptr) << "templates are not scene objects";
}

}  // namespace
}  // namespace sizeway
