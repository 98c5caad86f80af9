/*
 * Checks how a scene loader turns JSON text into live objects, using two small component types
 * made for the purpose. Text goes in through the fixture's Load or straight to the loader, and the
 * tests then inspect the built scene, the collected fault messages and the recorded places of
 * objects in the document. One shared document covers the good case, while a table of faulty
 * documents feeds both a parameterized test and a comparison of two ways of reading. The later
 * tests read from disk and change fields of a loaded scene through textual overrides, expecting a
 * faulty value to change nothing.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/load/SceneLoader.h"
#include "core/load/ScenePlaces.h"
#include "core/object/Hierarchy.h"
#include "core/reflect/Reflection.h"
#include "support/SceneFixture.h"

namespace sizeway {

enum class Shade { Light = 0, Dark = 1 };
// The pointer parameter is unnamed and never read; it only selects this overload for Shade by its
// type. The order of the pairs matters to the tests, because the BadEnum case expects the message
// to list "Light, Dark".
inline const EnumInfo& DescribeEnum(Shade*) {
    static const EnumInfo info{"Shade", {{"Light", 0}, {"Dark", 1}}};
    return info;
}

namespace {

// A component with one field of each kind the tests need: number, enum, string, handle to a
// component, handle to an object, and events with and without an argument.
class Lamp : public Component {
  public:
    SIZEWAY_COMPONENT(Lamp, Component)
    float brightness = 1;
    Shade shade = Shade::Light;
    std::string label;
    // This counter and lastLevel are left out of Describe, so a document cannot set them. A
    // changed value therefore shows that a bound operation really ran.
    int switches = 0;
    float lastLevel = 0;
    // Recorded inside Awake, because a check made after loading could not tell whether next was
    // filled in before or after Awake ran.
    bool awokeWithSwitchTarget = false;
    Handle<Lamp> next;
    Handle<GameObject> anchor;
    EventChannel<> onSwitch;
    EventChannel<float> onLevel;

    void Awake() override { awokeWithSwitchTarget = next != nullptr; }
    void Switch() { ++switches; }
    void SetLevel(float level) { lastLevel = level; }
    // The names given here are the keys a document writes under "fields" and the operations it
    // names in "call". The UnknownField case expects the field names in exactly this order, so
    // adding, renaming or moving a field means updating that message too.
    static void Describe(TypeBuilder<Lamp>& type) {
        type.Field("brightness", &Lamp::brightness)
            .Field("shade", &Lamp::shade)
            .Field("label", &Lamp::label)
            .Field("next", &Lamp::next)
            .Field("anchor", &Lamp::anchor)
            .Field("onSwitch", &Lamp::onSwitch)
            .Field("onLevel", &Lamp::onLevel)
            .Operation("Switch", &Lamp::Switch)
            .Operation("SetLevel", &Lamp::SetLevel);
    }
};

// Holds a handle to a component, while the document gives only the name or path of an object: the
// loader has to find the Lamp on that object, and reports a fault if there is none.
class Plug : public Component {
  public:
    SIZEWAY_COMPONENT(Plug, Component)
    Handle<Lamp> lamp;
    static void Describe(TypeBuilder<Plug>& type) { type.Field("lamp", &Plug::lamp); }
};

// The registry is declared before the loader because members are built in declaration order and
// the loader is constructed from it. The constructor body runs after both, so the tests rely on
// the loader seeing types that are added to the registry later.
class SceneLoaderTest : public testing::SceneFixture {
  protected:
    SceneLoaderTest() {
        types.Add(Lamp::StaticType());
        types.Add(Plug::StaticType());
    }
    // Clears the faults of an earlier call, so errors holds only those of this text. "scene.json"
    // is just the label that messages and places start with; no file is opened. The scene comes
    // from the base fixture.
    bool Load(const std::string& text) {
        errors.clear();
        return loader.LoadText(scene, text, "scene.json", errors);
    }
    // Joins the faults one to a line, both for searching and for showing them when an expectation
    // fails.
    std::string AllErrors() const {
        std::string out;
        for (const auto& e : errors) out += e + "\n";
        return out;
    }
    TypeRegistry types;
    SceneLoader loader{types};
    std::vector<std::string> errors;
};

// A refers to B, which is described after it, so a reference cannot be resolved at the moment it
// is read. Other tests depend on the positions in this text: C is /objects/0/children/2 and "Post
// 1" is /objects/0/children/3, so inserting a child before them or swapping the components of C
// changes the expected places.
const char* const kGoodScene = R"({
  // Comments are allowed, for designers.
  "templates": [
    {"name": "Post", "children": [
      {"name": "Bulb", "position": [0, 2, 0],
       "components": [{"type": "Lamp", "fields": {"label": "bulb", "anchor": "#Post"}}]}
    ]}
  ],
  "objects": [
    {"name": "Street", "children": [
      {"name": "A", "components": [{"type": "Lamp", "fields": {
          "brightness": 0.25, "shade": "Dark", "next": "B",
          "onSwitch": [{"target": "B", "call": "Switch"}],
          "onLevel": [{"target": "B", "call": "SetLevel"},
                      {"target": "Street/C", "call": "SetLevel", "arg": 3}]}}]},
      {"name": "B", "active": false, "components": [{"type": "Lamp"}]},
      {"name": "C", "components": [{"type": "Lamp"}, {"type": "Plug", "fields": {"lamp": "A"}}]},
      {"instance": "Post", "name": "Post 1", "position": [0, 0, 10],
       "fields": {}}
    ]}
  ]
})";

TEST_F(SceneLoaderTest, LoadsObjectsFieldsReferencesBindingsAndInstances) {
    ASSERT_TRUE(Load(kGoodScene)) << AllErrors();
    GameObject* a = scene.Find("A");
    // B is described with "active": false, so the search has to be told to include inactive
    // objects.
    GameObject* b = scene.Find("B", true);
    ASSERT_TRUE(a && b);
    Lamp& lampA = *a->GetComponent<Lamp>();
    Lamp& lampB = *b->GetComponent<Lamp>();
    EXPECT_FLOAT_EQ(lampA.brightness, 0.25f);
    EXPECT_EQ(lampA.shade, Shade::Dark);
    EXPECT_EQ(lampA.next.Get(), &lampB);
    EXPECT_TRUE(lampA.awokeWithSwitchTarget) << "references are set before Awake";
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(scene.Find("C")->GetComponent<Plug>()->lamp.Get(), &lampA);

    // The binding calls Switch on B although B is inactive, so the count of 1 also shows that an
    // inactive target still receives the call.
    lampA.onSwitch.Raise();
    // One raise reaches two bindings. The one to B has no "arg" and passes on the raised 0.5; the
    // one to Street/C has "arg": 3, which replaces the raised value, so C ends with 3.
    lampA.onLevel.Raise(0.5f);
    EXPECT_EQ(lampB.switches, 1);
    EXPECT_FLOAT_EQ(lampB.lastLevel, 0.5f);
    EXPECT_FLOAT_EQ(scene.Find("C")->GetComponent<Lamp>()->lastLevel, 3.0f);

    GameObject* post = scene.Find("Post 1");
    ASSERT_NE(post, nullptr);
    Transform* bulb = post->GetTransform().Find("Bulb");
    ASSERT_NE(bulb, nullptr);
    // Position is in world space: the Bulb's own offset (0, 2, 0) plus the instance's (0, 0, 10)
    // gives (0, 2, 10), as Street itself has no position.
    EXPECT_EQ(bulb->Position(), (Vector3{0, 2, 10}));
    EXPECT_EQ(bulb->GetGameObject().GetComponent<Lamp>()->anchor.Get(), post)
        << "a template's reference to itself points at the instance";
    // Instantiating leaves the template in place, so it can still be found after loading.
    EXPECT_NE(scene.FindTemplate("Post"), nullptr);
}

// Names are looked up once per load, in hierarchy order: a plain name is the one object that has
// it (a child's name counts as much as a root's), and a path takes the first root of its name
// that holds the rest of the path.
TEST_F(SceneLoaderTest, ReferencesFindTheirObjectsByNameAndByPath) {
    // The first Root has only the child Other, so "Root/Deep" resolves only if the search moves on
    // to the second Root instead of stopping at the first one with a matching name.
    const std::string objects = R"(
        {"name": "Root", "children": [{"name": "Other"}]},
        {"name": "Root", "children": [{"name": "Deep", "components": [{"type": "Lamp"}]}]},
        {"name": "Plugs", "components": [
            {"type": "Plug", "fields": {"lamp": "Deep"}},
            {"type": "Plug", "fields": {"lamp": "Root/Deep"}}]})";
    ASSERT_TRUE(Load("{\"objects\": [" + objects + "]}")) << AllErrors();
    // Roots keep the document's order, so index 1 is the second Root, the one that holds Deep.
    const Lamp* deep = scene.Roots()[1]->Find("Deep")->GetGameObject().GetComponent<Lamp>();
    ASSERT_NE(deep, nullptr);
    std::vector<Plug*> plugs;
    scene.Find("Plugs")->GetComponentsInChildren(plugs);
    ASSERT_EQ(plugs.size(), 2u);
    EXPECT_EQ(plugs[0]->lamp.Get(), deep) << "by its name";
    EXPECT_EQ(plugs[1]->lamp.Get(), deep) << "by a path through the second root of that name";

    Scene other;
    // LoadText is called directly here, without the clearing that Load does. The same objects are
    // loaded into a fresh scene with an Anchor added, whose plain "Root" matches two objects and
    // is refused, although the path "Root/Deep" was accepted above.
    errors.clear();
    EXPECT_FALSE(loader.LoadText(other,
                                 "{\"objects\": [" + objects +
                                     R"(, {"name": "Anchor", "components": [{"type": "Lamp",
                                          "fields": {"anchor": "Root"}}]}]})",
                                 "scene.json", errors));
    EXPECT_NE(AllErrors().find("2 objects are named \"Root\"; write its path"), std::string::npos)
        << AllErrors();
}

// Checks made after loading point at the file: described objects and components by their JSON
// paths, parts copied from a template by the instance and the path below it.
TEST_F(SceneLoaderTest, RecordsWhereEachObjectAndComponentWasDescribed) {
    ScenePlaces places;
    // Calls the loader directly because Load has no way to pass the places to be filled.
    ASSERT_TRUE(loader.LoadText(scene, kGoodScene, "scene.json", errors, LoadMode::Wake, &places));
    const Lamp& lampC = *scene.Find("C")->GetComponent<Lamp>();
    const Plug& plug = *scene.Find("C")->GetComponent<Plug>();
    EXPECT_EQ(places.Where(lampC.GetGameObject()), "scene.json: /objects/0/children/2");
    // C's Lamp has no "fields" in the document, yet brightness gets a full path: the place is
    // built from the component's index and the field name, whether or not the field was written.
    EXPECT_EQ(places.Where(lampC, "brightness"),
              "scene.json: /objects/0/children/2/components/0/fields/brightness");
    EXPECT_EQ(places.Where(plug, "lamp"),
              "scene.json: /objects/0/children/2/components/1/fields/lamp");

    const GameObject& bulb = scene.Find("Post 1")->GetTransform().Find("Bulb")->GetGameObject();
    // The Bulb was copied from a template and has no JSON path of its own, so its place is the
    // instance's path with the name below it in brackets. For its component the type and field
    // name follow instead of an index.
    EXPECT_EQ(places.Where(bulb), "scene.json: /objects/0/children/3 (\"Bulb\")");
    EXPECT_EQ(places.Where(*bulb.GetComponent<Lamp>(), "label"),
              "scene.json: /objects/0/children/3 (\"Bulb\"): Lamp.label");
    const GameObject& templ = *scene.FindTemplate("Post");
    // The Bulb inside the template itself was described directly, so it has an ordinary path under
    // /templates.
    EXPECT_EQ(places.Where(templ.GetTransform().Find("Bulb")->GetGameObject()),
              "scene.json: /templates/0/children/0");
}

struct BadCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    const char* document;
    const char* message;  // expected within the single reported fault
};

class SceneLoaderFaultTest : public SceneLoaderTest,
                             public ::testing::WithParamInterface<BadCase> {};

TEST_P(SceneLoaderFaultTest, ReportsTheFileThePathAndWhatWasExpected) {
    const BadCase& c = GetParam();
    EXPECT_FALSE(Load(c.document));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(AllErrors().find(c.message), std::string::npos) << AllErrors();
    // rfind with position 0 can match only at the start, so this checks that the first fault
    // begins with the file label.
    EXPECT_EQ(errors[0].rfind("scene.json", 0), 0u) << errors[0];
}

// Every row is used twice: here for its message, and in ObjectByObjectAndWholeDocumentReadTheSame,
// where both ways of reading must report it alike. Messages are matched as substrings, so a row
// may leave out the start of the path. In the BindingNeedsArgument row, onSwitch carries no value
// to pass on, so SetLevel, which takes a number, must be given one in "arg".
const BadCase kFaults[] = {
    BadCase{"NotJson", R"({"objects": [)", "scene.json: not valid JSON: "},
    BadCase{"NotAnObject", R"([])",
            "scene.json: expected a scene description object, got an array"},
    BadCase{"UnknownTopKey", R"({"object": []})", "/object: unknown key \"object\""},
    BadCase{"UnknownType", R"({"objects": [{"name": "x", "components": [{"type": "Lantern"}]}]})",
            "/objects/0/components/0/type: unknown component type \"Lantern\""},
    BadCase{"UnknownField",
            R"({"objects": [{"components": [{"type": "Lamp", "fields": {"brightnes": 1}}]}]})",
            "/objects/0/components/0/fields/brightnes: Lamp has no field \"brightnes\" (fields: "
            "brightness, shade, label, next, anchor, onSwitch, onLevel)"},
    BadCase{
        "WrongType",
        R"({"objects": [{"components": [{"type": "Lamp", "fields": {"brightness": "high"}}]}]})",
        "/objects/0/components/0/fields/brightness: expected a number, got a string \"high\""},
    BadCase{"BadEnum",
            R"({"objects": [{"components": [{"type": "Lamp", "fields": {"shade": "Grey"}}]}]})",
            "fields/shade: expected a Shade (Light, Dark), got a string \"Grey\""},
    BadCase{"MissingReference",
            R"({"objects": [{"components": [{"type": "Lamp", "fields": {"next": "Nowhere"}}]}]})",
            "/objects/0/components/0/fields/next: no object named \"Nowhere\""},
    BadCase{
        "ReferenceToWrongComponent",
        R"({"objects": [{"name": "P", "components": [{"type": "Plug", "fields": {"lamp": "P"}}]}]})",
        "fields/lamp: \"P\" has no Lamp component"},
    BadCase{
        "AmbiguousName",
        R"({"objects": [{"name": "L", "components": [{"type": "Lamp", "fields": {"next": "L"}}]},
                               {"name": "L"}]})",
        "2 objects are named \"L\"; write its path"},
    BadCase{"BindingToMissingOperation",
            R"({"objects": [{"name": "L", "components": [{"type": "Lamp", "fields": {
                    "onSwitch": [{"target": "L", "call": "Explode"}]}}]}]})",
            "fields/onSwitch/0: no component of \"L\" has an operation \"Explode\""},
    BadCase{"BindingNeedsArgument",
            R"({"objects": [{"name": "L", "components": [{"type": "Lamp", "fields": {
                    "onSwitch": [{"target": "L", "call": "SetLevel"}]}}]}]})",
            "\"SetLevel\" takes a number: give it in \"arg\""},
    BadCase{"BindingWrongArgument",
            R"({"objects": [{"name": "L", "components": [{"type": "Lamp", "fields": {
                    "onSwitch": [{"target": "L", "call": "SetLevel", "arg": "loud"}]}}]}]})",
            "\"SetLevel\" takes a number, got a string \"loud\""},
    BadCase{
        "TemplateToScene",
        R"({"templates": [{"name": "T", "components": [{"type": "Lamp", "fields": {"anchor": "X"}}]}],
                    "objects": [{"name": "X"}]})",
        "/templates/0/components/0/fields/anchor: a template can only refer to templates"},
    BadCase{"MissingTemplate", R"({"objects": [{"instance": "Ghost"}]})",
            "/objects/0/instance: no template named \"Ghost\""},
    BadCase{"UnknownObjectKey", R"({"objects": [{"name": "x", "colour": "red"}]})",
            "/objects/0/colour: unknown key \"colour\""},
    BadCase{"BadPosition", R"({"objects": [{"position": [0, "up", 0]}]})",
            "/objects/0/position/1: expected a number, got a string \"up\""},
};

INSTANTIATE_TEST_SUITE_P(Faults, SceneLoaderFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A document in the plain form the shipped scene is written in is read one top-level object at
// a time; any other goes to the whole-document parser. A comment sends a document the other
// way: both ways build the same scene, record the same places and report the same faults.
TEST_F(SceneLoaderTest, ObjectByObjectAndWholeDocumentReadTheSame) {
    // The first document is valid and puts the objects before the templates, with template U
    // containing an instance of T. The other two hold several faults each, such as a numeric name,
    // an object where an array belongs and a number too large for a float, so the order in which
    // faults are reported is compared as well.
    std::vector<std::string> documents = {
        R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "fields": {"next": "B"}},
            {"type": "Lamp", "enabled": false}]}, {"name": "B", "children": [{"name": "C"}]}],
            "templates": [{"name": "T", "components": [{"type": "Lamp", "fields": {"label": "t"}}]},
                          {"name": "U", "children": [{"instance": "T"}]}]})",
        R"({"templates": [], "objects": [{"instance": "U"}, {"name": 3}, {"children": {}},
            {"components": [{"type": "Plug", "fields": {"lamp": "A", "volts": 2}}]}]})",
        R"({"objects": [{"name": "L", "components": [{"type": "Lamp", "fields": {
            "brightness": 1e39, "shade": 7, "onSwitch": [{"target": "L", "call": "Nope"}]}}]}]})",
    };
    for (const BadCase& c : kFaults) documents.emplace_back(c.document);
    // Of the rows taken from kFaults only the cut-off NotJson text is skipped, since accept asks
    // just for valid JSON, not for a valid scene.
    for (const std::string& plain : documents) {
        // Where the text itself is faulty, the parser's message names its place in the text.
        if (!nlohmann::json::accept(plain)) continue;
        // Turns the whole outcome of a load into one text: success, the faults in order, then each
        // object with its place, name and components. The scene, places and faults are new on each
        // call, so the first reading cannot influence the second.
        auto read = [&](const std::string& text) {
            Scene built;
            ScenePlaces places;
            std::vector<std::string> faults;
            const bool ok =
                loader.LoadText(built, text, "scene.json", faults, LoadMode::Check, &places);
            std::string out = (ok ? "loaded\n" : "failed\n");
            for (const std::string& fault : faults) out += fault + "\n";
            // Templates are walked before the scene's own objects, and inactive objects are
            // included, so a difference in either shows up in the text.
            for (const auto* roots : {&built.TemplateRoots(), &built.Roots()}) {
                Hierarchy::ForEach(*roots, true, [&](GameObject& object) {
                    out.append(places.Where(object)).append(" ").append(object.Name());
                    for (const auto& component : object.Components()) {
                        // Neither component type has a field "f". The name only makes Where
                        // produce a field's place, and all that matters is that both readings give
                        // the same one.
                        out.append(" | ").append(places.Where(*component, "f"));
                        if (const auto* lamp = dynamic_cast<const Lamp*>(component.get())) {
                            out.append(" ").append(lamp->label);
                            out.append(lamp->next ? " next" : "");
                            out.append(lamp->IsEnabled() ? "" : " off");
                        }
                    }
                    out += "\n";
                });
            }
            return out;
        };
        // The comment is added after the end of the document, so every position within the text
        // stays the same and only the way of reading differs.
        EXPECT_EQ(read(plain), read(plain + "\n// a designer's note\n")) << plain;
    }
}

// The three faults are the unknown type, the boolean brightness and the missing "Gone". The last
// is found only when references are looked up, so neither an unknown type nor a bad value may end
// the load before that step.
TEST_F(SceneLoaderTest, ReportsEveryFaultInOnePass) {
    EXPECT_FALSE(Load(R"({"objects": [
        {"components": [{"type": "Nope"}]},
        {"components": [{"type": "Lamp", "fields": {"brightness": false, "next": "Gone"}}]}]})"));
    EXPECT_EQ(errors.size(), 3u) << AllErrors();
}

TEST_F(SceneLoaderTest, MissingFileIsReported) {
    EXPECT_FALSE(loader.LoadFile(scene, "/nonexistent/scene.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("/nonexistent/scene.json"), std::string::npos);
}

// A file is read whole; what cannot be read so (a folder) is reported as before, and a file read
// builds what its text builds.
TEST_F(SceneLoaderTest, AFileLoadsAsItsTextAndAFolderIsReported) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("sizeway-scene-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<std::string> folderErrors;
    // The failing load gets a scene of its own, so the fixture's scene is still untouched when the
    // real file is loaded into it.
    Scene other;
    EXPECT_FALSE(loader.LoadFile(other, folder, folderErrors));
    ASSERT_EQ(folderErrors.size(), 1u);
    EXPECT_NE(folderErrors[0].find("cannot read"), std::string::npos) << folderErrors[0];

    // The label of 70000 characters makes the file longer than 65536 bytes, so a reader that
    // stopped after a single block of that size would fail the test.
    const std::string text = R"({"objects": [{"name": "A", "components": [{"type": "Lamp",
        "fields": {"label": ")" +
                             std::string(70000, 'x') + R"("}}]}]})";
    const std::filesystem::path file = folder / "scene.json";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before LoadFile opens it. Binary mode keeps the bytes as they are in the text.
    std::ofstream(file, std::ios::binary) << text;
    ASSERT_TRUE(loader.LoadFile(scene, file, errors)) << AllErrors();
    EXPECT_EQ(scene.Find("A")->GetComponent<Lamp>()->label, std::string(70000, 'x'));
    std::filesystem::remove_all(folder);
}

struct OverrideCase {
    const char* assignment;
    bool ok;
    const char* expect;  // field value text after the override, or the error text
};

// The part before the dot names an object or, failing that, a component type that occurs once in
// the scene. The value is read as JSON where it can be and otherwise as a bare word, which is why
// Dark and hello need no quotes.
TEST_F(SceneLoaderTest, OverridesSetReflectedFieldsOrExplainWhyNot) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "A", "components": [{"type": "Lamp"}]},
                                      {"name": "B", "components": [{"type": "Lamp"}, {"type": "Plug"}]}]})"))
        << AllErrors();
    // The reference is kept across all the overrides below, which change the component in place.
    Lamp& a = *scene.Find("A")->GetComponent<Lamp>();
    std::string error;
    EXPECT_TRUE(loader.ApplyOverride(scene, "A.brightness=0.5", error)) << error;
    EXPECT_FLOAT_EQ(a.brightness, 0.5f);
    EXPECT_TRUE(loader.ApplyOverride(scene, "A.shade=Dark", error)) << error;
    EXPECT_EQ(a.shade, Shade::Dark);
    EXPECT_TRUE(loader.ApplyOverride(scene, "A.label=hello", error)) << error;
    EXPECT_EQ(a.label, "hello");
    // No object is called Plug, so this goes by component type, and B holds the only one. Lamp
    // fails in the same position below because both A and B have one.
    EXPECT_TRUE(loader.ApplyOverride(scene, "Plug.lamp=\"A\"", error)) << error;
    EXPECT_EQ(scene.Find("B")->GetComponent<Plug>()->lamp.Get(), &a);

    // The number rows step through the limits: 1e999 does not fit a double, 1e39 fits a double but
    // not a float, and 3e38 fits a float (largest about 3.4e38) but exceeds the bound of 1e9 set
    // for fields. 1e999 is refused even for the string field label, where an ordinary bare word
    // would have been accepted.
    const OverrideCase failures[] = {
        {"A.brightness=bright", false,
         "--set A.brightness: expected a number, got a string \"bright\""},
        {"A.glow=1", false, "--set A.glow: no component of \"A\" has a field \"glow\""},
        {"Lamp.brightness=1", false, "--set Lamp.brightness: 2 Lamp components are in the scene"},
        {"Nobody.x=1", false, "--set Nobody.x: no object or component type named \"Nobody\""},
        {"brightness", false, "expected NAME.FIELD=VALUE"},
        // JSON numbers that a double cannot hold are numbers out of range, not bare words.
        {"A.brightness=1e999", false, "--set A.brightness: the number 1e999 is out of range"},
        {"A.brightness=-1e999", false, "--set A.brightness: the number -1e999 is out of range"},
        {"A.label=1e999", false, "--set A.label: the number 1e999 is out of range"},
        {"A.brightness=1e39", false, "--set A.brightness: the number 1e+39 is out of range"},
        // Finite, but beyond the bound within which the game's arithmetic on fields stays finite.
        {"A.brightness=3e38", false,
         "--set A.brightness: the number 3e+38 is out of range: a float field holds at most "
         "1e+09 either way"},
        {"A.brightness=-1.5e9", false, "--set A.brightness: the number -1500000000.0 is out of"},
        {"A.label={\"x\": 1, \"x\": 2}", false,
         "--set A.label: /x: the key \"x\" is given twice in one object"},
    };
    for (const OverrideCase& c : failures) {
        error.clear();
        EXPECT_FALSE(loader.ApplyOverride(scene, c.assignment, error)) << c.assignment;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.assignment << ": " << error;
    }
    // Six of the rows above aim at this field, and it still holds the 0.5 set by the first
    // override.
    EXPECT_FLOAT_EQ(a.brightness, 0.5f) << "a faulty value leaves the field as it was";
}

// An object's placement keys are reflected fields like a component's: the loader reads them,
// Instantiate copies them and --set changes them, a faulty value leaving them as they were.
TEST_F(SceneLoaderTest, PlacementKeysAreFieldsForLoadingCopiesAndOverrides) {
    ASSERT_TRUE(Load(R"({
      "templates": [{"name": "Mark", "tag": "Finish", "layer": 4, "active": false,
                     "position": [1, 2, 3], "rotation": {"euler": [0, 90, 0]}, "scale": [2, 2, 2]}],
      "objects": [{"name": "A"}, {"instance": "Mark", "name": "M", "layer": 5}]})"))
        << AllErrors();
    // M takes "active": false from its template, so it is found only when inactive objects are
    // included.
    GameObject& m = *scene.Find("M", true);
    const Transform& mark = scene.FindTemplate("Mark")->GetTransform();
    EXPECT_EQ(m.Tag(), "Finish");
    EXPECT_EQ(m.Layer(), 5) << "an instance's own keys win over the template's";
    EXPECT_FALSE(m.ActiveSelf());
    EXPECT_EQ(m.GetTransform().LocalPosition(), (Vector3{1, 2, 3}));
    // Compared with the template's own rotation, so this checks the copying; the conversion from
    // Euler angles is checked on A further down.
    EXPECT_EQ(m.GetTransform().LocalRotation(), mark.LocalRotation());
    EXPECT_EQ(m.GetTransform().LocalScale(), (Vector3{2, 2, 2}));

    GameObject& a = *scene.Find("A");
    std::string error;
    // Each assignment goes to a different placement key, and arrays and objects are written as
    // JSON after the equals sign. A is switched off last.
    for (const char* assignment :
         {"A.position=[4, 5, 6]", "A.rotation={\"euler\": [0, 0, 90]}", "A.scale=[3, 3, 3]",
          "A.tag=Player", "A.layer=7", "A.active=false"}) {
        EXPECT_TRUE(loader.ApplyOverride(scene, assignment, error)) << assignment << ": " << error;
    }
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Vector3{4, 5, 6}));
    EXPECT_EQ(a.GetTransform().LocalRotation(), Quaternion::Euler({0, 0, 90}));
    EXPECT_EQ(a.GetTransform().LocalScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(a.Tag(), "Player");
    EXPECT_EQ(a.Layer(), 7);
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(a.ActiveInHierarchy()) << "the flag is set through SetActive";

    // A is inactive by now, yet the messages concern the values, so an override also reaches
    // inactive objects. 2.5 is refused rather than rounded, and two numbers are not accepted as a
    // partial position.
    const OverrideCase failures[] = {
        {"A.layer=2.5", false, "--set A.layer: expected an integer, got the number 2.5"},
        {"A.position=[1, 2]", false, "--set A.position: expected an array of 3 numbers"},
        {"A.active=maybe", false, "--set A.active: expected true or false"},
    };
    for (const OverrideCase& c : failures) {
        error.clear();
        EXPECT_FALSE(loader.ApplyOverride(scene, c.assignment, error)) << c.assignment;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.assignment << ": " << error;
    }
    // These are still the values of the successful overrides: the short array in particular has
    // not overwritten the first two coordinates with 1 and 2.
    EXPECT_EQ(a.Layer(), 7);
    EXPECT_EQ(a.GetTransform().LocalPosition(), (Vector3{4, 5, 6}));
    EXPECT_FALSE(a.ActiveSelf());
}

}  // namespace
}  // namespace sizeway
