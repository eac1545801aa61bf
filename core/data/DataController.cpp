/*
 * Keeps one process-wide set of authored tables and gives each holder that wakes its own copy.
 * LoadTables fills the shared set from a folder; Awake copies tables out of it into the component
 * and builds the weight, shop and pet lists on those copies, which the look-ups then read. The
 * folder is the one given to UseFolder or, failing that, the share folder's. The set must be
 * loaded before Tables is called, and Awake must have succeeded before the look-ups have rows to
 * return.
 */
#include "core/data/DataController.h"

#include <cassert>
#include <memory>
#include <stdexcept>

#include "core/data/TableLoader.h"
#include "platform/json/DataError.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/ShareFolder.h"
#include "platform/runtime/World.h"

DataController* DataController::i = nullptr;

namespace {

// Immutable once loaded, so worlds on the same thread may share it.
std::shared_ptr<const AuthoredTables>& Loaded() {
    // Null until the first successful load, which is what TablesLoaded tests.
    static std::shared_ptr<const AuthoredTables> tables;
    return tables;
}

// An empty path means no explicit choice and makes Folder fall back to DefaultFolder.
std::filesystem::path& ChosenFolder() {
    static std::filesystem::path folder;
    return folder;
}

template <class T>
const T& Row(const std::vector<T>& list, int index) {
    // The sign is tested before the cast, because -1 as size_t would be a huge index.
    assert(index >= 0 && static_cast<size_t>(index) < list.size());
    return list[static_cast<size_t>(index)];
}

}  // namespace

std::optional<std::string> DataController::LoadTables(const std::filesystem::path& folder) {
    // DefaultFolder yields an empty path when there is no share folder, so this case gets an
    // installation message rather than a complaint about the first file.
    if (folder.empty()) {
        const std::filesystem::path exe = ShareFolder::ExecutableFolder();
        return fmt::format(
            "[data] the game's tables are not installed: no share/{}/data in {} or its "
            "parents; pass --tables DIR",
            kFolderName, exe.empty() ? std::string("the executable's folder") : exe.string());
    }
    try {
        // The new set is complete before the assignment, so a throw keeps the previous one.
        // Success releases the previous set, and references obtained from Tables end with it.
        Loaded() = std::make_shared<const AuthoredTables>(LoadAuthoredTables(folder));
        return std::nullopt;
    } catch (const DataError& e) {
        return "[data] " + e.Text();
    }
}

bool DataController::TablesLoaded() {
    return Loaded() != nullptr;
}

const AuthoredTables& DataController::Tables() {
    assert(Loaded() && "DataController::LoadTables must succeed before the tables are read");
    return *Loaded();
}

std::filesystem::path DataController::DefaultFolder() {
    const std::filesystem::path share = ShareFolder::Find(kFolderName);
    // An empty path must stay empty: appending to it would give the relative path "data" and hide
    // the missing folder.
    return share.empty() ? share : share / "data";
}

std::filesystem::path DataController::Folder() {
    return ChosenFolder().empty() ? DefaultFolder() : ChosenFolder();
}

void DataController::UseFolder(const std::filesystem::path& folder) {
    ChosenFolder() = folder;
}

void DataController::Awake() {
    if (i && i != this) {
        // i keeps pointing at the first holder, and the check in OnDestroy stops this one from
        // clearing it.
        Destroy(gameObject());
        return;
    }
    i = this;
    if (!TablesLoaded()) {
        if (std::optional<std::string> error = LoadTables()) {
            Log::Error(*error);
            return;
        }
    }
    const AuthoredTables& t = Tables();
    dataLevel = t.dataLevel;
    skillData = t.skillData;
    skillBossData = t.skillBossData;
    weightData = t.weightData;
    shopData = t.shopData;
    pet = t.pet;
    dataDailyTask = t.dataDailyTask;
    fakename = t.fakename;
    flags = t.flags;
    infoHands = t.infoHands;
    // These calls must follow the copies above, since the lists are built from the rows just
    // assigned.
    weightData.GetData();
    shopData.GetData();
    pet.GetData();
}

void DataController::OnDestroy() {
    if (i == this) i = nullptr;
}

PlayerLevel DataController::CheckLevel(int currentLevel) const {
    assert(currentLevel >= 0 && !dataLevel.Level.empty());
    // With three rows, level 1 reads row 2; level 2 finds no row 3 and reads row 2 again.
    const size_t next = static_cast<size_t>(currentLevel) + 1;
    const LevelData& row =
        next < dataLevel.Level.size() ? dataLevel.Level[next] : Row(dataLevel.Level, currentLevel);
    return PlayerLevel{row.expRequired, row.reward};
}

double DataController::GetPriceLesoon(TypeTrainZone type, int level) const {
    switch (type) {
        case TypeTrainZone::Arms:
            return Row(dataLevel.Arms, level).price;
        case TypeTrainZone::Magic:
            return Row(dataLevel.Magic, level).price;
        case TypeTrainZone::Body:
            return Row(dataLevel.Body, level).price;
    }
    return 0;
}

const SkillInfo& DataController::GetSkillInfoById(int id) const {
    return Row(skillData.skillInfo, id);
}

const SkillInfo* DataController::GetSkillInfoByName(std::string_view nameSkill) const {
    for (const SkillInfo& skill : skillData.skillInfo)
        if (skill.name == nameSkill) return &skill;
    return nullptr;
}

const SkillBossInfo& DataController::GetBossSkillInfoById(int id) const {
    // Id 1 is row 0; id 0 becomes -1 and trips the assert.
    return Row(skillBossData.skillInfo, id - 1);
}

const std::vector<WeightInfo>& DataController::WeightsOf(TypeTrainZone type) const {
    switch (type) {
        case TypeTrainZone::Arms:
            return weightData.Arms;
        case TypeTrainZone::Magic:
            return weightData.Magic;
        case TypeTrainZone::Body:
            return weightData.Body;
    }
    throw std::logic_error("[data] weights of station kind " + std::to_string(static_cast<int>(type)) +
                           ": not implemented");
}

const WeightInfo& DataController::GetWeightInfo(TypeTrainZone type, int id) const {
    return Row(WeightsOf(type), id);
}

int DataController::GetTotalWeight(TypeTrainZone type) const {
    return static_cast<int>(WeightsOf(type).size());
}

const PetInfo* DataController::GetPetInfoById(int id) const {
    if (id < 0) return nullptr;
    // An id past the last pet trips the assert instead of giving nullptr.
    return &Row(pet.pets, id);
}

const DataTask& DataController::GetDataDailyTaskById(int id) const {
    return Row(dataDailyTask.data, id);
}

BaseStats DataController::CheckAttribue(const Attribute& attribute, int idCurrentHands) const {
    BaseStats stats;
    stats.UpdateStats(attribute, idCurrentHands, dataLevel, infoHands);
    return stats;
}
