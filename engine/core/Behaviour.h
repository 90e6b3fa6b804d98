// Behaviour: a component that can be enabled and receives the engine's lifecycle calls.
//
// Order of calls (documented and tested):
//  - An active object made in code, loaded from a document or cloned: for each object, parent
//    before children, and for each behaviour in component order: Awake, then OnEnable (if enabled).
//    Awake runs even for a disabled behaviour; on an inactive object both wait for activation.
//  - Start runs once, before the behaviour's first FixedUpdate or Update, at the next fixed step or
//    update phase after it was enabled.
//  - Each frame: FixedUpdate (per physics step), Update, routines, LateUpdate, after-frame hooks.
//  - Disabling a behaviour calls OnDisable; deactivating its object calls OnDisable and stops its
//    routines. Destroy (end of frame) calls OnDisable (if enabled) and then OnDestroy (if awoken),
//    parent before children.
//  - Application quit calls OnApplicationQuit on every behaviour, then tears every scene down.
// Only behaviours that override Update, LateUpdate, FixedUpdate or OnAfterFrame are called for it:
// the base versions unregister themselves on their first call. Do not call the base hook.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Collider;
struct Collision;
class Engine;

enum HookBits : uint8_t {
    kHookUpdate = 1 << 0,
    kHookLateUpdate = 1 << 1,
    kHookFixedUpdate = 1 << 2,
    kHookAfterFrame = 1 << 3,
};
inline constexpr int kHookListCount = 4;

class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // --- lifecycle hooks (override what you need) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    // Runs after rendering, once per frame, before pending destroys.
    virtual void OnAfterFrame();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // --- physics contacts (called by the physics module) ---
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // --- routines ---
    // Starts a routine and runs it to its first wait. Refused (empty handle, logged) when the
    // behaviour's object is inactive.
    Routine StartCoroutine(Coroutine routine);
    void StopCoroutine(const Routine& routine);
    void StopAllCoroutines();

    // --- delayed calls by operation name (operations listed by the type's Methods table) ---
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

    // Engine bookkeeping (not for game code).
    struct Internal {
        bool awoken = false;
        bool started = false;
        bool startQueued = false;
        bool enableCalled = false;  // OnEnable ran and OnDisable has not yet
        uint8_t hookMask = kHookUpdate | kHookLateUpdate | kHookFixedUpdate | kHookAfterFrame;
        int hookSlot[kHookListCount] = {-1, -1, -1, -1};
        int routineCount = 0;
    } internal;

private:
    bool enabled_ = true;
};

}  // namespace engine
