#pragma once
// Every authored table of the game, as loaded from data/*.json. Read-only once loaded; the holders
// (DataController, SkinController, the mode controllers, the advert pacing) copy what they own.
#include <string>
#include <vector>

#include "core/data/BattleRoyaleData.h"
#include "core/data/Config_Time.h"
#include "core/data/Country.h"
#include "core/data/DataDailyTask.h"
#include "core/data/ExcelLevel.h"
#include "core/data/FakeName.h"
#include "core/data/FortuneWheelSectorData.h"
#include "core/data/InfoHand.h"
#include "core/data/LevelBoss.h"
#include "core/data/LogicSpawnBot.h"
#include "core/data/PetData.h"
#include "core/data/ShopData.h"
#include "core/data/SkillBossData.h"
#include "core/data/SkillData.h"
#include "core/data/SkinData.h"
#include "core/data/SlapData.h"
#include "core/data/TutorialBossStats.h"
#include "core/data/WeightData.h"

struct AuthoredTables {
    // DataController's tables. The weight, shop and pet lists hold the authored rows; their run-time
    // lists are built by the holder (GetData).
    ExcelLevel dataLevel;            // levels.json, lessons.json
    SkillData skillData;             // skills.json
    SkillBossData skillBossData;     // bossSkills.json
    WeightData weightData;           // weights.json
    ShopData shopData;               // shop.json
    PetData pet;                     // pets.json
    DataDailyTask dataDailyTask;     // dailyTasks.json
    FakeName fakename;               // names.json
    std::vector<std::string> flags;  // names.json: flag picture names, one per country code

    SkinData skin;                                // bodies.json (SkinController)
    std::vector<InfoHand> infoHands;              // hands.json (SkinController)
    BattleRoyaleData battleRoyaleData;            // battleRoyale.json (battle royale controller)
    std::vector<LogicSpawnBot> logicSpawnBots;    // ioSpawnPlan.json (io arena)
    SlapData slap;                                // slap.json (slap duel)
    std::vector<FortuneWheelSectorData> Sectors;  // wheel.json, in the disc's angular order
    std::vector<LevelBoss> levelBosses;           // bosses.json (boss fight)
    TutorialBossStats tutorialBoss;               // bosses.json: the tutorial fight's boss
    std::string config_time;                      // Config_Time.json as text: the default advert pacing
    Config_Time config_Time;                      // the same, parsed
    Country countries;                            // countries.json (leaderboard profile names)
    std::string playerControl;                    // PlayerControl.inputactions as text, checked
};
