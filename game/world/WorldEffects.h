// Effects the stage world shows once (a burst, a heal, a projectile's splash): cloned from their
// template into the world, switched on, and faded out and removed by themselves after a while.
#pragma once

#include "engine/core/GameObject.h"

// The clone of `original` at `position` with uniform scale `scale`, gone `seconds` later (faded
// through its EffectItem when it has one). nullptr when there is no template.
engine::GameObject* ShowTimedEffect(const engine::GameObject* original, engine::Vector3 position, float scale,
                                    float seconds);
