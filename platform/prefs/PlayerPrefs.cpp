/*
 * Passes preference calls from game code to one store held in a file-wide pointer. The reads,
 * writes and saves ask Store() anew on each call, so a Bind takes effect from the next one; with
 * nothing bound they reach a fallback in memory. No values are carried over when the binding
 * changes.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Log.h"

namespace PlayerPrefs {
namespace {

PreferenceStore* bound = nullptr;

PreferenceStore& Store() {
    if (bound) return *bound;
    // A missing binding is a boot fault; the game still runs, but nothing it writes here survives.
    static PreferenceStore fallback;
    // Lasts for the whole run: going unbound a second time is not logged again.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Error("[prefs] PlayerPrefs used before a store was bound; values stay in memory only");
    }
    return fallback;
}

}  // namespace

void Bind(PreferenceStore* store) {
    bound = store;
}
// Gives the bare pointer, null when nothing is bound; the fallback is not handed out here.
PreferenceStore* Current() {
    return bound;
}

int GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Save() {
    Store().Flush();
}
bool SaveFailing() {
    return Store().SaveFailing();
}

}  // namespace PlayerPrefs
