// The older robot-team panel.
#include "game/select/CharacterSelectScroll.h"

#include "game/foundation/Singletons.h"

// Shows one list object out of several and keeps the title, arrows and opening button in step with
// it. The toggle decides whether the current list is visible, the arrows go through ChangeTo to
// swap lists, and index is the state both share. Picking a character stores the choice in
// Singletons and then asks for the assembly scene.
void CharacterSelectScroll::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, sceneChangeManager);
    MARVASK_FIELD(v, scrollOn);
    MARVASK_FIELD(v, l_Button);
    MARVASK_FIELD(v, r_Button);
    MARVASK_FIELD(v, scrollView);
    MARVASK_FIELD(v, scrollToggle);
    MARVASK_FIELD(v, titleText);
    MARVASK_FIELD(v, index);
}

void CharacterSelectScroll::Methods(engine::MethodTable& t) {
    t.Add("ToggleScroll", &CharacterSelectScroll::ToggleScroll);
    t.Add("CharacterCreateButton", &CharacterSelectScroll::CharacterCreateButton);
    t.Add("LChangeButton", &CharacterSelectScroll::LChangeButton);
    t.Add("RChangeButton", &CharacterSelectScroll::RChangeButton);
}

// An index out of range or an unbound slot is ignored, so callers need not check first.
void CharacterSelectScroll::ShowList(int list, bool show) {
    if (list >= 0 && list < static_cast<int>(scrollView.size()) && scrollView[static_cast<size_t>(list)])
        scrollView[static_cast<size_t>(list)]->SetActive(show);
}

void CharacterSelectScroll::ToggleScroll() {
    bool on = scrollToggle && scrollToggle->isOn();
    ShowList(index, on);
    if (l_Button) l_Button->SetActive(on);
    if (r_Button) r_Button->SetActive(on);
    // The title's parent is switched, so whatever else sits under that parent goes with the text.
    if (titleText && titleText->transform()->parent()) titleText->transform()->parent()->gameObject()->SetActive(on);
    if (scrollOn) scrollOn->SetActive(!on);
}

void CharacterSelectScroll::ChangeTo(int next) {
    // The lists bound in the scene decide how many teams can be shown (never more than the titles).
    int count = std::min(static_cast<int>(scrollView.size()), static_cast<int>(strTitle.size()));
    // Also keeps the modulo below from dividing by zero.
    if (count <= 0) return;
    ShowList(index, false);
    // Adding count turns a negative remainder positive. With six lists, 0 - 1 gives (-1 + 6) % 6 =
    // 5, and 5 + 1 gives 6 % 6 = 0.
    index = (next % count + count) % count;
    if (titleText) titleText->text = strTitle[static_cast<size_t>(index)];
    ShowList(index, true);
}

void CharacterSelectScroll::LChangeButton() {
    ChangeTo(index - 1);
}

void CharacterSelectScroll::RChangeButton() {
    ChangeTo(index + 1);
}

void CharacterSelectScroll::CharacterCreateButton(int characterIndex) {
    // The choice is stored before the scene change is requested, so it is already in place when
    // the change begins.
    if (Singletons* s = Singletons::Instance) {
        s->characterId = characterIndex;
        s->modeNumber = 0;
    }
    if (sceneChangeManager) sceneChangeManager->CharacterAssemblySceneButton();
}
