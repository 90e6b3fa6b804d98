// The assembly clear popup: its play button leaves for the play scene with the assembled robot.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/data/DataRecords.h"
#include "game/flow/UiWidgets.h"

class UIClearAssemblyPopup : public engine::Behaviour {
public:
    engine::Ref<widgets::Button> playModeButton;
    engine::Ref<widgets::Text> playmodeText;
    CharacterData characterData;

    // The robot of the current choice; bound to the popup's init event.
    void Init();
    // AssemblyController::ClickStart with the robot; bound to the play button.
    void MovePlayMode();

    void Fields(engine::FieldVisitor& v) override;
    void CheckSettings(std::vector<std::string>& problems) const override;
    static void Methods(engine::MethodTable& t);
};
