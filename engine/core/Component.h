// Component: a piece of behaviour or data attached to a GameObject. Each concrete type has a
// descriptor (name, factory, named operations) made the first time the type is added.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Component;

// An argument passed to an operation called by name (delayed calls, animation events).
struct MessageArg {
    enum class Kind { None, Int, Float, String } kind = Kind::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// Operations of a component type callable by name.
class MethodTable {
public:
    using Method = std::function<void(Component&, const MessageArg&)>;
    template <class T>
    void Add(std::string name, void (T::*method)()) {
        methods_[std::move(name)] = [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); };
    }
    template <class T>
    void Add(std::string name, void (T::*method)(int)) {
        methods_[std::move(name)] = [method](Component& c, const MessageArg& a) {
            (static_cast<T&>(c).*method)(a.intValue);
        };
    }
    // A bool operation takes the event's value (a toggle's on/off) as a non-zero int.
    template <class T>
    void Add(std::string name, void (T::*method)(bool)) {
        methods_[std::move(name)] = [method](Component& c, const MessageArg& a) {
            (static_cast<T&>(c).*method)(a.intValue != 0);
        };
    }
    template <class T>
    void Add(std::string name, void (T::*method)(float)) {
        methods_[std::move(name)] = [method](Component& c, const MessageArg& a) {
            (static_cast<T&>(c).*method)(a.floatValue);
        };
    }
    template <class T>
    void Add(std::string name, void (T::*method)(const std::string&)) {
        methods_[std::move(name)] = [method](Component& c, const MessageArg& a) {
            (static_cast<T&>(c).*method)(a.stringValue);
        };
    }
    const Method* Find(std::string_view name) const {
        auto it = methods_.find(std::string(name));
        return it == methods_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, Method> methods_;
};

// Per-type descriptor of a component class.
struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    MethodTable methods;
    const std::type_info* info = nullptr;
};

// The short type name of a C++ type ("Pellix::Util::BackKeyManager" -> "BackKeyManager").
std::string ShortTypeName(const std::type_info& info);

template <class T>
concept HasMethodTable = requires(MethodTable& table) { T::Methods(table); };

template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = ShortTypeName(typeid(T));
        t.info = &typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (HasMethodTable<T>) T::Methods(t.methods);
        return t;
    }();
    return type;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const ComponentType& type() const { return *type_; }

    // Lists the component's settings; overrides call their base class's Fields first.
    virtual void Fields(FieldVisitor&) {}
    // Adds one line per problem with the settings read from a document (references resolved, the
    // object not yet awake): the content check at start runs it on every document. Overrides call
    // their base class's CheckSettings first.
    virtual void CheckSettings(std::vector<std::string>& /*problems*/) const {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Calls the named operation on every component of this object that has it.
    void SendMessage(std::string_view method, const MessageArg& arg = {}) const;

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
};

// For CheckSettings: a reference the component cannot work without.
template <class T>
void RequireReference(std::vector<std::string>& problems, const char* field, const Ref<T>& reference) {
    if (!reference) problems.push_back(std::string("\"") + field + "\" is not set");
}

}  // namespace engine
