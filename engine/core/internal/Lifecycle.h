// Engine-internal: activation cascades, the per-hook behaviour lists, Start queue and destroys.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class GameObject;
class Component;
class Engine;

class Lifecycle {
public:
    explicit Lifecycle(Engine& engine) : engine_(engine) {}

    // Recomputes activeInHierarchy below `object` and runs Awake/OnEnable or OnDisable.
    void RefreshActive(GameObject* object);
    // A component was attached to an object (runs Awake/OnEnable when the object is active).
    void ComponentAdded(GameObject* object, Component* component);
    void EnabledChanged(Behaviour* behaviour);
    void HookNotOverridden(Behaviour* behaviour, HookBits hook);

    void QueueDestroy(Object* object, float delay);
    // Destroys queued objects (end of frame) and those whose delay ran out.
    void ProcessDestroys();
    void DestroyNow(Object* object);

    void RunStarts();
    void RunHook(HookBits hook);
    // OnApplicationQuit / OnApplicationPause on every behaviour of every loaded scene.
    void BroadcastQuit();
    void BroadcastPause(bool paused);

    size_t listSize(HookBits hook) const;

private:
    void Enable(Behaviour* b);
    void Disable(Behaviour* b);
    void AddToLists(Behaviour* b);
    void RemoveFromLists(Behaviour* b);
    void Compact(int list);
    void TearDown(GameObject* root);
    void TearDownComponent(Component* component);
    static int ListIndex(HookBits hook);

    struct Delayed {
        double at;
        Ref<Object> object;
    };

    Engine& engine_;
    std::vector<Behaviour*> lists_[kHookListCount];
    bool dirty_[kHookListCount] = {};
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Delayed> delayedDestroy_;
};

}  // namespace engine
