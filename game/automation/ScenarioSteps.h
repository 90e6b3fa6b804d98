// Scenario steps that name scene objects and read the player's progress, for end-to-end runs:
//   tap-object PATH | press-object PATH | drag-object FROM TO SECONDS
//   wait-scene NAME [TIMEOUT] | wait-object PATH [active|inactive] [TIMEOUT]
//   expect-text PATH TEXT... | expect-owned KIND ID | expect-not-owned KIND ID
//     (KIND: character, piece, skill, transform, skip, collection, parts)
//   ads fill|nofill|offline | dump-save FILE
// UI elements are found at their rectangle's centre, world objects at their projected position
// through the camera that draws them. A failed expectation stops the run with exit code 3.
#pragma once

#include "engine/math/Math.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}

void RegisterGameScenarioCommands();

// Where a pointer should go to touch `object` on screen; nullopt when no camera shows it.
std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject* object);
