#pragma once
// One row of the missions panel: icon, title, description, progress text and bar, reward, claim button.
// Refills itself when its mission's progress changes (OnUpdateMission).
#include <cstdint>

#include "core/MessageUpdateMission.h"
#include "core/data/DataTask.h"
#include "platform/runtime/Component.h"

class Button;
class DailyTaskPopUp;
class Image;
class Text;

class InfoDailyTask : public Component {
public:
    DailyTaskPopUp* dailyTaskPopUp = nullptr;  // found in the world when unset
    int32_t id = -1;
    Image* ic_task = nullptr;
    Text* title = nullptr;
    Text* content = nullptr;
    Text* textProgress = nullptr;
    Image* fillProgress = nullptr;
    bool canTake = false;
    GameObject* ic_claimed = nullptr;
    Button* btnClaim = nullptr;
    Image* ic_price = nullptr;
    Text* rewardTxt = nullptr;
    DataTask dataTask;

    // Fills the row for mission `id`. Non-timer rows store their progress back capped at the goal.
    void GetInfoItem(int32_t id);
    void OnHandleEvent(const MessageUpdateMission& message);
    // The claim button's action.
    void Claim();
    // Claimable and not yet claimed.
    bool CanClaimNow() const;

    void Awake() override;
    void OnDestroy() override;

private:
    // False when the row's reward kind is none of the three.
    bool rewardKnown = true;
};
