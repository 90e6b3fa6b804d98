// Toggles and toggle groups.
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::UI {

// Switches a value on and off, mirrors it in a graphic and lets a group limit which toggles are
// on. A click goes through Set, which asks the group's rule, stores the value, updates the
// graphic, turns the other toggles off and then raises the event. Toggles register on enable and
// unregister on disable, because the group holds plain pointers to them.
void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.get()) {
        g->RegisterToggle(this);
        // Remembered separately so that OnDisable leaves the group actually joined, even if group
        // was reassigned since.
        registeredGroup_ = g;
        // Of several toggles that start on, the last one enabled wins, without raising events.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredGroup_.get()) g->UnregisterToggle(this);
    registeredGroup_ = nullptr;
}

void Toggle::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    MARVASK_FIELD(v, group);
    MARVASK_FIELD(v, graphic);
    Field(v, "isOn", isOn_);
    MARVASK_FIELD(v, onValueChanged);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    // An inactive or disabled toggle changes freely, outside the group's rules.
    ToggleGroup* g = isActiveAndEnabled() ? group.get() : nullptr;
    if (g && registeredGroup_.get() != g) {
        // The group was set after the toggle was enabled.
        if (ToggleGroup* old = registeredGroup_.get()) old->UnregisterToggle(this);
        g->RegisterToggle(this);
        registeredGroup_ = g;
    }
    if (g && !value && !g->allowSwitchOff) {
        // The last toggle on in a group that must keep one on stays on.
        bool othersOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn_) othersOn = true;
        if (!othersOn) return;
    }
    isOn_ = value;
    ShowGraphic();
    // Listeners of the toggles turned off hear false before this toggle's listeners hear true.
    if (g && value) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    MARVASK_FIELD(v, allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase(toggles_, toggle);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Iterates a copy, since a listener may enable or disable toggles and so change the list.
    // Writing isOn_ directly bypasses the refusal in Set.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == toggle || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, as Set would otherwise refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->Set(false, notify);
    allowSwitchOff = keep;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

}  // namespace engine::UI
