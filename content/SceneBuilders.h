#pragma once
// The game scene is built by a list of builders that each system registers from its own file, run in
// order of their step: a system builds at a step after everything it needs. The objects several builders
// share travel in GameSceneParts, filled in as the steps that make them run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/RegistryOf.h"

class GameManager;
class GameObject;
class Image;
class PlayerManager;
class RectTransform;
class Text;
class UIController;
class World;

struct GameSceneParts {
    World& world;
    GameObject* hub = nullptr;            // "Hub": the gym world, switched off in the arenas
    GameObject* decorations = nullptr;    // under the hub: what a low-memory device goes without
    RectTransform* canvasRoot = nullptr;  // the main canvas
    RectTransform* hud = nullptr;         // its head-up display group
    GameManager* gameManager = nullptr;
    UIController* ui = nullptr;     // the interface registry, from the hub step
    PlayerManager* hero = nullptr;  // from the hero step
    // The hero's experience display: level number, bar and percentage.
    Text* expLevel = nullptr;
    Image* expBar = nullptr;
    Text* expPercent = nullptr;
};

// The steps of the build. Objects wake in hierarchy order, so the order also decides who finds whom.
namespace SceneStep {
inline constexpr int Data = 100;      // data controller, sounds
inline constexpr int Frame = 200;     // hub root, canvas, head-up display, game manager
inline constexpr int Effects = 300;   // effect templates and manager
inline constexpr int Hub = 400;       // the hub world and the interface registry
inline constexpr int HubLife = 500;   // what lives on the hub floor (the crowd)
inline constexpr int Panels = 600;    // panels that need the registry (missions)
inline constexpr int Hero = 700;      // the hero with its stick and cameras
inline constexpr int Systems = 800;   // what needs the hero: stations, modes and their panels
inline constexpr int Overlays = 900;  // the settings panel, which covers everything but the transition
}  // namespace SceneStep

class SceneBuilders {
public:
    struct Builder {
        std::string name;
        int step = SceneStep::Systems;  // builders of one step run in order of their names
        std::function<void(GameSceneParts&)> build;
    };

    // A builder runs in every game scene built while its registration lives: a static object in the
    // system's own file, or a local in a test. A later registration of the same name stands in for the
    // earlier one until it ends (a test's stand-in for a system).
    class Registration {
    public:
        explicit Registration(Builder builder);

    private:
        std::optional<RegistryOf<Builder>::Handle> handle;  // none for a refused builder
    };

    // Names in build order.
    static std::vector<std::string> Names();
    static void BuildAll(GameSceneParts& parts);
};
