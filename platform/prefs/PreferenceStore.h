#pragma once
// The key-value preference store: 32-bit ints, 32-bit floats and UTF-8 texts, each read with a default.
// Reads and writes are in memory; dirty keys are written to a SQLite file in one transaction about once a
// second (Tick), on Flush (pause, exit) and on destruction. Used from the main thread only.
//
// A key holds one value of one type; a read of another type gives the caller's default (as if the key were
// missing), and a write of another type replaces the value.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/PrefValue.h"
// The global facade game code calls; kept reachable from this header.
#include "platform/prefs/PlayerPrefs.h"

class PreferenceStore {
public:
    // Opens (or creates) the store file. A damaged file is moved aside and the last good copy is used, with
    // what the damaged file still holds laid over it. When the machine is at fault (read-only folder, full
    // disk, stale -shm), every file stays where it is, changes wait in memory and saving is tried again
    // about once a second (SaveFailing). An empty path gives a store that lives in memory only.
    explicit PreferenceStore(const std::filesystem::path& file = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // The key reads its default again; the removal reaches disk with the next batch.
    void DeleteKey(std::string_view key);
    // Every key that holds a value, in no particular order (tests, saved-state summaries).
    void ForEach(const std::function<void(std::string_view key, const PrefValue& value)>& visit) const;

    // Advances the batching clock; writes the dirty keys once about a second has passed.
    void Tick(float unscaledDeltaTime);
    // Writes every dirty key now, in one transaction.
    void Flush();

    // Write transactions committed since the store opened (batching is visible to tests through it).
    int CommitCount() const;
    // Keys changed in memory and not yet on disk.
    int DirtyCount() const;
    // False when values live in memory only: no file was given, or none could be used (logged).
    bool IsPersistent() const;
    // True while changes cannot reach the file (logged once per fault; the store keeps trying); false for a
    // store meant to live in memory. SaveProblem says why, for the player or an exit message.
    bool SaveFailing() const;
    std::string SaveProblem() const;
    // A store that should have had a file but got none (no save folder could be made): it reports `reason`
    // as its save problem.
    void MarkUnsaved(std::string reason);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
