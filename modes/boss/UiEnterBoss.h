#pragma once
// The boss entry panel a boss station opens: the boss's name, a live model of it, and the hero's attack
// and hit points against the boss's, each pair coloured by which side is stronger ("#7FF46B" the
// stronger, "#FF6C67" the weaker, "#FFFFFF" both when equal). The fight button starts the fight.
#include <string_view>

#include "modes/common/ArenaEntryPanel.h"
#include "platform/runtime/Color.h"

class Text;

class UiEnterBoss : public ArenaEntryPanel {
public:
    Text* playerAtkText = nullptr;
    Text* playerHpText = nullptr;
    Text* enemyName = nullptr;
    Text* enemyAtkText = nullptr;
    Text* enemyHpText = nullptr;

    // Previews boss id and fills the panel.
    void GetDataBoss(int id);
    void PushStatsToUI();
    // An HTML-style colour ("#RRGGBB" or "#RRGGBBAA"); opaque white (logged) when it does not parse.
    static Color HexToColor(std::string_view hex);
    // The colours of the hero's and the boss's text for one compared value.
    struct Colours {
        Color hero, boss;
    };
    static Colours Compare(double hero, double boss);

    UiEnterBoss();
    void OnDisable() override;

protected:
    void OnFight() override;
};
