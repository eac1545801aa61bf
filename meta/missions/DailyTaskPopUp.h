#pragma once
// The missions panel: one row per daily mission, the countdown to the next reset, the close button (an
// interstitial follows) and the reset button (a rewarded advert draws new missions).
#include <array>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/runtime/Component.h"

class Button;
class InfoDailyTask;
class Text;

class DailyTaskPopUp : public Component {
public:
    std::vector<InfoDailyTask*> taskList;  // its length is the number of daily missions
    std::array<SpritePtr, 2> btnStatus;    // claim button: 0 claimable, 1 not yet
    std::array<SpritePtr, 3> ic_prices;    // reward icons: 0 experience, 1 gems, 2 shards
    Text* timeReset = nullptr;
    GameObject* ic_canTake = nullptr;  // badge while a mission can be claimed; may live outside the panel
    Button* backBtn = nullptr;
    Button* resetBtn = nullptr;

    // Binds every row to today's mission of its index (DailyTaskController::i->dailyTasks) and fills it;
    // rows past the drawn missions are hidden.
    void CheckDailyTask();
    // Shows the badge exactly while some shown row is claimable.
    void RefreshBadge();
    void Open();
    void Close();

    void Start() override;
    void Update() override;
};
