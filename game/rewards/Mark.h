// Mark: the round on-screen button floating over a carrier (an obstacle): shows the icon of the
// skill that deals with it, its lock, sends the robot there when tapped, and follows the carrier.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/rewards/IMarkable.h"

class Mark : public engine::Behaviour {
public:
    using Type = MarkKind;

    engine::Ref<engine::GameObject> root;
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    engine::Ref<engine::UI::Button> markButton;
    engine::Ref<engine::UI::Image> markImage;
    engine::Ref<engine::UI::Image> lockImage;
    engine::Ref<engine::GameObject> reActiveEffect;
    bool useArea = false;
    MarkableRef markable;
    engine::Ref<engine::RectTransform> markArea;
    engine::Ref<engine::Animator> animator;
    bool isInited = false;
    float distTxtMaxDist = 99999.0f;
    float time = 1.0f;

    void Fields(engine::FieldVisitor& v) override;

    void Init(MarkableRef carrier, engine::RectTransform* area);
    void ClickMark();
    void UnlockMark();
    void MarkableRegist();
    void RemoveMark();
    void DrawMark();
    void Show();
    void Hide();
    void ReActiveMark();

    IMarkable* Markable() const { return markable.get(); }
};
