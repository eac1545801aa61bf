#pragma once
// The arena display (UIController::uIMinigame): a holder of the head-up elements the fighting arenas
// share, with no behaviour of its own. Any element may be missing; readers check.
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;

class UIMinigame : public Component {
public:
    Image* ic_powerPunchCount = nullptr;  // the power punch meter: full when the meter is empty
    Image* ic_dashCount = nullptr;        // the dash cooldown
    Image* ic_skill = nullptr;            // the skill cooldown
    Button* btnSkill = nullptr;
    GameObject* fireEff = nullptr;         // the skill-ready glow
    GameObject* uiBattleRoyale = nullptr;  // the battle royale counter group
    GameObject* uiIo = nullptr;            // the io kill counter group
    Text* killCountCurrent = nullptr;      // fighters standing
    Text* killCountMax = nullptr;          // fighters in all
    Text* killTotal = nullptr;             // io kills of this fight

    // The display of the running game's interface registry, or null.
    static UIMinigame* Current();
};
