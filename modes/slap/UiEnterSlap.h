#pragma once
// The slap duel's entry panel: both fighters' attack and hit points, coloured by which side is stronger,
// over a live view of the two. Each time it is shown the duel is set up; the fight button starts it.
#include "platform/runtime/Component.h"

class Button;
class Text;

class UiEnterSlap : public Component {
public:
    Button* closeBtn = nullptr;
    Button* fightBtn = nullptr;
    Text* playerAtkText = nullptr;
    Text* playerHpText = nullptr;
    Text* enemyAtkText = nullptr;
    Text* enemyHpText = nullptr;

    void Awake() override;
    void OnEnable() override;
    // Hiding the panel hides the preview.
    void OnDisable() override;
};
