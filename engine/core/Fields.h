// Field visitor: components and records list their settings once (`Fields(FieldVisitor&)`), and the
// engine uses that list to read documents, write them, clone components and remap references.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class GameObject;
class Component;

// Hooks used while reading a document: references are resolved after the whole tree exists.
struct ReadContext {
    // Resolves a reference path (relative to the document root) to an object; nullptr if unknown.
    std::function<Object*(const std::string& path, const std::string& component)> resolve;
    // Deferred assignments run once every object of the document exists.
    std::vector<std::function<void()>> pending;
    // Problems found while reading (unknown component type, wrong value shape ...).
    std::vector<std::string> errors;
    std::string documentName;
    // "document: object: component: " of the value being read, for the messages of deferred checks
    // (which run once the whole document is read, when errors are no longer placed by the reader).
    std::string place;
    void Error(std::string message) { errors.push_back(std::move(message)); }
};

struct WriteContext {
    // Turns an object into a reference path; empty when it lies outside the written tree.
    std::function<std::string(const Object*)> pathOf;
};

// Maps objects of an original tree to their clones (Instantiate).
struct RemapContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Find(const Object* original) const {
        auto it = map.find(original);
        return it == map.end() ? nullptr : it->second;
    }
};

// Type-erased operations on one field type.
struct FieldOps {
    void (*copy)(void* destination, const void* source);
    void (*read)(void* destination, const Json& value, ReadContext& context);
    void (*write)(const void* source, Json& value, const WriteContext& context);
    void (*remap)(void* value, const RemapContext& context);  // nullptr when the type holds no references
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, void* field, const FieldOps& ops) = 0;
};

// ---------------------------------------------------------------------------------------------
// FieldTraits<T>: how one C++ type reads, writes and remaps. Specialise it for new field types.
// ---------------------------------------------------------------------------------------------
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept FieldRecord = requires(T& record, FieldVisitor& visitor) { record.Fields(visitor); } &&
                      !std::is_base_of_v<Component, T>;

template <class T>
const FieldOps& FieldOpsOf();

template <class T>
void Field(FieldVisitor& visitor, const char* name, T& value) {
    visitor.Visit(name, &value, FieldOpsOf<T>());
}
#define MARVASK_FIELD(visitor, member) ::engine::Field(visitor, #member, member)

namespace detail {
template <class T>
void CopyValue(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
void ReadValue(void* d, const Json& j, ReadContext& c) {
    FieldTraits<T>::Read(*static_cast<T*>(d), j, c);
}
template <class T>
void WriteValue(const void* s, Json& j, const WriteContext& c) {
    FieldTraits<T>::Write(*static_cast<const T*>(s), j, c);
}
template <class T>
void RemapValue(void* v, const RemapContext& c) {
    FieldTraits<T>::Remap(*static_cast<T*>(v), c);
}
template <class T>
concept HasRemap = requires(T& v, const RemapContext& c) { FieldTraits<T>::Remap(v, c); };

void ReadError(ReadContext& context, const char* expected, const Json& value);

// True when `d` converts to T without leaving T's range (finite for floating types).
template <class T>
bool Fits(double d) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        // The ends are exact powers of two, so comparing with them in double is exact.
        return d >= static_cast<double>(std::numeric_limits<T>::min()) &&
               d < 2.0 * (static_cast<double>(std::numeric_limits<T>::max() / 2 + 1));
    }
}
}  // namespace detail

template <class T>
const FieldOps& FieldOpsOf() {
    static_assert(requires { FieldTraits<T>::Read; },
                  "No FieldTraits<T> for this field type: specialise engine::FieldTraits or give the record "
                  "a Fields(FieldVisitor&) member");
    static const FieldOps ops = [] {
        FieldOps o{&detail::CopyValue<T>, &detail::ReadValue<T>, &detail::WriteValue<T>, nullptr};
        if constexpr (detail::HasRemap<T>) o.remap = &detail::RemapValue<T>;
        return o;
    }();
    return ops;
}

// Numbers and bools.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> {
    static void Read(T& v, const Json& j, ReadContext& c) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else if (j.is_number()) v = j.get<double>() != 0;
            else detail::ReadError(c, "a bool", j);
        } else {
            // Outside numbers are checked before they are converted: one that T cannot hold is an error.
            if (j.is_number()) {
                double d = j.get<double>();
                if (detail::Fits<T>(d)) v = static_cast<T>(d);
                else detail::ReadError(c, "a number that fits", j);
            } else if (j.is_boolean()) {
                v = j.get<bool>() ? 1 : 0;
            } else {
                detail::ReadError(c, "a number", j);
            }
        }
    }
    static void Write(const T& v, Json& j, const WriteContext&) { j = v; }
};

// Enumerations are stored as their integer value.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(T& v, const Json& j, ReadContext& c) {
        using Underlying = std::underlying_type_t<T>;
        if (j.is_number_integer() && detail::Fits<Underlying>(j.get<double>()))
            v = static_cast<T>(static_cast<Underlying>(j.get<long long>()));
        else
            detail::ReadError(c, "an enumeration number", j);
    }
    static void Write(const T& v, Json& j, const WriteContext&) {
        j = static_cast<long long>(static_cast<std::underlying_type_t<T>>(v));
    }
};

template <>
struct FieldTraits<std::string> {
    static void Read(std::string& v, const Json& j, ReadContext& c) {
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_null()) v.clear();
        else detail::ReadError(c, "a text", j);
    }
    static void Write(const std::string& v, Json& j, const WriteContext&) { j = v; }
};

// GLM vectors, colours and quaternions as arrays of floats (a quaternion also reads Euler [x, y, z]).
template <glm::length_t N, class T, glm::qualifier Q>
struct FieldTraits<glm::vec<N, T, Q>> {
    using V = glm::vec<N, T, Q>;
    static void Read(V& v, const Json& j, ReadContext& c) {
        if (!j.is_array() || j.size() < static_cast<size_t>(N)) return detail::ReadError(c, "a number array", j);
        for (glm::length_t i = 0; i < N; ++i) {
            if (!j[i].is_number() || !detail::Fits<T>(j[i].get<double>()))
                return detail::ReadError(c, "a number array", j);
            v[i] = static_cast<T>(j[i].get<double>());
        }
    }
    static void Write(const V& v, Json& j, const WriteContext&) {
        j = Json::array();
        for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
    }
};

template <>
struct FieldTraits<Quaternion> {
    static void Read(Quaternion& q, const Json& j, ReadContext& c) {
        if (j.is_array() && j.size() == 3) {
            Vector3 e(0.0f);
            FieldTraits<Vector3>::Read(e, j, c);
            q = Quat::Euler(e);
        } else if (j.is_array() && j.size() == 4) {
            Vector4 v(0.0f, 0.0f, 0.0f, 1.0f);
            FieldTraits<Vector4>::Read(v, j, c);
            q = Quaternion(v.w, v.x, v.y, v.z);
        } else {
            detail::ReadError(c, "Euler angles [x, y, z] or a quaternion [x, y, z, w]", j);
        }
    }
    static void Write(const Quaternion& q, Json& j, const WriteContext&) { j = {q.x, q.y, q.z, q.w}; }
};

template <>
struct FieldTraits<Rect> {
    static void Read(Rect& r, const Json& j, ReadContext& c) {
        Vector4 v(0.0f);
        FieldTraits<Vector4>::Read(v, j, c);
        r = {v.x, v.y, v.z, v.w};
    }
    static void Write(const Rect& r, Json& j, const WriteContext&) { j = {r.x, r.y, r.width, r.height}; }
};

// Lists.
template <class T, class A>
struct FieldTraits<std::vector<T, A>> {
    static void Read(std::vector<T, A>& v, const Json& j, ReadContext& c) {
        if (!j.is_array()) return detail::ReadError(c, "a list", j);
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                FieldTraits<bool>::Read(b, j[i], c);
                v[i] = b;
            } else {
                FieldTraits<T>::Read(v[i], j[i], c);
            }
        }
    }
    static void Write(const std::vector<T, A>& v, Json& j, const WriteContext& c) {
        j = Json::array();
        for (size_t i = 0; i < v.size(); ++i) {
            Json e;
            if constexpr (std::is_same_v<T, bool>) {
                e = static_cast<bool>(v[i]);
            } else {
                FieldTraits<T>::Write(v[i], e, c);
            }
            j.push_back(std::move(e));
        }
    }
    static void Remap(std::vector<T, A>& v, const RemapContext& c)
        requires detail::HasRemap<T>
    {
        for (auto& e : v) FieldTraits<T>::Remap(e, c);
    }
};

// Fixed-size arrays.
template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static void Read(std::array<T, N>& v, const Json& j, ReadContext& c) {
        if (!j.is_array()) return detail::ReadError(c, "a list", j);
        for (size_t i = 0; i < N && i < j.size(); ++i) FieldTraits<T>::Read(v[i], j[i], c);
    }
    static void Write(const std::array<T, N>& v, Json& j, const WriteContext& c) {
        j = Json::array();
        for (const auto& e : v) {
            Json x;
            FieldTraits<T>::Write(e, x, c);
            j.push_back(std::move(x));
        }
    }
    static void Remap(std::array<T, N>& v, const RemapContext& c)
        requires detail::HasRemap<T>
    {
        for (auto& e : v) FieldTraits<T>::Remap(e, c);
    }
};

// Nested records: any struct with a Fields(FieldVisitor&) member, stored as a JSON object.
namespace detail {
void ReadRecord(const Json& j, ReadContext& c, const std::function<void(FieldVisitor&)>& fields);
void WriteRecord(Json& j, const WriteContext& c, const std::function<void(FieldVisitor&)>& fields);
void RemapRecord(const RemapContext& c, const std::function<void(FieldVisitor&)>& fields);
}  // namespace detail

template <FieldRecord T>
struct FieldTraits<T> {
    static void Read(T& v, const Json& j, ReadContext& c) {
        detail::ReadRecord(j, c, [&](FieldVisitor& visitor) { v.Fields(visitor); });
    }
    static void Write(const T& v, Json& j, const WriteContext& c) {
        detail::WriteRecord(j, c, [&](FieldVisitor& visitor) { const_cast<T&>(v).Fields(visitor); });
    }
    static void Remap(T& v, const RemapContext& c) {
        detail::RemapRecord(c, [&](FieldVisitor& visitor) { v.Fields(visitor); });
    }
};

// Object references: {"ref": "path/from/document/root"} or null.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(Ref<T>& v, const Json& j, ReadContext& c) {
        v = nullptr;
        if (j.is_null()) return;
        std::string path, component;
        if (j.is_string()) {
            path = j.get<std::string>();
        } else if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
            path = j["ref"].get<std::string>();
            if (j.contains("component") && j["component"].is_string()) component = j["component"].get<std::string>();
        } else {
            return detail::ReadError(c, "a reference {\"ref\": path}", j);
        }
        Ref<T>* slot = &v;
        c.pending.push_back([slot, path, component, place = c.place, &c]() {
            Object* target = c.resolve ? c.resolve(path, component) : nullptr;
            T* typed = ResolveAs(target);
            if (!typed) c.Error(place + "reference \"" + path + "\" names no object of the expected type");
            *slot = typed;
        });
    }
    static void Write(const Ref<T>& v, Json& j, const WriteContext& c) {
        T* target = v.get();
        std::string path = target && c.pathOf ? c.pathOf(target) : std::string();
        j = path.empty() ? Json(nullptr) : Json{{"ref", path}};
    }
    static void Remap(Ref<T>& v, const RemapContext& c) {
        if (T* target = v.get()) {
            if (Object* mapped = c.Find(target)) v = static_cast<T*>(mapped);
        }
    }
    // Implemented in GameObject.h once GameObject and Component are known.
    static T* ResolveAs(Object* target);
};

}  // namespace engine
