// Fitting a background sprite to the camera's view.
#include "game/foundation/SpriteStretch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Pellix::Util {

void SpriteStretch::Awake() {
    sr = GetComponent<engine::SpriteRenderer>();
    Refresh();
}

void SpriteStretch::Update() {
    // Until a first fit succeeds (no camera yet), keep trying; afterwards follow the screen size.
    if (isApply)
        Refresh();
    else
        Fit();
}

void SpriteStretch::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, subCam);
    MARVASK_FIELD(v, isApply);
    MARVASK_FIELD(v, lastWidth);
    MARVASK_FIELD(v, lastHeight);
    MARVASK_FIELD(v, sr);
}

// Only the screen size is compared, so after a successful fit, code that changes the camera's
// orthographic size has to call Fit itself.
void SpriteStretch::Refresh() {
    if (engine::Screen::width() != lastWidth || engine::Screen::height() != lastHeight) Fit();
}

void SpriteStretch::Fit() {
    engine::Camera* camera = subCam.get() ? subCam.get() : engine::Camera::main();
    engine::SpriteRenderer* renderer = sr.get();
    if (!camera || !renderer || !renderer->sprite) return;
    engine::Vector3 size = renderer->sprite->bounds().size();
    if (size.x <= 0 || size.y <= 0) return;
    // The size is recorded only after the checks above pass, so an attempt without a camera or
    // sprite does not count as a fit.
    lastWidth = engine::Screen::width();
    lastHeight = engine::Screen::height();
    float viewHeight = 2.0f * camera->orthographicSize;
    float viewWidth = viewHeight * camera->aspect();
    // The larger ratio covers both axes. With orthographicSize 5 and aspect 2 the view is 20 by
    // 10; a 10 by 10 sprite gives ratios 2 and 1, so scale 2 fills the width and crops the height.
    float scale = std::max(viewWidth / size.x, viewHeight / size.y);
    transform()->SetLocalScale({scale, scale, 1.0f});
    isApply = true;
}

}  // namespace Pellix::Util
