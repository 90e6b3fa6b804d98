// The assembly skip popup's text, confirm button and skip event.
#include "game/assembly/UISkipCheckPopUp.h"


// Sets up the skip popup and, on confirmation, raises a static event, so the popup needs no
// reference to whoever completes the robot.
void UISkipCheckPopUp::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, infotext);
    MARVASK_FIELD(v, conformButton);
}

void UISkipCheckPopUp::Methods(engine::MethodTable& t) {
    t.Add("Init", &UISkipCheckPopUp::Init);
    t.Add("AssemblySkip", &UISkipCheckPopUp::AssemblySkip);
}

void UISkipCheckPopUp::Init() {
    if (infotext) engine::UI::LocalizedText::SetTermOn(*infotext, "Skip");
    if (!conformButton) return;
    // Init may run at each showing; a leftover listener would raise the skip twice for one click.
    conformButton->onClick.RemoveAllListeners();
    engine::Ref<UISkipCheckPopUp> self = this;
    conformButton->onClick.AddListener([self] {
        if (self != nullptr) self->AssemblySkip();
    });
}

void UISkipCheckPopUp::AssemblySkip() {
    // Listeners run while the popup is still active; it closes even when nobody listens.
    if (CharacterCheckTriggerDownEvent.HasListeners()) CharacterCheckTriggerDownEvent.Invoke();
    gameObject()->SetActive(false);
}
