#pragma once

// The JSON codec of RecordRef, for the source files that describe RecordRef fields: in JSON a
// RecordRef is its record, written and read in place.

#include "core/reflect/Reflection.h"
#include "progression/RecordRef.h"

namespace sizeway {

template <Record R>
struct JsonCodec<RecordRef<R>> {
    static void Write(JsonWriter& out, const RecordRef<R>& value) {
        JsonCodec<R>::Write(out, *value);
    }
    static void Read(const nlohmann::json& in, RecordRef<R>& value, ReadContext& context) {
        JsonCodec<R>::Read(in, *value, context);
    }
};

}  // namespace sizeway
