/*
 * Supplies body sets and hand rows and grafts parts onto skeletons. The static i finds or creates
 * the controller of a world, running Awake on a found one that has not loaded its tables yet.
 * RootBone lets PartModelFactory build a part on placeholder bones, then rebinds its meshes by
 * bone name to the character's own bones, so the part moves with the body.
 */
#include "combat/skins/SkinController.h"

#include <string>
#include <unordered_map>

#include "combat/skins/PartModelFactory.h"
#include "core/data/DataController.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Layers.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace {
// The controller found last: every bot respawn dresses five parts, and a search of the world for each
// was a tenth of a crowded arena's frame.
Ref<SkinController> last;
}  // namespace

SkinController* SkinController::i(World* world) {
    if (!world) world = World::Current();
    if (!world) return nullptr;
    // Each condition rejects a stale entry: a controller that is gone, of another world, about to
    // be destroyed or not yet loaded. The search below then replaces it.
    if (SkinController* known = last.get();
        known && known->world() == world && !known->gameObject()->IsDestroyQueued() && known->loaded)
        return known;
    if (auto* found = world->FindObjectOfType<SkinController>(true)) {
        // Also while its scene is being built, before anything has woken.
        if (!found->loaded) found->Awake();
        last = found;
        return found;
    }
    auto* made = world->CreateGameObject("SkinController")->AddComponent<SkinController>();
    last = made;
    return made;
}

void SkinController::Awake() {
    if (loaded) return;
    // Set before the tables are checked, so missing tables are logged once and not tried again by
    // this controller.
    loaded = true;
    if (!DataController::TablesLoaded()) {
        Log::Error("[skins] bodies.json, hands.json: tables not loaded; characters stay bare");
        return;
    }
    const AuthoredTables& tables = DataController::Tables();
    skin = tables.skin;
    infoHands = tables.infoHands;
    if (infoHands.empty() || infoHands.front().levelHands != 0)
        Log::Error("[skins] hands.json: the first row must have levelHands 0, or low levels get no hand");
}

// The last row whose levelHands does not exceed level wins, so rows must be in ascending order.
// With thresholds 0, 5 and 10, level 7 gives row 1; a level below every threshold gives -1.
int SkinController::FindInfoHands(int level) const {
    int found = -1;
    for (size_t row = 0; row < infoHands.size(); ++row)
        if (infoHands[row].levelHands <= level) found = static_cast<int>(row);
    return found;
}

float SkinController::HandMultiplier(int idHands) const {
    // An id without a row, such as the -1 of FindInfoHands, gives the neutral factor 1.
    if (idHands < 0 || static_cast<size_t>(idHands) >= infoHands.size()) return 1.0f;
    return infoHands[idHands].damageMultiplier;
}

namespace {
const BodyData* Row(const std::vector<BodyData>& list, int idBody, const char* listName) {
    // The result points into list itself, so it holds only while that list is neither resized nor
    // replaced.
    if (idBody >= 0 && static_cast<size_t>(idBody) < list.size()) return &list[idBody];
    Log::Error("[skins] bodies.json: {} has no body set {}", listName, idBody);
    return nullptr;
}
}  // namespace

const BodyData* SkinController::GetBrawnixBody(int idBody) const {
    return Row(skin.brawnixBody, idBody, "brawnixBody");
}

const BodyData* SkinController::GetBrawnixEnemyBody(int idBody) const {
    return Row(skin.brawnixEnemyBody, idBody, "brawnixEnemyBody");
}

GameObject* SkinController::RootBone(SkinnedMeshRenderer* baseSkinned, const BodyPartModel& partModel,
                                     Transform* spawnPos) {
    GameObject* instance = PartModelFactory::Instantiate(*world(), partModel, spawnPos);

    std::unordered_map<std::string, Transform*> boneMap;
    // Without a base mesh the map stays empty, and the part remains on its placeholder bones.
    if (baseSkinned) {
        const std::vector<Transform*> bones = baseSkinned->bones();
        const std::vector<std::string>& names = baseSkinned->boneNames();
        // Null slots are skipped, and of two bones with the same name the first is kept.
        for (size_t b = 0; b < bones.size(); ++b)
            if (bones[b]) boneMap.try_emplace(names[b], bones[b]);
    }

    instance->SetLayer(Layers::Skin);
    bool complete = true;
    for (SkinnedMeshRenderer* mesh : instance->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        mesh->gameObject()->SetLayer(Layers::Skin);
        const std::vector<std::string>& names = mesh->boneNames();
        // Bones left unmapped keep the part's own placeholder.
        std::vector<Transform*> mapped = mesh->bones();
        for (size_t b = 0; b < names.size(); ++b) {
            auto found = boneMap.find(names[b]);
            if (found == boneMap.end()) {
                Log::Error("[skins] Unable to map bone \"{}\" of part \"{}\"", names[b], partModel.name);
                // One unknown name ends the mapping of this mesh. With bones A, B and C and B
                // unknown, A moves to the skeleton while B and C keep their placeholders, so the
                // armature must survive.
                complete = false;
                break;
            }
            mapped[b] = found->second;
        }
        mesh->SetBones(mapped);
    }
    // Once nothing uses the placeholder bones they go at once, so no search finds a second "LeftHand".
    if (Transform* armature = instance->transform()->Find("Armature"); armature && complete) {
        // Destroy only queues the removal, so the armature is detached and switched off by hand
        // first.
        armature->SetParent(nullptr, false);
        armature->gameObject()->SetActive(false);
        world()->Destroy(armature->gameObject());
    }
    return instance;
}
