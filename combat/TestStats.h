#pragma once
// Authored test switches of a fighter.
struct TestStats {
    // Forces damageTotal to 0 after every stats computation (a harmless sparring partner).
    bool noDamage = false;
};
