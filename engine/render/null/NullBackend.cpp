// The null renderer: counts what it is given.
#include "engine/render/null/NullBackend.h"

namespace engine {

void NullBackend::BeginFrame(Vector2Int size) {
    screenSize = size;
    camerasThisFrame = 0;
    drawsThisFrame = 0;
    overlayDrawsThisFrame = 0;
}

void NullBackend::DrawCamera(const CameraPass& pass) {
    ++camerasThisFrame;
    drawsThisFrame += static_cast<int>(pass.draws.size());
}

void NullBackend::DrawOverlay(const OverlayPass& pass) {
    overlayDrawsThisFrame += static_cast<int>(pass.draws.size());
}

}  // namespace engine
