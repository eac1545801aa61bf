#pragma once
// An on/off control. In a group, turning one on turns the others off, and (unless the group allows it)
// clicking the one that is on leaves it on.
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark: enabled exactly while on
    UIEvent<bool> onValueChanged;

    bool isOn() const { return on; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return groupValue; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void RefreshGraphic();
    bool on = false;
    ToggleGroup* groupValue = nullptr;
};
