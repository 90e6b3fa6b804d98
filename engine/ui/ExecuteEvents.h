// Delivering a pointer event to the components of an object that implement its handler.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ExecuteEvents {

inline bool IsLive(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

// Whether the object has a live component implementing Handler.
template <class Handler>
bool CanHandle(GameObject* object) {
    if (!object) return false;
    for (const auto& c : object->components())
        if (dynamic_cast<Handler*>(c.get()) && IsLive(c.get())) return true;
    return false;
}

// Calls fn on every live component of the object implementing Handler; true when one did.
template <class Handler, class Fn>
bool Execute(GameObject* object, Fn&& fn) {
    if (!object) return false;
    std::vector<Handler*> handlers;
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<Handler*>(c.get()); h && IsLive(c.get())) handlers.push_back(h);
    // Handlers may destroy or deactivate things; the list is taken first.
    for (Handler* h : handlers) fn(*h);
    return !handlers.empty();
}

// The first object from this one upward with a Handler, or nullptr.
template <class Handler>
GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Executes on the first object from this one upward that handles it; returns that object.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* object, Fn&& fn) {
    GameObject* target = GetEventHandler<Handler>(object);
    if (target) Execute<Handler>(target, fn);
    return target;
}

}  // namespace engine::ExecuteEvents
