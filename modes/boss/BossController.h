#pragma once
// The boss fight: one boss of the ladder against the hero in the boss arena, a fixed world object that is
// switched on only for the fight. Bosses are fought in order: the saved "availbleBoss" is the highest
// boss id the hub lets the player enter, raised by each win and never lowered. A win pays the boss row's
// reward; a loss pays the share of the boss's hit points the hero took (at least 1000 money and 5
// experience); both five times over after a rewarded advert. There is no revive.
//
// The tutorial fights boss 4 of its own: no transition, no booster, no panels; the boss stands at the
// arena's tutorial place, fights with tutorialBoss's hit points and blow (a new hero can win it) and stays
// passive while isTutorial is set. The end of that fight (either side
// down) is reported through OnTutorialFightOver and the hero goes straight back to the hub.
#include <vector>

#include "core/Hook.h"
#include "core/data/Attribute.h"
#include "core/data/BaseStats.h"
#include "core/data/LevelBoss.h"
#include "core/data/TutorialBossStats.h"
#include "modes/common/ArenaController.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

class BossManager;
class BossMapInfo;
class UiEndBoss;
class UiEnterBoss;

class BossController : public ArenaController {
public:
    static constexpr double kLossMoneyFloor = 1000.0;
    static constexpr double kLossExpFloor = 5.0;

    // The controller of the running world: the stored one, one found in the world, or a new one (logged:
    // it has no bosses).
    static BossController* i();

    std::vector<Template> bossTemplates;   // by boss id
    std::vector<Template> bossRenterText;  // the entry panel's preview model of each boss
    std::vector<LevelBoss> levelBosses;    // by boss id
    TutorialBossStats tutorialBoss;        // the tutorial fight's boss fights with these
    GameObject* renderTexture = nullptr;   // the entry panel's live view of the preview model
    Transform* bossRenderPosition = nullptr;
    UiEnterBoss* uiEnterBoss = nullptr;
    UiEndBoss* uiEndBoss = nullptr;
    BossMapInfo* bossMapInfo = nullptr;
    int currentIdBoss = 0;
    Ref<BossManager> currentBoss;
    Attribute tempAttribute;
    BaseStats tempBaseStats;
    // Set by the tutorial while its boss must stay passive.
    bool isTutorial = false;
    // Where the hero comes back in the hub after a fight with boss id: before that boss's station (the
    // game manager's posBoss is set to it on each entry).
    std::vector<Vector3> stationFronts;

    // The tutorial's fight is over (boss or hero down); the tutorial moves on to its next step.
    static Hook<void()>& OnTutorialFightOver();
    // The saved "availbleBoss", clamped into 0 .. the number of bosses (a value outside is logged once).
    static int AvailableBoss();

    const ArenaDescription& Description() const override;

    // Selects boss id and builds its preview: the model under bossRenderPosition and the stats the boss
    // will fight with. An id outside the rows is logged and changes nothing (false).
    bool GetDataBoss(int id);
    // Starts the fight with the selected boss (see the file comment for the tutorial's way).
    void EnterBoss(CharacterManager* character);
    void ExitBoss(CharacterManager* character);
    // A second after the boss's death: the win (or the tutorial's end).
    void BossIsDead();
    // A second after the hero's death: the loss (or the tutorial's end).
    void PlayerIsDead() override;

    // "N": boss N, the booster declined.
    bool EnterForStart(const std::string& argument) override;
    // The share of its hit points the boss of this fight has lost, 0 to 1.
    double DamageShare() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    MapInfo* BuildMap(int id) override;
    void RemoveMap() override;
    Vector3 HeroStart() const override;
    void FillResult(CharacterManager* hero) override;
    void OnHeroDown() override;
    void OnEnterCovered(CharacterManager* hero) override;

private:
    // The boss of the selected row at `at`, replacing the last one.
    void PlaceBoss(Transform* at);
    void ShowHud(bool shown);
    // Only the first of the two ends (boss down, hero down) counts in one fight.
    bool fightOver = false;
};
