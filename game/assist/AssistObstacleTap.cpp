// Taps on obstacles turned into taps on their marks, for the assist mode.
#include "game/assist/AssistObstacleTap.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/assist/AssistMode.h"
#include "game/rewards/Mark.h"
#include "game/rewards/MarkController.h"

// Turns a tap on an obstacle into a click on its mark. Update remembers where a press began and
// whether it missed the buttons; on release it checks the assist switch and the distance, then
// MarkUnder casts a ray and MarkOf climbs from the hit collider to a mark's carrier.
Mark* AssistObstacleTap::MarkOf(const engine::GameObject* object) {
    MarkController* marks = MarkController::Instance.get();
    if (!marks || !object) return nullptr;
    // Climbs from the object to the root because the collider may sit on a child of the carrier;
    // the nearest carrier wins.
    for (const engine::Transform* t = object->transform(); t; t = t->parent()) {
        for (const auto& mark : marks->Marks()) {
            IMarkable* carrier = mark != nullptr ? mark->Markable() : nullptr;
            if (!carrier || carrier->Transform() != t) continue;
            const bool tappable = mark->root && mark->root->activeInHierarchy() && mark->markButton &&
                                  mark->markButton->enabled() && mark->markButton->IsInteractable();
            // The first mark found on a carrier settles the answer: if it cannot be tapped, no
            // parent is tried.
            return tappable ? mark.get() : nullptr;
        }
    }
    return nullptr;
}

Mark* AssistObstacleTap::MarkUnder(engine::Vector2 screen) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    // A hit without a tappable mark is passed over, so something in front of the obstacle does not
    // block the tap.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera->ScreenPointToRay(screen)))
        if (hit.collider)
            if (Mark* mark = MarkOf(hit.collider->gameObject())) return mark;
    return nullptr;
}

bool AssistObstacleTap::OnAButton(engine::Vector2 screen) {
    engine::UiSystem* ui = engine::UiSystem::Current();
    if (!ui) return false;
    std::vector<engine::RaycastResult> hits = ui->RaycastAll(screen);
    if (hits.empty()) return false;
    // Only the front element counts, but its parents are searched too, since the hit may be a
    // label or picture inside a button.
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::UI::Selectable>()) return true;
    return false;
}

void AssistObstacleTap::Update() {
    if (!MarkController::Instance) return;
    if (engine::Input::pointerDown()) {
        pressPoint_ = engine::Input::pointerPosition();
        // Decided at the press, as the button's own click may change what lies under the pointer
        // before the release.
        pressOnWorld_ = !OnAButton(pressPoint_);
        return;
    }
    if (!engine::Input::pointerUp() || !pressOnWorld_) return;
    // Cleared before the other checks, so a press is used up by its release whether or not it
    // counts as a tap.
    pressOnWorld_ = false;
    const engine::Vector2 released = engine::Input::pointerPosition();
    if (!AssistMode::IsOn() || !AssistMode::IsTap(pressPoint_, released)) return;
    if (Mark* mark = MarkUnder(released)) mark->ClickMark();
}
