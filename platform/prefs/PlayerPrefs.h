#pragma once
// The store the running game reads and writes, reached from anywhere in game code. Bound by whoever boots
// the game (the app, the harness, a test); the binder outlives every use or binds nullptr before it goes.
// Used before any binding, it falls back to a store in memory only and logs once.
#include <string>
#include <string_view>

class PreferenceStore;

namespace PlayerPrefs {

void Bind(PreferenceStore* store);
PreferenceStore* Current();

int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
// Writes the dirty keys now (pause, exit).
void Save();
// True while changes cannot reach the disk (read-only folder, full disk): they wait in memory.
bool SaveFailing();

}  // namespace PlayerPrefs
