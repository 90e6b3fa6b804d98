// One field list per record, shared by the engine's document reader (scene settings) and the game's
// own JSON tables and save records: `template <class V> void Fields(V& v) { DATA_FIELD(v, id); }`.
#pragma once

#include <type_traits>

#include "engine/core/Fields.h"

template <class Visitor, class T>
void DataField(Visitor& visitor, const char* name, T& field) {
    if constexpr (std::is_base_of_v<engine::FieldVisitor, Visitor>) {
        engine::Field(visitor, name, field);
    } else {
        visitor(name, field);
    }
}

#define DATA_FIELD(visitor, member) DataField(visitor, #member, member)
