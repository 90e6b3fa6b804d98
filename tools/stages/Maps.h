// The map model of a stage: ground on "Stage", a fence on "Wall", see-through scenery on
// "Environment", a row of breakable trees, the start pad, the fall volume below and its navigation
// surface, in the look of its theme.
#pragma once

#include "Stages.h"

namespace stages {

// The stage's walkable ground: x from -20 to 20, z from -22 to 20, its top at 0.1 in the map.
inline constexpr float kHalfWidth = 20.0f;
inline constexpr float kNear = -22.0f;
inline constexpr float kFar = 20.0f;

Json BuildMap(const StageDef& stage);

}  // namespace stages
