/*
 * Keeps a character's hit points, mana, power and damage within bounds and shows them on its
 * canvas. Changes come in through the Buff and ValueChange methods, which refuse non-finite
 * amounts, update baseStats and, except for power, redraw the canvas. Power drains frame by frame
 * in Update, and CheckStats repairs numbers taken from outside. Touching a trigger tagged "Dead"
 * is passed to the combat component as a fatal blow.
 */
#include "combat/CharacterStats.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterCanvas.h"
#include "combat/CharacterCombatManager.h"
#include "combat/CharacterManager.h"
#include "core/Util.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"

namespace {
constexpr float kHpFillSeconds = 0.5f;

struct Field {
    double BaseStats::*member;
    const char* name;
};
// CheckStats walks this table, so a stat left out of it is neither checked for bad values nor
// named in the log.
constexpr Field kFields[] = {
    {&BaseStats::hpBase, "hpBase"},
    {&BaseStats::hpCurrent, "hpCurrent"},
    {&BaseStats::hpMax, "hpMax"},
    {&BaseStats::hpBuffAmount, "hpBuffAmount"},
    {&BaseStats::manaBase, "manaBase"},
    {&BaseStats::manaCurrent, "manaCurrent"},
    {&BaseStats::manaMax, "manaMax"},
    {&BaseStats::manaRegenRate, "manaRegenRate"},
    {&BaseStats::magicDamageBase, "magicDamageBase"},
    {&BaseStats::magicDamageTotal, "magicDamageTotal"},
    {&BaseStats::magicDamageBuffAmount, "magicDamageBuffAmount"},
    {&BaseStats::damageBase, "damageBase"},
    {&BaseStats::damageTotal, "damageTotal"},
    {&BaseStats::damageBuffAmount, "damageBuffAmount"},
    {&BaseStats::powerMax, "powerMax"},
    {&BaseStats::powerCurrent, "powerCurrent"},
    {&BaseStats::increasePowerRate, "increasePowerRate"},
    {&BaseStats::decreasePowerRate, "decreasePowerRate"},
};

// A share for a fill: 0 when the maximum is not positive.
float Share(double current, double max) {
    return max > 0.0 ? static_cast<float>(std::clamp(current / max, 0.0, 1.0)) : 0.0f;
}
}  // namespace

void CharacterStats::Awake() {
    if (!characterManager) characterManager = GetComponent<CharacterManager>();
    if (!characterCanvas) characterCanvas = GetComponentInChildren<CharacterCanvas>(true);
}

void CharacterStats::Update() {
    ProcessingPower();
}

bool CharacterStats::Finite(double value, const char* what) const {
    if (std::isfinite(value)) return true;
    Log::Error("[combat] '{}': {} of {} is not a number; ignored", name(), what, value);
    return false;
}

void CharacterStats::BuffHP(double BuffAmount) {
    if (!Finite(BuffAmount, "BuffHP")) return;
    BaseStats& s = baseStats;
    // The share of health is kept across the buff: at 50 of 100 with hpBase 100, a buff of 40
    // gives 70 of 140, and a later -40 brings back 50 of 100. A maximum that is not positive
    // counts as full health.
    const double f = s.hpMax > 0.0 ? static_cast<double>(static_cast<float>(s.hpCurrent / s.hpMax)) : 1.0;
    s.hpBuffAmount += BuffAmount;
    s.hpMax = s.hpBase + s.hpBuffAmount;
    s.hpCurrent = s.hpMax * f;
    UpdateCanvasCharacter();
}

void CharacterStats::BuffDamage(double BuffAmount) {
    if (!Finite(BuffAmount, "BuffDamage")) return;
    baseStats.damageBuffAmount += BuffAmount;
    // The total is rebuilt from the base and the summed buffs, so calls add up (10 then 5 gives
    // base + 15) and anything written straight into damageTotal is lost here.
    baseStats.damageTotal = baseStats.damageBase + baseStats.damageBuffAmount;
    UpdateCanvasCharacter();
}

void CharacterStats::BuffMagicDamage(double BuffAmount) {
    if (!Finite(BuffAmount, "BuffMagicDamage")) return;
    baseStats.magicDamageBuffAmount += BuffAmount;
    baseStats.magicDamageTotal = baseStats.magicDamageBase + baseStats.magicDamageBuffAmount;
    UpdateCanvasCharacter();
}

void CharacterStats::HealthValueChange(double hpChange) {
    if (!Finite(hpChange, "a hit point change")) return;
    // Negative amounts hurt and positive ones heal: -50 on 30 hit points leaves 0. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    // Reaching 0 only changes the number; death is handled by the combat component.
    baseStats.hpCurrent = std::clamp(baseStats.hpCurrent + hpChange, 0.0, std::max(baseStats.hpMax, 0.0));
    UpdateCanvasCharacter();
}

void CharacterStats::ManaValueChange(double manaChange) {
    if (!Finite(manaChange, "a mana change")) return;
    baseStats.manaCurrent =
        std::clamp(baseStats.manaCurrent + manaChange, 0.0, std::max(baseStats.manaMax, 0.0));
    UpdateCanvasCharacter();
}

// powerChange is a share of powerMax, not an amount: 0.025 with a maximum of 200 adds 5. The
// canvas is not refreshed because UpdateCanvasCharacter shows no power.
void CharacterStats::PowerValueChange(double powerChange) {
    if (!Finite(powerChange, "a power change")) return;
    const double max = std::max(baseStats.powerMax, 0.0);
    baseStats.powerCurrent = std::clamp(baseStats.powerCurrent + max * powerChange, 0.0, max);
}

void CharacterStats::UpdateCanvasCharacter() {
    CharacterCanvas* canvas = characterCanvas;
    if (!canvas) return;
    const BaseStats& s = baseStats;
    if (Image* hp = canvas->fillHp) {
        // The previous fill animation is stopped first; otherwise two quick hits would leave two
        // tweens writing the same bar. The mana bar and the texts change at once.
        canvas->hpFill.Kill();
        canvas->hpFill =
            UITween::ToFillAmount(hp, Share(s.hpCurrent, s.hpMax), kHpFillSeconds).SetEase(Ease::Linear);
    }
    if (Image* mana = canvas->fillMana) mana->SetFillAmount(Share(s.manaCurrent, s.manaMax));
    if (Text* hp = canvas->hpText) hp->text = Util::Convert(s.hpCurrent) + "/" + Util::Convert(s.hpMax);
    if (Text* damage = canvas->dmgText) damage->text = Util::Convert(s.damageTotal);
}

void CharacterStats::ProcessingPower() {
    BaseStats& s = baseStats;
    // Power holds until timeDelayDecreasePower has passed since timeIncreasePower, then drains
    // each frame; PowerValueChange stops it at 0, after which this test skips the work.
    if (s.powerCurrent > 0.0 && Time::time() - timeIncreasePower >= timeDelayDecreasePower)
        PowerValueChange(-(s.powerMax * s.decreasePowerRate * Time::deltaTime()));
}

bool CharacterStats::CheckStats(std::string_view source) {
    // Default-constructed stats, built once, supply the replacement for each bad value.
    static const BaseStats fresh;
    bool clean = true;
    for (const Field& f : kFields) {
        double& value = baseStats.*f.member;
        if (std::isfinite(value) && value >= 0.0) continue;
        Log::Error("[combat] '{}': {} {} from {} is not a usable stat; using {}", name(), f.name, value,
                   source, fresh.*f.member);
        value = fresh.*f.member;
        clean = false;
    }
    BaseStats& s = baseStats;
    // The loop lets 0 through, since it is valid for other stats, but a character needs a positive
    // maximum of hit points.
    if (s.hpMax <= 0.0) {
        Log::Error("[combat] '{}': hpMax 0 from {}; using {}", name(), source, fresh.hpMax);
        s.hpMax = fresh.hpMax;
        clean = false;
    }
    // Capped only after the maxima are repaired, so a current value is never compared with a bad
    // one. Capping is not logged and does not make the result false.
    s.hpCurrent = std::min(s.hpCurrent, s.hpMax);
    s.manaCurrent = std::min(s.manaCurrent, s.manaMax);
    s.powerCurrent = std::min(s.powerCurrent, s.powerMax);
    return clean;
}

void CharacterStats::OnTriggerEnter(Collider* other) {
    if (!other || other->tag() != "Dead" || !characterManager) return;
    CharacterCombatManager* combat = characterManager->characterCombatManager;
    // Needed here because TakeDamage ignores blows on the dead only when they come from a
    // character, and this one has no attacker.
    if (!combat || combat->isDead) return;
    // Damage equal to the current hit points meets the fatal condition (damage >= hit points)
    // whatever the character has left.
    combat->TakeDamage(baseStats.hpCurrent, Vector3::up(), nullptr, true);
}
