// The hero's pet follower: the shoulder points and the look point on the hero, the holder the pet flies in
// (a world object of its own, so the pet trails the hero rather than sticking to it), and --start pet:N,
// the hero in the gym with pet N bought and equipped.
#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "content/SceneBuilders.h"
#include "content/pets/PetLooks.h"
#include "core/EventDispatcher.h"
#include "core/EventDispatcherExtension.h"
#include "core/GameManager.h"
#include "core/StartSituations.h"
#include "meta/pets/PetManager.h"
#include "meta/shop/ShopItemState.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {

// Hero space: the root at the feet, +z ahead. Above and a little behind each shoulder.
const Vector3 kRightShoulder{42, 192, -14};
const Vector3 kLeftShoulder{-42, 192, -14};
const Vector3 kLookAhead{0, 160, 500};
constexpr float kPetScale = 1.5f;

Transform* Point(World& world, Transform* hero, const char* name, Vector3 at) {
    Transform* point = world.CreateGameObject(name, hero)->transform();
    point->SetLocalPosition(at);
    return point;
}

void AddFollower(World& world, PlayerManager* hero) {
    if (!hero) {
        Log::Error("[pets] no hero for the pet to follow");
        return;
    }
    Transform* h = hero->transform();
    auto* pets = hero->gameObject()->AddComponent<PetManager>();
    pets->targetToMove = Point(world, h, "PetShoulder", kRightShoulder);
    pets->targetSwitchShoulder = Point(world, h, "PetShoulderSwitch", kLeftShoulder);
    pets->targetToLook = Point(world, h, "PetLook", kLookAhead);
    // In this world's centimetres: a short glide (0.1 s at 60 frames a second) that keeps up with a run.
    pets->speed = 6.0f;
    pets->maxSpeed = 2500.0f;
    GameObject* holder = world.CreateGameObject("Pet");
    // Half as big again as on paper, so that it reads beside the hero on a phone.
    holder->transform()->SetLocalScale(Vector3::one() * kPetScale);
    holder->transform()->SetPosition(pets->targetToMove->position());
    pets->petHolder = holder->transform();
}

const SceneBuilders::Registration petStep{
    {"pets", SceneStep::Systems, [](GameSceneParts& parts) { AddFollower(parts.world, parts.hero); }}};

const StartSituations::Registration petStart{
    {"pet", "the hero in the gym with pet N bought and equipped",
     [] {
         std::vector<std::string> ids;
         for (int id = 0; id < PetLooks::kCount; ++id)
             ids.push_back(std::to_string(id));
         return ids;
     },
     [](World&, const std::string& argument) {
         const int id = std::stoi(argument);
         ShopItemState::Unlock(TypeItem::Pets, id);
         ShopItemState::SetUsing(TypeItem::Pets, id);
         Observer::PostEvent(nullptr, EventID::OnBuyItem, MessageBuyItem{TypeItem::Pets, id});
         return GameManager::i && GameManager::i->player &&
                GameManager::i->player->GetComponent<PetManager>() != nullptr;
     }}};

}  // namespace
