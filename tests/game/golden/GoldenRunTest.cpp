// A scripted run of the real game (fixed seed, fixed clock, recorded inputs) summarised as JSON and compared
// with the checked-in expectation. A change to the summary is reviewed like code: run with
// BRAWNIX_UPDATE_GOLDEN=1 to rewrite expected.json, and look at the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/GameHost.h"
#include "core/GameClock.h"
#include "core/GameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualInput.h"
#include "tests/harness/GameHarness.h"

namespace {

const std::filesystem::path kExpected =
    std::filesystem::path(BRAWNIX_SOURCE_DIR) / "tests/game/golden/expected.json";

nlohmann::json Summarise(GameHarness& game) {
    nlohmann::json saved = nlohmann::json::object();
    game.game().prefs().ForEach([&](std::string_view key, const PrefValue& v) {
        switch (v.type) {
            case PrefType::Int:
                saved[std::string(key)] = v.intValue;
                break;
            case PrefType::Float:
                // Rounded: the summary is about game decisions, not the last bit of a float.
                saved[std::string(key)] = std::round(v.floatValue * 1000.0f) / 1000.0f;
                break;
            case PrefType::Text:
                saved[std::string(key)] = v.textValue;
                break;
            case PrefType::None:
                break;
        }
    });
    nlohmann::json events = nlohmann::json::array();
    for (const auto& e : game.analytics().events)
        events.push_back(e.name);
    nlohmann::json shows = nlohmann::json::array();
    for (const auto& s : game.ads().shows())
        shows.push_back(std::string(AdFormatName(s.format)) + " " + s.placement);
    return {{"saved", saved}, {"analytics", events}, {"adverts", shows}};
}

nlohmann::json PlayScript() {
    GameClock::SetSource([] { return GameClock::LocalDateTime{2027, 3, 14, 10, 30, 0}; });
    nlohmann::json summary;
    {
        // A fresh install, as a player's first launch: the game opens in the tutorial's first fight.
        GameHarness::Options fresh;
        fresh.seed = 20270314;
        fresh.configure = [](GameHostOptions& host) { host.tutorial = true; };
        GameHarness game(std::move(fresh));
        game.Step(6.0f);
        // Three taps through the pages, up to the boss, and punching until it falls; back in the hub.
        for (int page = 0; page < 3; ++page) {
            game.Tap("MainCanvas/TutorialBossPages");
            game.Step(0.5f);
        }
        VirtualInput hands(InputSystem::Of(game.world()));
        hands.PressKey("w");
        game.Step(1.5f);
        hands.ReleaseKey("w");
        game.Step(75.0f);
        // Then the hub in the training step the tutorial leads to: a walk and the cheat keys.
        hands.PressKey("w");
        game.Step(1.5f);
        hands.ReleaseKey("w");
        hands.PressKey("d");
        game.Step(1.0f);
        hands.ReleaseKey("d");
        for (int n = 0; n < 21; ++n) {
            hands.TapKey("insert");
            game.StepFrames(2);
        }
        hands.TapKey("numpad1");
        game.Step(1.0f);
        GameManager::UpdateMoney(-12345.0);
        game.Step(30.0f);
        summary = Summarise(game);
    }
    GameClock::SetSource({});
    return summary;
}

TEST(GoldenRun, AScriptedRunEndsInTheRecordedSummary) {
    const nlohmann::json actual = PlayScript();
    if (std::getenv("BRAWNIX_UPDATE_GOLDEN")) {
        std::ofstream(kExpected) << actual.dump(2) << "\n";
        GTEST_SKIP() << "rewrote " << kExpected;
    }
    std::ifstream in(kExpected);
    ASSERT_TRUE(in) << "missing " << kExpected << "; run with BRAWNIX_UPDATE_GOLDEN=1 to record it";
    const nlohmann::json expected = nlohmann::json::parse(in);
    EXPECT_EQ(actual["saved"], expected["saved"])
        << "saved state differs:\n"
        << nlohmann::json::diff(expected["saved"], actual["saved"]).dump(2);
    EXPECT_EQ(actual["analytics"], expected["analytics"]);
    EXPECT_EQ(actual["adverts"], expected["adverts"]);
}

TEST(GoldenRun, TheSameInputsReplayToTheSameSummary) {
    EXPECT_EQ(PlayScript(), PlayScript());
}

}  // namespace
