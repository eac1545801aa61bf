#pragma once
// The hero's current level record: what the next level needs (at the top level, the experience cap).
// The experience gathered so far is saved state ("expCurrent") and is read where the hero is handled.

struct PlayerLevel {
    double expRequired = 0;
    double reward = 0;  // copied from the level table; not paid out
};
