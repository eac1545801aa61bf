#pragma once
// The offer shown when a VIP stay runs out while the hero trains: a ring empties over 10 s under a
// whole-second count; a rewarded advert renews the stay and training goes on, declining or letting the
// ring empty walks the hero out. Hiding the panel stops the ring, so a renewed stay is not cut short.
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

class Button;
class Image;
class Text;
class TrainingZoneTrigger;

class UIEndVipZone : public Component {
public:
    static constexpr float kSeconds = 10.0f;

    Text* cdRevive = nullptr;
    Image* fill = nullptr;
    float temp = 0.0f;  // seconds left to decide
    Button* continueBtn = nullptr;
    Button* noTksBtn = nullptr;

    // Binds the offer to the station whose stay ran out.
    void GetTrainZone(TrainingZoneTrigger* trainingZoneTrigger);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void RefreshText();
    // The hero walks out and the panel hides.
    void Leave();
    Ref<TrainingZoneTrigger> zone;
    Tween ring;
};
