// Registers the camera rigs' component types.
#include "game/select/CameraRigComponents.h"

#include "engine/core/Document.h"
#include "game/select/CameraChange.h"
#include "game/select/CameraController.h"
#include "game/select/CameraRotate.h"
#include "game/select/CameraSetting.h"
#include "game/select/CameraSettingBig.h"
#include "game/select/FloatingSway.h"
#include "game/select/TouchZoom.h"

// Makes the camera rig components known to the component registry, which lets documents name them.
// It has to run before a document that uses one of them is read, and a new rig component needs its
// own line here.
void RegisterCameraRigComponents() {
    engine::ComponentRegistry::Register<CameraController>();
    engine::ComponentRegistry::Register<CameraRotate>();
    engine::ComponentRegistry::Register<TouchZoom>();
    engine::ComponentRegistry::Register<CameraSetting>();
    engine::ComponentRegistry::Register<CameraSettingBig>();
    engine::ComponentRegistry::Register<CameraChange>();
    engine::ComponentRegistry::Register<FloatingSway>();
}
