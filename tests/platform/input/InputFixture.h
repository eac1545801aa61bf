/*
 * Base for the input tests. The constructor adds the input system to a new world and loads the
 * asset; enabling it is left to the test. Watch makes callbacks append to a log while Frame steps
 * the world, and Phases filters that log by action name, so Watch has to come before the frames of
 * interest.
 */
#pragma once
// A world with an input system, the game's action asset loaded from data/, and a recorder of phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/InputActionAsset.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/runtime/World.h"

struct PhaseRecord {
    std::string action;
    InputActionPhase phase;
    Vector2 value;
};

class InputFixture : public ::testing::Test {
protected:
    InputFixture() : input(world.AddSystem<InputSystem>()), hands(input) {
        asset =
            InputActionAsset::LoadFile(std::string(BRAWNIX_SOURCE_DIR) + "/data/PlayerControl.inputactions");
    }

    InputAction& Action(std::string_view path) {
        InputAction* a = asset->FindAction(path);
        EXPECT_NE(a, nullptr) << path;
        return *a;
    }
    // Records every phase of the action.
    void Watch(std::string_view path) {
        InputAction& a = Action(path);
        for (InputActionEvent* e : {&a.started, &a.performed, &a.cancelled}) {
            *e += [this](const InputActionContext& c) {
                log.push_back({c.action->name(), c.phase, c.value});
            };
        }
    }
    std::vector<InputActionPhase> Phases(const std::string& action) const {
        std::vector<InputActionPhase> out;
        for (const PhaseRecord& r : log)
            if (r.action == action) out.push_back(r.phase);
        return out;
    }
    void Frame() { world.Step(1.0f / 60.0f); }

    // Order matters: input comes from world and hands is built from input. Destruction runs
    // backwards, so the asset's actions go before the system they are enabled in.
    World world;
    InputSystem& input;
    VirtualInput hands;
    std::unique_ptr<InputActionAsset> asset;
    std::vector<PhaseRecord> log;
};

using P = InputActionPhase;
