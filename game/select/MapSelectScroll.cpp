// The older map panel.
#include "game/select/MapSelectScroll.h"

#include "game/foundation/Singletons.h"

// Switches between the map list and the object that stands in for it, and records the chosen theme
// number in Singletons.
void MapSelectScroll::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, sceneChangeManager);
    MARVASK_FIELD(v, scrollToggle);
    MARVASK_FIELD(v, image);
    MARVASK_FIELD(v, scrollView);
    MARVASK_FIELD(v, scrollOn);
}

void MapSelectScroll::Methods(engine::MethodTable& t) {
    t.Add("ToggleScroll", &MapSelectScroll::ToggleScroll);
    t.Add("MapCreateButton", &MapSelectScroll::MapCreateButton);
}

void MapSelectScroll::ToggleScroll() {
    // An unbound toggle counts as off: the list is hidden and scrollOn is shown.
    bool on = scrollToggle && scrollToggle->isOn();
    if (scrollView) scrollView->SetActive(on);
    if (scrollOn) scrollOn->SetActive(!on);
}

void MapSelectScroll::MapCreateButton(int index) {
    // The number is stored as given, with no range check here, before the image appears.
    if (Singletons* s = Singletons::Instance) s->themeNumber = index;
    if (image) image->SetActive(true);
}
