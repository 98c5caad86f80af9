// Fields reached through their records (an offset from the owner's root, or the owner's
// accessors): every kind of value lands in its own member, through a base type's description
// as well, and a tree copy points the references that lead inside the copy at the copies.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/object/Scene.h"
#include "core/reflect/EnumList.h"
#include "core/reflect/Reflection.h"

namespace sizeway {

// The gap between 0 and 3 tells an enumerator's value from its place in the list: Square is
// second, yet the text that WriteSign gives must hold 3, not 1.
#define SIZEWAY_TEST_SHAPE_MEMBERS(X) X(Round, 0) X(Square, 3)
SIZEWAY_ENUM(Shape, int, SIZEWAY_TEST_SHAPE_MEMBERS)

namespace {

// A record without a Component root. Sign keeps these in a vector, so reading has to create the
// elements as well as fill them. The written text follows the order of Describe, at before reach.
struct Hook {
    SIZEWAY_RECORD(Hook)
    Handle<Transform> at;
    float reach = 0;
    static void Describe(TypeBuilder<Hook>& type) {
        type.Field("at", &Hook::at).Field("reach", &Hook::reach);
    }
};

// A base that comes before Component, so that the Component part of a plate does not begin
// where the plate does: a field's place must be counted from the Component part.
struct Badge {
    virtual ~Badge() = default;
    // Not described, so reading, writing and copying by fields must leave it alone. The tests
    // compare it with 0.5 to notice a write counted from the start of the plate.
    double shine = 0.5;
};

class Plate : public Badge, public Component {
  public:
    SIZEWAY_COMPONENT(Plate, Component)
    int number = 0;
    Shape shape = Shape::Round;
    // Counts the calls of Press. Describe does not list it, so it is absent from the JSON and
    // stays 0 when a sign is read.
    int pressed = 0;
    void Press() { ++pressed; }
    static void Describe(TypeBuilder<Plate>& type) {
        type.Field("number", &Plate::number)
            .Field("shape", &Plate::shape)
            .Operation("Press", &Plate::Press);
    }
};

class Sign : public Plate {
  public:
    SIZEWAY_COMPONENT(Sign, Plate)
    std::string text;
    Color tint{1, 1, 1, 1};
    std::vector<Hook> hooks;
    Handle<GameObject> post;
    Handle<Plate> plate;
    EventChannel<> onRead;
    float Height() const { return height_; }
    // The height property is described through this setter, so a value that is read meets the
    // clamp: -2 would become 0, while 3.5 stays 3.5.
    void SetHeight(float height) { height_ = height < 0 ? 0 : height; }
    // Plate's fields precede these in the written text, because SIZEWAY_COMPONENT names Plate as
    // the base. Optional applies to the field named just before it, here post and then plate.
    static void Describe(TypeBuilder<Sign>& type) {
        type.Field("text", &Sign::text)
            .Field("tint", &Sign::tint)
            .Field("hooks", &Sign::hooks)
            .Field("post", &Sign::post)
            .Optional()
            .Field("plate", &Sign::plate)
            .Optional()
            .Field("onRead", &Sign::onRead)
            .Property("height", &Sign::Height, &Sign::SetHeight);
    }

  private:
    float height_ = 1;
};

// Reads `text` into `sign` as the scene loader reads a component's fields; the faults.
std::vector<std::string> ReadSign(const std::string& text, Sign& sign) {
    // This context is given no scene, so a null reference can be read but a named one is reported
    // as a fault. The text itself must be valid JSON, since parse throws otherwise.
    ReadContext context("sign.json");
    // The cast is needed because Badge comes first in the object: static_cast moves the address to
    // the Component part. Passing &sign unconverted to an untyped pointer would shift the fields
    // by the size of the Badge part.
    ReadFields(nlohmann::json::parse(text), Sign::StaticType(), static_cast<Component*>(&sign),
               context);
    return context.Errors();
}

std::string WriteSign(const Sign& sign) {
    JsonWriter out;
    // The same root as in ReadSign, so that both directions find a field at the same place.
    WriteFields(out, Sign::StaticType(), static_cast<const Component*>(&sign));
    return out.Take();
}

TEST(FieldRecordTest, EveryKindOfFieldLandsInItsOwnMemberThroughTheBaseDescription) {
    Scene scene;
    Sign& sign = scene.CreateObject("Sign").AddComponent<Sign>();
    // One object mixes Plate's keys with Sign's. The first hook leaves out "at" and the second
    // sets it to null; both must end up as an empty handle.
    ASSERT_EQ(ReadSign(R"({"number":7,"shape":"Square","text":"Exit","tint":"#ff000080",)"
                       R"("hooks":[{"reach":2},{"reach":0.5,"at":null}],"post":null,)"
                       R"("height":3.5})",
                       sign),
              std::vector<std::string>{});
    EXPECT_EQ(sign.number, 7);
    EXPECT_EQ(sign.shape, Shape::Square);
    EXPECT_EQ(sign.text, "Exit");
    EXPECT_EQ(sign.tint.r, 1);
    // The last two hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.50196, which
    // the text below shows as 0.5019608.
    EXPECT_NEAR(sign.tint.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(sign.hooks.size(), 2u);
    EXPECT_EQ(sign.hooks[0].reach, 2);
    EXPECT_EQ(sign.hooks[1].reach, 0.5f);
    EXPECT_EQ(sign.Height(), 3.5f);
    EXPECT_EQ(sign.shine, 0.5) << "the base before Component is left alone";
    EXPECT_EQ(sign.pressed, 0);
    // Writing does not mirror the input: the shape goes out as its number, the tint as four
    // numbers instead of hex, and plate appears as null although the input never named it.
    EXPECT_EQ(WriteSign(sign),
              R"({"number":7,"shape":3,"text":"Exit","tint":[1,0,0,0.5019608],)"
              R"("hooks":[{"at":null,"reach":2},{"at":null,"reach":0.5}],"post":null,)"
              R"("plate":null,"onRead":0,"height":3.5})");

    Sign& copy = scene.CreateObject("Copy").AddComponent<Sign>();
    // The fields visited must include those of Plate, or number and shape would keep their
    // defaults in the copy and the two texts would differ.
    Sign::StaticType().ForEachField([&](const FieldInfo& field) {
        // The destination comes first and the source second. Both need the cast to the Component
        // part, as in ReadSign.
        field.Copy(static_cast<Component*>(&copy), static_cast<const Component*>(&sign));
    });
    EXPECT_EQ(WriteSign(copy), WriteSign(sign));
    EXPECT_EQ(copy.shine, 0.5);
}

// A faulty value leaves its field as it was and names its place; the fields around it are read.
TEST(FieldRecordTest, AFaultyValueKeepsItsFieldAndNamesItsPlace) {
    struct Case {
        const char* text;
        const char* fault;
    };
    // Each text has one faulty value and one good "text", which shows that reading goes on after a
    // fault. Places in a list count from 0, so the second hook is /hooks/1.
    const Case cases[] = {
        {R"({"shape":"Oval","text":"kept"})",
         "sign.json: /shape: expected a Shape (Round, Square), got a string \"Oval\""},
        {R"({"number":"one","text":"kept"})",
         "sign.json: /number: expected an integer, got a string \"one\""},
        {R"({"height":"tall","text":"kept"})",
         "sign.json: /height: expected a number, got a string \"tall\""},
        {R"({"hooks":[{"reach":1},{"reach":[]}],"text":"kept"})",
         "sign.json: /hooks/1/reach: expected a number, got an array"},
        {R"({"post":"Somewhere","text":"kept"})",
         "sign.json: /post: references can only be read in a scene"},
        {R"({"onRead":[],"text":"kept"})",
         "sign.json: /onRead: event bindings can only be read in a scene"},
    };
    for (const Case& c : cases) {
        Scene scene;
        Sign& sign = scene.CreateObject("Sign").AddComponent<Sign>();
        // These differ from the defaults 0, Round and 1, so a field that was reset instead of kept
        // would be noticed too.
        sign.number = 4;
        sign.shape = Shape::Square;
        sign.SetHeight(2);
        // Comparing whole lists also proves that a case reports exactly one fault.
        EXPECT_EQ(ReadSign(c.text, sign), std::vector<std::string>{c.fault}) << c.text;
        EXPECT_EQ(sign.number, 4) << c.text;
        EXPECT_EQ(sign.shape, Shape::Square) << c.text;
        EXPECT_EQ(sign.Height(), 2) << c.text;
        EXPECT_EQ(sign.text, "kept") << c.text;
    }
}

TEST(FieldRecordTest, AnOperationOfTheBaseIsCalledOnTheDerivedComponent) {
    Scene scene;
    Sign& sign = scene.CreateObject("Sign").AddComponent<Sign>();
    // Press is described by Plate alone, so the lookup in Sign's type has to go on to the base
    // type.
    const OperationInfo* press = Sign::StaticType().FindOperation("Press");
    ASSERT_NE(press, nullptr);
    press->Invoke(sign, Argument{});
    EXPECT_EQ(sign.pressed, 1);
    EXPECT_EQ(sign.shine, 0.5);
}

// A template: a crate whose sign points at the crate, at the plate of its own lid, through hooks
// at the lid and at a pole outside, and calls the lid's plate and the pole's plate.
class TreeCopyTest : public ::testing::Test {
  protected:
    // Members are initialized in the order they are declared, not in the order written here: scene
    // must come first, and crate before lid, whose parent it is. Keep both orders alike when
    // adding one.
    TreeCopyTest()
        : pole(scene.CreateObject("Pole")),
          polePlate(pole.AddComponent<Plate>()),
          crate(scene.CreateTemplate("Crate")),
          lid(scene.CreateObject("Lid", &crate.GetTransform())),
          lidPlate(lid.AddComponent<Plate>()),
          sign(crate.AddComponent<Sign>()) {
        sign.post = Handle<GameObject>(&crate);
        sign.plate = Handle<Plate>(&lidPlate);
        // The three hooks cover a target inside the crate, one outside and none. The reaches 1, 2
        // and 3 tell them apart.
        sign.hooks = {{Handle<Transform>(&lid.GetTransform()), 1},
                      {Handle<Transform>(&pole.GetTransform()), 2},
                      {Handle<Transform>(), 3}};
        // One OperationInfo serves both listeners; it belongs to the type, and the target is
        // passed separately.
        const OperationInfo* press = Plate::StaticType().FindOperation("Press");
        sign.onRead.AddSceneListener(&lidPlate, press, {}, false);
        sign.onRead.AddSceneListener(&polePlate, press, {}, false);
    }

    Scene scene;
    GameObject& pole;
    Plate& polePlate;
    GameObject& crate;
    GameObject& lid;
    Plate& lidPlate;
    Sign& sign;
};

TEST_F(TreeCopyTest, ReferencesInsideTheCopiedTreeLeadToTheCopiesAndOthersStay) {
    // Two copies: the second must not see the pairs of the first.
    GameObject& first = scene.Instantiate(crate);
    GameObject& second = scene.Instantiate(crate);
    for (GameObject* copy : {&first, &second}) {
        Sign* copied = copy->GetComponent<Sign>();
        ASSERT_NE(copied, nullptr);
        Transform* copiedLid = copy->GetTransform().Find("Lid");
        ASSERT_NE(copiedLid, nullptr);
        Plate* copiedPlate = copiedLid->GetGameObject().GetComponent<Plate>();
        EXPECT_EQ(copied->post.Get(), copy) << "the copied root";
        EXPECT_EQ(copied->plate.Get(), copiedPlate) << "a component inside";
        ASSERT_EQ(copied->hooks.size(), 3u);
        EXPECT_EQ(copied->hooks[0].at.Get(), copiedLid) << "a record's reference inside";
        EXPECT_EQ(copied->hooks[1].at.Get(), &pole.GetTransform()) << "outside: kept";
        EXPECT_EQ(copied->hooks[2].at.Get(), nullptr) << "none: kept";
        EXPECT_EQ(copied->hooks[2].reach, 3);
        // Runs both copied listeners, one on the copied lid's plate and one on the pole's.
        copied->onRead.Raise();
        EXPECT_EQ(copiedPlate->pressed, 1) << "the listener inside now calls the copy";
    }
    // Each of the two copies raised its channel once, so the pole, which they share, counts 2.
    EXPECT_EQ(polePlate.pressed, 2) << "the listener outside stays with the pole";
    EXPECT_EQ(lidPlate.pressed, 0) << "the template's own lid is never called";
    EXPECT_EQ(sign.hooks[0].at.Get(), &lid.GetTransform()) << "the original is left as it was";
}

TEST_F(TreeCopyTest, ACopyOfACopyLeadsToItsOwnTree) {
    GameObject& first = scene.Instantiate(crate);
    // The source is now an ordinary object whose references were already redirected once. They
    // must lead on to the new tree and not stay with first.
    GameObject& again = scene.Instantiate(first);
    Sign* copied = again.GetComponent<Sign>();
    ASSERT_NE(copied, nullptr);
    Transform* againLid = again.GetTransform().Find("Lid");
    ASSERT_NE(againLid, nullptr);
    EXPECT_EQ(copied->post.Get(), &again);
    EXPECT_EQ(copied->plate.Get(), againLid->GetGameObject().GetComponent<Plate>());
    EXPECT_EQ(copied->hooks[0].at.Get(), againLid);
    EXPECT_EQ(copied->hooks[1].at.Get(), &pole.GetTransform());
}

TEST(RemapTableTest, FindsEveryPairAndNothingElse) {
    Scene scene;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 40; ++i) objects.push_back(&scene.CreateObject("o"));
    RemapTable table;
    // Added in an order unrelated to the addresses; every other object is mapped.
    for (int i = 39; i >= 0; i -= 2) table.Add(objects[i], objects[(i + 7) % 40]);
    // The table is sealed after the last Add and before the first Find, and again after Clear.
    table.Seal();
    for (int i = 0; i < 40; ++i) {
        // Odd places are mapped, for example 1 to 8 and 39 to 46 % 40 = 6. The targets are all
        // even, so finding a target as if it were a key would fail here.
        EXPECT_EQ(table.Find(objects[i]), i % 2 == 1 ? objects[(i + 7) % 40] : nullptr) << i;
    }
    EXPECT_EQ(table.Find(nullptr), nullptr);
    table.Clear();
    table.Seal();
    EXPECT_EQ(table.Find(objects[1]), nullptr);
}

}  // namespace
}  // namespace sizeway
