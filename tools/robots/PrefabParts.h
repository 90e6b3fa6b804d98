// Small JSON builders shared by the prefab writers: rounded vectors, colours, references and the
// renderer children of one part.
#pragma once

#include <string>

#include "RobotDef.h"
#include "engine/core/Fields.h"

namespace robots {

float R3(float v);
engine::Json V3(engine::Vector3 v);
engine::Json Col(engine::Color c);
engine::Json Q(engine::Quaternion q);
engine::Json Ref(const std::string& path);
bool NearZero(engine::Vector3 v);
// Renderer objects of one part: every shape as a child with its mesh, material and material holder.
engine::Json ShapeChildren(const RobotDef& d, const Part& p);

}  // namespace robots
