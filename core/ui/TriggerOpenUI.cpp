/*
 * Turns the hero's presence on a hub marker into an open panel. Entering arms the enter flag and
 * highlights the circle; staying waits until the hero is idle, then disarms the flag and tries to
 * open; leaving disarms it, restores the circle and closes the panel. The panel is looked up once
 * at start, and without one nothing opens. The tutorial and boss gates are judged at the moment of
 * opening, while the boss lock picture is kept up to date every frame.
 */
#include "core/ui/TriggerOpenUI.h"

#include <string>

#include "core/BossProgress.h"
#include "core/PrefInt.h"
#include "core/SavedKeys.h"
#include "core/Sfx.h"
#include "core/TutorialController.h"
#include "core/TutorialStep.h"
#include "core/UIController.h"
#include "core/data/DataController.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"

namespace {
int AvailableBoss() {
    return BossProgress::Available();
}

// The circle is passed as the tween's target, so Tween::Kill(circle) can end a colour change that
// is still running.
Tween ToCircleColor(SpriteRenderer* circle, Color end, float duration) {
    return Tween::To(
        circle, [circle] { return circle->color; }, [circle](Color c) { circle->color = c; }, end, duration);
}
}  // namespace

void TriggerOpenUI::Start() {
    if (circle) {
        // The authored look is kept before anything changes it. Enter scales from this value and
        // not from the current one, so repeated entries do not add up.
        origincircleScale = circle->transform()->localScale();
        origincircleColor = circle->color;
    }
    if (static_cast<int>(typeUI) < 0 || static_cast<int>(typeUI) > static_cast<int>(TypeUI::shop)) {
        Log::Error("[hub] marker '{}': panel kind {} is not implemented", name(), static_cast<int>(typeUI));
    } else if (UIController::i) {
        ui = UIController::i->PanelOf(typeUI);
    }
    if (!ui)
        Log::Warning("[hub] marker '{}' has no panel to open (kind {})", name(), static_cast<int>(typeUI));
    if (typeUI == TypeUI::boss) {
        if (nameBoss) nameBoss->text = BossName(bossId);
        if (levelBoss) levelBoss->text.clear();
    }
}

std::string TriggerOpenUI::BossName(int id) const {
    if (DataController::TablesLoaded()) {
        const auto& bosses = DataController::Tables().levelBosses;
        if (id >= 0 && id < static_cast<int>(bosses.size())) return bosses[id].nameBoss;
    }
    Log::Error("[hub] marker '{}': boss id {} is not a row of bosses.json", name(), id);
    return {};
}

void TriggerOpenUI::Update() {
    if (typeUI != TypeUI::boss || !circle || circle->transform()->childCount() == 0) return;
    // Boss 2 is locked while the available boss is 1 and unlocks when it reaches 2; during the
    // tutorial each boss marker is locked.
    bool locked = AvailableBoss() < bossId || TutorialController::isTutorial();
    GameObject* lock = circle->transform()->GetChild(0)->gameObject();
    if (lock->activeSelf() != locked) lock->SetActive(locked);
}

bool TriggerOpenUI::IsHero(const Collider* other) const {
    return other && other->tag() == "Player";
}

void TriggerOpenUI::OnTriggerEnter(Collider* other) {
    if (!IsHero(other)) return;
    enter = true;
    if (!circle) return;
    Tween::Kill(circle->transform());
    Tween::Kill(circle);
    circle->color = Color(0, 1, 0, 0.7f);
    Tween::ToScale(circle->transform(), origincircleScale * 1.1f, kLookSeconds);
}

Query<bool(const Collider*)>& TriggerOpenUI::HeroIdle() {
    static Query<bool(const Collider*)> query(true);
    return query;
}

Hook<void(int)>& TriggerOpenUI::OnBossPanel() {
    static Hook<void(int)> hook;
    return hook;
}

void TriggerOpenUI::OnTriggerStay(Collider* other) {
    if (!IsHero(other) || !enter || !ui || ui->activeSelf()) return;
    if (!HeroIdle()(other)) return;
    // Cleared before TryOpen, so a refused attempt uses up the entry too, and the refusal notice
    // shows once instead of on every stay call.
    enter = false;
    RestoreCircle();
    TryOpen();
}

void TriggerOpenUI::TryOpen() {
    const bool tutorial = TutorialController::isTutorial();
    if (tutorial) {
        std::string_view step = TutorialController::CurrentStepName();
        // During the tutorial a marker opens only if the current step asks for its kind; getting
        // through moves the tutorial on before the panel appears.
        bool passes = (step == TutorialStep::EnterIO && typeUI == TypeUI::iO) ||
                      (step == TutorialStep::EnterBattleRoyale && typeUI == TypeUI::battleGround);
        if (!passes) {
            UIController::Notify("先完成教程");
            return;
        }
        TutorialController::NextStepInState(1);
    }
    if (typeUI != TypeUI::boss) Sfx::Play("Hey");
    if (typeUI == TypeUI::boss) {
        if (AvailableBoss() < bossId) {
            UIController::Notify("你需要先打败" + BossName(bossId - 1) + "！");
            return;
        }
        if (tutorial) {
            UIController::Notify("先完成教程");
            return;
        }
    }
    Sfx::Play("OpenPop");
    // Called while the panel has yet to be activated, so listeners already know the boss when it
    // comes up.
    if (typeUI == TypeUI::boss) OnBossPanel()(bossId);
    ui->SetActive(true);
}

void TriggerOpenUI::RestoreCircle() {
    if (!circle) return;
    // The highlight tweens may still be running if the hero leaves within 0.1 s; left alive, they
    // would work against the way back.
    Tween::Kill(circle->transform());
    Tween::Kill(circle);
    ToCircleColor(circle, origincircleColor, kLookSeconds);
    Tween::ToScale(circle->transform(), origincircleScale, kLookSeconds);
}

void TriggerOpenUI::OnTriggerExit(Collider* other) {
    if (!IsHero(other)) return;
    RestoreCircle();
    if (ui) ui->SetActive(false);
    enter = false;
    if (UIController::i && UIController::i->btnZoom) UIController::i->btnZoom->gameObject()->SetActive(true);
}
