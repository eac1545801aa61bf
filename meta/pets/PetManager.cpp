/*
 * Equips a pet and moves its model after the hero. ChangePet is the single route for switching,
 * used at start with the saved id and again on each pet purchase event: it saves the id, swaps the
 * model under the holder, replaces petInfo and has the hero recompute its stats, which read
 * petInfo back through the registered bonus query. Update then only steers the holder, towards
 * whichever shoulder SwitchShoulder last selected.
 */
#include "meta/pets/PetManager.h"

#include "combat/PlayerManager.h"
#include "core/EventDispatcher.h"
#include "core/data/DataController.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Quaternion.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace {

// The hero's hit point bonus is the equipped pet's, on the hero's own follower.
double HeroPetBonus(const PlayerManager& hero) {
    const PetManager* pets = hero.GetComponent<PetManager>();
    return pets ? pets->petInfo.hpBonus : 0.0;
}
// Registered during static initialisation, so the hero's side can ask for the bonus without
// knowing this class.
const Query<double(const PlayerManager&)>::Registration petBonus(PlayerManager::PetHpBonus(), &HeroPetBonus);

}  // namespace

// The function-local static is built on first use, so a registration from another file's static
// initialisation finds it ready whatever the order.
Query<GameObject*(World&, int, Transform*)>& PetManager::PetModel() {
    static Query<GameObject*(World&, int, Transform*)> query(nullptr);
    return query;
}

void PetManager::OnEnable() {
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RegisterListener(EventID::OnBuyItem, Observer::EventCallback::Bind<&PetManager::OnBuyItem>(this));
    bus.RegisterListener(EventID::PetSwitchShoulder,
                         Observer::EventCallback::Bind<&PetManager::SwitchShoulder>(this));
}

void PetManager::OnDisable() {
    if (!Observer::EventDispatcher::HasInstance()) return;
    auto& bus = Observer::EventDispatcher::Instance();
    bus.RemoveListener(EventID::OnBuyItem, Observer::EventCallback::Bind<&PetManager::OnBuyItem>(this));
    bus.RemoveListener(EventID::PetSwitchShoulder,
                       Observer::EventCallback::Bind<&PetManager::SwitchShoulder>(this));
}

void PetManager::Start() {
    ChangePet(currentIdPet.Get());
    // Remembered so that SwitchShoulder can return to it. The holder is then placed right on the
    // shoulder, so the pet does not have to fly in.
    originalPos = targetToMove;
    if (petHolder && targetToMove) petHolder->SetPosition(targetToMove->position());
}

void PetManager::OnDestroy() {
    // The holder stands apart from the hero in the world; it goes with its hero.
    if (petHolder && world()) world()->Destroy(petHolder->gameObject());
    petHolder = nullptr;
}

void PetManager::OnBuyItem(const MessageBuyItem& message) {
    if (message.type == TypeItem::Pets) ChangePet(message.id);
}

GameObject* PetManager::PetModelObject() const {
    if (!petHolder || petHolder->childCount() == 0) return nullptr;
    return petHolder->GetChild(0)->gameObject();
}

void PetManager::ChangePet(int id) {
    const auto* pets = DataController::i ? &DataController::i->pet.pets : nullptr;
    // Without a table the count is 0, and only -1 gets past the check below.
    const int count = pets ? static_cast<int>(pets->size()) : 0;
    if (id < -1 || id >= count) {
        Log::Error("[pets] pet {} is not a row of pets.json (0..{}); no pet follows", id, count - 1);
        id = -1;
    }
    // Written only when it changes, so that a game without a pet saves nothing for it.
    if (currentIdPet.Get() != id) currentIdPet.Set(id);
    currentId = id;
    if (GameObject* old = PetModelObject()) {
        // Out of the holder at once, so that the new model is its first child this frame.
        old->transform()->SetParent(nullptr);
        world()->Destroy(old);
    }
    const PetInfo* found = id >= 0 && DataController::i ? DataController::i->GetPetInfoById(id) : nullptr;
    if (found) {
        petInfo = *found;
        if (petHolder) {
            GameObject* model = PetModel()(*world(), id, petHolder);
            // The pet stays equipped and its bonus still counts; it is just not visible.
            if (!model) Log::Warning("[pets] pet {} has no model to show", id);
        }
    } else {
        petInfo = PetInfo{};
    }
    // Must stay last: the stats take the bonus from petInfo, which is final only now.
    if (auto* hero = GetComponent<PlayerManager>()) hero->GetStatsPlayer();
}

// A plain toggle, so each switch away needs a second event to come back. Only the target changes;
// Update does the flying.
void PetManager::SwitchShoulder() {
    if (leftShoulder) {
        targetToMove = originalPos;
        leftShoulder = false;
    } else {
        targetToMove = targetSwitchShoulder;
        leftShoulder = true;
    }
}

void PetManager::Update() {
    if (!petHolder || !targetToMove) return;
    const float dt = Time::deltaTime();
    const Vector3 target = targetToMove->position();
    const float d = Vector3::Distance(petHolder->position(), target);
    // A paused frame has dt 0 and is skipped, as there is no time to smooth over.
    if (d > kArrivedDistance && dt > 0.0f)
        petHolder->SetPosition(
            Vector3::SmoothDamp(petHolder->position(), target, velocity, speed * dt, dt, maxSpeed));
    // Judged on the distance before the smoothing step, whose result is overwritten here. Clearing
    // the velocity keeps the speed of the long chase from carrying on after the jump.
    if (d > kSnapDistance) {
        petHolder->SetPosition(target);
        velocity = Vector3::zero();
    }
    if (targetToLook) {
        const Vector3 look = targetToLook->position() - petHolder->position();
        // A look point closer than 0.001 units gives no usable direction, so the last rotation is
        // kept.
        if (look.sqrMagnitude() > 1e-6f)
            petHolder->SetRotation(
                Quaternion::Slerp(petHolder->rotation(), Quaternion::LookRotation(look), speedRotation * dt));
    }
}
