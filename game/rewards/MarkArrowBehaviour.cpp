// MarkArrowBehaviour: aiming and placing the arrow.
#include "game/rewards/MarkArrowBehaviour.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/rewards/Mark.h"

// Points an arrow from a mark towards its carrier's real screen point. Each LateUpdate calls
// Uptate, which works out the direction and says whether the two are far enough apart; the arrow
// is then shown and placed, or hidden. FixedUpdate adds the optional circling and applies the last
// heading.
void MarkArrowBehaviour::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, moveSpeed);
    MARVASK_FIELD(v, movement);
    MARVASK_FIELD(v, mark);
    MARVASK_FIELD(v, arrow);
    MARVASK_FIELD(v, dirX);
    MARVASK_FIELD(v, dirY);
    MARVASK_FIELD(v, degree);
}

void MarkArrowBehaviour::Awake() {
    if (!mark) mark = GetComponentInParent<Mark>();
}

void MarkArrowBehaviour::Init(MarkableRef carrier, Mark* owner) {
    markable = carrier;
    mark = owner;
}

bool MarkArrowBehaviour::Uptate() {
    Mark* owner = mark.get();
    // A carrier given through Init comes first; otherwise the mark's own is used.
    IMarkable* carrier = markable ? markable.get() : (owner ? owner->Markable() : nullptr);
    engine::Camera* camera = engine::Camera::main();
    if (!owner || !carrier || !carrier->Transform() || !camera) return false;
    engine::Vector3 point = carrier->Transform()->position() + engine::Vector3(0.0f, carrier->MarkDrawPoint(), 0.0f);
    // Left unclamped, unlike the mark's own place, so the distance between the two shows how far
    // the mark was held back.
    engine::Vector3 screen = Mark::MarkScreenPoint(camera->WorldToScreenPoint(point), false, {});
    engine::Vector3 at = owner->transform()->position();
    engine::Vector2 to{screen.x - at.x, screen.y - at.y};
    float length = glm::length(to);
    // Written as a negated test so that a NaN length also fails; the divisions below then have a
    // length above 24.
    if (!(length > kShowDistance)) return false;
    dirX = to.x / length;
    dirY = to.y / length;
    degree = std::atan2(dirY, dirX) * engine::Mathf::Rad2Deg;
    return true;
}

void MarkArrowBehaviour::FixedUpdate() {
    Mark* owner = mark.get();
    if (!owner) return;
    if (movement != 0.0f) {
        engine::Vector3 centre = owner->transform()->position();
        // A movement of 6 with a step of 0.02 s turns 6 * 10 * 0.02 = 1.2 degrees.
        engine::Quaternion step = engine::Quat::AngleAxis(movement * 10.0f * engine::Time::fixedDeltaTime(),
                                                          engine::Vector3(0.0f, 0.0f, -1.0f));
        transform()->SetPosition(centre + step * (transform()->position() - centre));
    }
    transform()->SetLocalEulerAngles({0.0f, 0.0f, degree + 90.0f});
}

void MarkArrowBehaviour::LateUpdate() {
    bool pointing = Uptate();
    if (arrow) arrow->SetActive(pointing);
    if (!pointing) return;
    transform()->SetLocalPosition({dirX * moveSpeed, dirY * moveSpeed, 0.0f});
    // A carrier straight below has degree -90, which gives 0: the unrotated picture stands for
    // down.
    transform()->SetLocalEulerAngles({0.0f, 0.0f, degree + 90.0f});
}
