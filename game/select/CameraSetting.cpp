// The older orbit camera's idle turn, drag orbit and zoom glides, and the keyed curve.
#include "game/select/CameraSetting.h"

#include "engine/core/Time.h"
#include "game/select/OrbitDrag.h"
#include "game/select/TouchZoom.h"

// Runs an orbit camera and supplies the linear key curve that its opening zoom follows. Update
// turns the object when idle and gathers drags into camAngX and camAngY, from which the camera's
// place is rebuilt. The zoom methods set bZoom, which shuts out dragging while their coroutines
// move the object. Start has to run first, as it records the position and field of view that the
// zooms return to. AddKey keeps keys sorted and refuses a second one at the same time, an order
// Evaluate relies on.
bool CameraCurve::AddKey(float time, float value) {
    auto at = keys.begin();
    for (; at != keys.end() && at->time <= time; ++at)
        if (at->time == time) return false;
    keys.insert(at, Key{time, value});
    return true;
}

float CameraCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after `time` closes the segment. With 130 at 0.4 and 60 at 1.0, time
        // 0.7 gives 130 - 70 * 0.3 / 0.6 = 95.
        if (time > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        // Keys from AddKey are always apart; the test covers lists filled directly, where two keys
        // may share a time.
        return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
    }
    return keys.back().value;
}

void CameraSetting::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, mainCamera);
    MARVASK_FIELD(v, touchZoom);
    MARVASK_FIELD(v, scrollView);
    MARVASK_FIELD(v, cameraPosition);
    MARVASK_FIELD(v, mainPosition);
    MARVASK_FIELD(v, playerCameraPosition);
    MARVASK_FIELD(v, count);
    MARVASK_FIELD(v, cameraSize);
    MARVASK_FIELD(v, lastMosuePosX);
    MARVASK_FIELD(v, lastMosuePosY);
    MARVASK_FIELD(v, camAngX);
    MARVASK_FIELD(v, camAngY);
    MARVASK_FIELD(v, rotateTime);
    MARVASK_FIELD(v, helpRotateTime);
    MARVASK_FIELD(v, canDrag);
    MARVASK_FIELD(v, puzzlesrollIsOn);
    MARVASK_FIELD(v, canMoveFinish);
    MARVASK_FIELD(v, bZoom);
    MARVASK_FIELD(v, introAnimation);
}

void CameraSetting::Methods(engine::MethodTable& t) {
    t.Add("StartZoom", &CameraSetting::StartZoom);
    t.Add("ZoomIn", &CameraSetting::ZoomIn);
    t.Add("ZoomOut", &CameraSetting::ZoomOut);
    t.Add("ZoomInStop", &CameraSetting::ZoomInStop);
}

void CameraSetting::Start() {
    // Taken before the early return, since ZoomOut glides back here even without a camera.
    cameraPosition = transform()->position();
    if (!mainCamera) return;
    cameraSize = mainCamera->fieldOfView;
    touchZoom = mainCamera->GetComponent<TouchZoom>();
    mainPosition = mainCamera->transform()->position();
}

void CameraSetting::Update() {
    if (touchZoom) touchZoom->goZoom = true;
    const float dt = engine::Time::deltaTime();
    // puzzlesrollIsOn freezes this count but does not end an idle turn that is already under way.
    if (!puzzlesrollIsOn) helpRotateTime += dt;
    if (!canDrag && helpRotateTime > 2.0f)
        transform()->Rotate({0.0f, rotateTime * dt, 0.0f}, engine::Space::World);
    if (bZoom) return;

    // Built anew each frame, so whatever must last from one frame to the next lives in this
    // component's fields.
    OrbitDrag drag{count, lastMosuePosX, lastMosuePosY, canDrag, helpRotateTime};
    if (std::optional<engine::Vector2> moved = drag.Step(touchZoom.get())) {
        // Pitch is limited while yaw runs free. With dt = 0.02, a moved->y of 10 lowers the pitch
        // by 0.6 degrees.
        camAngX = engine::Mathf::Clamp(camAngX - dt * moved->y * 3.0f, -20.0f, 30.0f);
        camAngY += dt * moved->x * 3.0f;
        if (mainCamera) {
            engine::Transform* self = transform();
            engine::Transform* cam = mainCamera->transform();
            // Rebuilt from the fixed offset and the full angles, so rounding does not pile up. The
            // drag angles apply first and the object's own rotation after them.
            cam->SetPosition(self->position() +
                             self->rotation() * (engine::Quat::Euler(camAngX, camAngY, 0.0f) * mainPosition));
            cam->LookAt(self->localPosition() + engine::Vector3(0.0f, 6.5f, -0.45f));
        }
    }
}

void CameraSetting::StartZoom() {
    bZoom = true;
    // The zoom lasts one second and the idle turn needs two, so the two do not overlap.
    helpRotateTime = 0.0f;
    if (scrollView) scrollView->SetActive(false);
    StartCoroutine(IStartZoom());
}

engine::Coroutine CameraSetting::IStartZoom() {
    CameraCurve curve;
    // Holds 130 for 0.4 seconds, then narrows evenly to the field of view recorded in Start.
    curve.AddKey(0.0f, 130.0f);
    curve.AddKey(0.4f, 130.0f);
    curve.AddKey(1.0f, cameraSize);
    float t = 0.0f;
    while (t < 1.0f) {
        co_await engine::WaitForEndOfFrame{};
        t += engine::Time::deltaTime();
        if (mainCamera) mainCamera->fieldOfView = curve.Evaluate(t);
        transform()->SetPosition(engine::Vec3::Lerp(transform()->position(), cameraPosition, t));
    }
    if (scrollView) scrollView->SetActive(true);
    bZoom = false;
}

void CameraSetting::ZoomIn() {
    if (!playerCameraPosition) return;
    // IGlide leaves this set, so dragging stays off after the glide until ZoomInStop clears it.
    bZoom = true;
    if (scrollView) scrollView->SetActive(false);
    StartCoroutine(IGlide(transform()->position(), playerCameraPosition->position(), false));
}

void CameraSetting::ZoomOut() {
    bZoom = true;
    StartCoroutine(IGlide(transform()->position(), cameraPosition, true));
}

void CameraSetting::ZoomInStop() {
    bZoom = false;
    StopAllCoroutines();
}

engine::Coroutine CameraSetting::IGlide(engine::Vector3 from, engine::Vector3 to, bool showScrollAtEnd) {
    float speed = 0.1f;
    float t = 0.0f;
    while (t < 1.0f) {
        t += engine::Time::deltaTime() * speed;
        // Grows per frame, not per second, so the duration depends on the frame rate: at a steady
        // 60 frames per second the glide takes 16 frames.
        speed += 0.5f;
        transform()->SetPosition(engine::Vec3::Lerp(from, to, t));
        if (t > 1.0f) {
            // Up for a single frame: the coroutine clears it as soon as it resumes and leaves the
            // loop.
            canMoveFinish = true;
            if (showScrollAtEnd && scrollView) scrollView->SetActive(true);
        }
        co_await engine::NextFrame{};
    }
    canMoveFinish = false;
}
