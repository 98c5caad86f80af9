/*
 * Turns described records into JSON text and back, and asks component types which references are
 * unset. Item and Root carry the JSON tests: ToJson walks their descriptions in order, and
 * FromJson fills an existing object, so what the text leaves out keeps its value. Faults come back
 * as a list of messages that begin with the name of the source. Anchor and Rope serve the last
 * test, where a scene supplies the targets and destroys them again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/object/Scene.h"
#include "core/reflect/EnumList.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

// Defined from one list, as the game's enumerations are; the gap before Fly is kept in its name.
#define SIZEWAY_TEST_MODE_MEMBERS(X) X(Walk, 0) X(Run, 1) X(Fly, 5)
// Text may name a member, as in "Run", while ToJson writes its number, so Fly goes out as 5 and
// not as its place 2.
SIZEWAY_ENUM(Mode, int, SIZEWAY_TEST_MODE_MEMBERS)

namespace {

// The tests fill items with braces in member order, so reordering the members changes what those
// lists mean, while the order in Describe decides the order of the keys.
struct Item {
    SIZEWAY_RECORD(Item)
    std::string name;
    float progress = 0;
    bool isOpened = false;
    static void Describe(TypeBuilder<Item>& type) {
        type.Field("name", &Item::name)
            .Field("progress", &Item::progress)
            .Field("isOpened", &Item::isOpened);
    }
};

struct Root {
    SIZEWAY_RECORD(Root)
    int coins = 0;
    Mode mode = Mode::Walk;
    Vector3 where;
    std::vector<Item> items;
    static void Describe(TypeBuilder<Root>& type) {
        type.Field("coins", &Root::coins)
            .Field("mode", &Root::mode)
            .Field("where", &Root::where)
            .Field("items", &Root::items);
    }
};

TEST(ReflectionTest, WritesCompactJsonInDeclarationOrder) {
    Root root;
    root.coins = 12;
    root.mode = Mode::Fly;
    root.where = {1, 0.5f, -2};
    root.items = {{"Cap", 0.33f, false}, {"", 1, true}};
    EXPECT_EQ(ToJson(root),
              R"({"coins":12,"mode":5,"where":[1,0.5,-2],"items":[{"name":"Cap","progress":0.33,)"
              R"("isOpened":false},{"name":"","progress":1,"isOpened":true}]})");
}

TEST(ReflectionTest, FloatsReadBackToTheSameBits) {
    // The samples include values without an exact decimal form, a negative zero, and the largest
    // and the smallest normal float, where printing too few digits would change the value.
    const float samples[] = {0.1f,        0.33f, 1.0f / 3.0f,   0.99f,           1e-7f,
                             123456.789f, -0.0f, 3.4028235e38f, 1.17549435e-38f, 0.33f * 3};
    for (float value : samples) {
        Item item{"x", value, false};
        Item back;
        ASSERT_TRUE(FromJson(ToJson(item), back)) << ToJson(item);
        // The bits are compared because == calls -0.0f and 0.0f equal and would miss a lost sign.
        uint32_t a, b;
        std::memcpy(&a, &value, 4);
        std::memcpy(&b, &back.progress, 4);
        EXPECT_EQ(a, b) << ToJson(item);
    }
}

TEST(ReflectionTest, TextIsEscaped) {
    Item item{"say \"hi\"\n\\ \x01 ok", 0, false};
    Item back;
    ASSERT_TRUE(FromJson(ToJson(item), back));
    EXPECT_EQ(back.name, item.name);
    EXPECT_NE(ToJson(item).find(R"(say \"hi\"\n\\ \u0001 ok)"), std::string::npos);
}

TEST(ReflectionTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Root root;
    root.coins = 7;
    // The keys are not in declaration order, and "extra" nests further values that have to be
    // skipped whole. The absent coins keep the 7 set before the call.
    ASSERT_TRUE(FromJson(R"({"items":[{"name":"A"}],"extra":{"deep":[1,2]},"mode":"Run"})", root));
    EXPECT_EQ(root.coins, 7);
    EXPECT_EQ(root.mode, Mode::Run);
    ASSERT_EQ(root.items.size(), 1u);
    EXPECT_EQ(root.items[0].name, "A");
    EXPECT_EQ(root.items[0].progress, 0);
}

TEST(ReflectionTest, FaultsNameThePathAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A fault inside the object begins with its path, while broken JSON or a wrong outermost value
    // has none. The integer 99999999999 is well formed but exceeds a 32-bit int, whose largest
    // value is 2147483647.
    const Case cases[] = {
        {R"({"coins":"many"})", "/coins: expected an integer, got a string \"many\""},
        {R"({"coins":1.5})", "/coins: expected an integer, got the number 1.5"},
        {R"({"mode":"Swim"})", "/mode: expected a Mode (Walk, Run, Fly), got a string \"Swim\""},
        {R"({"where":[1,2]})", "/where: expected an array of 3 numbers"},
        {R"({"items":[{"progress":true}]})", "/items/0/progress: expected a number, got a boolean"},
        {R"({"coins":99999999999})", "/coins: the integer 99999999999 is out of range"},
        {R"({"coins":)", "the text is not valid JSON"},
        {R"([1,2])", "expected an object, got an array"},
    };
    for (const Case& c : cases) {
        Root root;
        std::vector<std::string> errors;
        EXPECT_FALSE(FromJson(c.text, root, &errors, "save.json")) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // prefix.
        EXPECT_EQ(errors[0].rfind("save.json: ", 0), 0u) << errors[0];
    }
}

class Anchor : public Component {
  public:
    SIZEWAY_COMPONENT(Anchor, Component)
    Handle<Transform> pivot;
    float weight = 0;
    static void Describe(TypeBuilder<Anchor>& type) {
        type.Field("pivot", &Anchor::pivot).Field("weight", &Anchor::weight);
    }
};

class Rope : public Anchor {
  public:
    SIZEWAY_COMPONENT(Rope, Anchor)
    Handle<GameObject> end;
    Handle<Anchor> spare;
    // A list of references, left empty by the test and yet not reported, like the event channel
    // below it.
    std::vector<Handle<GameObject>> knots;
    EventChannel<> onSnapped;
    static void Describe(TypeBuilder<Rope>& type) {
        type.Field("end", &Rope::end)
            .Field("spare", &Rope::spare)
            .Optional()
            .Field("knots", &Rope::knots)
            .Field("onSnapped", &Rope::onSnapped);
    }
};

// Only single references count, base fields first; an optional one is never missing, and a
// destroyed target is missing again.
TEST(ReflectionTest, MissingReferencesAreTheRequiredOnesUnsetOrDestroyed) {
    Scene scene;
    Rope& rope = scene.CreateObject("Rope").AddComponent<Rope>();
    const Component* owner = &rope;
    using Names = std::vector<std::string>;
    // pivot comes from Anchor and so precedes end; spare is unset too but optional.
    EXPECT_EQ(Rope::StaticType().MissingReferences(owner), (Names{"pivot", "end"}));
    GameObject& post = scene.CreateObject("Post");
    rope.pivot = &post.GetTransform();
    rope.end = &post;
    EXPECT_EQ(Rope::StaticType().MissingReferences(owner), Names{});
    // Both references led to this one object, one to its transform and one to the object itself,
    // so both names return once it is gone. A frame is run before the check.
    scene.Destroy(post);
    scene.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Rope::StaticType().MissingReferences(owner), (Names{"pivot", "end"}));
}

}  // namespace
}  // namespace sizeway
