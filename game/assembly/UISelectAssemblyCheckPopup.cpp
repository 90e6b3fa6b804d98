// The assembly mode choice popup's settings.
#include "game/assembly/UISelectAssemblyCheckPopup.h"

void UISelectAssemblyCheckPopup::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, infoText);
    MARVASK_FIELD(v, dinoModeButton);
    MARVASK_FIELD(v, carModeButton);
    MARVASK_FIELD(v, count);
}
