#include "content/GameScenes.h"

#include "content/DemoScene.h"
#include "content/GameScene.h"
#include "content/LoadingScene.h"
#include "platform/runtime/World.h"

namespace GameScenes {
void Register(World& world) {
    world.RegisterScene(Loading, LoadingScene::Build);
    world.RegisterScene(Game, GameScene::Build);
    world.RegisterScene(DemoScene::Name, DemoScene::Build);  // after the game: never next in build order
}
}  // namespace GameScenes
