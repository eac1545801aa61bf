#include "platform/prefs/PreferenceStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/prefs/PrefsDatabase.h"

namespace {

// Transparent, so that lookups by string_view never build a std::string.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

struct Slot {
    PrefValue value;
    bool dirty = false;
};

using SlotMap = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

constexpr float kFlushInterval = 1.0f;
// Frame times summed in floats fall a little short (60 × 1/60 is 0.9999997): without this slack the batch
// would wait one frame-second more.
constexpr float kClockSlack = 1e-3f;
// A fresh backup at most this often while playing (in ticked seconds), and at close.
constexpr float kBackupInterval = 300.0f;

}  // namespace

struct PreferenceStore::Impl {
    SlotMap slots;
    // Map nodes never move and are never erased (a deleted key keeps an empty node), so pointers stay valid.
    std::vector<SlotMap::value_type*> dirty;
    std::vector<PrefRecord> batch;
    PrefsDatabase database;
    float flushClock = 0.0f;
    float backupClock = 0.0f;
    int commits = 0;
    int commitsSinceBackup = 0;
    bool rebuilt = false;
    std::string unsaved;  // why a store that should persist lives in memory only

    const PrefValue* Find(std::string_view key, PrefType type) const {
        auto it = slots.find(key);
        return it != slots.end() && it->second.value.type == type ? &it->second.value : nullptr;
    }

    SlotMap::value_type& Node(std::string_view key) {
        auto it = slots.find(key);
        if (it == slots.end()) it = slots.emplace(std::string(key), Slot{}).first;
        return *it;
    }

    void MarkDirty(SlotMap::value_type& node) {
        if (node.second.dirty) return;
        node.second.dirty = true;
        dirty.push_back(&node);
    }

    void ClearDirty() {
        for (SlotMap::value_type* node : dirty)
            node->second.dirty = false;
        dirty.clear();
    }

    void Committed() {
        ClearDirty();
        ++commits;
        ++commitsSinceBackup;
    }

    void BackUp() {
        if (database.Backup()) commitsSinceBackup = 0;
        backupClock = 0.0f;
    }

    void Flush();
    void WriteAll();
};

void PreferenceStore::Impl::WriteAll() {
    batch.clear();
    for (auto& [key, slot] : slots) {
        if (slot.value.type != PrefType::None) batch.push_back({key, &slot.value});
    }
    if (database.Write(batch) == PrefsDatabase::WriteResult::Written) {
        Committed();
        BackUp();
    }
}

void PreferenceStore::Impl::Flush() {
    flushClock = 0.0f;
    if (dirty.empty()) return;
    if (!database.IsOpen()) {
        // Memory only by design, or barred from a file whose progress was never read: nothing to write to.
        if (!database.MayWrite()) {
            ClearDirty();
            return;
        }
        // After a fault of the machine (full disk, read-only folder): the changes wait in memory.
        const PrefsDatabase::ReopenResult reopened = database.Reopen();
        if (reopened == PrefsDatabase::ReopenResult::Failed) return;
        if (reopened == PrefsDatabase::ReopenResult::Fresh) {
            WriteAll();
            return;
        }
    }
    batch.clear();
    for (SlotMap::value_type* node : dirty)
        batch.push_back({node->first, &node->second.value});
    PrefsDatabase::WriteResult result = database.Write(batch);
    if (result == PrefsDatabase::WriteResult::NeedsRebuild && !rebuilt) {
        // Memory holds every value, so a new file written from it loses nothing. Once a run: a folder that
        // spoils every file is not filled with copies.
        rebuilt = true;
        if (database.Rebuild()) WriteAll();
        return;
    }
    if (result == PrefsDatabase::WriteResult::Written) Committed();
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : impl(std::make_unique<Impl>()) {
    if (file.empty()) return;
    SlotMap& slots = impl->slots;
    impl->database.Open(file, [&slots](std::string_view key, const PrefValue& value) {
        slots.insert_or_assign(std::string(key), Slot{value, false});
    });
}

PreferenceStore::~PreferenceStore() {
    impl->Flush();
    if (impl->commitsSinceBackup > 0) impl->BackUp();
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const PrefValue* value = impl->Find(key, PrefType::Int);
    return value ? value->intValue : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const PrefValue* value = impl->Find(key, PrefType::Float);
    return value ? value->floatValue : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PrefValue* value = impl->Find(key, PrefType::Text);
    return value ? value->textValue : std::string(defaultValue);
}

// A write of the value already stored leaves the key clean: per-frame writers cost no disk time.
void PreferenceStore::SetInt(std::string_view key, int value) {
    SlotMap::value_type& node = impl->Node(key);
    PrefValue& stored = node.second.value;
    if (stored.type == PrefType::Int && stored.intValue == value) return;
    stored.type = PrefType::Int;
    stored.intValue = value;
    impl->MarkDirty(node);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    SlotMap::value_type& node = impl->Node(key);
    PrefValue& stored = node.second.value;
    // Compared by bits, so that NaN counts as unchanged and 0 and -0 as different.
    if (stored.type == PrefType::Float &&
        std::bit_cast<std::uint32_t>(stored.floatValue) == std::bit_cast<std::uint32_t>(value)) {
        return;
    }
    stored.type = PrefType::Float;
    stored.floatValue = value;
    impl->MarkDirty(node);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    SlotMap::value_type& node = impl->Node(key);
    PrefValue& stored = node.second.value;
    if (stored.type == PrefType::Text && stored.textValue == value) return;
    stored.type = PrefType::Text;
    stored.textValue.assign(value);
    impl->MarkDirty(node);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    auto it = impl->slots.find(key);
    return it != impl->slots.end() && it->second.value.type != PrefType::None;
}

// The node stays in the map (pointers to it must stay valid); its empty value reads as missing and is
// written as a removal.
void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = impl->slots.find(key);
    if (it == impl->slots.end() || it->second.value.type == PrefType::None) return;
    it->second.value = PrefValue{};
    impl->MarkDirty(*it);
}

void PreferenceStore::ForEach(const std::function<void(std::string_view, const PrefValue&)>& visit) const {
    for (const auto& [key, slot] : impl->slots) {
        if (slot.value.type != PrefType::None) visit(key, slot.value);
    }
}

void PreferenceStore::Tick(float unscaledDeltaTime) {
    if (!(unscaledDeltaTime > 0.0f) || !std::isfinite(unscaledDeltaTime)) return;
    Impl& s = *impl;
    s.backupClock += unscaledDeltaTime;
    // The clock runs only while something waits, so a write reaches disk about a second after it was made.
    if (!s.dirty.empty()) {
        s.flushClock += unscaledDeltaTime;
        if (s.flushClock + kClockSlack >= kFlushInterval) s.Flush();
    }
    if (s.backupClock + kClockSlack >= kBackupInterval && s.commitsSinceBackup > 0) s.BackUp();
}

void PreferenceStore::Flush() {
    // Asked for (pause, exit): even with nothing waiting, a store cut off by a fault tries once more, so that
    // a problem that has passed is not reported.
    Impl& s = *impl;
    if (s.dirty.empty() && !s.database.IsOpen() && s.database.MayWrite() && !s.database.Problem().empty()) {
        if (s.database.Reopen() == PrefsDatabase::ReopenResult::Fresh) s.WriteAll();
    }
    s.Flush();
}

int PreferenceStore::CommitCount() const {
    return impl->commits;
}

int PreferenceStore::DirtyCount() const {
    return static_cast<int>(impl->dirty.size());
}

bool PreferenceStore::IsPersistent() const {
    return impl->database.IsOpen();
}

bool PreferenceStore::SaveFailing() const {
    return !SaveProblem().empty();
}

std::string PreferenceStore::SaveProblem() const {
    return impl->unsaved.empty() ? impl->database.Problem() : impl->unsaved;
}

void PreferenceStore::MarkUnsaved(std::string reason) {
    impl->unsaved = std::move(reason);
}
