#pragma once
// Holds the body sets and the hand table and grafts part models onto a character's skeleton. One per
// world, reached through i(): the controller in the world, or a new object "SkinController".
#include <vector>

#include "core/data/InfoHand.h"
#include "core/data/SkinData.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

class SkinnedMeshRenderer;
class Transform;
class World;

class SkinController : public Component {
public:
    // The controller of world (default: the current world); nullptr without a world.
    static SkinController* i(World* world = nullptr);

    SkinData skin;
    std::vector<InfoHand> infoHands;

    // Copies the body sets and the hand table from the loaded tables (empty, and logged, without them).
    void Awake() override;

    // The last row whose levelHands <= level; -1 when none qualifies.
    int FindInfoHands(int level) const;
    // The damage multiplier of hand row idHands; 1 for a row outside the table.
    float HandMultiplier(int idHands) const;
    // Row idBody of the hero's / the bots' body sets; nullptr (logged) outside the list.
    const BodyData* GetBrawnixBody(int idBody) const;
    const BodyData* GetBrawnixEnemyBody(int idBody) const;
    const BodyData* GetInvicibleBody() const { return &skin.invicibleBody; }

    // An instance of partModel under spawnPos whose meshes use baseSkinned's bones of the same names,
    // on the "Skin" layer. Mapping stops at the first bone name the skeleton lacks (logged); the bones
    // after it stay unset.
    GameObject* RootBone(SkinnedMeshRenderer* baseSkinned, const BodyPartModel& partModel,
                         Transform* spawnPos);

private:
    bool loaded = false;
};
