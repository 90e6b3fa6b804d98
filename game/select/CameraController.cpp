// The assembly stage rig's swipe turns, glides and clear staging.
#include "game/select/CameraController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/foundation/SystemUtil.h"

namespace {

// A pointer move of more than this many pixels along x starts a turn.
constexpr float kSwipePixels = 30.0f;
// Yaw change of one swipe; four swipes the same way come back to the start.
constexpr float kStepDegrees = 90.0f;

// Euler pitch read back as [0, 360) turned into (-180, 180], so a pitch just below zero eases
// towards its target instead of spinning through a full turn.
float SignedAngle(float degrees) {
    // fmod keeps the sign of its input, so the result lies within one turn either way and a single
    // correction is enough: 350 becomes -10, -200 becomes 160 and 180 stays 180.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}

}  // namespace

void CameraController::Fields(engine::FieldVisitor& v) {
    Singleton::Fields(v);
    MARVASK_FIELD(v, subCamera);
    MARVASK_FIELD(v, backGround);
    MARVASK_FIELD(v, completeBackGround);
    MARVASK_FIELD(v, l_ConfettiEffect);
    MARVASK_FIELD(v, r_ConfettiEffect);
    MARVASK_FIELD(v, fireWorkEffect);
    MARVASK_FIELD(v, lightEffect);
    MARVASK_FIELD(v, selectedObject);
    MARVASK_FIELD(v, lastMosuePosX);
    MARVASK_FIELD(v, isScroll);
    MARVASK_FIELD(v, isInput);
    MARVASK_FIELD(v, isClear);
    MARVASK_FIELD(v, isRotate);
    MARVASK_FIELD(v, isHave);
    MARVASK_FIELD(v, clearPosition);
    MARVASK_FIELD(v, mainCamera);
}

void CameraController::Methods(engine::MethodTable& t) {
    t.Add("Init", &CameraController::Init);
    t.Add("StopCameraMove", &CameraController::StopCameraMove);
    t.Add("SetClearEffect", &CameraController::SetClearEffect);
}

// The search below the rig is repeated on each call and can yield null, which the callers here
// check.
engine::Camera* CameraController::MainCamera() const {
    if (mainCamera) return mainCamera.get();
    return GetComponentInChildren<engine::Camera>();
}

// isInput starts out false, so swipes are ignored until this runs or Update sees a pointer
// release.
void CameraController::Init() {
    isRotate = false;
    isInput = true;
}

void CameraController::Update() {
    // This return also skips the release check at the end, so a pointer released in one of these
    // states leaves isInput as it was.
    if (Pellix::Util::SystemUtil::IsPointerOverInterface() || selectedObject || isScroll || isClear) return;
    const float pointerX = engine::Input::mousePosition().x;
    if (engine::Input::GetMouseButtonDown(0)) {
        if (!isInput) return;
        lastMosuePosX = pointerX;
    }
    // IRotate clears isInput when it begins, so holding the pointer down after a turn does not
    // start another one; that takes a release first.
    if (engine::Input::GetMouseButton(0) && !isRotate && isInput && isHave) {
        const float dx = pointerX - lastMosuePosX;
        const engine::Vector3 euler = transform()->localEulerAngles();
        // The distance counts from the press, and exactly 30 pixels is not enough. From yaw 0, a
        // move of -31 asks for yaw -90 and a move of 31 for yaw 90.
        if (dx < -kSwipePixels)
            Rotate(euler.y - kStepDegrees, euler.x);
        else if (dx > kSwipePixels)
            Rotate(euler.y + kStepDegrees, euler.x);
    }
    if (engine::Input::GetMouseButtonUp(0)) isInput = true;
}

// Does not look at isRotate. Update checks it before calling; another caller must do the same, or
// two turns will write the same angles.
void CameraController::Rotate(float targetAngle, float targetAngleX) {
    StartCoroutine(IRotate(targetAngle, targetAngleX));
}

engine::Coroutine CameraController::IRotate(float targetAngle, float targetAngleX) {
    engine::Transform* rig = transform();
    const float startYaw = rig->localEulerAngles().y;
    // The short way round: move the target by a full turn when it lies more than half a turn away.
    if (std::fabs(targetAngle - startYaw) > 180.0f) {
        // Both branches expect a target in [0, 360). From yaw 270 to 0 the target becomes 360, and
        // from yaw 0 to 270 it becomes -90. Swipes differ from the start by 90 degrees and never
        // get here.
        if (startYaw > 180.0f)
            targetAngle += 360.0f;
        else
            targetAngle = -(360.0f - targetAngle);
    }
    isInput = false;
    isRotate = true;
    const float duration = 1.5f;
    float t = 0.0f;
    while (t < duration) {
        // t runs at twice real time, so the turn itself takes half a second. The loop goes on
        // until t reaches 1.5, holding the final angles and isRotate for about another quarter
        // second.
        t += 2.0f * engine::Time::deltaTime();
        const float k = engine::Mathf::Clamp01(t);
        const engine::Vector3 euler = rig->localEulerAngles();
        const float pitch = SignedAngle(euler.x);
        // Yaw moves evenly from the fixed start, while pitch closes a growing share of what is
        // left each frame. Both sit on their targets once k is 1.
        rig->SetLocalEulerAngles(
            {pitch + (targetAngleX - pitch) * k, startYaw + (targetAngle - startYaw) * k, euler.z});
        co_await engine::NextFrame{};
    }
    isRotate = false;
}

// Stops all coroutines of this component, so only one glide writes the position; a clear effect
// still waiting for its fireworks is dropped too.
void CameraController::MovetoCamera(engine::GameObject* target) {
    StopAllCoroutines();
    // A turn stopped half way must not keep the rig locked as if it were still turning.
    isRotate = false;
    StartCoroutine(IMoveCamera(engine::Ref<engine::GameObject>(target)));
}

engine::Coroutine CameraController::IMoveCamera(engine::Ref<engine::GameObject> target) {
    float t = 0.0f;
    while (t < 2.0f) {
        // Tested again each frame, because the target can go away while the glide is suspended.
        if (!target) co_return;
        t += engine::Time::deltaTime() * 0.75f;
        engine::Transform* rig = transform();
        // Starts from the current position each frame, so the rig also follows a moving target. It
        // reaches the target when t is 1, after about 1.3 seconds, and stays on it until t is 2.
        rig->SetPosition(
            engine::Vec3::Lerp(rig->position(), target->transform()->position(), engine::Mathf::Clamp01(t)));
        co_await engine::NextFrame{};
    }
}

void CameraController::StopCameraMove() {
    StopAllCoroutines();
    isRotate = false;
    if (subCamera) subCamera->SetActive(false);
    engine::Transform* rig = transform();
    const engine::Vector3 euler = rig->localEulerAngles();
    // The 20 degrees are added to the pitch the rig has at the time of the call: 350 is read as
    // -10 and becomes 10. Yaw goes back to zero.
    rig->SetLocalEulerAngles({SignedAngle(euler.x) + 20.0f, 0.0f, euler.z});
    rig->SetPosition({0.0f, 6.0f, 0.0f});
    if (engine::Camera* cam = MainCamera()) {
        // When the camera sits on the rig itself, this offset would disturb the rig position set
        // just above.
        if (cam->transform() != rig) cam->transform()->SetLocalPosition(-clearPosition);
        cam->orthographicSize = 8.0f;
    }
    if (completeBackGround) completeBackGround->SetActive(true);
    if (backGround) backGround->SetActive(false);
}

void CameraController::SetClearEffect() {
    // A repeated call starts the sequence afresh, so only one fireworks wait is ever pending.
    StopAllCoroutines();
    isRotate = false;
    StartCoroutine(IClearEffect());
}

engine::Coroutine CameraController::IClearEffect() {
    if (lightEffect) lightEffect->SetActive(true);
    // Positions an effect before activating it, so that it does not start at its old place.
    auto place = [this](engine::GameObject* effect, engine::Vector2 viewport) {
        if (!effect) return;
        engine::Vector2 p = GetScreenPosition(viewport);
        effect->transform()->SetPosition({p.x, p.y, 0.0f});
        effect->SetActive(true);
    };
    // A viewport y of -0.25 is a quarter of the view height below the bottom edge; x = 1 is the
    // right edge and x = 0 the left.
    place(l_ConfettiEffect.get(), {1.0f, -0.25f});
    place(r_ConfettiEffect.get(), {0.0f, -0.25f});
    co_await engine::WaitForSeconds(1.0f);
    if (fireWorkEffect) fireWorkEffect->SetActive(true);
}

engine::Vector2 CameraController::GetScreenPosition(engine::Vector2 viewport) const {
    engine::Camera* cam = MainCamera();
    // Without a camera the caller gets its viewport units back instead of world units.
    if (!cam) return viewport;
    engine::Vector3 world = cam->ViewportToWorldPoint({viewport.x, viewport.y, 0.0f});
    return {world.x, world.y};
}
