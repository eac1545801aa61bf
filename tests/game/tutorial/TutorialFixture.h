#pragma once
// The game booted as a player starts it (the tutorial starts with it), and what its tests do: put the
// tutorial at a step, walk the hero, tap the training panel's buttons through the event system.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "combat/PlayerManager.h"
#include "content/GameHost.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/TutorialController.h"
#include "core/UIController.h"
#include "meta/tutorial/DirectionArrow.h"
#include "meta/tutorial/TutorialSteps.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingZoneTrigger.h"
#include "progression/UITrain.h"
#include "tests/harness/GameHarness.h"

class TutorialFixture : public ::testing::Test {
public:
    static GameHarness::Options WithTutorial(std::string start = {}) {
        GameHarness::Options options;
        options.start = std::move(start);
        options.configure = [](GameHostOptions& host) { host.tutorial = true; };
        return options;
    }
    // A fresh save in the hub with the tutorial not started yet: a test puts it at a step itself.
    static GameHarness::Options InTheHub() { return {}; }

    explicit TutorialFixture(GameHarness::Options options = WithTutorial()) : game(std::move(options)) {}

protected:
    void Boot() {
        game.Step(5.5f);
        game.world().MakeCurrent();
        hero = GameManager::i ? GameManager::i->player : nullptr;
        ASSERT_NE(hero, nullptr);
        ASSERT_NE(TutorialSteps::i, nullptr);
        steps = TutorialSteps::i;
        hands = std::make_unique<VirtualInput>(InputSystem::Of(game.world()));
        game.StepFrames(2);
    }

    // The stick pushed fully towards `to` on the ground, the way the camera looks now.
    void PushStickToward(Vector3 to) {
        Vector3 d = to - hero->transform()->position();
        d.y = 0;
        const Transform* view = GameManager::i && GameManager::i->mainCamera
                                    ? GameManager::i->mainCamera->transform()
                                    : (Camera::main() ? Camera::main()->transform() : nullptr);
        Vector3 forward = view ? view->forward() : Vector3::forward();
        Vector3 right = view ? view->right() : Vector3::right();
        forward.y = right.y = 0;
        const float flatForward = forward.magnitude();
        if (flatForward < 1e-4f || d.magnitude() < 1e-4f) return;
        Vector2 stick(Vector3::Dot(d.normalized(), right.normalized()),
                      Vector3::Dot(d.normalized(), forward.normalized()) / flatForward);
        hands->MoveStick(stick.normalized());
    }
    // Walks the hero by the stick until it is within `near` of where `where` says (asked each frame, so a
    // moving target is followed) or `until` holds; false after `seconds`. The stick is let go at the end.
    bool WalkTo(const std::function<Vector3()>& where, float near, float seconds,
                const std::function<bool()>& until = {}) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int frame = 0; frame < frames; ++frame) {
            if (until && until()) break;
            Vector3 d = where() - hero->transform()->position();
            d.y = 0;
            if (d.magnitude() <= near) break;
            PushStickToward(where());
            game.StepFrames(1);
        }
        hands->ReleaseStick();
        game.StepFrames(1);
        Vector3 d = where() - hero->transform()->position();
        d.y = 0;
        return (until && until()) || d.magnitude() <= near;
    }

    int IndexOf(std::string_view step) const {
        const auto& list = TutorialController::i->actionsTutorial;
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k].nameState == step) return static_cast<int>(k);
        return -1;
    }
    // The tutorial at `step` from its start, as a restart there would run it.
    void At(std::string_view step) {
        const int index = IndexOf(step);
        ASSERT_GE(index, 0) << step;
        TutorialController::isTutorial(true);
        TutorialController::CurrentStateTutorial(index);
        TutorialController::i->StartTutorial();
        game.StepFrames(2);
    }
    std::string_view Step() const { return TutorialController::CurrentStepName(); }

    DirectionArrow* Line() const { return steps->directionArrow; }
    bool LineShown() const { return Line()->Drawing() && Line()->Path->positionCount() >= 2; }
    Transform* LineTarget() const { return Line()->target; }

    UITrain* Panel() const { return UIController::i->uiTrain->GetComponent<UITrain>(); }
    PlayerTraining* Training() const { return hero->GetComponent<PlayerTraining>(); }
    TrainingZoneTrigger* Station(const std::string& name) {
        GameObject* go = game.world().Find("Hub/Stations/" + name);
        return go ? go->GetComponent<TrainingZoneTrigger>() : nullptr;
    }
    // Drops the hero in the station beside its training spot and waits until it trains there.
    void EnterStation(const std::string& name) {
        TrainingZoneTrigger* zone = Station(name);
        ASSERT_NE(zone, nullptr) << name;
        hero->Teleport(zone->enterPos->position() + Vector3(45, 0, 0));
        for (int frame = 0; frame < 600 && !Training()->isTraining; ++frame)
            game.StepFrames(1);
        ASSERT_TRUE(Training()->isTraining) << "the hero never entered " << name;
    }
    // A player's tap on the middle of the button.
    bool Press(Button* button) {
        if (!button || !button->gameObject()->activeInHierarchy()) return false;
        auto* rect = button->GetComponent<RectTransform>();
        UISystem::Of(game.world())->Layout();
        EventSystem::Of(game.world())->Tap(rect->WorldRect().center());
        game.StepFrames(1);
        return true;
    }
    // Taps back and waits for the walk out to end.
    void WalkOut() {
        ASSERT_TRUE(Press(Panel()->backBtn)) << "the back button is not there to tap";
        for (int frame = 0; frame < 900 && Training()->isTraining; ++frame)
            game.StepFrames(1);
        ASSERT_FALSE(Training()->isTraining);
        game.StepFrames(2);  // a step that ends starts the next one on the next frame
    }

    GameHarness game;
    std::unique_ptr<VirtualInput> hands;
    PlayerManager* hero = nullptr;
    TutorialSteps* steps = nullptr;
};
