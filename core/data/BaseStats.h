#pragma once
// A fighter's numbers. A new record starts with the defaults below.
#include <vector>

#include "core/data/Attribute.h"
#include "core/data/ExcelLevel.h"
#include "core/data/InfoHand.h"

struct BaseStats {
    double hpBase = 100;
    double hpCurrent = 100;
    double hpMax = 100;
    double hpBuffAmount = 0;
    double manaBase = 100;
    double manaCurrent = 50;
    double manaMax = 100;
    double manaRegenRate = 1;
    double magicDamageBase = 0;
    double magicDamageTotal = 0;
    double magicDamageBuffAmount = 0;
    double damageBase = 0;
    double damageTotal = 0;
    double damageBuffAmount = 0;
    double powerMax = 100;
    double powerCurrent = 0;
    double increasePowerRate = 0.1;
    double decreasePowerRate = 0.4;

    // Fills the record from the lesson rows of the attribute levels and the hand's multiplier m: full hit
    // points from Body (the hand does not touch them), mana 50, damage and magic damage scaled by m, power
    // 0. m - 1 is taken in float, as the tables hold it. Every other field keeps its value. The levels and
    // the hand id must lie inside the tables.
    void UpdateStats(const Attribute& attribute, int idCurrentHands, const ExcelLevel& dataLevel,
                     const std::vector<InfoHand>& infoHands);
};
