// SpriteStretch: scales a background sprite so it covers a camera's whole orthographic view on any
// screen shape, cropping the sprite on one axis; it fits again when the screen size changes.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace Pellix::Util {

class SpriteStretch : public engine::Behaviour {
public:
    // The camera to fit; the main camera when unset.
    engine::Ref<engine::Camera> subCam;
    bool isApply = false;
    int lastWidth = 0;
    int lastHeight = 0;
    engine::Ref<engine::SpriteRenderer> sr;

    // Runs at creation: takes the sprite renderer and fits.
    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;
    // Fits when the screen size differs from the last fit.
    void Refresh();
    void Fit();
};

}  // namespace Pellix::Util
