// Mark: set-up, taps, following the carrier, showing and hiding.
#include "game/rewards/Mark.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/data/DataManager.h"
#include "game/data/UserManager.h"
#include "game/playmode/PlayModeManager.h"
#include "game/rewards/MarkController.h"
#include "game/world/ObstacleController.h"

// Keeps a tappable button over a carrier on the screen and takes it away when the carrier goes.
// Init binds the carrier and sets isInited; until then LateUpdate does nothing, and afterwards it
// either removes the mark or moves it through DrawMark. DrawMark projects the carrier's point and
// passes it through MarkScreenPoint and LiftClearOf. ClickMark asks a locked carrier to unlock, or
// starts the action of an unlocked one and records this mark in MarkController, whose RemoveMark
// uses that record.
void Mark::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, root);
    MARVASK_FIELD(v, markButton);
    MARVASK_FIELD(v, markImage);
    MARVASK_FIELD(v, lockImage);
    MARVASK_FIELD(v, reActiveEffect);
    MARVASK_FIELD(v, useArea);
    MARVASK_FIELD(v, markArea);
    MARVASK_FIELD(v, animator);
    MARVASK_FIELD(v, isInited);
    MARVASK_FIELD(v, distTxtMaxDist);
    MARVASK_FIELD(v, time);
}

void Mark::Methods(engine::MethodTable& t) {
    t.Add("ClickMark", &Mark::ClickMark);
    t.Add("Show", &Mark::Show);
    t.Add("Hide", &Mark::Hide);
}

void Mark::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void Mark::OnEnable() { UserManager::OnUserSkillChanged.Add(this, &Mark::HandlerSkillChanged); }

// Pairs with OnEnable, so a skill change raised while the mark is disabled does not refresh it.
void Mark::OnDisable() { UserManager::OnUserSkillChanged.Remove(this, &Mark::HandlerSkillChanged); }

void Mark::HandlerSkillChanged(int skillId) {
    IMarkable* carrier = markable.get();
    DataManager* data = DataManager::Instance.get();
    if (!carrier || !data) return;
    // Only a skill with the carrier's own action id matters here; Init then reads the lock and the
    // icons again.
    if (data->GetSkillDataById(skillId).actionId == carrier->ActionId()) Init(markable, markArea.get());
}

void Mark::Init(MarkableRef carrier, engine::RectTransform* area) {
    markable = carrier;
    markArea = area;
    IMarkable* m = markable.get();
    // An empty carrier is stored but isInited stays as it was: a fresh mark stays idle, while one
    // already set up is removed by its next LateUpdate.
    if (!m) return;
    bool locked = m->IsLock();
    if (root) root->SetActive(m->IsShow());
    if (markImage) {
        markImage->sprite = m->NormalIcon();
        markImage->color = locked ? kLockedTint : engine::Color(1.0f);
    }
    if (reActiveEffect) reActiveEffect->SetActive(false);
    if (markButton) markButton->spriteState = engine::UI::SpriteState{nullptr, m->PressedIcon(), nullptr};
    if (lockImage) lockImage->gameObject()->SetActive(locked);
    isInited = true;
}

void Mark::ClickMark() {
    MarkController* controller = MarkController::Instance.get();
    // MarkController::RemoveMark holds isRemove while it calls the carrier. A click arriving in
    // that time must not start another action or replace the recorded mark.
    if (controller && controller->isRemove && controller->mark) return;
    IMarkable* m = markable.get();
    if (!m) return;
    if (m->IsLock()) {
        m->UnlockMark(this);
    } else {
        if (PlayModeManager* manager = PlayModeManager::Instance.get()) manager->PlayAction(m);
        if (controller) {
            // MarkController::RemoveMark reads these two later: target for the obstacle's hit
            // counts, mark for the button to remove. A locked tap leaves them alone.
            controller->mark = this;
            controller->target = m->Transform();
        }
    }
    if (animator) animator->SetBool("isReActive", false);
    if (reActiveEffect) reActiveEffect->SetActive(false);
}

void Mark::UnlockMark() { Init(markable, markArea.get()); }

void Mark::MarkableRegist() {
    if (IMarkable* m = markable.get()) m->ClickMark();
}

void Mark::RemoveMark() {
    if (MarkController* controller = MarkController::Instance.get()) {
        auto& list = controller->marks;
        // Leaves the list before the destruction, so ShowMarks and HideMarks no longer reach this
        // mark.
        list.erase(std::remove(list.begin(), list.end(), engine::Ref<Mark>(this)), list.end());
    }
    isInited = false;
    engine::Object::Destroy(gameObject());
}

void Mark::LateUpdate() {
    if (!isInited) return;
    IMarkable* m = markable.get();
    engine::Transform* carrier = m ? m->Transform() : nullptr;
    auto* collider = carrier ? carrier->gameObject()->GetComponent<engine::Collider>() : nullptr;
    // A disabled collider counts as a carrier that is gone, but a carrier without a collider keeps
    // its mark.
    if (!carrier || (collider && !collider->enabled())) {
        RemoveMark();
        return;
    }
    DrawMark();
}

engine::Vector3 Mark::MarkScreenPoint(engine::Vector3 screen, bool clampToArea, engine::Rect area) {
    // With an area of 40 to 1000 by 40 to 600, a point (300, 200, -5) turns into (-300, -200, 5)
    // and is then clamped to (40, 40, 0), the lower left corner.
    if (screen.z < 0.0f) screen = -screen;
    if (clampToArea) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow.
        screen.x = std::clamp(screen.x, area.xMin(), std::max(area.xMin(), area.xMax()));
        screen.y = std::clamp(screen.y, area.yMin(), std::max(area.yMin(), area.yMax()));
        screen.z = 0.0f;
    }
    return screen;
}

// Moves the point in y only, one control at a time, until a pass finds no overlap. The pass limit
// ends the loop even when two controls keep pushing the mark back and forth.
engine::Vector3 Mark::LiftClearOf(engine::Vector3 point, engine::Vector2 halfSize, const std::vector<engine::Rect>& controls,
                                  float gap, float screenHeight) {
    // Controls may stand one above another: a move past one can land on the next.
    for (size_t pass = 0; pass <= controls.size(); ++pass) {
        bool moved = false;
        for (const engine::Rect& c : controls) {
            // The comparisons are strict, so a mark exactly one gap away counts as clear. With
            // half height 50, gap 24, a control from 100 to 200 and a screen 1080 high, a mark at
            // 150 goes to 200 + 24 + 50 = 274, and the next pass leaves it there.
            bool overlaps = point.x + halfSize.x + gap > c.xMin() && point.x - halfSize.x - gap < c.xMax() &&
                            point.y + halfSize.y + gap > c.yMin() && point.y - halfSize.y - gap < c.yMax();
            if (!overlaps) continue;
            // Away from the screen edge the control stands at: up from the lower ones, down from the upper.
            point.y = c.center().y < screenHeight * 0.5f ? c.yMax() + gap + halfSize.y : c.yMin() - gap - halfSize.y;
            moved = true;
        }
        if (!moved) break;
    }
    return point;
}

void Mark::DrawMark() {
    IMarkable* m = markable.get();
    engine::Camera* camera = engine::Camera::main();
    if (!m || !m->Transform() || !camera) return;
    engine::Vector3 point = m->Transform()->position() + engine::Vector3(0.0f, m->MarkDrawPoint(), 0.0f);
    engine::Rect area;
    // Without useArea the rect keeps its default, which MarkScreenPoint does not read when
    // clamping is off.
    if (useArea && markArea) area = markArea->WorldRect();
    engine::Vector3 screen = MarkScreenPoint(camera->WorldToScreenPoint(point), useArea && markArea, area);
    MarkController* controller = MarkController::Instance.get();
    if (useArea && controller && !controller->controlAreas.empty()) {
        std::vector<engine::Rect> controls;
        for (const auto& control : controller->controlAreas)
            if (control && control->gameObject()->activeInHierarchy()) controls.push_back(control->WorldRect());
        // Without a RectTransform the mark's size comes from an empty rect.
        engine::Rect own = engine::RectTransform::Of(gameObject()) ? engine::RectTransform::Of(gameObject())->WorldRect()
                                                                   : engine::Rect{};
        screen = LiftClearOf(screen, own.size() * 0.5f, controls, MarkController::kControlGap,
                             static_cast<float>(engine::Screen::height()));
    }
    transform()->SetPosition(screen);
    // Asked again at each draw, so the root follows the carrier's IsShow without another Init.
    if (root) root->SetActive(m->IsShow());
}

void Mark::Show() {
    if (markButton) markButton->SetEnabled(true);
    if (animator) animator->SetBool("isHide", false);
    ReActiveMark();
}

void Mark::Hide() {
    // The disabled button takes no taps while hidden. The object itself stays active, so
    // LateUpdate still follows the carrier.
    if (markButton) markButton->SetEnabled(false);
    if (animator) animator->SetBool("isHide", true);
}

void Mark::ReActiveMark() {
    IMarkable* m = markable.get();
    engine::Transform* carrier = m ? m->Transform() : nullptr;
    auto* obstacle = carrier ? carrier->gameObject()->GetComponent<ObstacleController>() : nullptr;
    // Both ends are excluded: with a breakCount of 3, counts 1 and 2 start the prompt, 0 and 3 do
    // not. ClickMark switches it off again.
    if (!obstacle || obstacle->currentCount <= 0 || obstacle->currentCount >= obstacle->breakCount) return;
    if (animator) animator->SetBool("isReActive", true);
    if (reActiveEffect) reActiveEffect->SetActive(true);
}
