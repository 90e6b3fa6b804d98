// The assembly skip popup's text, confirm button and skip event.
#include "game/assembly/UISkipCheckPopUp.h"

void UISkipCheckPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, infotext);
    MARVASK_FIELD(v, conformButton);
}

void UISkipCheckPopUp::Methods(engine::MethodTable& t) {
    t.Add("Init", &UISkipCheckPopUp::Init);
    t.Add("AssemblySkip", &UISkipCheckPopUp::AssemblySkip);
}

void UISkipCheckPopUp::Init() {}
void UISkipCheckPopUp::AssemblySkip() {}
