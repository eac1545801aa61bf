#pragma once
// One row of the hero level table: the step from level k - 1 to level k.

struct LevelData {
    double expRequired = 0;
    double reward = 0;  // carried into the hero's level record; nothing pays it out
};
