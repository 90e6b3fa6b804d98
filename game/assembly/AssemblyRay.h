// The pointer's ray of the assembly puzzle: every collider under a screen point, through the 3D
// world (the main camera's ray) and through the tray's canvas (laid out in screen pixels).
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

// The camera that shows the robot: the assembly rig's camera, else the main camera.
engine::Camera* AssemblyCamera();

// The world point of a screen point at `depth` from the assembly camera; the point itself without one.
engine::Vector3 AssemblyScreenToWorld(engine::Vector2 screen, float depth);

// Where a dragged part floats: one unit beyond the camera's near clip plane, before the robot (the
// renderer clips anything at the camera's own plane).
float AssemblyDragDepth();

// Every collider under `screen`: first the world hits of the camera's ray from its near to its far
// clip distance (every layer rays hit by default except "UI"), then the hits on "UI" colliders of
// canvases, whose world space is screen pixels, so their ray runs straight along +z through (x, y).
// Each list in the order the physics world returns it.
std::vector<engine::RaycastHit> AssemblyCastRay(engine::Vector2 screen);
