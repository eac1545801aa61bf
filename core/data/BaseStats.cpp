/*
 * Rebuilds a fighter's combat numbers from the table rows picked by its levels and hand. The
 * values are copied, so a changed level or hand shows only after another call, which also refills
 * hit points and empties power.
 */
#include "core/data/BaseStats.h"

#include <cassert>
#include <cstddef>

void BaseStats::UpdateStats(const Attribute& attribute, int idCurrentHands, const ExcelLevel& dataLevel,
                            const std::vector<InfoHand>& infoHands) {
    // These checks vanish when NDEBUG is defined, so the caller must guarantee the ranges.
    assert(attribute.levelBody >= 0 && static_cast<size_t>(attribute.levelBody) < dataLevel.Body.size());
    assert(attribute.levelMagic >= 0 && static_cast<size_t>(attribute.levelMagic) < dataLevel.Magic.size());
    assert(attribute.levelArms >= 0 && static_cast<size_t>(attribute.levelArms) < dataLevel.Arms.size());
    assert(idCurrentHands >= 0 && static_cast<size_t>(idCurrentHands) < infoHands.size());
    const LessonData& body = dataLevel.Body[attribute.levelBody];
    const LessonData& magic = dataLevel.Magic[attribute.levelMagic];
    const LessonData& arms = dataLevel.Arms[attribute.levelArms];
    // The share added on top of the base: a multiplier of 1.5 gives 0.5, so base 200 gets buff 100
    // and total 300.
    const double handBuff = static_cast<double>(infoHands[idCurrentHands].damageMultiplier - 1.0f);

    hpBuffAmount = 0;
    hpBase = hpMax = hpCurrent = body.bonusStat;
    manaCurrent = 50;

    magicDamageBase = magic.bonusStat;
    magicDamageBuffAmount = magicDamageBase * handBuff;
    magicDamageTotal = magicDamageBase + magicDamageBuffAmount;

    damageBase = arms.bonusStat;
    damageBuffAmount = damageBase * handBuff;
    damageTotal = damageBase + damageBuffAmount;
    powerCurrent = 0;
}
