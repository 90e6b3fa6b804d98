/*
 * Stores each object's pose relative to its parent and derives the world pose when asked. Local
 * setters write a field and mark the subtree dirty; the next matrix read rebuilds the chain
 * through the parents and caches it. World setters convert into the parent's space and then go
 * through the local setters. Hierarchy changes move the owning unique_ptr between children_ lists
 * or the scene's roots, and re-parenting then updates scene, cache and activation in that order.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/Lifecycle.h"

#include <algorithm>

namespace engine {

// Rests on one rule: below a dirty transform every descendant is dirty too. localToWorldMatrix
// keeps it by cleaning the parents before the child, and that is what lets the early return skip
// the subtree.
void Transform::MarkDirty() {
    hasChanged = true;
    if (worldDirty_) {
        // Already dirty: descendants were marked when this one was.
        return;
    }
    worldDirty_ = true;
    for (const auto& child : gameObject()->children_) child->transform_->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p ? p->transform_ : nullptr;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
        Transform* p = parent();
        // The parent is on the left, so the local pose applies first: a child at local (1,0,0)
        // under an unrotated, unscaled parent at (10,0,0) lands at (11,0,0).
        world_ = p ? p->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return glm::normalize(q);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Componentwise, with rotations ignored, so it is exact only while the axes line up. With a
    // parent scaled (2,1,1) and an unscaled child turned 90 degrees about z, this gives (2,1,1)
    // though the child's own y axis is the one stretched.
    for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    Transform* par = parent();
    SetLocalPosition(par ? Vector3(glm::inverse(par->localToWorldMatrix()) * Vector4(p, 1.0f)) : p);
}

void Transform::SetRotation(Quaternion q) {
    Transform* par = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to leave the
    // local part.
    SetLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}
// w = 0 drops the translation but keeps rotation and scale; points use w = 1 to get all three.
Vector3 Transform::TransformVector(Vector3 v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(v, 0.0f));
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quat::Euler(eulerDegrees);
    // A factor on the right turns about the object's own axes, one on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    if (glm::dot(d, d) > 1e-12f) SetRotation(Quat::LookRotation(d, worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return c[index]->transform_;
}

Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& child : gameObject()->children_) {
        if (child->name == head) {
            if (slash == std::string_view::npos) return child->transform_;
            // Siblings may share a name: for "a/b" the search moves on to the next a when the
            // first has no b.
            if (Transform* deeper = child->transform_->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (go->parent_) {
        const auto& siblings = go->parent_->children_;
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == go) return static_cast<int>(i);
        return 0;
    }
    return go->scene_ ? go->scene_->RootIndex(go) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == go; });
        if (it == siblings.end()) return;
        std::unique_ptr<GameObject> owned = std::move(*it);
        siblings.erase(it);
        // Clamped after the removal: with three children, index 5 becomes 2, the last place once
        // the object is back.
        index = std::clamp(index, 0, static_cast<int>(siblings.size()));
        siblings.insert(siblings.begin() + index, std::move(owned));
    } else if (go->scene_) {
        go->scene_->MoveRoot(go, index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(0)->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    GameObject* target = newParent ? newParent->gameObject() : nullptr;
    if (target == go->parent_) return;
    // IsChildOf counts a transform as its own child, so this also refuses parenting to itself.
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle

    // Read before parent_ changes, while the old chain still gives the pose to keep.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned;
    if (go->parent_) {
        auto& siblings = go->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == go; });
        owned = std::move(*it);
        siblings.erase(it);
    } else if (go->scene_) {
        owned = go->scene_->TakeRoot(go);
    }
    if (!owned) return;

    Scene* newScene = nullptr;
    if (target) {
        go->parent_ = target;
        newScene = target->scene_;
        target->children_.push_back(std::move(owned));
    } else {
        go->parent_ = nullptr;
        newScene = go->scene_ ? go->scene_ : SceneManager::GetActiveScene();
        if (go->dontDestroyOnLoad || !newScene) newScene = Engine::Get().scenes().persistentScene();
        newScene->AddRoot(std::move(owned));
    }
    go->SetSceneRecursive(newScene);

    // The reads above left this cache clean for the old parent, so it has to be dropped even when
    // the local pose is kept.
    MarkDirty();
    if (worldPositionStays) {
        Transform* p = parent();
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent scale of 4 gives local 0.5; an axis the parent flattens to
        // 0 gets 0 instead of a division by zero.
        Vector3 parentScale = p ? p->lossyScale() : Vector3(1.0f);
        SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
    }
    // Last, so that the hooks it may run see the new parent, scene and pose.
    if (Engine* e = Engine::Current()) e->lifecycle().RefreshActive(go);
}

void Transform::Fields(FieldVisitor& visitor) {
    Field(visitor, "localPosition", localPosition_);
    Field(visitor, "localRotation", localRotation_);
    Field(visitor, "localScale", localScale_);
}

}  // namespace engine
