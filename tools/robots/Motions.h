// Motion recipes: the keyframe tracks of the robots' clips (idle, walk, each action, clear, change,
// spawn), written against the rig's roles so every robot gets its own readable motion.
#pragma once

#include <string>

#include "RobotDef.h"
#include "engine/core/Fields.h"

namespace robots {

// A clip document {"name", "length", "tracks", "events"} for the recipe; nullopt-like empty JSON
// when the recipe is unknown.
engine::Json MotionClip(const RobotDef& d, const std::string& clipName, const std::string& motion, float length);

// Recipes every clip may use.
bool IsKnownMotion(const std::string& motion);

}  // namespace robots
