// Registers the camera rigs' component types.
#include "game/select/CameraRigComponents.h"

#include "engine/core/Document.h"

void RegisterCameraRigComponents() {}
