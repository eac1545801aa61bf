#pragma once
// One lesson level of one attribute.

struct LessonData {
    double bonusStat = 0;  // damage (Arms), magic damage (Magic) or hit points (Body) at this level
    double price = 0;      // money to go from this level to the next
    double income = 0;     // money of one training beat, before multipliers
    double exp = 0;        // experience of one training beat, before the VIP multiplier
};
