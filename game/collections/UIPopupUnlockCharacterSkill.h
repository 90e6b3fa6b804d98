// UIPopupUnlockCharacterSkill: the notice of a newly unlocked skill: the robot shows the skill again
// and again in a small camera view until the child closes the notice.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collections/UIPopupRenderCameraController.h"
#include "game/data/DataRecords.h"
#include "game/playmode/PlayerInputs.h"
#include "game/ui/PopupContracts.h"

class Robot;

class UIPopupUnlockCharacterSkill : public engine::Behaviour,
                                    public IPopupStore<PopupType::UnlockCharacterSkill, CharacterSkillData> {
public:
    // The demonstration camera (an inactive template in the popup), cloned once into the world.
    engine::Ref<engine::GameObject> renderCamera;
    engine::Ref<UIPopupRenderCameraController> uiPopupRenderCameraController;
    engine::Ref<PlayerInputs> playerInputs;
    engine::Ref<engine::GameObject> cloneCamera;
    // Where the view is shown, and the heading.
    engine::Ref<engine::UI::RawImage> renderImage;
    engine::Ref<engine::UI::LocalizedText> congratulateText;

    static constexpr int kViewSize = 512;

    void SetCharacterSkillData(CharacterSkillData data) { characterSkillData = std::move(data); }
    const CharacterSkillData& GetCharacterSkillData() const { return characterSkillData; }

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Store(const CharacterSkillData& record) override { SetCharacterSkillData(record); }
    // Makes (or wakes) the demonstration camera, then SetUI().
    void Init() override;
    // Binds to the played robot and starts the demonstration.
    void SetUI();
    // The close control: the robot stops demonstrating, and the stage's clear check follows.
    void Hide();

    // The camera's half height: the big robot type 4 needs a wider view.
    static float OrthographicSizeFor(int type) { return type == 4 ? 15.0f : 6.0f; }

private:
    engine::Coroutine IDemonstrate(engine::Ref<Robot> robot);
    engine::Coroutine IClose(engine::Ref<Robot> robot);
    CharacterSkillData characterSkillData;
    std::shared_ptr<engine::RenderTexture> view;
};
