// The larger orbit camera's set-up, orbit step and size zooms.
#include "game/select/CameraSettingBig.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/select/OrbitDrag.h"
#include "game/select/TouchZoom.h"

// Orbits a camera around cameraRotHelper and zooms by changing its orthographic size. Start
// arranges the hierarchy and records the sizes, the offset and the rest position that the later
// steps use. Update does nothing until goRotation is set, then applies the idle turn and the
// drags. ZoomIn and ZoomOut raise bZoom, which blocks dragging but not the idle turn, and IZoom
// lowers it at the end. The zoom curves stay in introAnimation, one for each direction.
void CameraSettingBig::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, introAnimation);
    MARVASK_FIELD(v, mainCamera);
    MARVASK_FIELD(v, seceondCamera);
    MARVASK_FIELD(v, touchZoom);
    MARVASK_FIELD(v, skyskybox);
    MARVASK_FIELD(v, lightSetting);
    MARVASK_FIELD(v, cameraRotHelper);
    MARVASK_FIELD(v, scrollView);
    MARVASK_FIELD(v, stage);
    MARVASK_FIELD(v, cameraPosition);
    MARVASK_FIELD(v, mainPosition);
    MARVASK_FIELD(v, playerCameraPosition);
    MARVASK_FIELD(v, count);
    MARVASK_FIELD(v, cameraSize);
    MARVASK_FIELD(v, cameraInitSize);
    MARVASK_FIELD(v, lastMosuePosX);
    MARVASK_FIELD(v, lastMosuePosY);
    MARVASK_FIELD(v, camAngX);
    MARVASK_FIELD(v, camAngY);
    MARVASK_FIELD(v, rotateTime);
    MARVASK_FIELD(v, helpRotateTime);
    MARVASK_FIELD(v, canDrag);
    MARVASK_FIELD(v, goRotation);
    MARVASK_FIELD(v, currect);
    MARVASK_FIELD(v, testZoom);
    MARVASK_FIELD(v, bZoom);
}

void CameraSettingBig::Methods(engine::MethodTable& t) {
    t.Add("ZoomIn", &CameraSettingBig::ZoomIn);
    t.Add("ZoomOut", &CameraSettingBig::ZoomOut);
    t.Add("ZoomInStop", &CameraSettingBig::ZoomInStop);
}

void CameraSettingBig::Start() {
    if (auto* canvas = GetComponent<engine::Canvas>()) {
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = mainCamera.get();
        canvas->planeDistance = -11.0f;
    }
    if (mainCamera) {
        engine::Transform* cam = mainCamera->transform();
        // Takes the first direct child with a camera unless one is already assigned. This comes
        // before the reparenting below, which may hang another object under the camera.
        for (int i = 0; i < cam->childCount() && !seceondCamera; ++i)
            seceondCamera = cam->GetChild(i)->GetComponent<engine::Camera>();
        if (cameraRotHelper) {
            // Fetched before the camera joins the helper; with an empty helper, child 0 would
            // otherwise be the camera itself.
            engine::Transform* firstChild =
                cameraRotHelper->childCount() > 0 ? cameraRotHelper->GetChild(0) : nullptr;
            cam->SetParent(cameraRotHelper.get());
            // The second test keeps the camera from becoming its own parent when it already was
            // the helper's first child.
            if (firstChild && firstChild != cam) firstChild->SetParent(cam);
        }
        cameraSize = mainCamera->orthographicSize;
        // The size ZoomIn ends at. The camera needs a starting size above 26 to keep this
        // positive: 30 gives 4.
        cameraInitSize = cameraSize - 26.0f;
        touchZoom = mainCamera->GetComponent<TouchZoom>();
        // Read after SetParent, because Update uses it as an offset in the helper's space.
        mainPosition = cam->localPosition();
    }
    if (cameraRotHelper) cameraPosition = cameraRotHelper->position();
    if (lightSetting) lightSetting->shadows = engine::LightShadows::None;
}

void CameraSettingBig::Update() {
    if (!goRotation) return;
    // Start switches shadows off; they come on with the first active step.
    if (lightSetting) lightSetting->shadows = engine::LightShadows::Soft;
    if (touchZoom) touchZoom->goZoom = true;
    const float dt = engine::Time::deltaTime();
    // Counts during a zoom as well, so the idle turn can begin or go on while the size changes.
    helpRotateTime += dt;
    if (!canDrag && helpRotateTime > 2.0f && cameraRotHelper)
        cameraRotHelper->Rotate({0.0f, rotateTime * dt, 0.0f}, engine::Space::World);
    if (bZoom) return;

    OrbitDrag drag{count, lastMosuePosX, lastMosuePosY, canDrag, helpRotateTime};
    if (std::optional<engine::Vector2> moved = drag.Step(touchZoom.get())) {
        // With dt = 0.02, a moved->y of 10 raises the pitch by 2 degrees, up to the limit of 45.
        camAngX = engine::Mathf::Clamp(camAngX + dt * moved->y * 10.0f, -20.0f, 45.0f);
        camAngY += dt * moved->x * 10.0f;
        if (mainCamera && cameraRotHelper) {
            engine::Transform* centre = cameraRotHelper.get();
            engine::Transform* cam = mainCamera->transform();
            // The camera is the helper's child, so the idle turn carries it along between drags.
            // Applying the helper's rotation here keeps a drag in line with that turn.
            cam->SetPosition(centre->position() +
                             centre->rotation() *
                                 (engine::Quat::Euler(camAngX, camAngY, 0.0f) * mainPosition));
            cam->LookAt(centre->position() + engine::Vector3(0.0f, 0.5f, 0.0f));
        }
    }
}

void CameraSettingBig::ZoomIn() {
    if (!cameraRotHelper) return;
    bZoom = true;
    if (scrollView) scrollView->SetActive(false);
    // With no target set, the helper glides to where it already is and only the size changes.
    engine::Vector3 to =
        playerCameraPosition ? playerCameraPosition->position() : cameraRotHelper->position();
    StartCoroutine(IZoom(0, cameraSize, cameraInitSize, cameraRotHelper->position(), to, false));
}

void CameraSettingBig::ZoomOut() {
    if (!cameraRotHelper) return;
    bZoom = true;
    StartCoroutine(IZoom(1, cameraInitSize, cameraSize, cameraRotHelper->position(), cameraPosition, true));
}

void CameraSettingBig::ZoomInStop() {
    // IZoom clears this only at its end, which a stopped coroutine does not reach.
    bZoom = false;
    StopAllCoroutines();
}

engine::Coroutine CameraSettingBig::IZoom(int curveIndex, float from, float to, engine::Vector3 centreFrom,
                                          engine::Vector3 centreTo, bool showScrollAtEnd) {
    // Grows on demand. A ZoomOut that comes first creates slot 1 and leaves slot 0 as an empty
    // curve for a later ZoomIn to fill.
    if (introAnimation.size() <= static_cast<size_t>(curveIndex)) introAnimation.resize(curveIndex + 1);
    // Keys already present stay, so the first call's sizes are kept.
    CameraCurve& curve = introAnimation[curveIndex];
    curve.AddKey(0.0f, from);
    // A second key with the same value holds the size for 0.4 seconds. Going from 30 to 4, the
    // size is still 30 at 0.4 and 17 at 0.7.
    curve.AddKey(0.4f, from);
    curve.AddKey(1.0f, to);
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime();
        // Looked up by index each frame and not through `curve`: another zoom may resize the list
        // while this one is suspended, which would leave that reference dangling.
        if (mainCamera) mainCamera->orthographicSize = introAnimation[curveIndex].Evaluate(t);
        // The centre moves from the first frame on, while the size is still being held.
        if (cameraRotHelper) cameraRotHelper->SetPosition(engine::Vec3::Lerp(centreFrom, centreTo, t));
        co_await engine::NextFrame{};
    }
    if (showScrollAtEnd && scrollView) scrollView->SetActive(true);
    bZoom = false;
}
