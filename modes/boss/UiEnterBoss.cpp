/*
 * Shows how the hero measures up to a chosen boss and starts the fight. GetDataBoss has the
 * controller select the boss first, because PushStatsToUI reads the stats which that call leaves
 * in tempBaseStats. The controller also holds the live view object, switched on here with the
 * preview and off again when the panel closes.
 */
#include "modes/boss/UiEnterBoss.h"

#include <cctype>
#include <string>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "core/GameManager.h"
#include "core/MissionProgress.h"
#include "core/Util.h"
#include "modes/boss/BossController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Text.h"

namespace {
constexpr const char* kStronger = "#7FF46B";
constexpr const char* kWeaker = "#FF6C67";
constexpr const char* kEqual = "#FFFFFF";

// Gives 0 to 15 for a hex digit in either case, or -1 for anything else. The cast to unsigned char
// is needed because tolower is undefined for negative values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

UiEnterBoss::UiEnterBoss() {
    mode = CurrentMiniGame::Boss;
}

// Reads two digits per channel, with or without the leading '#'. In "#7FF46B" the pair 7F is 7 x
// 16 + 15 = 127, so red is 127 / 255, about 0.5.
Color UiEnterBoss::HexToColor(std::string_view hex) {
    std::string_view digits = hex;
    if (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);
    // Starting at 1 makes a six-digit colour opaque, since the loop then never writes the fourth
    // channel.
    float channels[4] = {1, 1, 1, 1};
    bool ok = digits.size() == 6 || digits.size() == 8;
    for (size_t k = 0; ok && k < digits.size(); k += 2) {
        const int hi = HexDigit(digits[k]), lo = HexDigit(digits[k + 1]);
        if (hi < 0 || lo < 0)
            ok = false;
        else
            channels[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    if (!ok) {
        Log::Error("Invalid hex color string");
        return Color::white();
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

// The comparison is exact, on the full values and not on the shortened texts, so two numbers that
// read the same can still be coloured as stronger and weaker.
UiEnterBoss::Colours UiEnterBoss::Compare(double hero, double boss) {
    if (hero < boss) return {HexToColor(kWeaker), HexToColor(kStronger)};
    if (hero > boss) return {HexToColor(kStronger), HexToColor(kWeaker)};
    return {HexToColor(kEqual), HexToColor(kEqual)};
}

void UiEnterBoss::GetDataBoss(int id) {
    BossController* boss = BossController::i();
    // A refused id leaves the panel's texts as they were. An accepted one is known to be inside
    // levelBosses, so the name can be read without another check.
    if (!boss || !boss->GetDataBoss(id)) return;
    if (enemyName) enemyName->text = boss->levelBosses[static_cast<size_t>(id)].nameBoss;
    if (boss->renderTexture) boss->renderTexture->SetActive(true);
    PushStatsToUI();
}

void UiEnterBoss::PushStatsToUI() {
    BossController* boss = BossController::i();
    const PlayerManager* hero = GameManager::i ? GameManager::i->player : nullptr;
    const PlayerStats* stats = hero ? hero->playerStats : nullptr;
    if (!boss || !stats) return;
    const BaseStats& mine = stats->baseStats;
    const BaseStats& theirs = boss->tempBaseStats;
    const Colours attack = Compare(mine.damageTotal, theirs.damageTotal);
    const Colours health = Compare(mine.hpMax, theirs.hpMax);
    auto show = [](Text* text, double value, Color colour) {
        if (!text) return;
        text->text = Util::Convert(value);
        text->color = colour;
    };
    show(playerAtkText, mine.damageTotal, attack.hero);
    show(enemyAtkText, theirs.damageTotal, attack.boss);
    show(playerHpText, mine.hpMax, health.hero);
    show(enemyHpText, theirs.hpMax, health.boss);
}

void UiEnterBoss::OnDisable() {
    if (BossController* boss = BossController::i())
        if (boss->renderTexture) boss->renderTexture->SetActive(false);
}

void UiEnterBoss::OnFight() {
    // The mission counts the press of the button, before the controller decides whether a fight
    // can begin.
    MissionProgress::Add(1, TypeMission::StartBoss);
    if (BossController* boss = BossController::i())
        boss->EnterBoss(GameManager::i ? GameManager::i->player : nullptr);
}
