#pragma once
// The developer's tool that fills the rankings with test accounts, on the number pad: 1 signs them up,
// 2 signs each in and pushes random scores and a random profile, 3 deletes them. The keys act only when
// the "testAccountTool" setting is on (they also serve the cheat mode). Only a service started for test
// accounts takes them (the in-process one does); others refuse each, logged.
//
// The tool borrows the session: the player's own pushes wait while it runs, and it hands the session back
// by signing the player in again, so no score of the player's ever lands on a test account.
#include <array>
#include <memory>
#include <string>

#include "platform/runtime/Component.h"

class InputAction;

class LeaderboardsManager;

class LeaderboardTestAccounts : public Component {
public:
    LeaderboardTestAccounts();
    ~LeaderboardTestAccounts() override;

    // "TVRTestAccountC{n}".
    static std::string UserName(int n);

    // The three steps; each does nothing while another runs.
    void SignUpAll();
    void PushAll();
    void DeleteAll();
    bool Running() const { return running; }
    // Signs up and fills `count` accounts, once the player is signed in (screenshots, testers' starts).
    Routine Fill(int count);

    // The keys are input actions, so a tap shorter than a frame still counts.
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine SignUpRoutine();
    Routine PushRoutine();
    Routine DeleteRoutine();
    Routine SignInAndPushScore(int n);
    Routine GiveBack();
    bool Begin();
    LeaderboardsManager* manager = nullptr;
    bool running = false;
    std::array<std::unique_ptr<InputAction>, 3> keys;
};
