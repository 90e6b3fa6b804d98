// The parental gate: three random digits asked as words, entered on the keypad.
#include "game/ui/ParentalGate.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIPopupBehaviour.h"

// Runs a guarded action once the asked digits are keyed in order. Ask finds the gate inside its
// popup, Open draws the digits, clears the marks and shows the popup, and PressKey compares each
// key with the next digit. onPassed_ holds the one pending action; Shut and the popup's action
// hook both clear it, so a gate shut early leaves nothing to run.
void ParentalGate::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, numberTexts);
    MARVASK_FIELD(v, enteredMarks);
    MARVASK_FIELD(v, keyTexts);
}

void ParentalGate::Methods(engine::MethodTable& t) {
    t.Add("PressKey", &ParentalGate::PressKey);
    t.Add("Close", &ParentalGate::Close);
}

// The digit captions are numerals, the same in every language.
void ParentalGate::Awake() {
    for (size_t i = 0; i < keyTexts.size(); ++i)
        if (keyTexts[i] != nullptr) keyTexts[i]->text = std::to_string(i + 1);
}

void ParentalGate::Ask(std::function<void()> onPassed) {
    PopupManager* popups = PopupManager::Instance;
    UIPopupBehaviour* popup = popups ? popups->GetPopupByAsset(kAssetName) : nullptr;
    ParentalGate* gate = popup ? popup->FindPopupPart<ParentalGate>() : nullptr;
    if (!gate) {
        engine::Debug::LogError("ParentalGate: no gate can be shown, so the guarded action does not run");
        return;
    }
    gate->Open(popup, std::move(onPassed));
}

void ParentalGate::Open(UIPopupBehaviour* popup, std::function<void()> onPassed) {
    popup_ = popup;
    onPassed_ = std::move(onPassed);
    // Three different digits, so no key is pressed twice in a row.
    std::vector<int> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    answer_.clear();
    for (int i = 0; i < kDigits; ++i) {
        // pick is an index, and the drawn digit leaves the pool: a first pick of 6 takes the 7 and
        // eight digits remain, which makes 9 * 8 * 7 = 504 possible answers.
        int pick = engine::Random::Range(0, static_cast<int>(digits.size()));
        answer_.push_back(digits[static_cast<size_t>(pick)]);
        digits.erase(digits.begin() + pick);
    }
    entered_ = 0;
    for (size_t i = 0; i < numberTexts.size() && i < answer_.size(); ++i)
        if (numberTexts[i] != nullptr)
            engine::UI::LocalizedText::SetTermOn(*numberTexts[i], "Number" + std::to_string(answer_[i]));
    for (const auto& mark : enteredMarks)
        if (mark != nullptr) mark->SetActive(false);
    // Whatever hides the gate (its buttons, close-all, the back key) drops the action.
    engine::Ref<ParentalGate> self = this;
    popup->Show();
    // The hook holds a Ref and checks it, so it does nothing once the gate reads as null.
    popup->action = [self] {
        if (ParentalGate* gate = self.get()) gate->onPassed_ = nullptr;
    };
}

bool ParentalGate::IsOpen() const {
    // A popup back in the pool counts as closed, so PressKey ignores a late key.
    return popup_ != nullptr && !popup_->InPool();
}

void ParentalGate::PressKey(int digit) {
    if (!IsOpen()) return;
    // The count is tested first, which keeps the index inside answer_.
    if (entered_ >= static_cast<int>(answer_.size()) || digit != answer_[static_cast<size_t>(entered_)]) {
        Shut();
        return;
    }
    if (entered_ < static_cast<int>(enteredMarks.size()) && enteredMarks[static_cast<size_t>(entered_)] != nullptr)
        enteredMarks[static_cast<size_t>(entered_)]->SetActive(true);
    if (++entered_ < static_cast<int>(answer_.size())) return;
    // Taken out before Shut, which clears onPassed_. It runs last from a local, so an action that
    // calls Ask again does not have its new pending action cleared here.
    std::function<void()> passed = std::move(onPassed_);
    onPassed_ = nullptr;
    Shut();
    if (passed) passed();
}

void ParentalGate::Close() {
    Shut();
}

void ParentalGate::Shut() {
    onPassed_ = nullptr;
    if (popup_ != nullptr) popup_->Hide();
}
