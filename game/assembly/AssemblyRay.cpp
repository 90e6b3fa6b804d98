// The assembly puzzle's pointer ray through the robot's slots and the tray's cells.
#include "game/assembly/AssemblyRay.h"

#include "engine/core/Layers.h"
#include "game/select/CameraController.h"

// Turns pointer positions into world points and ray hits for the puzzle. All camera work goes
// through AssemblyCamera, which prefers the rig's camera and falls back to the engine's main one,
// so dragging and hit tests agree on the view. The result can be null, and each caller handles
// that.
engine::Camera* AssemblyCamera() {
    if (CameraController* rig = CameraController::Instance.get()) {
        if (engine::Camera* camera = rig->MainCamera()) return camera;
    }
    return engine::Camera::main();
}

engine::Vector3 AssemblyScreenToWorld(engine::Vector2 screen, float depth) {
    engine::Camera* camera = AssemblyCamera();
    if (!camera) return {screen.x, screen.y, 0.0f};
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}

float AssemblyDragDepth() {
    engine::Camera* camera = AssemblyCamera();
    // One unit past the near plane, so a dragged part is not clipped: a near plane of 0.3 gives
    // 1.3.
    return camera ? camera->nearClipPlane + 1.0f : 0.0f;
}

std::vector<engine::RaycastHit> AssemblyCastRay(engine::Vector2 screen) {
    const uint32_t ui = 1u << engine::LayerMask::NameToLayer("UI");
    std::vector<engine::RaycastHit> hits;
    if (engine::Camera* camera = AssemblyCamera()) {
        engine::Vector3 nearPoint = camera->ScreenToWorldPoint({screen.x, screen.y, camera->nearClipPlane});
        engine::Vector3 farPoint = camera->ScreenToWorldPoint({screen.x, screen.y, camera->farClipPlane});
        // The UI layer is masked out here because the second cast covers it in pixel space.
        hits = engine::Physics::RaycastAll(nearPoint, farPoint - nearPoint, engine::Physics::kInfinity,
                                           engine::LayerMask::DefaultRaycastLayers & ~ui);
    }
    // Canvases stand at z = 0 in pixel units; start well before them.
    std::vector<engine::RaycastHit> canvas = engine::Physics::RaycastAll(
        {screen.x, screen.y, -10000.0f}, {0.0f, 0.0f, 1.0f}, engine::Physics::kInfinity, ui);
    // Canvas hits follow the world hits; the joined list is not sorted by distance.
    hits.insert(hits.end(), canvas.begin(), canvas.end());
    return hits;
}
