// Mark: the round on-screen button floating over a carrier (an obstacle): shows the icon of the
// skill that deals with it, its lock, sends the robot there when tapped, and follows the carrier.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/rewards/IMarkable.h"

class Mark : public engine::Behaviour {
public:
    using Type = MarkKind;

    // The icon's tint while the mark is locked.
    static constexpr engine::Color kLockedTint{0.5f, 0.5f, 0.5f, 1.0f};

    engine::Ref<engine::GameObject> root;
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;  // not used
    engine::Ref<engine::UI::Button> markButton;
    engine::Ref<engine::UI::Image> markImage;
    engine::Ref<engine::UI::Image> lockImage;
    engine::Ref<engine::GameObject> reActiveEffect;
    // Keep the mark inside `markArea` (a template setting).
    bool useArea = false;
    MarkableRef markable;
    engine::Ref<engine::RectTransform> markArea;
    // The mark's own, taken at creation.
    engine::Ref<engine::Animator> animator;
    bool isInited = false;
    float distTxtMaxDist = 99999.0f;  // not used
    float time = 1.0f;                // not used

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows the carrier after the frame's movement.
    void LateUpdate() override;

    void Init(MarkableRef carrier, engine::RectTransform* area);
    // The mark button's click, also used by the mark notice after an unlock.
    void ClickMark();
    // Init again with the same carrier (the lock goes once the carrier reports unlocked).
    void UnlockMark();
    void MarkableRegist();
    // Leaves the controller's list and destroys the mark.
    void RemoveMark();
    void DrawMark();
    void Show();
    void Hide();
    // A building hit but not broken asks for its next hits.
    void ReActiveMark();

    IMarkable* Markable() const { return markable.get(); }
    // The screen point DrawMark gives the mark for a carrier's screen point (x, y, depth): behind the
    // camera the point is negated; inside `area` (screen pixels) when `clampToArea`.
    static engine::Vector3 MarkScreenPoint(engine::Vector3 screen, bool clampToArea, engine::Rect area);
    // A mark of `halfSize` (screen pixels) at `point` moved clear of `controls` (with `gap` pixels
    // between): up from the controls in the lower half of the screen, down from those in the upper
    // half, so it never covers an on-screen control a child's finger is meant for.
    static engine::Vector3 LiftClearOf(engine::Vector3 point, engine::Vector2 halfSize, const std::vector<engine::Rect>& controls,
                                       float gap, float screenHeight);

private:
    void HandlerSkillChanged(int skillId);
};
