#pragma once
// A running game with its hub built, and helpers to read what the hub interface shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/input/PlayerInputSystem.h"
#include "content/hub/HubBuilder.h"
#include "core/GameManager.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "core/ui/NotiNoAds.h"
#include "core/ui/TriggerOpenUI.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/harness/GameHarness.h"

class HubFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(5.5f);
        if (!UIController::i) BuildHubIntoGame();
        ASSERT_NE(UIController::i, nullptr);
        ui = UIController::i;
    }
    // The stick as the player holds it: the input component turns it into the move amount.
    void Steer(Vector2 stick) { PlayerInputSystem::i()->movementInput = stick; }

    // Until the game scene builds the hub itself, build it the way a scene does: inside one build, so
    // that every object wakes with its fields set.
    void BuildHubIntoGame() {
        World& world = game.world();
        GameObject* hub = world.Find("Hub");
        GameObject* canvas = world.Find("MainCanvas");
        ASSERT_TRUE(hub && canvas);
        world.Instantiate(Template{"TestHub", [hub, canvas](GameObject& root) {
                                       HubBuilder::Build(*root.world(), hub,
                                                         canvas->GetComponent<RectTransform>());
                                   }});
        game.StepFrames(1);
    }

    std::vector<NotiNoAds*> Notifications() { return game.world().FindObjectsOfType<NotiNoAds>(); }
    std::vector<std::string> NotificationTexts() {
        std::vector<std::string> texts;
        for (NotiNoAds* n : Notifications())
            texts.push_back(n->text ? n->text->text : std::string());
        return texts;
    }

    GameHarness game;
    UIController* ui = nullptr;
};
