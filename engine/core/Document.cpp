/*
 * Turns JSON documents into object trees, writes trees back to JSON and clones them. ObjectBuilder
 * reads entries recursively, pulls in prefabs and gathers errors instead of stopping at the first.
 * References wait until the roots are known and are assigned by Finish; only then do trees enter a
 * scene and get activated. The checking calls stop short of that and drop what they built. Cloning
 * keeps a like order: copy the tree, remap its references, attach it, activate it. Component types
 * are looked up by name, so they must be registered before a document is read.
 */
#include "engine/core/Document.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/Lifecycle.h"

#include <fstream>
#include <set>
#include <sstream>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Component registry
// ---------------------------------------------------------------------------------------------
namespace {
// A function static, so types can register during static initialization in any order. The
// transparent std::less<> lets Find search with a string_view without making a string.
std::map<std::string, const ComponentType*, std::less<>>& Registry() {
    static std::map<std::string, const ComponentType*, std::less<>> registry;
    return registry;
}
Documents::PrefabSource& PrefabSourceSlot() {
    static Documents::PrefabSource source;
    return source;
}
}  // namespace

// A second type under the same name replaces the first. Only the pointer is kept, so the
// descriptor must outlive the registry's use; the static ones from ComponentTypeOf do.
void ComponentRegistry::Add(std::string name, const ComponentType* type) { Registry()[std::move(name)] = type; }

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // The map is sorted, so the names come out in alphabetical order.
    for (const auto& [n, t] : Registry()) out.push_back(n);
    return out;
}

void Documents::SetPrefabSource(PrefabSource source) { PrefabSourceSlot() = std::move(source); }

PrefabLookup Documents::FindPrefab(const std::string& name) {
    // A source that was set replaces the content folder entirely; there is no fallback to files
    // when it finds nothing.
    if (PrefabSourceSlot()) return PrefabSourceSlot()(name);
    PrefabLookup found;
    Engine* e = Engine::Current();
    if (!e) return found;
    found.file = "prefabs/" + name + ".json";
    std::ifstream in(e->config().contentDir / found.file);
    // A missing file leaves both document and error empty, which BuildPrefab reports as not found.
    // A file that fails to parse fills the error instead, and that text is shown.
    if (!in) return found;
    std::stringstream ss;
    ss << in.rdbuf();
    found.document = Parse(ss.str(), found.file, &found.error);
    return found;
}

// Scans the raw text, so nesting that is too deep is refused before the parser builds anything.
// Brackets inside strings do not count, and an escaped quote does not end a string. With maxDepth
// 2, "[[1]]" passes and "[[[" returns true at the third bracket. Unbalanced text is left for the
// parser to reject.
bool Documents::NestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<Json> Documents::Parse(std::string_view text, std::string_view documentName, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Json> {
        if (error) *error = std::string(documentName) + ": " + why;
        return std::nullopt;
    };
    // The cheap limits come first, so an oversized text is neither scanned nor parsed.
    if (text.size() > kMaxBytes)
        return fail(std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxBytes) +
                    " a document may have");
    if (NestsDeeperThan(text, kMaxDepth))
        return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    // The last argument turns exceptions off: bad text gives a discarded value, tested on the next
    // line.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return fail("not valid JSON");
    return j;
}

// ---------------------------------------------------------------------------------------------
// Building objects from documents
// ---------------------------------------------------------------------------------------------
class ObjectBuilder {
public:
    explicit ObjectBuilder(std::string_view documentName) {
        context_.documentName = std::string(documentName);
        // The callback holds this builder's address, so a builder must stay where it was made and
        // not be copied or moved.
        context_.resolve = [this](const std::string& path, const std::string& component) {
            return Resolve(path, component);
        };
    }

    // Builds one entry and its descendants. Null comes back only when the entry is not an object
    // or its prefab failed; other mistakes are recorded and reading goes on. The new object knows
    // its parent, but the caller must put it into the parent's child list.
    std::unique_ptr<GameObject> Build(const Json& j, GameObject* parent, const std::string& where, int depth = 0) {
        if (!j.is_object()) {
            Error(where, "an object entry must be a JSON object");
            return nullptr;
        }
        std::unique_ptr<GameObject> go;
        if (auto p = j.find("prefab"); p != j.end() && p->is_string()) {
            go = BuildPrefab(p->get<std::string>(), parent, where, depth);
            if (!go) return nullptr;
            // The entry's own component list may now change the components that the prefab gave
            // this object, each of them once. Components of the prefab's children are not
            // affected, as entries only match within their own object.
            for (const auto& c : go->components_) overridable_.insert(c.get());
        } else {
            go.reset(new GameObject("GameObject"));
            go->parent_ = parent;
        }
        GameObject* g = go.get();
        // Keys present in the entry override what the prefab set; absent keys leave the prefab's
        // value, or the default of a new object.
        if (auto n = j.find("name"); n != j.end() && n->is_string()) g->name = n->get<std::string>();
        // Built after the name is read, so errors show the final name: an object "Button" under
        // "Menu" is reported as "Menu/Button".
        std::string here = where.empty() ? g->name : where + "/" + g->name;
        if (auto a = j.find("active"); a != j.end() && a->is_boolean()) g->activeSelf_ = a->get<bool>();
        if (auto t = j.find("tag"); t != j.end() && t->is_string()) g->tag = t->get<std::string>();
        if (auto l = j.find("layer"); l != j.end()) {
            if (l->is_number_integer()) {
                std::optional<int> layer = JsonNumber<int>(*l);
                // A layer such as 32 or -1 is reported and the object keeps the layer it had.
                if (!layer || *layer < 0 || *layer > 31) Error(here, "layer " + JsonShown(*l) + " is not 0 to 31");
                else g->layer = *layer;
            } else if (l->is_string()) {
                int layer = LayerMask::NameToLayer(l->get<std::string>());
                if (layer < 0) Error(here, "unknown layer \"" + l->get<std::string>() + "\"");
                else g->layer = layer;
            }
        }
        ReadPose(j, g, here);

        if (auto cs = j.find("components"); cs != j.end()) {
            if (!cs->is_array()) Error(here, "\"components\" must be a list");
            else
                for (const Json& c : *cs) ReadComponent(c, g, here);
        }
        if (auto ch = j.find("children"); ch != j.end()) {
            if (!ch->is_array()) {
                Error(here, "\"children\" must be a list");
            } else {
                for (const Json& c : *ch) {
                    // A child that fails is left out while its siblings are still built. The depth
                    // is passed on unchanged because it counts nested prefabs, not levels of
                    // children.
                    if (auto child = Build(c, g, here, depth)) g->children_.push_back(std::move(child));
                }
            }
        }
        return go;
    }

    void AddRootForResolve(GameObject* g) { roots_.push_back(g); }

    // Runs every component's own settings check over a built tree (after Finish resolved references),
    // naming the document each object came from.
    void CheckSettings(const GameObject* g, std::string documentName, std::vector<std::string>& out) const {
        // The name is a copy, so a prefab's file name holds for this object and those below it,
        // while siblings keep the outer document's name.
        if (auto it = prefabFiles_.find(g); it != prefabFiles_.end()) documentName = it->second;
        for (const auto& c : g->components_) {
            std::vector<std::string> problems;
            c->CheckSettings(problems);
            for (auto& p : problems) out.push_back(documentName + ": " + g->name + ": " + c->type().name + ": " + p);
        }
        for (const auto& child : g->children_) CheckSettings(child.get(), documentName, out);
    }

    // Takes ownership of the child and gives its whole tree the parent's scene. It does not
    // activate anything; callers do that afterwards with RefreshActive.
    static void AttachChild(GameObject* parent, std::unique_ptr<GameObject> child) {
        child->parent_ = parent;
        child->SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(child));
    }

    // Runs deferred reference assignments and moves reading errors into `out`.
    void Finish(std::vector<std::string>& out) {
        // Must run after AddRootForResolve has been called for the built roots, since paths are
        // looked up in that list. Until then, references read from the document are not assigned.
        for (auto& assign : context_.pending) assign();
        context_.pending.clear();
        // Problems in document order, then those of the deferred checks (which named their place).
        for (auto& e : errors_) out.push_back(e);
        for (auto& e : context_.errors) out.push_back(e);
        context_.errors.clear();
    }

private:
    void Error(const std::string& where, const std::string& message) {
        errors_.push_back(context_.documentName + ": " + (where.empty() ? "" : where + ": ") + message);
    }
    // The place deferred checks name: the document being read and the object (and component).
    void SetPlace(const std::string& place) { context_.place = context_.documentName + ": " + place + ": "; }
    // Moves the reading errors from `from` on into the builder's, naming the document and the place.
    void TakeReadErrors(size_t from, const std::string& place) {
        // Errors before `from` stay in place. With 5 errors and `from` at 2, the last 3 are moved
        // and 2 remain.
        for (size_t i = from; i < context_.errors.size(); ++i)
            errors_.push_back(context_.documentName + ": " + place + ": " + context_.errors[i]);
        context_.errors.resize(from);
    }

    std::unique_ptr<GameObject> BuildPrefab(const std::string& name, GameObject* parent, const std::string& where,
                                            int depth) {
        // Stops endless recursion. The first prefab arrives with depth 0, so a prefab that
        // contains itself as a child is built 17 times, at depths 0 to 16, and the next one is
        // reported.
        if (depth > 16) {
            Error(where, "prefab \"" + name + "\" nests too deeply (a prefab that contains itself?)");
            return nullptr;
        }
        PrefabLookup found = Documents::FindPrefab(name);
        if (!found.document) {
            Error(where, found.error.empty() ? "prefab \"" + name + "\" was not found" : found.error);
            return nullptr;
        }
        // What goes wrong inside the prefab is a problem of the prefab's own file.
        std::string outer = context_.documentName;
        // Errors name the prefab's file while it is read. The outer name is put back below even
        // when the build failed, or later errors would blame the wrong document.
        context_.documentName = found.file.empty() ? name : found.file;
        auto go = Build(*found.document, parent, where, depth + 1);
        // When a prefab's top object itself comes from another prefab, the outer file is written
        // last and is the one kept.
        if (go) prefabFiles_[go.get()] = context_.documentName;
        context_.documentName = outer;
        return go;
    }

    void ReadPose(const Json& j, GameObject* g, const std::string& here) {
        Transform* t = g->transform_;
        ReadContext& c = context_;
        // Marks where this object's errors begin, so TakeReadErrors moves just those.
        size_t before = c.errors.size();
        SetPlace(here);
        if (auto p = j.find("position"); p != j.end()) FieldTraits<Vector3>::Read(t->localPosition_, *p, c);
        if (auto r = j.find("rotation"); r != j.end()) FieldTraits<Quaternion>::Read(t->localRotation_, *r, c);
        if (auto s = j.find("scale"); s != j.end()) FieldTraits<Vector3>::Read(t->localScale_, *s, c);
        TakeReadErrors(before, here);
        // The pose was written straight into the members, past the setters, so the transform has
        // to be told.
        t->NotifyChanged();
    }

    void ReadComponent(const Json& entry, GameObject* g, const std::string& here) {
        // The class is named by "component", or by "type" when there is no "component" key (then
        // "type" is not also read as a field; a component with a field called "type" uses "component").
        bool namedByComponent = entry.is_object() && entry.contains("component");
        const char* classKey = namedByComponent ? "component" : "type";
        if (!entry.is_object() || !entry.contains(classKey) || !entry[classKey].is_string()) {
            Error(here, "a component entry needs a \"type\" (or \"component\") text");
            return;
        }
        std::string typeName = entry[classKey].get<std::string>();
        Json c = entry;
        c.erase(classKey);
        c.erase("enabled");
        const ComponentType* type = ComponentRegistry::Find(typeName);
        // A type without a factory, such as an abstract class, cannot be made from a document and
        // counts as unknown.
        if (!type || !type->create) {
            Error(here, "unknown component type \"" + typeName + "\"");
            return;
        }
        // A prefab entry may restate a component to change its settings: reuse the existing one.
        Component* component = nullptr;
        // The object already has its Transform, so an entry for it changes that one and never adds
        // a second.
        if (typeName == "Transform") {
            component = g->transform_;
        } else {
            for (const auto& existing : g->components_) {
                // There is one descriptor per type, so comparing addresses is enough.
                if (&existing->type() == type && overridable_.count(existing.get())) {
                    component = existing.get();
                    // Each prefab component can be restated once. If the prefab has one component
                    // of a type and the entry lists two, the first changes it and the second adds
                    // a new one.
                    overridable_.erase(existing.get());
                    break;
                }
            }
        }
        if (!component) {
            std::unique_ptr<Component> made = type->create();
            component = made.get();
            // Attached before its fields are read, so Fields runs on a component that already
            // belongs to its object.
            g->AttachComponent(std::move(made), *type);
        }
        if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) {
            if (auto* b = dynamic_cast<Behaviour*>(component)) b->SetEnabled(e->get<bool>());
        }
        size_t before = context_.errors.size();
        SetPlace(here + ": " + typeName);
        detail::ReadRecord(c, context_, [&](FieldVisitor& v) { component->Fields(v); });
        TakeReadErrors(before, here + ": " + typeName);
        // A Transform entry may have changed the pose again through its fields.
        if (auto* t = dynamic_cast<Transform*>(component)) t->NotifyChanged();
    }

    // Finds an object by path and, if asked, one of its components by type name. For
    // "/Menu/Panel/Button" the leading slash is dropped, "Menu" is matched against the roots and
    // "Panel/Button" is searched below it. Null means nothing matched.
    Object* Resolve(const std::string& path, const std::string& component) {
        std::string_view p = path;
        if (!p.empty() && p.front() == '/') p.remove_prefix(1);
        auto slash = p.find('/');
        std::string_view head = p.substr(0, slash);
        for (GameObject* root : roots_) {
            if (root->name != head) continue;
            GameObject* target = root;
            if (slash != std::string_view::npos) {
                Transform* t = root->transform_->Find(p.substr(slash + 1));
                // Roots may share a name, so a path missing under one is tried under the next.
                // Once the object is found, though, a missing component ends the search.
                if (!t) continue;
                target = t->gameObject();
            }
            if (component.empty()) return target;
            for (const auto& c : target->components_)
                if (c->type().name == component) return c.get();
            return nullptr;
        }
        return nullptr;
    }

    // Shared by all reads of this builder: it holds the deferred assignments and, for a short
    // time, errors that do not yet name their place.
    ReadContext context_;
    std::vector<std::string> errors_;
    // Not owned. The trees must stay alive until Finish has run.
    std::vector<GameObject*> roots_;
    // Components that came from a prefab and have not been restated yet.
    std::set<Component*> overridable_;
    std::map<const GameObject*, std::string> prefabFiles_;  // object made from a prefab -> its file
};

// A wrong top-level shape yields one error and leaves the scene untouched. Otherwise each object
// that could be built is added, even when errors were found elsewhere in the document.
DocumentResult Documents::BuildScene(const Json& document, Scene* scene, std::string_view documentName) {
    DocumentResult result;
    ObjectBuilder builder(documentName);
    std::vector<std::unique_ptr<GameObject>> built;
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        result.errors.push_back(std::string(documentName) + ": a scene document is {\"objects\": [ ... ]}");
        return result;
    }
    for (const Json& o : document["objects"]) {
        if (auto go = builder.Build(o, nullptr, "")) {
            builder.AddRootForResolve(go.get());
            built.push_back(std::move(go));
        }
    }
    // Waits for the whole list, so the first object may refer to the last one.
    builder.Finish(result.errors);
    for (auto& go : built) {
        result.roots.push_back(go.get());
        scene->AddRoot(std::move(go));
    }
    // Activation starts once all roots are in the scene, so hooks that run then can find the other
    // objects. Such a hook may also destroy a later root, hence the alive test before each one.
    Lifecycle& life = Engine::Get().lifecycle();
    for (GameObject* root : result.roots)
        if (IsAlive(root)) life.RefreshActive(root);
    return result;
}

DocumentResult Documents::BuildObject(const Json& object, Transform* parent, std::string_view documentName) {
    DocumentResult result;
    ObjectBuilder builder(documentName);
    // The parent is known during the build but gets the child only later, when AttachChild is
    // called.
    std::unique_ptr<GameObject> go = builder.Build(object, parent ? parent->gameObject() : nullptr, "");
    if (!go) {
        // Still needed without an object, because it hands over the errors that explain why.
        builder.Finish(result.errors);
        return result;
    }
    // This object is the only root, so its references resolve within its own tree and not to
    // objects already in the scene.
    builder.AddRootForResolve(go.get());
    builder.Finish(result.errors);
    GameObject* g = go.get();
    if (parent) {
        ObjectBuilder::AttachChild(parent->gameObject(), std::move(go));
    } else {
        Scene* scene = SceneManager::GetActiveScene();
        if (!scene) scene = SceneManager::CreateScene("Untitled");
        scene->AddRoot(std::move(go));
    }
    result.roots.push_back(g);
    Engine::Get().lifecycle().RefreshActive(g);
    return result;
}

// Builds the object like BuildObject but never puts it in a scene or activates it, and it is
// destroyed on return.
std::vector<std::string> Documents::CheckObject(const Json& object, std::string_view documentName) {
    std::vector<std::string> problems;
    ObjectBuilder builder(documentName);
    std::unique_ptr<GameObject> go = builder.Build(object, nullptr, "");
    if (go) builder.AddRootForResolve(go.get());
    builder.Finish(problems);
    // Comes after Finish, as a component's check looks at resolved references; earlier, a
    // reference that is set in the document could seem missing.
    if (go) builder.CheckSettings(go.get(), std::string(documentName), problems);
    return problems;
}

std::vector<std::string> Documents::CheckScene(const Json& document, std::string_view documentName) {
    std::vector<std::string> problems;
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        problems.push_back(std::string(documentName) + ": a scene document is {\"objects\": [ ... ]}");
        return problems;
    }
    ObjectBuilder builder(documentName);
    std::vector<std::unique_ptr<GameObject>> built;
    // An object that cannot be built adds its error, and the others are still checked.
    for (const Json& o : document["objects"]) {
        if (auto go = builder.Build(o, nullptr, "")) {
            builder.AddRootForResolve(go.get());
            built.push_back(std::move(go));
        }
    }
    builder.Finish(problems);
    for (const auto& go : built) builder.CheckSettings(go.get(), std::string(documentName), problems);
    return problems;
}

// ---------------------------------------------------------------------------------------------
// Writing documents
// ---------------------------------------------------------------------------------------------
namespace {
// Gives the path by which a document refers to an object, or an empty one when its topmost
// ancestor is not among `roots`.
std::string PathFrom(const std::vector<const GameObject*>& roots, const Object* object) {
    const GameObject* g = dynamic_cast<const GameObject*>(object);
    std::string component;
    if (!g) {
        if (auto* c = dynamic_cast<const Component*>(object)) {
            g = c->gameObject();
            component = c->type().name;
        }
    }
    if (!g) return {};
    std::string path = g->name;
    const GameObject* top = g;
    // Climbs to the top, putting each ancestor's name in front: "Button" becomes "Panel/Button",
    // then "Menu/Panel/Button".
    while (Transform* p = top->transform()->parent()) {
        top = p->gameObject();
        path = top->name + "/" + path;
    }
    for (const GameObject* r : roots)
        if (r == top) return path;
    return {};
}

Json WriteTree(const GameObject* g, const WriteContext& context) {
    Json j;
    j["name"] = g->name;
    // Values equal to a new object's defaults are left out to keep documents short; the same goes
    // for the tag and layer below.
    if (!g->activeSelf()) j["active"] = false;
    if (g->tag != "Untagged") j["tag"] = g->tag;
    // A layer without a name is written as its number; Build accepts both forms.
    if (g->layer != 0) j["layer"] = LayerMask::LayerToName(g->layer).empty() ? Json(g->layer) : Json(LayerMask::LayerToName(g->layer));
    Transform* t = g->transform();
    FieldTraits<Vector3>::Write(t->localPosition(), j["position"], context);
    // Written as three Euler angles rather than as the four numbers of the quaternion.
    FieldTraits<Vector3>::Write(t->localEulerAngles(), j["rotation"], context);
    FieldTraits<Vector3>::Write(t->localScale(), j["scale"], context);
    Json components = Json::array();
    for (const auto& c : g->components()) {
        // The pose is already written on the object itself.
        if (dynamic_cast<Transform*>(c.get())) continue;
        Json cj;
        detail::WriteRecord(cj, context, [&](FieldVisitor& v) { c->Fields(v); });
        // Must follow WriteRecord: if the component has a field of its own called "type", the
        // class goes under "component", the key ReadComponent looks for first.
        cj[cj.contains("type") ? "component" : "type"] = c->type().name;
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    if (!g->children().empty()) {
        Json children = Json::array();
        for (const auto& child : g->children()) children.push_back(WriteTree(child.get(), context));
        j["children"] = std::move(children);
    }
    return j;
}
}  // namespace

Json Documents::WriteObject(const GameObject* object) {
    std::vector<const GameObject*> roots{object};
    // The callback refers to the local list, so the context must not be kept beyond this call.
    WriteContext context{[&](const Object* o) { return PathFrom(roots, o); }};
    return WriteTree(object, context);
}

Json Documents::WriteScene(const Scene* scene) {
    std::vector<const GameObject*> roots;
    // Collects all roots before writing the first tree, so that a reference to an object under a
    // later root also gets its path.
    for (GameObject* g : scene->GetRootGameObjects()) roots.push_back(g);
    WriteContext context{[&](const Object* o) { return PathFrom(roots, o); }};
    Json objects = Json::array();
    for (const GameObject* g : roots) objects.push_back(WriteTree(g, context));
    return Json{{"objects", objects}};
}

// ---------------------------------------------------------------------------------------------
// Cloning
// ---------------------------------------------------------------------------------------------
namespace {
// Records the field addresses of one component, then copies them into another of the same type.
class FieldCollector final : public FieldVisitor {
public:
    // The addresses point into the visited component and are valid only while it lives.
    std::vector<std::pair<void*, const FieldOps*>> fields;
    void Visit(const char*, void* field, const FieldOps& ops) override { fields.emplace_back(field, &ops); }
};
class FieldPaster final : public FieldVisitor {
public:
    explicit FieldPaster(const std::vector<std::pair<void*, const FieldOps*>>& from) : from_(from) {}
    void Visit(const char*, void* field, const FieldOps& ops) override {
        // Fields are paired by their position in the visit, so Fields must list the same members
        // in the same order for both components. A pair with different operations, meaning another
        // kind of field, is skipped.
        if (index_ < from_.size() && from_[index_].second == &ops) ops.copy(field, from_[index_].first);
        ++index_;
    }

private:
    const std::vector<std::pair<void*, const FieldOps*>>& from_;
    size_t index_ = 0;
};
// Points copied references at the clones; field kinds without a remap operation are left alone.
class FieldRemapper final : public FieldVisitor {
public:
    explicit FieldRemapper(const RemapContext& c) : context_(c) {}
    void Visit(const char*, void* field, const FieldOps& ops) override {
        if (ops.remap) ops.remap(field, context_);
    }

private:
    const RemapContext& context_;
};
}  // namespace

// Both components must be of the same type. The collector is kept per thread to reuse its memory,
// so it is cleared before each copy.
void CopyFields(Component& source, Component& destination) {
    thread_local FieldCollector collector;
    collector.fields.clear();
    source.Fields(collector);
    FieldPaster paster(collector.fields);
    destination.Fields(paster);
}

class ObjectCloner {
public:
    // Copies one object and its descendants and records each old and new pair in the map. The
    // copied references still point at the originals until Remap runs.
    std::unique_ptr<GameObject> Clone(const GameObject* original, GameObject* parent) {
        std::unique_ptr<GameObject> go(new GameObject(original->name));
        go->parent_ = parent;
        go->layer = original->layer;
        go->tag = original->tag;
        go->activeSelf_ = original->activeSelf_;
        remap.map[original] = go.get();
        Transform* t = go->transform_;
        const Transform* ot = original->transform_;
        t->localPosition_ = ot->localPosition_;
        t->localRotation_ = ot->localRotation_;
        t->localScale_ = ot->localScale_;
        remap.map[ot] = t;
        for (const auto& c : original->components_) {
            // The new object already has a Transform, whose pose was copied above.
            if (c.get() == ot) continue;
            const ComponentType& type = c->type();
            // A component whose type has no factory is left out of the clone.
            if (!type.create) continue;
            std::unique_ptr<Component> made = type.create();
            Component* raw = made.get();
            CopyFields(*c, *raw);
            // Copied separately because the enabled flag is not one of the fields that Behaviour
            // lists. The cast is sound since both components have the same type.
            if (auto* b = dynamic_cast<Behaviour*>(raw)) b->SetEnabled(static_cast<const Behaviour*>(c.get())->enabled());
            // Taken before InstantiateWithPose renames the top object, so its components keep the
            // original's name.
            raw->name = go->name;
            go->AttachComponent(std::move(made), type);
            remap.map[c.get()] = raw;
            cloned.push_back(raw);
        }
        for (const auto& child : original->children_) go->children_.push_back(Clone(child.get(), go.get()));
        return go;
    }

    static void AttachChild(GameObject* parent, std::unique_ptr<GameObject> child) {
        ObjectBuilder::AttachChild(parent, std::move(child));
    }

    // Call once, after the whole tree is cloned: a component may refer to an object cloned later,
    // which is not in the map before then.
    void Remap() {
        FieldRemapper remapper(remap);
        for (Component* c : cloned) c->Fields(remapper);
    }

    RemapContext remap;
    // The copied components, not owned. Transforms are not listed, as they are copied by hand.
    std::vector<Component*> cloned;
};

namespace {
// A null position or rotation keeps the local value copied from the original.
GameObject* InstantiateWithPose(const GameObject* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
    if (!IsAlive(original)) {
        Debug::LogError("Instantiate: the object to clone is null or destroyed");
        return nullptr;
    }
    ObjectCloner cloner;
    std::unique_ptr<GameObject> go = cloner.Clone(original, parent ? parent->gameObject() : nullptr);
    cloner.Remap();
    // Only the top object is renamed, from "Enemy" to "Enemy(Clone)"; its children keep their
    // names.
    go->name = original->name + "(Clone)";
    GameObject* g = go.get();
    if (parent) {
        ObjectCloner::AttachChild(parent->gameObject(), std::move(go));
    } else {
        Scene* scene = SceneManager::GetActiveScene();
        // A root needs a scene to own it, so one is created when none is active.
        if (!scene) scene = SceneManager::CreateScene("Untitled");
        scene->AddRoot(std::move(go));
    }
    g->transform()->NotifyChanged();
    // The pose is set before Awake runs, as callers expect.
    if (position) g->transform()->SetPosition(*position);
    if (rotation) g->transform()->SetRotation(*rotation);
    // Comes last, so hooks run on a clone that is complete, remapped, attached and in place.
    Engine::Get().lifecycle().RefreshActive(g);
    return g;
}
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return InstantiateWithPose(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    // The addresses are those of this function's own parameters, which live until the call
    // returns.
    return InstantiateWithPose(original, parent, &position, &rotation);
}

}  // namespace engine
