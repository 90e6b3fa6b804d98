// UIVirtualButton: one skill or transform button of the controls: icon, lock, click, and the
// rewarded-ad unlock offer while its skill or transform is not owned.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/data/DataRecords.h"

class UICanvasPlayerInputs;

class UIVirtualButton : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler {
public:
    static constexpr const char* lockMiddle = "lock_mid";
    // The atlas of skill, transform and lock icons in the common content.
    static constexpr const char* buttonAtlasName = "PlayButtons";
    static constexpr int transformActionId = 6;

    engine::Event<void(bool)> buttonStateOutputEvent;
    engine::Event<void()> buttonClickOutputEvent;
    int actionId = 0;  // 1..5 a skill button, 6 the transform button
    std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
    engine::Ref<engine::UI::Image> lockImage;
    engine::Ref<UICanvasPlayerInputs> uiCanvasPlayerInputs;
    CharacterSkillData characterSkillData;
    engine::Ref<engine::UI::Image> image;
    engine::Ref<engine::UI::Button> button;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Icons and lock for the current robot and mode.
    void Init();
    void ClickSkill();
    void ClickTransform();
    void CheckBuySkill();
    void GetSkill();
    void CheckBuyTransform();
    void GetTransform();
    void OutputButtonStateValue(bool buttonState);
    void OutputButtonClickEvent();

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    bool IsOwned() const { return owned; }

private:
    void HandlerUserSkillChanged(int skillId);
    void HandlerUserCharacterTransformChanged(int transformId);
    // True while the robot is busy (a transform, an action or an approach).
    bool RobotBusy() const;
    bool owned = false;
};
