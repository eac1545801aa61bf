#pragma once
// The tutorial's opening boss fights with these instead of its row's level: a new hero must be able to
// win the first fight it meets, and no level of the ladder's stat rule is that weak.
struct TutorialBossStats {
    double hpMax = 0;   // hit points
    double damage = 0;  // one blow
};
