// Toggle: an on/off switch that flips when clicked and shows its check graphic while on.
// ToggleGroup: keeps at most one of its toggles on (exactly one unless switching off is allowed).
#pragma once

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<ToggleGroup> group;
    // Shown while on (e.g. the check mark).
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Changes the value (raising onValueChanged when it changed); a group may refuse switching
    // off its last toggle.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the check graphic in step (also when the graphic was set after the toggle woke).
    void LateUpdate() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void Fields(FieldVisitor& v) override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> registeredGroup_;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    void Fields(FieldVisitor& v) override;
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void SetAllTogglesOff(bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::UI
