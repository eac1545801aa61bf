#pragma once
// A running game with the gym crowd in its hub.
#include <gtest/gtest.h>

#include <vector>

#include "content/crowd/CrowdBuilder.h"
#include "meta/crowd/CharDecorRunning.h"
#include "platform/runtime/World.h"
#include "tests/harness/GameHarness.h"

class CrowdFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game.Step(5.5f);
        World& world = game.world();
        crowd = world.Find("Hub/Decorations/Crowd");
        // Until the Game scene places the crowd itself.
        if (!crowd) crowd = CrowdBuilder::Build(world, world.Find("Hub"));
        ASSERT_NE(crowd, nullptr);
        game.StepFrames(2);
        goers = crowd->GetComponentsInChildren<CharDecorRunning>(true);
        ASSERT_FALSE(goers.empty());
    }

    // The first gym-goer seen starting a break, within `seconds`; null when none does.
    CharDecorRunning* WaitForBreak(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            game.StepFrames(1);
            for (CharDecorRunning* g : goers)
                if (g->onBreak()) return g;
        }
        return nullptr;
    }

    GameHarness game;
    GameObject* crowd = nullptr;
    std::vector<CharDecorRunning*> goers;
};
