/*
 * Gives static access to the current engine's TimeState. During a fixed step, deltaTime, time and
 * timeAsDouble switch to the fixed clock, so the same game code works in both kinds of update; the
 * other getters read one field regardless.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

TimeState& Time::state() { return Engine::Get().time(); }
float Time::deltaTime() { return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time); }
// Keeps the precision that the float version loses as the clock grows.
double Time::timeAsDouble() { return state().inFixedStep ? state().fixedTime : state().time; }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtimeSinceStartup); }
double Time::realtimeSinceStartupAsDouble() { return state().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::timeScale() { return state().timeScale; }
// Negative scales become 0, so game time cannot be set to run backwards.
void Time::SetTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return state().frameCount; }

}  // namespace engine
