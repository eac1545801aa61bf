#pragma once
// Dresses a built skeleton. AddSkin gives it its skinned body: the bare skin mesh every part grafts onto,
// the holder the parts go under, the dissolve effect and a skin manager linked to them. Shapes are in
// skeleton units (metres) relative to their bone; the skeleton's own scale brings them to world size.
#include "combat/skins/CharacterSkinManager.h"
#include "core/TypeBody.h"
#include "core/data/BodyPartModel.h"
#include "platform/animation/Skeleton.h"
#include "platform/runtime/GameObject.h"

namespace BodyPartBuilder {

// Skin-coloured head, neck, upper arms and shins: what the clothing parts leave bare.
BodyPartModel BareBody();

// Links manager (on the skeleton's object) to a new bare body mesh and part holder, and to the object's
// dissolve effect (added when missing). The parts themselves are put on by the manager.
void LinkBody(Skeleton& skeleton, CharacterSkinManager& manager);

// A manager of kind Manager on the skeleton's object, dressing from body set idBody of type.
template <class Manager>
Manager* AddSkin(Skeleton& skeleton, TypeBody type, int idBody) {
    auto* manager = skeleton.gameObject()->AddComponent<Manager>();
    manager->type = type;
    manager->idBody = idBody;
    LinkBody(skeleton, *manager);
    return manager;
}

}  // namespace BodyPartBuilder
