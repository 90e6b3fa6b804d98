// The parental gate in front of everything that leaves the child's area (store pages, sign-in,
// cloud save and load, the start screen's account road). It asks for three numbers written as
// words ("seven, two, five") on a keypad of nine digits: a child who cannot read passes by chance
// once in 504 tries, an adult in a few seconds. A wrong key or the close button shuts the gate and
// nothing else happens; the guarded action runs only after the third right key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class UIPopupBehaviour;

class ParentalGate : public engine::Behaviour {
public:
    static constexpr const char* kAssetName = "P_ParentalGate";
    static constexpr int kDigits = 3;

    // The labels showing the asked numbers as words, in order.
    std::vector<engine::Ref<engine::UI::Text>> numberTexts;
    // One mark per entered digit, shown as the digits come in.
    std::vector<engine::Ref<engine::GameObject>> enteredMarks;
    // The keypad's digit captions, digit d at index d - 1.
    std::vector<engine::Ref<engine::UI::Text>> keyTexts;

    void Fields(engine::FieldVisitor& v) override;
    static void Methods(engine::MethodTable& t);
    void Awake() override;

    // Opens the gate in the current scene; `onPassed` runs once the right numbers are entered.
    // Without a gate to show (no popup manager, missing asset) nothing runs.
    static void Ask(std::function<void()> onPassed);

    // A keypad key (1 to 9): the next right digit, or a wrong one that shuts the gate.
    void PressKey(int digit);
    // The close button: shuts the gate without running anything.
    void Close();

    // The numbers asked this time (what an adult reads off the screen).
    const std::vector<int>& answer() const { return answer_; }
    bool IsOpen() const;

private:
    void Open(UIPopupBehaviour* popup, std::function<void()> onPassed);
    void Shut();

    engine::Ref<UIPopupBehaviour> popup_;
    std::function<void()> onPassed_;
    std::vector<int> answer_;
    int entered_ = 0;
};
