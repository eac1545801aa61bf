/*
 * Moves a toggle's value and its group's membership together, each class writing the other's
 * private state. A change enters through Set, where the group's rule may veto it; once stored, the
 * group switches its other members off before this toggle's own listeners run. Membership follows
 * enabling: OnEnable registers and OnDisable unregisters, so a disabled toggle keeps its group
 * pointer without counting as a member.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (on == value) {
        RefreshGraphic();
        return;
    }
    if (!value && groupValue && !groupValue->allowSwitchOff && groupValue->ActiveToggles().size() <= 1 &&
        isActiveAndEnabled()) {
        RefreshGraphic();  // the group's last toggle that is on stays on
        return;
    }
    on = value;
    // The new value is already stored here. With A on and B clicked, A's listeners hear false
    // first, then B's hear true.
    if (on && groupValue) groupValue->NotifyToggleOn(this, notify);
    RefreshGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (groupValue == g) return;
    if (groupValue) groupValue->Unregister(this);
    groupValue = g;
    if (groupValue && isActiveAndEnabled()) groupValue->Register(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::OnEnable() {
    if (groupValue) groupValue->Register(this);
    RefreshGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (groupValue) groupValue->Unregister(this);
}

void Toggle::OnDestroy() {
    if (groupValue) groupValue->Unregister(this);
    groupValue = nullptr;
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(on);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : members)
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : members)
        if (t->isOn()) return t;
    return nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool keep = allowSwitchOff;
    // Set would refuse to switch the last toggle off without this. The loop walks a copy because a
    // listener that enables or disables a toggle changes members.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(members))
        t->Set(false, sendCallback);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(members.begin(), members.end(), t) == members.end()) members.push_back(t);
    // A toggle that joins while on wins: members already on go off, and their listeners are told.
    if (t->isOn()) NotifyToggleOn(t, true);
    EnsureValidState();
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(members, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    for (Toggle* other : std::vector<Toggle*>(members))
        if (other != t && other->isOn()) {
            // Written directly, since the last-toggle check in Set could refuse when t is not a
            // registered member.
            other->on = false;
            other->RefreshGraphic();
            if (sendCallback) other->onValueChanged.Invoke(false);
        }
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || members.empty() || AnyTogglesOn()) return;
    members.front()->Set(true, true);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : members)
        t->groupValue = nullptr;
    members.clear();
}
