#pragma once
// At most one toggle of the group is on; with allowSwitchOff false exactly one is once any toggle joined.
#include <vector>

#include "platform/runtime/Component.h"

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles that are on, in the order they joined the group.
    std::vector<Toggle*> ActiveToggles() const;
    // The first of ActiveToggles, or nullptr.
    Toggle* GetFirstActiveToggle() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return members; }

    void OnDestroy() override;

private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // Called when a member turns on: the others turn off.
    void NotifyToggleOn(Toggle* t, bool sendCallback);
    void EnsureValidState();
    std::vector<Toggle*> members;
};
