// Malformed scene descriptions against the program: each is refused with exit status 2 and at
// least one line that names the file, the place in it and what is wrong; none crashes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "core/base/Log.h"
#include "support/TempDirectory.h"

namespace sizeway {
namespace {

namespace fs = std::filesystem;

// One row of the case table. The fixture, the test body and the name generator each read it
// through GetParam or the parameter info, so a new case needs only a new row.
struct MalformedScene {
    // Serves as the GoogleTest parameter name, the printed value and part of the temporary
    // directory's name. It must therefore be unique in the table and hold only letters, digits and
    // underscores.
    const char* name;
    // A std::string rather than a C string because some documents hold NUL bytes, and their length
    // has to survive until the file is written.
    std::string document;
    // Matched as a substring anywhere in the error text. A leading ": /" also pins the start of
    // the path, while a message beginning at "fields/" leaves the part before it unchecked.
    const char* message;  // expected within the reported faults
};

// `depth` objects, each the only child of the one before.
std::string NestedChildren(int depth) {
    // Built by loops, so the generator itself does not recurse however large the depth. Depth 2
    // gives {"objects": [{"name": "n", "children": [{"name": "n", "children": []}]}]}, with an
    // empty list innermost.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// A field value nested `depth` arrays deep.
std::string NestedArrays(int depth) {
    // Depth 2 gives "text": [[]]. The brackets balance and the tail closes fields, component,
    // list, object, list and document in that order, so the text is valid JSON and only its depth
    // and the field's type can be objected to.
    return R"({"objects": [{"components": [{"type": "Text", "fields": {"text": )" +
           std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']') + "}}]}]}";
}

// `count` empty objects, each of them built.
std::string ManyObjects(std::size_t count) {
    // The first object is written here without a comma and the loop adds the others, so a count of
    // 3 gives [{},{},{}]. A count of 0 would still give one object. With 100001 the last index is
    // 100000, the place the case expects to be named.
    std::string text = R"({"objects": [{})";
    for (std::size_t i = 1; i < count; ++i) text += ",{}";
    return text + "]}";
}

// Puts the component under test on the second object, which is why the expected paths start at
// /objects/1/components/0. The first object, "P", is a reference target that exists but holds only
// PlayerData. Both arguments are pasted in unescaped, so `fields` must itself be JSON text.
std::string Component(const std::string& type, const std::string& fields) {
    return R"({"objects": [{"name": "P", "components": [{"type": "PlayerData"}]},
                           {"name": "S", "components": [{"type": ")" +
           type + R"(", "fields": )" + fields + "}]}]}";
}

// Rows with an embedded NUL pass an explicit length (16 and 40 bytes), since construction from a
// plain literal would stop at the NUL. The number rows fail at different stages: 1e999 overflows a
// double and is refused as JSON, 1e300 fits a double but no float, and -2e9 fits a float but
// passes the 1e9 bound. The truncated text is 54 bytes long, so its fault is at column 55.
const MalformedScene kCases[] = {
    // References.
    {"MissingReference", Component("SaveLoadMaster", R"({"playerData": "Nobody"})"),
     ": /objects/1/components/0/fields/playerData: no object named \"Nobody\""},
    {"ReferenceToObjectWithoutTheComponent", Component("SaveLoadMaster", R"({"hatsMaster": "P"})"),
     "/objects/1/components/0/fields/hatsMaster: \"P\" has no HatsMaster component"},
    {"ReferenceOfTheWrongShape", Component("SaveLoadMaster", R"({"playerData": 7})"),
     "fields/playerData: expected a reference (a path string"},
    {"MissingTemplate", R"({"objects": [{"instance": "Ghost"}]})",
     ": /objects/0/instance: no template named \"Ghost\""},
    {"TemplateReferringToTheScene",
     R"({"templates": [{"name": "T", "components": [{"type": "Hat", "fields": {"hatTemplate": "X"}}]}],
         "objects": [{"name": "X"}]})",
     "/templates/0/components/0/fields/hatTemplate: a template can only refer to templates"},
    // Wrong types.
    {"StringForANumber", Component("HatsMaster", R"({"hatUpdateDelta": "fast"})"),
     "fields/hatUpdateDelta: expected a number, got a string \"fast\""},
    {"NumberForAString", Component("SaveLoadMaster", R"({"fileName": 3})"),
     "fields/fileName: expected a string, got the number 3"},
    {"UnknownEnumerationMember", Component("SaveLoadMaster", R"({"fileFormat": "Zip"})"),
     "fields/fileFormat: expected a FileFormat (Text, Binary, Prefs), got a string \"Zip\""},
    {"FractionForAnInteger", R"({"objects": [{"layer": 2.5}]})",
     ": /objects/0/layer: expected an integer, got the number 2.5"},
    {"RecordOfTheWrongShape", Component("PlayerData", R"({"playerSaveLoadData": [1]})"),
     "fields/playerSaveLoadData: expected an object, got an array"},
    {"ShortVector", R"({"objects": [{"position": [1, 2]}]})",
     ": /objects/0/position: expected an array of 3 numbers, got an array"},
    // Unknown names and keys.
    {"UnknownComponentType", R"({"objects": [{"components": [{"type": "Lantern"}]}]})",
     ": /objects/0/components/0/type: unknown component type \"Lantern\""},
    {"UnknownField", Component("SaveLoadMaster", R"({"fileNmae": "/s.json"})"),
     "fields/fileNmae: SaveLoadMaster has no field \"fileNmae\" (fields: saveLoadData,"},
    {"UnknownTopLevelKey", R"({"object": []})", ": /object: unknown key \"object\""},
    {"UnknownObjectKey", R"({"objects": [{"nmae": "x"}]})",
     ": /objects/0/nmae: unknown key \"nmae\""},
    {"UnknownComponentKey", R"({"objects": [{"components": [{"type": "Text", "feilds": {}}]}]})",
     ": /objects/0/components/0/feilds: unknown key \"feilds\""},
    {"ComponentWithoutType", R"({"objects": [{"components": [{"fields": {}}]}]})",
     ": /objects/0/components/0: expected a component {\"type\": name"},
    // Bindings.
    {"BindingToAMissingObject",
     R"({"objects": [{"components": [{"type": "Button", "fields": {"onClick": [{"target": "Nobody", "call": "Click"}]}}]}]})",
     "fields/onClick/0: no object named \"Nobody\""},
    {"BindingToAMissingOperation",
     R"({"objects": [{"name": "B", "components": [{"type": "Button", "fields": {"onClick": [{"target": "B", "call": "Explode"}]}}]}]})",
     "fields/onClick/0: no component of \"B\" has an operation \"Explode\""},
    {"BindingWithTheWrongArgument",
     R"({"objects": [{"name": "H", "components": [{"type": "Hat"}, {"type": "Button", "fields": {"onClick": [{"target": "H", "call": "UpdateProgress", "arg": "lots"}]}}]}]})",
     "fields/onClick/0: \"UpdateProgress\" takes a number, got a string \"lots\""},
    {"BindingWithAnUnknownKey",
     R"({"objects": [{"name": "B", "components": [{"type": "Button", "fields": {"onClick": [{"target": "B", "call": "Click", "when": 1}]}}]}]})",
     "fields/onClick/0: unknown key \"when\" in a binding"},
    {"BindingsThatAreNotAList", Component("Button", R"({"onClick": {"target": "P"}})"),
     "fields/onClick: expected an array of bindings, got an object"},
    // Nesting and sizes.
    {"DeeplyNestedObjects", NestedChildren(100000),
     ": /objects/0/children/0/children/0/children/0/children/0/children/0/children/0/children/0/"},
    {"DeeplyNestedValue", NestedArrays(100000),
     "/fields/text/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/"},
    {"TooManyObjects", ManyObjects(100001),
     ": /objects/100000: this object would take the scene past the 100000 objects a scene may "
     "build (it has built 100000)"},
    {"HugeNumber", R"({"objects": [{"position": [1e999, 0, 0]}]})", ": not valid JSON: "},
    {"NumberBeyondTheFloatBound", R"({"objects": [{"position": [0, -2e9, 0]}]})",
     ": /objects/0/position/1: the number -2000000000.0 is out of range: a float field holds at "
     "most 1e+09 either way"},
    {"NumberTooBigForAFloat", R"({"objects": [{"position": [1e300, 0, 0]}]})",
     ": /objects/0/position/0: the number 1e+300 is out of range"},
    {"IntegerTooBigForAnInt", R"({"objects": [{"layer": 123456789012}]})",
     ": /objects/0/layer: the integer 123456789012 is out of range"},
    // Text that is not JSON.
    {"InvalidUtf8", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}",
     ": not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 24"},
    {"TruncatedFile", R"({"objects": [{"name": "a", "components": [{"type": "Te)",
     ": not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 55"},
    {"EmptyFile", "", ": not valid JSON: "},
    {"NulBytes", std::string("{\"objects\": [\0]}", 16), ": not valid JSON: "},
    {"NotAnObject", "[1, 2]", ": expected a scene description object, got an array"},
    {"BytesAfterANul", std::string("{\"objects\": []}\n\0{\"objects\": [{\"x\": 1}]}", 40),
     ": not valid JSON: a NUL byte at line 2, column 1; the parser would end the document there "
     "and ignore the rest"},
    // A key given twice: the parser would keep the second value and drop the first unseen.
    {"ListGivenTwice", R"({"objects": [{"name": "a"}], "objects": []})",
     ": /objects: the key \"objects\" is given twice in one object; the second would silently "
     "replace the first"},
    {"FieldGivenTwice",
     R"({"objects": [{"components": [{"type": "Text", "fields": {"text": "a", "text": "b"}}]}]})",
     ": /objects/0/components/0/fields/text: the key \"text\" is given twice in one object"},
    {"KeyGivenTwiceInACommentedScene",
     R"({"objects": [{"name": "a"}, // two names
                     {"name": "b", "children": [], "name": "c"}]})",
     ": /objects/1/name: the key \"name\" is given twice in one object"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
// It prints the name alone because a document can be huge: 100000 nested objects at 29 bytes each
// make 2.9 MB.
void PrintTo(const MalformedScene& scene, std::ostream* out) {
    *out << scene.name;
}

class MalformedSceneTest : public ::testing::TestWithParam<MalformedScene> {
  protected:
    // Must be declared before `dir`, whose initializer reads it; members are initialized in
    // declaration order.
    testing::TempDirectory temp{std::string("malformed-") + GetParam().name};

    const fs::path dir = temp.Path();
};

TEST_P(MalformedSceneTest, IsRefusedWithThePlaceAndStatusTwo) {
    const MalformedScene& c = GetParam();
    const fs::path scene = dir / "scene.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. Binary mode keeps the bytes exactly as the table gives
    // them.
    std::ofstream(scene, std::ios::binary) << c.document;
    Options options;
    options.headless = true;
    options.frames = 3;
    options.seed = 1;
    options.scene = scene.string();
    options.dataDir = (dir / "data").string();
    std::ostringstream out, err;
    LogCapture quiet;
    // Does not stop the test on a mismatch, so the reported text is still examined below.
    EXPECT_EQ(RunApplication(options, out, err), kExitDataFault);
    const std::string faults = err.str();
    // Fatal, because the loop over lines would run zero times on empty text and pass without
    // checking anything.
    ASSERT_FALSE(faults.empty());
    // The echo is cut to 2000 characters, as a fault may carry a very long path.
    EXPECT_NE(faults.find(c.message), std::string::npos) << faults.substr(0, 2000);
    // Every line names the file.
    std::istringstream lines(faults);
    for (std::string line; std::getline(lines, line);) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. A blank line fails it too.
        EXPECT_EQ(line.rfind(scene.string(), 0), 0u) << line.substr(0, 300);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSceneTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MalformedScene>& info) {
                             // Replaces the default numeric suffix, so a failing case can be
                             // picked out by name in a test filter.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sizeway
