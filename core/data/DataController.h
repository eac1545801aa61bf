#pragma once
// The holder of the main authored tables and the look-ups gameplay code uses (DataController::i).
//
// Tables are loaded once per process with LoadTables, before the game world is built; start-up stops
// with the returned message when it fails. Every world's DataController then copies its tables from the
// loaded set when it wakes and builds the weight, shop and pet lists. The other holders (skins and hands,
// the arenas, the wheel, the advert pacing, the profile names) read theirs from Tables().
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeTrainZone.h"
#include "core/data/Attribute.h"
#include "core/data/AuthoredTables.h"
#include "core/data/BaseStats.h"
#include "core/data/PlayerLevel.h"
#include "platform/runtime/Component.h"

class DataController : public Component {
public:
    static DataController* i;

    ExcelLevel dataLevel;
    SkillData skillData;
    SkillBossData skillBossData;
    WeightData weightData;
    ShopData shopData;
    PetData pet;
    DataDailyTask dataDailyTask;
    FakeName fakename;
    std::vector<std::string> flags;  // flag picture names, each a country code

    // Reads and checks every table of folder. On success the loaded set replaces the previous one and
    // nullopt is returned; on failure nothing changes and the one-line message names the file, the row
    // and the field.
    static std::optional<std::string> LoadTables(const std::filesystem::path& folder = Folder());
    static bool TablesLoaded();
    // The loaded set; LoadTables must have succeeded.
    static const AuthoredTables& Tables();
    // The tables of this run: the folder given to UseFolder (the app's --tables), else DefaultFolder().
    static std::filesystem::path Folder();
    // Empty goes back to the default.
    static void UseFolder(const std::filesystem::path& folder);
    // "data" in the game's share folder, found beside the executable (build tree or installed); empty when
    // there is none.
    static std::filesystem::path DefaultFolder();
    // The name of the game's share and save folders.
    static constexpr const char* kFolderName = "brawnix-gym";

    // A second holder destroys its own object. Without loaded tables the holder loads the default folder
    // and logs the message on failure (its tables then stay empty).
    void Awake() override;
    void OnDestroy() override;

    // The requirement of the next level: Level row currentLevel + 1, or row currentLevel at the top.
    PlayerLevel CheckLevel(int currentLevel) const;
    // price of lesson row level of the kind; 0 for a kind outside the three.
    double GetPriceLesoon(TypeTrainZone type, int level) const;
    const SkillInfo& GetSkillInfoById(int id) const;
    // First row with that name, or nullptr.
    const SkillInfo* GetSkillInfoByName(std::string_view nameSkill) const;
    // Boss skill ids start at 1.
    const SkillBossInfo& GetBossSkillInfoById(int id) const;
    // Throw std::logic_error (not implemented) for a kind outside the three.
    const WeightInfo& GetWeightInfo(TypeTrainZone type, int id) const;
    int GetTotalWeight(TypeTrainZone type) const;
    // nullptr for id < 0.
    const PetInfo* GetPetInfoById(int id) const;
    const DataTask& GetDataDailyTaskById(int id) const;
    // A fresh stats record filled from the attribute levels and hand idCurrentHands.
    BaseStats CheckAttribue(const Attribute& attribute, int idCurrentHands) const;

    // Row indexes are the callers' to keep inside the tables; the look-ups assert on them.

private:
    const std::vector<WeightInfo>& WeightsOf(TypeTrainZone type) const;
    std::vector<InfoHand> infoHands;
};
