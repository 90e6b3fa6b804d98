/*
 * Builds the object tree and searches it. Each object owns its components and children, while an
 * object without a parent is handed to a scene. Creation and attachment set the ownership and back
 * links first and only then call the engine's lifecycle, which works on the finished links.
 * Searches by name, path or tag start from the roots of the loaded scenes and go down depth first,
 * leaving out inactive branches.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/Lifecycle.h"

namespace engine {

GameObject::GameObject(std::string objectName) : Object(std::move(objectName)) {
    // The Transform goes in first, so the destructor, which pops from the back, destroys it last.
    // It does not pass through AttachComponent, so the lifecycle gets no ComponentAdded call for
    // it.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->type_ = &ComponentTypeOf<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Comes before the teardown, so code that runs during it and checks whether this object is
    // alive already sees it as dead.
    MarkDead();
    // Children first, then components in reverse order, so nothing outlives what it sits on.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

// A new child joins the end of its parent's list and takes over the parent's scene. Without a
// parent the object becomes a root of the active scene, which is created if there is none.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    if (parent) {
        GameObject* p = parent->gameObject();
        go->parent_ = p;
        go->scene_ = p->scene_;
        p->children_.push_back(std::move(owned));
    } else {
        Scene* scene = SceneManager::GetActiveScene();
        if (!scene) scene = SceneManager::CreateScene("Untitled");
        go->scene_ = scene;
        scene->AddRoot(std::move(owned));
    }
    // Has to wait until parent and scene are set, because whether an object is active depends on
    // them.
    Engine::Get().lifecycle().RefreshActive(go);
    return go;
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (const auto& c : children_) c->SetSceneRecursive(scene);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Without an engine the flag is worked out here: the object's own switch must be on, and its
    // parent active or, for a root, a scene present.
    if (Engine* e = Engine::Current()) e->lifecycle().RefreshActive(this);
    else activeInHierarchy_ = active && (parent_ ? parent_->activeInHierarchy_ : scene_ != nullptr);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Debug::LogError("AddComponent: type " + type.name + " cannot be made (abstract or no default constructor)");
        return nullptr;
    }
    std::unique_ptr<Component> c = type.create();
    Component* raw = c.get();
    AttachComponent(std::move(c), type);
    return raw;
}

// Owner and type are set before ComponentAdded runs, so the lifecycle receives a component that
// knows both. The type is kept by address and must outlive the component. An unnamed component
// takes the object's name.
void GameObject::AttachComponent(std::unique_ptr<Component> component, const ComponentType& type) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->type_ = &type;
    if (raw->name.empty()) raw->name = name;
    components_.push_back(std::move(component));
    if (Engine* e = Engine::Current()) e->lifecycle().ComponentAdded(this, raw);
}

// Appends to the list without clearing it, parents before children. Unless inactive objects are
// wanted, an inactive one cuts off its whole subtree.
void GameObject::ComponentsInChildren(std::vector<Component*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) out.push_back(c.get());
    for (const auto& child : children_) child->ComponentsInChildren(out, includeInactive);
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) const {
    // Copy first: a called operation may add components.
    std::vector<Component*> targets;
    for (const auto& c : components_) targets.push_back(c.get());
    for (Component* c : targets) {
        // Components whose type has no such method are passed over without an error.
        if (const auto* m = c->type().methods.Find(method)) (*m)(*c, arg);
    }
}

namespace {
// For "A/B/C" the root must be named A, and the rest, "B/C", is looked up from its transform.
GameObject* FindInTree(GameObject* root, std::string_view path) {
    if (!root->activeInHierarchy()) return nullptr;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    if (root->name != head) return nullptr;
    if (slash == std::string_view::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    // Checking the end of the path is enough, as an object below an inactive one is not active in
    // the hierarchy either.
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
}
// Tests an object before its children, so the first match in depth-first order wins.
GameObject* FindByName(GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name == name) return g;
    for (const auto& c : g->children()) {
        if (GameObject* f = FindByName(c.get(), name)) return f;
    }
    return nullptr;
}
void CollectTagged(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
    if (!g->activeInHierarchy()) return;
    if (g->tag == tag) out.push_back(g);
    for (const auto& c : g->children()) CollectTagged(c.get(), tag, out);
}
}  // namespace

namespace detail {
// Gives an empty list when no engine exists, so the searches then find nothing instead of failing.
std::vector<GameObject*> AllRootObjects() {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Scene* s : e->scenes().LoadedScenes()) {
        for (GameObject* g : s->GetRootGameObjects()) out.push_back(g);
    }
    return out;
}
}  // namespace detail

GameObject* GameObject::Find(std::string_view path) {
    // Decided before the leading slash is removed: "/Lamp" matches only a root named Lamp, while
    // "Lamp" matches at any depth.
    bool isPath = path.find('/') != std::string_view::npos;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    for (GameObject* root : detail::AllRootObjects()) {
        GameObject* found = isPath ? FindInTree(root, path) : FindByName(root, path);
        if (found) return found;
    }
    return nullptr;
}

// Collects every match and returns the first, so it costs as much as the full search.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* root : detail::AllRootObjects()) CollectTagged(root, tag, out);
    return out;
}

}  // namespace engine
