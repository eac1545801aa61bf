#pragma once
// The countdown panel of the automatic interstitial: a radial fill empties over 6 s under a whole-second
// count; when it is empty the interstitial is requested and its completion pays a level-grown sum of
// money. Showing the panel starts the count; hiding it stops the fill.
#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"

class Text;
class Image;

class CDInter : public Component {
public:
    static constexpr float kSeconds = 6.0f;
    static constexpr double kBaseReward = 80.0;

    Text* CDText = nullptr;  // the second child's text when left empty
    Image* fill = nullptr;   // the first child's image when left empty
    float temp = 0.0f;       // seconds left

    // 80 x 1.025^L with L the hero's mean lesson level.
    static double RewardMoney();
    // floor((arms + magic + body) / 3) of the saved lesson levels, in 32-bit float.
    static int HeroLevel();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void OnFillEmpty();
    void RefreshText();
    Tween fillTween;
};
