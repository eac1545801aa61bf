#pragma once
// The authored volumes the audio player uses when none is stored and when a muted channel comes back.
struct GameSettings {
    float MusicVolume = 0.7f;
    float SFXVolume = 0.9f;
};
