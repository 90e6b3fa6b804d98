// The tray toggle.
#include "game/assembly/PuzzleScroll.h"

// Switches between the tray and the object that reopens it; both handlers leave one shown and the
// other hidden.
void PuzzleScroll::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, toggle);
    MARVASK_FIELD(v, scrollView);
    MARVASK_FIELD(v, openObject);
}

void PuzzleScroll::Methods(engine::MethodTable& t) {
    t.Add("MapStart", &PuzzleScroll::MapStart);
    t.Add("ToggleScroll", &PuzzleScroll::ToggleScroll);
}

void PuzzleScroll::MapStart() {
    // Set without notifying, so listeners of the toggle do not run; the next two lines set the
    // matching state themselves.
    if (toggle) toggle->SetIsOnWithoutNotify(true);
    if (scrollView) scrollView->SetActive(true);
    if (openObject) openObject->SetActive(false);
}

void PuzzleScroll::ToggleScroll() {
    // A missing toggle counts as off, which hides the tray.
    bool on = toggle && toggle->isOn();
    if (scrollView) scrollView->SetActive(on);
    if (openObject) openObject->SetActive(!on);
}
