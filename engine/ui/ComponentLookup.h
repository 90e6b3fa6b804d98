// Internal: quick component look-ups for the UI's per-frame passes. Whether a component type is a
// T is worked out once per type (dynamic_cast compares type names and is slow when run for every
// element every frame), then components are picked by a pointer comparison.
#pragma once

#include <type_traits>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui_lookup {

template <class T>
bool Is(Component* c) {
    static std::unordered_map<const ComponentType*, bool> cache;
    auto [it, added] = cache.try_emplace(&c->type(), false);
    if (added) it->second = dynamic_cast<T*>(c) != nullptr;
    return it->second;
}

// The first component of the object that is a T, or nullptr.
template <class T>
T* Get(const GameObject* object) {
    static_assert(std::is_base_of_v<Component, T>, "ui_lookup::Get<T>: T must be a component type");
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (Is<T>(c.get())) return static_cast<T*>(c.get());
    return nullptr;
}

// The first T on the object or above it, or nullptr.
template <class T>
T* GetInParent(const GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (T* found = Get<T>(t->gameObject())) return found;
    return nullptr;
}

}  // namespace engine::ui_lookup
