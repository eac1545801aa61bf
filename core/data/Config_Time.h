#pragma once
// Advert pacing, parsed from a JSON text whose keys are the field names.
struct Config_Time {
    float time_inter = 0;      // seconds: start of the interstitial pacing timer
    float time_inter_afk = 0;  // seconds: start of the idle timer
    float time_inter_btn = 0;  // seconds: minimum gap between two interstitials
};
