/*
 * Forwards a component's enable switch, frame hooks, coroutines and delayed calls to the engine's
 * lifecycle and routine scheduler. Of these, only the enabled flag is stored and changed here.
 * SetEnabled also works with no engine running, while the calls that reach the scheduler or the
 * hook lists need a current engine.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/internal/RoutineScheduler.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // The flag changes before the lifecycle is told, so code run by that notice already sees the
    // new value. Setting the same value again sends no notice.
    enabled_ = value;
    if (Engine* e = Engine::Current()) e->lifecycle().EnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    // False until Awake has been handled, even when the flag is set and the object is active.
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && internal.awoken;
}

// The base hooks remove the behaviour from their call list: only overriders are called each frame.
void Behaviour::Update() { Engine::Get().lifecycle().HookNotOverridden(this, kHookUpdate); }
void Behaviour::LateUpdate() { Engine::Get().lifecycle().HookNotOverridden(this, kHookLateUpdate); }
void Behaviour::FixedUpdate() { Engine::Get().lifecycle().HookNotOverridden(this, kHookFixedUpdate); }
void Behaviour::OnAfterFrame() { Engine::Get().lifecycle().HookNotOverridden(this, kHookAfterFrame); }

Routine Behaviour::StartCoroutine(Coroutine routine) {
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        // A behaviour not attached to an object has no object name to show, so its own name is
        // logged.
        Debug::Log("Coroutine couldn't be started because the game object '" + (gameObject() ? gameObject()->name : name) +
                   "' is inactive!");
        return {};
    }
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Routine& routine) {
    // An empty handle, or a routine started by another behaviour, is ignored.
    if (routine.state() && routine.state()->owner == this) Engine::Get().routines().Stop(routine.state());
}

void Behaviour::StopAllCoroutines() {
    if (internal.routineCount > 0) Engine::Get().routines().StopAll(this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // A rate of 0 is the one difference from InvokeRepeating.
    Engine::Get().routines().Invoke(this, std::string(method), delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    Engine::Get().routines().Invoke(this, std::string(method), delay, rate);
}

void Behaviour::CancelInvoke() { Engine::Get().routines().CancelInvoke(this, {}, true); }
void Behaviour::CancelInvoke(std::string_view method) { Engine::Get().routines().CancelInvoke(this, method, false); }
bool Behaviour::IsInvoking(std::string_view method) const { return Engine::Get().routines().IsInvoking(this, method); }

}  // namespace engine
