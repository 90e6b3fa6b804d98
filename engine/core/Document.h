// Scene and prefab documents (JSON object trees), the component registry used to read them, and
// Instantiate, which deep-clones an object tree and points internal references at the clones.
//
// An object in a document:
//   {"name": "Pool", "active": true, "layer": "UI", "tag": "Respawn",
//    "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "prefab": "P_Coin",                       (optional: start from a prefab document)
//    "components": [{"type": "CoinPool", "enabled": true, "initialPoolCount": 10,
//                    "template": {"ref": "Pool/Template"}}],
//    "children": [ ... ]}
// A scene document is {"objects": [ ... ]}; a prefab document is one object.
// References are paths from the document's root objects ("Root/Child/Leaf"). A component that has
// a field called "type" names its class with "component" instead: {"component": "Image", "type": 1}.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

class ComponentRegistry {
public:
    // Makes a component type known to documents under `name` (default: its short C++ name).
    template <class T>
    static void Register(std::string name = {}) {
        const ComponentType& type = ComponentTypeOf<T>();
        Add(name.empty() ? type.name : std::move(name), &type);
    }
    static const ComponentType* Find(std::string_view name);
    static std::vector<std::string> Names();

private:
    static void Add(std::string name, const ComponentType* type);
};

struct DocumentResult {
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;  // each names the document and the place of the problem
    bool ok() const { return errors.empty(); }
};

// A prefab document found by name: the document, the file it came from (named in messages), or why
// it could not be read.
struct PrefabLookup {
    std::optional<Json> document;
    std::string file;
    std::string error;
};

class Documents {
public:
    // Looks up a prefab document by name (for "prefab" entries). Default: <content>/prefabs/<name>.json.
    using PrefabSource = std::function<PrefabLookup(const std::string& name)>;
    static void SetPrefabSource(PrefabSource source);
    static PrefabLookup FindPrefab(const std::string& name);

    // Builds every object of a scene document into `scene` and activates them (Awake/OnEnable).
    static DocumentResult BuildScene(const Json& document, Scene* scene, std::string_view documentName);
    // Builds one object tree (a prefab document) under `parent` (or the active scene) and activates it.
    static DocumentResult BuildObject(const Json& object, Transform* parent, std::string_view documentName);

    // Reads a prefab document (or every object of a scene document) the way Build* would, without
    // putting anything in a scene or waking it: every problem, each naming its document, including
    // those the components find in their own settings (Component::CheckSettings).
    static std::vector<std::string> CheckObject(const Json& object, std::string_view documentName);
    static std::vector<std::string> CheckScene(const Json& document, std::string_view documentName);

    static Json WriteObject(const GameObject* object);
    static Json WriteScene(const Scene* scene);

    // The deepest nesting of arrays and objects a document may have, and its largest size in bytes.
    static constexpr int kMaxDepth = 128;
    static constexpr size_t kMaxBytes = 64u << 20;
    // Parses document text; nullopt (and a message naming the document) when it is not JSON, nests
    // deeper than kMaxDepth or is larger than kMaxBytes (both checked before parsing).
    static std::optional<Json> Parse(std::string_view text, std::string_view documentName, std::string* error);
    // True when arrays and objects in `text` nest deeper than `maxDepth` levels (strings are skipped).
    static bool NestsDeeperThan(std::string_view text, int maxDepth);
};

// Deep-clones `original` (its components' settings and its children). References that point inside
// the cloned tree are remapped to the clones; others are kept. The clone's root is named
// "<name>(Clone)" and placed under `parent` (or at the root of the active scene), keeping its local pose.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// Clones the component's object and returns the clone's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr);

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent) {
    if (!original) return nullptr;
    const GameObject* source = original->gameObject();
    // Find the component's index among its object's components of the same type.
    auto same = source->template GetComponents<T>();
    size_t index = 0;
    for (size_t i = 0; i < same.size(); ++i)
        if (same[i] == original) index = i;
    GameObject* clone = Instantiate(source, parent);
    auto cloned = clone->template GetComponents<T>();
    return index < cloned.size() ? cloned[index] : nullptr;
}

// Copies every listed field of `source` into `destination` (same component type).
void CopyFields(Component& source, Component& destination);

}  // namespace engine
