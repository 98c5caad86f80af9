/*
 * Converts field values between JSON and memory, driven by type descriptions. ReadRecordText
 * parses a text and passes the object to ReadFields, which lets each described field read its own
 * key; nested records and lists come back through ReadFields and ReadList. Faults are collected in
 * the shared ReadContext, whose path is extended by a PathScope at each level, so reading goes on
 * after a bad value. References and event bindings are not resolved here: they become requests to
 * the context's resolver, carrying raw addresses that must stay valid until it has assigned them.
 */
#include "core/reflect/JsonCodec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/base/NumberText.h"
#include "core/reflect/SceneRequests.h"

namespace sizeway {

// Supplies the "got ..." half of the error messages. Strings and numbers are quoted with their
// value, while objects and arrays are only named, which keeps messages short.
std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string \"" + value.get<std::string>() + "\"";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + value.dump();
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        default:
            return "an unreadable value";
    }
}

void JsonCodec<bool>::Read(const nlohmann::json& in, bool& value, ReadContext& context) {
    if (!in.is_boolean()) return context.Error("expected true or false, got " + DescribeJson(in));
    value = in.get<bool>();
}

void JsonCodec<std::string>::Read(const nlohmann::json& in, std::string& value,
                                  ReadContext& context) {
    if (!in.is_string()) return context.Error("expected a string, got " + DescribeJson(in));
    value = in.get<std::string>();
}

void JsonCodec<int>::Read(const nlohmann::json& in, int& value, ReadContext& context) {
    if (in.is_number_integer()) {
        auto v = in.get<int64_t>();
        // The range is checked in 64 bits before narrowing, so 3000000000 is reported instead of
        // turning into some other int.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return context.Error("the integer " + in.dump() + " is out of range");
        }
        value = static_cast<int>(v);
        return;
    }
    if (in.is_number_unsigned())
        return context.Error("the integer " + in.dump() + " is out of range");
    if (in.is_number_float()) {
        double v = in.get<double>();
        // A number written with a fraction or exponent is accepted when it is whole: 3.0 reads as
        // 3, while 3.5 falls through to the error below.
        if (std::trunc(v) == v && std::fabs(v) <= std::numeric_limits<int>::max()) {
            value = static_cast<int>(v);
            return;
        }
    }
    context.Error("expected an integer, got " + DescribeJson(in));
}

void JsonCodec<float>::Read(const nlohmann::json& in, float& value, ReadContext& context) {
    if (!in.is_number()) return context.Error("expected a number, got " + DescribeJson(in));
    double v = in.get<double>();
    // The double is tested after narrowing, since a finite double such as 1e39 becomes infinite as
    // a float. The next check applies the context's own, possibly tighter, limit.
    if (!std::isfinite(static_cast<float>(v))) {
        return context.Error("the number " + in.dump() + " is out of range");
    }
    if (std::fabs(v) > context.maxFloat) {
        return context.Error("the number " + in.dump() +
                             " is out of range: a float field holds at most " +
                             FormatShortest(context.maxFloat) + " either way");
    }
    value = static_cast<float>(v);
}

// A wrong length is refused before anything is stored. After that each element is read by itself:
// a bad one is reported under its index and keeps its old value, while the others are still
// written. Callers that need all or nothing must read into a copy.
void ReadFloats(const nlohmann::json& in, float* values, int count, ReadContext& context) {
    if (!in.is_array() || in.size() != static_cast<std::size_t>(count)) {
        return context.Error("expected an array of " + std::to_string(count) + " numbers, got " +
                             DescribeJson(in));
    }
    for (int i = 0; i < count; ++i) {
        PathScope scope(context, static_cast<std::size_t>(i));
        JsonCodec<float>::Read(in[static_cast<std::size_t>(i)], values[i], context);
    }
}

namespace {
// Callers pass the address of their first component, so the components must stay adjacent floats
// in the order in which they are to appear in the array.
void WriteFloats(JsonWriter& out, const float* values, int count) {
    out.BeginArray();
    for (int i = 0; i < count; ++i) out.Float(values[i]);
    out.EndArray();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void JsonCodec<Vector2>::Write(JsonWriter& out, Vector2 v) {
    WriteFloats(out, &v.x, 2);
}
void JsonCodec<Vector3>::Write(JsonWriter& out, Vector3 v) {
    WriteFloats(out, &v.x, 3);
}
void JsonCodec<Quaternion>::Write(JsonWriter& out, Quaternion q) {
    WriteFloats(out, &q.x, 4);
}
void JsonCodec<Color>::Write(JsonWriter& out, Color c) {
    WriteFloats(out, &c.r, 4);
}

void JsonCodec<Quaternion>::Read(const nlohmann::json& in, Quaternion& q, ReadContext& context) {
    if (in.is_object() && in.contains("euler")) {
        PathScope scope(context, "euler");
        Vector3 degrees;
        ReadFloats(in["euler"], &degrees.x, 3, context);
        q = Quaternion::Euler(degrees);
        return;
    }
    // Reads into a copy and compares the error count before and after, so q is replaced only when
    // all four numbers were good. A partly read quaternion would otherwise be normalised into an
    // unrelated rotation.
    Quaternion read = q;
    std::size_t errors = context.Errors().size();
    ReadFloats(in, &read.x, 4, context);
    if (context.Errors().size() == errors) q = read.Normalized();
}

void JsonCodec<Color>::Read(const nlohmann::json& in, Color& color, ReadContext& context) {
    if (in.is_string()) {
        std::string text = in.get<std::string>();
        // The length includes the '#': 7 characters for rgb, 9 with alpha. Testing it first also
        // keeps text[0] and the digit pairs below within the string.
        bool ok = text.size() == 7 || text.size() == 9;
        ok = ok && text[0] == '#';
        // Alpha starts at 1 and keeps that value when the text has no fourth pair.
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 1; ok && i < text.size(); i += 2) {
            int high = HexDigit(text[i]);
            int low = HexDigit(text[i + 1]);
            ok = high >= 0 && low >= 0;
            // Index i steps over pairs from 1, so 1, 3, 5, 7 map to channels 0 to 3. "#ff8000"
            // gives 1, 128/255 (about 0.502), 0 and alpha 1. A bad digit makes a meaningless
            // channel here, but ok is then false and the colour is not assigned.
            channels[(i - 1) / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        if (!ok)
            return context.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " +
                                 DescribeJson(in));
        color = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    if (in.is_array() && in.size() == 3) {
        Color read = color;
        ReadFloats(in, &read.r, 3, context);
        color = {read.r, read.g, read.b, 1};
        return;
    }
    ReadFloats(in, &color.r, 4, context);
}

// Leaves `value` alone when nothing matches, which JsonCodec<E> relies on: it casts the int back
// to the enumeration either way.
void ReadEnumValue(const nlohmann::json& in, int& value, const EnumInfo& info,
                   ReadContext& context) {
    if (in.is_string()) {
        if (const int* found = info.ValueOf(in.get<std::string>())) {
            value = *found;
            return;
        }
    } else if (in.is_number_integer()) {
        int number = in.get<int>();
        if (info.NameOf(number)) {
            value = number;
            return;
        }
    }
    // Reached by an unknown name, an unlisted number or a value of another kind. The message lists
    // the valid names, as in "expected a BotLevel (Random, Easy, Normal, Hard), got a string
    // "Medium"".
    std::string names;
    for (const auto& [name, number] : info.members) names += (names.empty() ? "" : ", ") + name;
    context.Error("expected a " + info.name + " (" + names + "), got " + DescribeJson(in));
}

bool IsJsonNull(const nlohmann::json& in) {
    return in.is_null();
}

void WriteFields(JsonWriter& out, const TypeInfo& type, const void* owner) {
    out.BeginObject();
    type.ForEachField([&](const FieldInfo& field) {
        out.Key(field.name);
        field.Write(out, owner);
    });
    out.EndObject();
}

void ReadFields(const nlohmann::json& in, const TypeInfo& type, void* owner, ReadContext& context) {
    if (!in.is_object()) return context.Error("expected an object, got " + DescribeJson(in));
    type.ForEachField([&](const FieldInfo& field) {
        auto it = in.find(field.name);
        // This return leaves only the lambda: a field without a key keeps its current value and
        // the remaining fields are still visited.
        if (it == in.end()) return;
        PathScope scope(context, field.name);
        field.Read(*it, owner, context);
    });
}

void RemapFields(const TypeInfo& type, void* owner, const RemapTable& remap) {
    type.ForEachField([&](const FieldInfo& field) {
        // Plain values such as numbers have no Remap in their codec, so a field is asked first
        // whether it has one.
        if (field.Remaps()) field.Remap(owner, remap);
    });
}

void ReadList(const nlohmann::json& in, void* list, void (*resize)(void* list, std::size_t count),
              void (*readElement)(const nlohmann::json& in, void* list, std::size_t index,
                                  ReadContext& context),
              ReadContext& context) {
    if (!in.is_array()) return context.Error("expected an array, got " + DescribeJson(in));
    // Sizing comes before any element is read because elements may hand their addresses to the
    // resolver; growing the list later would move them. The vector codec's resize also resets
    // every element to its default, so former contents are not merged with the new ones.
    resize(list, in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        PathScope scope(context, i);
        readElement(in[i], list, i, context);
    }
}

void ReadReference(const nlohmann::json& in, const ReferenceSlot& slot, ReadContext& context) {
    // Null needs no lookup, so it works without a resolver; a path does not.
    if (in.is_null()) return slot.assign(slot.handle, nullptr);
    if (!context.resolver) return context.Error("references can only be read in a scene");
    ReferenceRequest request;
    request.where = context.Where();
    request.value = in;
    request.wantsObject = slot.wantsObject;
    // Only used as wording for messages, for example "game object" or a type's name followed by "
    // component".
    request.expected = slot.wantsObject ? std::string("game object")
                                        : (slot.typeName ? *slot.typeName : "matching") +
                                              std::string(" component");
    request.findOn = slot.findOn;
    request.accepts = slot.accepts;
    request.assign = slot.assign;
    request.handle = slot.handle;
    context.resolver->Request(std::move(request));
}

namespace {
// Walks up the parents, putting each name in front: Wheel under Car under Track gives
// "Track/Car/Wheel". Objects of a template get a leading "#".
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        path = t->GetGameObject().Name() + "/" + path;
    }
    return object.IsTemplate() ? "#" + path : path;
}
}  // namespace

void WriteReference(JsonWriter& out, const Object* target) {
    if (!target) return out.Null();
    if (auto* object = dynamic_cast<const GameObject*>(target)) return out.String(PathOf(*object));
    if (auto* component = dynamic_cast<const Component*>(target)) {
        // A component is written as the path of its game object, without its type; the reading
        // side finds the component through the slot's findOn.
        return out.String(PathOf(component->GetGameObject()));
    }
    out.Null();
}

void ReadBindings(const nlohmann::json& in, ArgumentKind passed, ReadContext& context,
                  void* channel, AddBinding add) {
    if (!in.is_array()) {
        return context.Error("expected an array of bindings, got " + DescribeJson(in));
    }
    // Checked before the loop, so even an empty array is an error without a resolver.
    if (!context.resolver) return context.Error("event bindings can only be read in a scene");
    for (std::size_t i = 0; i < in.size(); ++i) {
        PathScope scope(context, i);
        BindingRequest request;
        request.where = context.Where();
        request.value = in[i];
        request.channelArgument = passed;
        request.assign = add;
        // The channel is passed on as a bare address together with the `add` function that knows
        // its real type.
        request.channel = channel;
        context.resolver->Request(std::move(request));
    }
}

bool ReadRecordText(std::string_view text, const TypeInfo& type, void* record,
                    std::vector<std::string>* errors, const std::string& source) {
    ReadContext context(source);
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // first.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    std::optional<JsonLapse> lapse;
    if (parsed.is_discarded()) {
        context.Error("the text is not valid JSON");
    } else if (lapse = FindJsonLapse(text); lapse) {
        const std::string prefix = source.empty() ? std::string() : source + ": ";
        // ErrorAt is given the whole location, so the source is put in front by hand: source
        // "level.json" and path "a" give "level.json: a". A lapse without a path is reported at
        // the context's current place.
        context.ErrorAt(lapse->path.empty() ? context.Where() : prefix + lapse->path,
                        lapse->message);
    } else if (!parsed.is_object()) {
        context.Error("expected an object, got " + DescribeJson(parsed));
    } else {
        ReadFields(parsed, type, record, context);
    }
    // Replaces what the caller's list held, so it ends up empty after success. On failure the
    // fields that did read correctly stay in the record.
    if (errors) *errors = context.Errors();
    return context.Ok();
}

}  // namespace sizeway
