#pragma once
// The game's manager while the game world runs: the three currencies and their head-up texts, the current
// mode and its change stream, start-up settings, the daily played-time tick, the hide toggle and the
// developer cheat mode. Every payment and charge goes through UpdateMoney / UpdateGems / UpdateShards.
#include <optional>
#include <string>
#include <vector>

#include "core/CurrentMiniGame.h"
#include "core/Hook.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Subject.h"
#include "platform/runtime/Vector3.h"

class Text;
class Button;
class CanvasGroup;
class Camera;
class Light;
class PlayerManager;

class GameManager : public Component {
public:
    static GameManager* i;
    // A modal pause (settings panel, advert) is in effect.
    static bool isPausing;

    std::vector<GameObject*> OptimizeForDeveiceLow;
    PlayerManager* player = nullptr;
    Camera* mainCamera = nullptr;
    Light* mainLight = nullptr;
    GameObject* mainWorld = nullptr;
    CurrentMiniGame currentMiniGame = CurrentMiniGame::None;
    std::string startMoney = "0";
    Vector3 posIO, posBattleRoyal, posBoss, posSlap;
    Text* moneyTxt = nullptr;
    std::string startGems = "0";
    Text* gemTxt = nullptr;
    int startShards = 0;
    Text* shardTxt = nullptr;
    float timeAutoTap = 60.0f;
    float timeX2Income = 60.0f;
    float multiplierInVipRoom = 2.0f;
    int timeInVipRoom = 300;
    bool CheatActivated = false;
    int cheatTapCount = 0;
    bool isHideUI = false;
    Button* btnHideUI = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Subject<CurrentMiniGame> changeMiniGame;
    GameObject* tempPos = nullptr;

    // Currencies, read from and written to the store on every access.
    static double money();
    static void money(double value);
    static double gems();
    static void gems(double value);
    static int shards();
    static void shards(int value);

    // startPos: where flying icons start (none: the screen centre); isOnWorld: startPos is a world position.
    static void UpdateMoney(double num, std::optional<Vector3> startPos = std::nullopt,
                            bool isOnWorld = false, Transform* parent = nullptr, int totalIcon = 1);
    static void UpdateGems(double num, std::optional<Vector3> startPos = std::nullopt, bool isOnWorld = false,
                           Transform* parent = nullptr, int totalIcon = 1);
    static void UpdateShards(int num, std::optional<Vector3> startPos = std::nullopt, bool isOnWorld = false,
                             Transform* parent = nullptr, int totalIcon = 1);

    // A currency change as the head-up display shows it: icons fly in for a gain, drop away for a charge.
    struct CurrencyChange {
        double num = 0.0;
        std::optional<Vector3> startPos;
        bool isOnWorld = false;
        Transform* parent = nullptr;
        const char* icon = "";  // "Money", "Gems" or "Shards"
        int totalIcon = 1;
    };

    // What the manager sets off in higher systems, which register with these (see Hook.h):
    // the camera and the music follow a mode change, after the hub world is shown or hidden;
    static Hook<void(CurrentMiniGame)>& OnChangeMiniGame();
    // the reward icons of every currency change, with or without a manager;
    static Hook<void(const CurrencyChange&)>& OnCurrencyChange();
    // the start-up services (the app update check, the banner advert) when the manager starts;
    static Hook<void(GameManager&)>& OnStart();
    // cheat mode turning on, and every later activation press (the banner advert hides);
    static Hook<void(GameManager&)>& OnCheatActivated();
    // the experience cheat's grant to the hero, its icons flying from startPos under parent.
    static Hook<void(GameManager&, Vector3 startPos, Transform* parent)>& OnCheatExp();
    // The object of `player`, or null.
    static Query<GameObject*(const GameManager&)>& PlayerObject();

    void ChangeMiniGame(CurrentMiniGame mode);
    Subject<CurrentMiniGame>& ChangeMiniGameSubcribe() { return changeMiniGame; }

    void CheckCheat();
    void CheatMoney();
    void CheatExp();
    void CheatShards();
    void CheatGemss();
    void SaveCurrentTimePlayed();
    void ToggleHideUI();
    // Told once a run when progress cannot reach the disk (read-only folder, full disk); play goes on.
    static constexpr const char* kCannotSaveText = "无法保存游戏进度";

    static int lastDayPlayed();
    static void lastDayPlayed(int day);
    static int timePlayedInADay();
    static void timePlayedInADay(int seconds);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The start amounts of the manager in the world, for reads before it exists.
    static std::string StartMoneyText();
    static std::string StartGemsText();
    static int StartShards();
    void RefreshTexts();
    Vector3 ScreenCentreAnchor();
    void TellIfSavingFails();
    bool duplicate = false;
    bool toldCannotSave = false;
};
