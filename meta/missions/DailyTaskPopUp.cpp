/*
 * Ties the panel's rows to the ids the mission controller has drawn, and wires the close and reset
 * buttons. CheckDailyTask gives each row its id and its event subscription; from then on a row
 * refills itself on progress and calls back into RefreshBadge, so the badge needs no polling. A
 * reset goes through the rewarded advert to the controller, which draws again. Only the countdown
 * text is rebuilt every frame.
 */
#include "meta/missions/DailyTaskPopUp.h"

#include "core/EventDispatcher.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "meta/missions/DailyTaskController.h"
#include "meta/missions/InfoDailyTask.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"

void DailyTaskPopUp::CheckDailyTask() {
    const DailyTaskController* controller = DailyTaskController::i;
    auto& bus = Observer::EventDispatcher::Instance();
    for (size_t k = 0; k < taskList.size(); ++k) {
        InfoDailyTask* row = taskList[k];
        if (!row) continue;
        if (!row->dailyTaskPopUp) row->dailyTaskPopUp = this;
        // Removed first so that a row never listens twice.
        const auto callback = Observer::EventCallback::Bind<&InfoDailyTask::OnHandleEvent>(row);
        bus.RemoveListener(EventID::OnUpdateMission, callback);
        // With three ids and five rows, rows 3 and 4 end here without a listener, and their
        // cleared id and canTake keep them out of the badge.
        if (!controller || k >= controller->dailyTasks.size()) {
            row->id = -1;
            row->canTake = false;
            row->gameObject()->SetActive(false);
            continue;
        }
        bus.RegisterListener(EventID::OnUpdateMission, callback);
        row->gameObject()->SetActive(true);
        row->GetInfoItem(controller->dailyTasks[k]);
    }
    // Each filled row already refreshed the badge, but at that moment later rows still held their
    // previous mission. This last pass sees every row in its final state, also when all were
    // hidden.
    RefreshBadge();
}

void DailyTaskPopUp::RefreshBadge() {
    if (!ic_canTake) return;
    bool any = false;
    for (const InfoDailyTask* row : taskList)
        if (row && row->CanClaimNow()) any = true;
    ic_canTake->SetActive(any);
}

void DailyTaskPopUp::Open() {
    GlobalAudioPlayer::PlaySFX("Button");
    gameObject()->SetActive(true);
}

void DailyTaskPopUp::Close() {
    GlobalAudioPlayer::PlaySFX("ClosePop");
    gameObject()->SetActive(false);
    if (AdManager::instance) AdManager::instance->ShowInter(nullptr, nullptr, "inter_back");
}

void DailyTaskPopUp::Start() {
    if (backBtn) backBtn->onClick.AddListener([this] { Close(); });
    if (resetBtn) {
        resetBtn->onClick.AddListener([] {
            if (!AdManager::instance) return;
            // The controller is looked up when the advert ends: the panel may be gone by then.
            AdManager::instance->ShowReward(
                [] {
                    if (DailyTaskController::i) DailyTaskController::i->GetNewDailyTask();
                },
                [] { UIController::Notify("Ads not available"); }, "rv_resetDailyTask");
        });
    }
}

void DailyTaskPopUp::Update() {
    if (timeReset) timeReset->text = "重置于" + Util::ConvertTimeMinute(Util::timeUntilTomorrow());
}
