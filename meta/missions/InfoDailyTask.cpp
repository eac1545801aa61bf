/*
 * Turns one mission id into a filled row and pays its reward once. GetInfoItem copies the
 * mission's table row, combines it with the saved progress and claim, and rebinds the claim
 * button; it runs when the panel binds the row, when a matching progress event arrives and after a
 * claim. Claim relies on what the last fill left in canTake, rewardKnown and dataTask, but rereads
 * the saved claim, which is the record that decides whether a mission is still payable.
 */
#include "meta/missions/InfoDailyTask.h"

#include <algorithm>
#include <string>

#include "combat/PlayerManager.h"
#include "core/EventDispatcher.h"
#include "core/GameManager.h"
#include "core/TypeMission.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "meta/missions/DailyTaskController.h"
#include "meta/missions/DailyTaskPopUp.h"
#include "meta/missions/MissionText.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"

namespace {
constexpr int kFlyingIcons = 5;

void SetActive(GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

void InfoDailyTask::Awake() {
    if (!dailyTaskPopUp) {
        const auto found = world()->FindObjectsOfType<DailyTaskPopUp>(true);
        if (!found.empty()) dailyTaskPopUp = found.front();
    }
}

void InfoDailyTask::OnDestroy() {
    // The callback must be bound from the same method and object that the panel registered, or the
    // removal would not match it. A dispatcher that is already gone is left alone.
    if (Observer::EventDispatcher::HasInstance())
        Observer::EventDispatcher::Instance().RemoveListener(
            EventID::OnUpdateMission, Observer::EventCallback::Bind<&InfoDailyTask::OnHandleEvent>(this));
}

// The message serves only to pick the row; the amounts are read again from the save.
void InfoDailyTask::OnHandleEvent(const MessageUpdateMission& message) {
    if (message.idMission == id) GetInfoItem(id);
}

// The saved claim has to be asked as well, since canTake reflects progress alone and stays true
// after the reward is taken.
bool InfoDailyTask::CanClaimNow() const {
    return id >= 0 && canTake && !DailyTaskController::IsTaken(id);
}

void InfoDailyTask::GetInfoItem(int32_t missionId) {
    const auto& table = DataController::Tables().dataDailyTask.data;
    // The id doubles as the index into the table, so it is checked before any access. Resetting id
    // also stops later events and claims for this row.
    if (missionId < 0 || static_cast<size_t>(missionId) >= table.size()) {
        Log::Error("[missions] dailyTasks.json has no row for mission id {}; row hidden", missionId);
        id = -1;
        canTake = false;
        gameObject()->SetActive(false);
        return;
    }
    id = missionId;
    dataTask = table[missionId];
    if (ic_task) ic_task->SetSprite(dataTask.ic_task);
    if (title) title->text = dataTask.name;

    rewardKnown = true;
    // The switch picks the icon and checks the reward kind in one go. Without an icon or a panel
    // there is nothing to pick, so the kind is judged by whether it has a name.
    if (ic_price && dailyTaskPopUp) {
        switch (dataTask.type) {
            case TypeRewardMisson::exp:
                ic_price->SetSprite(dailyTaskPopUp->ic_prices[0]);
                break;
            case TypeRewardMisson::gem:
                ic_price->SetSprite(dailyTaskPopUp->ic_prices[1]);
                break;
            case TypeRewardMisson::shard:
                ic_price->SetSprite(dailyTaskPopUp->ic_prices[2]);
                break;
            default:
                rewardKnown = false;
                break;
        }
    } else if (ToString(dataTask.type).empty()) {
        rewardKnown = false;
    }
    if (!rewardKnown)
        Log::Error(
            "[missions] dailyTasks.json row {} has reward kind {}, none of gem/exp/shard; it pays nothing",
            missionId, static_cast<int32_t>(dataTask.type));
    if (rewardTxt) rewardTxt->text = MissionText::Float(dataTask.reward);

    const std::string goalText = MissionText::Float(dataTask.goal);
    if (content) content->text = MissionText::WithGoal(dataTask.content, goalText);

    int32_t progress = DailyTaskController::Progress(missionId);
    if (missionId == ToId(TypeMission::PlayTime)) {
        // The timer row counts down the seconds left and keeps the played seconds as saved.
        const int32_t goal = static_cast<int32_t>(dataTask.goal);
        // A goal of 600 with 450 seconds played leaves 150; with 700 played it leaves 0. The inner
        // max keeps the upper bound from falling below the lower one, which std::clamp does not
        // allow.
        const int32_t left = std::clamp(goal - progress, 0, std::max(goal, 0));
        if (textProgress) textProgress->text = Util::ConvertTimeClock(left);
    } else {
        // A saved 23 against a goal of 20 becomes 20, is stored back and reads "20/20".
        progress = std::clamp(progress, 0, std::max(0, static_cast<int32_t>(dataTask.goal)));
        DailyTaskController::SetProgress(missionId, progress);
        if (textProgress) textProgress->text = std::to_string(progress) + "/" + goalText;
    }
    // A goal of zero or less cannot be divided by and counts as complete, so the bar is full.
    // Otherwise 15 of 60 fills a quarter.
    if (fillProgress)
        fillProgress->SetFillAmount(dataTask.goal > 0 ? std::clamp(progress / dataTask.goal, 0.0f, 1.0f)
                                                      : 1.0f);
    canTake = dataTask.goal <= static_cast<float>(progress);

    const bool claimed = DailyTaskController::IsTaken(missionId);
    SetActive(ic_claimed, claimed);
    if (btnClaim) btnClaim->gameObject()->SetActive(!claimed);
    // The badge check reads this row's id and canTake, so it must come after both are set, and
    // before the early return for claimed rows.
    if (dailyTaskPopUp) dailyTaskPopUp->RefreshBadge();
    if (claimed || !btnClaim) return;
    if (dailyTaskPopUp) {
        if (Image* picture = btnClaim->GetComponent<Image>())
            picture->SetSprite(dailyTaskPopUp->btnStatus[canTake ? 0 : 1]);
    }
    // Every refill passes here, so without the clearing one tap would run Claim once per past
    // refill.
    btnClaim->onClick.RemoveAllListeners();
    btnClaim->onClick.AddListener([this] { Claim(); });
}

// Every refusal comes before SetTaken, so a mission that cannot be paid out stays unclaimed and
// can be tried again.
void InfoDailyTask::Claim() {
    GlobalAudioPlayer::PlaySFX("Button");
    if (!canTake) {
        UIController::Notify("先完成任务");
        return;
    }
    // A second tap after the claim (or a stale binding) must never pay twice.
    if (id < 0 || DailyTaskController::IsTaken(id)) return;
    if (!rewardKnown) {
        Log::Error("[missions] mission {} has no known reward kind; not claimed", id);
        return;
    }
    PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    if (dataTask.type == TypeRewardMisson::exp && !hero) {
        Log::Error("[missions] no hero to receive the experience of mission {}; left unclaimed", id);
        return;
    }
    // Marked before paying, so that whatever reads the claim while the reward is handed over
    // already finds it taken.
    DailyTaskController::SetTaken(id, true);
    const Vector3 from = btnClaim ? btnClaim->transform()->position() : transform()->position();
    Transform* parent =
        UIController::i && UIController::i->MainUI ? UIController::i->MainUI->transform() : nullptr;
    switch (dataTask.type) {
        case TypeRewardMisson::shard:
            GameManager::UpdateShards(static_cast<int>(dataTask.reward), from, false, parent, kFlyingIcons);
            break;
        case TypeRewardMisson::exp:
            // The null hero was turned away above for this reward kind; the other two do not need
            // one.
            hero->UpdateExperience(dataTask.reward, from, false, parent, kFlyingIcons);
            break;
        case TypeRewardMisson::gem:
            GameManager::UpdateGems(dataTask.reward, from, false, parent, kFlyingIcons);
            break;
    }
    // The refill swaps the button for the claimed mark and updates the badge.
    GetInfoItem(id);
}
