// PlaymodeActionBtnBehaviour: a text-labelled transform button ("car mode" / "dino mode") with its
// own, simpler change: the robot object is rebuilt in the other mode where it stood. The play scene
// does not offer it (see PlayModeScene.json): the icon transform button of the controls does the
// whole change, controls, cameras and marks included.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/data/DataRecords.h"

class Robot;

class PlaymodeActionBtnBehaviour : public engine::Behaviour {
public:
    // The label terms: offering the car mode (while in the dino mode) and the dino mode.
    static constexpr const char* kCarModeTerm = "CarMode";
    static constexpr const char* kDinoModeTerm = "DinoMode";

    engine::Ref<Robot> robot;
    std::vector<CharacterSkillData> characterSkillDatas;
    std::vector<engine::Ref<engine::GameObject>> actionBtns;
    // Parent of the created buttons.
    engine::Ref<engine::Transform> partentObject;
    // The button template.
    engine::Ref<engine::GameObject> actionBtn;
    engine::Ref<engine::GameObject> transformBtn;
    std::vector<engine::Ref<engine::UI::Text>> actionTexts;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);

    void Init(Robot* target, std::vector<CharacterSkillData> skills);
    void CreateBtn();
    // The transform button's label by the mode, and TransformStart as its only click.
    void SetTransformBtn();
    void TransformStart();
    engine::Coroutine ITransformStart();

    engine::GameObject* TransformBtn() const { return transformBtn.get(); }
    void SetTransformBtnObject(engine::GameObject* button) { transformBtn = button; }
    const std::vector<engine::Ref<engine::UI::Text>>& ActionTexts() const { return actionTexts; }

private:
    engine::GameObject* MakeButton();
};
