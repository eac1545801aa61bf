/*
 * Runs the slap duel from the entry panel's preview to the result. SetUp prepares both fighters,
 * and EnterSlap and ExitSlap switch the stage while the screen is covered. During the duel control
 * passes back and forth with SlapStat: a slap hides the power bar, its timer calls EndTurn, and a
 * knock-out calls CheckWin or CheckLose, which bring the result 2 s later. The saved ladder rung
 * chooses the opponent and the pay. Update only ends the camera shake and restores the camera
 * blend.
 */
#include "modes/slap/SlapManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "combat/PlayerManager.h"
#include "combat/enemy/EnemySkinManager.h"
#include "combat/input/JoystickHandle.h"
#include "combat/input/PlayerInputSystem.h"
#include "combat/skins/PlayerSkinManager.h"
#include "core/GameManager.h"
#include "core/Hook.h"
#include "core/SavedKeys.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "meta/leaderboard/LeaderboardsManager.h"
#include "modes/slap/SlapStat.h"
#include "modes/slap/UiEndSlap.h"
#include "modes/slap/UiEnterSlap.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraNoise.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "presentation/audio/GlobalAudioPlayer.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"

SlapManager* SlapManager::i = nullptr;

namespace {
// The hero waits off stage while its stand-in duels: the keyboard must not walk it about meanwhile.
const AnyOf<bool(const PlayerManager&)>::Registration heldInDuel(PlayerInputSystem::HeroHeld(),
                                                                 [](const PlayerManager&) {
                                                                     return SlapManager::i &&
                                                                            SlapManager::i->InDuel();
                                                                 });

// Scene objects may be unset; a null is passed over, so callers need no check of their own.
void SetActive(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Each point of strength adds 2.5 %, compounded: strength 0 gives 1 and strength 100 about 11.8.
float Growth(int P) {
    return std::pow(1.025f, static_cast<float>(P));
}
}  // namespace

// Only the lower end is checked here. The value may lie past the last rung, so code that indexes
// levelEnemy has to clamp it.
int SlapManager::levelCurrent() {
    const std::string_view key = SavedKeys::LevelCurrentSlap;
    const int value = PlayerPrefs::GetInt(key, 0);
    if (value >= 0) return value;
    Log::Error("[slap] saved \"{}\" is {}, below the first rung; read as 0", key, value);
    return 0;
}

void SlapManager::levelCurrent(int value) {
    PlayerPrefs::SetInt(SavedKeys::LevelCurrentSlap, value);
}

// Strength 100 pays about 945.
double SlapManager::WinMoney(int P) {
    return static_cast<double>(80.0f * Growth(P));
}

// The pay goes up in steps of a hundred: strengths 1 to 100 give 5, 101 gives 10.
double SlapManager::WinExp(int P) {
    return static_cast<double>(std::ceil(static_cast<float>(P) / 100.0f) * 5.0f);
}

std::string SlapManager::StrengthColor(double a, double b) {
    if (a > b) return "#7FF46B";
    if (a < b) return "#FF6C67";
    return "#FFFFFF";
}

void SlapManager::Awake() {
    // The first manager stays in charge; replacing it would cut a running duel off from its
    // fighters.
    if (i && i != this) {
        Log::Warning("[slap] a second SlapManager ('{}') is ignored", name());
        return;
    }
    i = this;
}

void SlapManager::OnDestroy() {
    // An ignored second manager must not clear the pointer to the first.
    if (i == this) i = nullptr;
}

void SlapManager::Update() {
    if (shakeLeft > 0) {
        // The shake runs on unscaled time, so slow motion does not lengthen it.
        shakeLeft -= Time::unscaledDeltaTime();
        if (shakeLeft <= 0)
            for (CameraNoise* noise : stageNoise)
                if (noise) noise->amplitudeGain = noise->frequencyGain = 0;
    }
    if (cutFrames > 0 && --cutFrames == 0) {
        // The count reaches 0 on the second Update after CutCamera. A savedBlend of -1 means that
        // nothing is waiting to be restored.
        if (Camera* cam = Camera::MainOf(*world()))
            if (auto* brain = cam->GetComponent<CameraBrain>(); brain && savedBlend >= 0)
                brain->defaultBlend = savedBlend;
        savedBlend = -1;
    }
}

void SlapManager::ShakeStage(ColorSection zone) {
    // The starting values are those of a yellow slap. A new shake replaces the one still running;
    // they do not add up.
    float amplitude = 2.0f, frequency = 2.0f;
    shakeLeft = 0.15f;
    if (zone == ColorSection::Red) amplitude = 1.2f;
    if (zone == ColorSection::Green) {
        amplitude = 4.0f;
        frequency = 3.0f;
        shakeLeft = 0.35f;
    }
    for (CameraNoise* noise : stageNoise)
        if (noise) {
            noise->amplitudeGain = amplitude;
            noise->frequencyGain = frequency;
        }
}

void SlapManager::CutCamera() {
    Camera* cam = Camera::MainOf(*world());
    auto* brain = cam ? cam->GetComponent<CameraBrain>() : nullptr;
    if (!brain) return;
    // Save the blend only if none is saved yet: a second cut before the restore would otherwise
    // save the 0 set below, and the camera would cut for good.
    if (savedBlend < 0) savedBlend = brain->defaultBlend;
    brain->defaultBlend = 0;
    // The brain picks the new view in this frame's late step; the next frame's Update restores the blend.
    cutFrames = 2;
}

int SlapManager::CurrentStrength() const {
    if (levelEnemy.empty()) return 1;
    // After a win on the last rung the saved value is one past the end: with 50 rungs, 50 is read
    // as 49. An empty ladder counts as strength 1.
    const int rung = std::clamp(levelCurrent(), 0, static_cast<int>(levelEnemy.size()) - 1);
    return levelEnemy[static_cast<size_t>(rung)];
}

// The texts come last because they compare the two fighters' stats, which SpawnPlayerAndEnemy
// fills in.
void SlapManager::SetUp() {
    SetActive(renderTexture, true);
    CutCamera();
    SpawnPlayerAndEnemy();
    PushStatsToUI();
}

void SlapManager::SpawnPlayerAndEnemy() {
    GetDataMain();
    GetDataEnemy();
}

void SlapManager::GetDataMain() {
    SetActive(enemyCam, false);
    SetActive(enemyTurnHint, false);
    if (!playerStat) return;
    // Both flags must be set before SetStats, which picks the source of the stats by isPlayer and
    // the opening animation by yourTurn.
    playerStat->yourTurn = true;
    playerStat->isPlayer = true;
    SetActive(powerBar, true);
    playerStat->SetStats();
}

void SlapManager::GetDataEnemy() {
    if (!enemyStat) return;
    // The opposite of the hero's flag; EndTurn flips both, so exactly one fighter has the turn.
    enemyStat->yourTurn = false;
    enemyStat->isPlayer = false;
    enemyStat->SetStats();
}

void SlapManager::PushStatsToUI() {
    if (!uiEnterSlap || !playerStat || !enemyStat) return;
    // Each text is coloured from its own fighter's side: with attacks of 120 and 100 the hero's
    // turns green and the opponent's red.
    auto put = [](Text* text, double value, double other) {
        if (!text) return;
        text->text = Util::Convert(value);
        text->color = Color::ParseHtmlString(StrengthColor(value, other)).value_or(Color::white());
    };
    put(uiEnterSlap->playerAtkText, playerStat->attack, enemyStat->attack);
    put(uiEnterSlap->playerHpText, playerStat->maxHP, enemyStat->maxHP);
    put(uiEnterSlap->enemyAtkText, enemyStat->attack, playerStat->attack);
    put(uiEnterSlap->enemyHpText, enemyStat->maxHP, playerStat->maxHP);
}

void SlapManager::ShowHud(bool shown) {
    UIController* ui = UIController::i;
    if (!ui) return;
    SetActive(ui->top, shown);
    SetActive(ui->level, shown);
    SetActive(ui->money, shown);
    if (ui->control) SetActive(ui->control->gameObject(), shown);
}

void SlapManager::EnterSlap() {
    // The transition may run the callback after this manager is gone, so it holds a Ref and checks
    // it.
    Ref<SlapManager> self(this);
    auto covered = [self] {
        if (!self) return;
        if (AnalyticManager::i) AnalyticManager::i->LogEventContent("enter_slap");
        self->ShowHud(false);
        SetActive(self->slapGO, true);
        SetActive(self->uiSlap, true);
        SetActive(self->renderTexture, false);
        // From here InDuel holds the hero against the keyboard, until ExitSlap's callback clears
        // it.
        self->inDuel = true;
        if (GameManager::i) {
            GameManager::i->ChangeMiniGame(CurrentMiniGame::slap);
            if (PlayerManager* hero = GameManager::i->player) hero->Teleport(self->heroWaitingPoint);
        }
        self->CutCamera();
    };
    // Without a UI controller there is no transition to wait for, so the switch happens at once.
    if (UIController::i)
        UIController::i->TeleportToAnotherLocationTransition(covered, nullptr);
    else
        covered();
}

// Undoes EnterSlap behind the same cover and also puts away the opponent's camera and hint, since
// a duel can end during the opponent's turn.
void SlapManager::ExitSlap() {
    Ref<SlapManager> self(this);
    auto covered = [self] {
        if (!self) return;
        self->ShowHud(true);
        if (GameManager::i && GameManager::i->player)
            GameManager::i->player->Teleport(GameManager::i->posSlap);
        SetActive(self->renderTexture, false);
        SetActive(self->slapGO, false);
        SetActive(self->uiSlap, false);
        SetActive(self->enemyCam, false);
        SetActive(self->enemyTurnHint, false);
        self->inDuel = false;
        if (GameManager::i) GameManager::i->ChangeMiniGame(CurrentMiniGame::None);
        self->CutCamera();
    };
    if (UIController::i)
        UIController::i->TeleportToAnotherLocationTransition(covered, nullptr);
    else
        covered();
}

void SlapManager::CheckCurrentTurn() {
    SetActive(powerBar, false);
}

void SlapManager::EndTurn() {
    if (!playerStat || !enemyStat) return;
    // The slap's timer still fires after a knock-out. Stopping here keeps a beaten opponent from
    // slapping while the result is due.
    if (playerStat->currentHP <= 0 || enemyStat->currentHP <= 0) return;
    playerStat->yourTurn = !playerStat->yourTurn;
    enemyStat->yourTurn = !enemyStat->yourTurn;
    if (playerStat->yourTurn) {
        SetActive(powerBar, true);
        SetActive(enemyCam, false);
        SetActive(enemyTurnHint, false);
    } else {
        SetActive(enemyCam, true);
        SetActive(enemyTurnHint, true);
        // The opponent slaps 1 s after its camera is switched on; the hero's turn has no timer and
        // waits for PlayerSlap.
        Invoke(&SlapManager::EnemySlap, 1.0f);
    }
}

void SlapManager::EnemySlap() {
    if (enemyStat) enemyStat->DelayEnemySlap();
}

void SlapManager::PlayerSlap(ColorSection color) {
    if (playerStat) playerStat->Slap(color);
}

void SlapManager::CheckLose() {
    Invoke(&SlapManager::YouLose, 2.0f);
}

void SlapManager::CheckWin() {
    Invoke(&SlapManager::YouWin, 2.0f);
}

void SlapManager::YouWin() {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent("win_slap");
    // Read the strength before the rung goes up below, or the win would be paid at the next
    // opponent's rate.
    const int P = CurrentStrength();
    Ref<SlapManager> self(this);
    if (uiEndSlap) {
        uiEndSlap->gameObject()->SetActive(true);
        uiEndSlap->SetStatusUI(true, WinMoney(P), WinExp(P), [self] {
            if (self) self->ExitSlap();
        });
    } else {
        Log::Error("[slap] no result panel; back to the hub unpaid");
        ExitSlap();
    }
    // There is no upper limit here; the next SlapStat::SetStats for the opponent brings the saved
    // rung back into the ladder.
    levelCurrent(levelCurrent() + 1);
    LeaderboardsManager::RaiseScore(TypeRanking::Slapking);
}

void SlapManager::YouLose() {
    if (AnalyticManager::i) AnalyticManager::i->LogEventContent("lose_slap");
    const int P = CurrentStrength();
    float f = 0;
    // The test avoids a division by zero and leaves the share at 0. An opponent at 50 of 200 hit
    // points gives a share of 0.75, which at strength 1 pays 61.5 money and 3.75 experience. The
    // rung stays as it is.
    if (enemyStat && enemyStat->maxHP > 0)
        f = static_cast<float>((enemyStat->maxHP - enemyStat->currentHP) / enemyStat->maxHP);
    const double money = static_cast<double>(f * 80.0f * Growth(P));
    const double exp = static_cast<double>(f * std::ceil(static_cast<float>(P) / 100.0f) * 5.0f);
    Ref<SlapManager> self(this);
    if (uiEndSlap) {
        uiEndSlap->gameObject()->SetActive(true);
        uiEndSlap->SetStatusUI(false, money, exp, [self] {
            if (self) self->ExitSlap();
        });
    } else {
        Log::Error("[slap] no result panel; back to the hub unpaid");
        ExitSlap();
    }
}

void SlapManager::ChangeScene() {
    world()->LoadScene("LoadingScene");
}
