// The clear popup's robot and play button.
#include "game/assembly/UIClearAssemblyPopup.h"

#include "engine/core/Debug.h"
#include "game/assembly/AssemblyController.h"
#include "game/data/DataManager.h"
#include "game/data/Statics.h"

// Looks up the chosen robot and hands it to the assembly controller when play is pressed. The
// robot is kept in characterData between the two steps.
void UIClearAssemblyPopup::Fields(engine::FieldVisitor& v) {
    MARVASK_FIELD(v, playModeButton);
    MARVASK_FIELD(v, playmodeText);
}

void UIClearAssemblyPopup::CheckSettings(std::vector<std::string>& problems) const {
    Behaviour::CheckSettings(problems);
    // Only the button is reported when unset; playmodeText may stay empty.
    engine::RequireReference(problems, "playModeButton", playModeButton);
}

void UIClearAssemblyPopup::Methods(engine::MethodTable& t) {
    t.Add("Init", &UIClearAssemblyPopup::Init);
    t.Add("MovePlayMode", &UIClearAssemblyPopup::MovePlayMode);
}

void UIClearAssemblyPopup::Init() {
    // Without a DataManager the record keeps its former value.
    if (DataManager* data = DataManager::Instance.get())
        characterData = data->GetCharacterDataById(Statics::CharacterId);
}

void UIClearAssemblyPopup::MovePlayMode() {
    // An id of 0 means no robot has been loaded, so a press that comes before the init event
    // fetches it here.
    if (characterData.id == 0) Init();
    if (AssemblyController* controller = AssemblyController::Instance.get())
        controller->ClickStart(characterData);
    else
        engine::Debug::LogError("UIClearAssemblyPopup: no assembly controller to start the play scene");
}
