/*
 * Gives a skeleton the body that clothing is later put on: a bare skinned mesh made from a few
 * simple shapes, and an empty holder for the parts. LinkBody builds the skeleton first, hands
 * BareBody's shapes to the model factory, then stores the results and two bones in the manager.
 */
#include "content/characters/BodyPartBuilder.h"

#include <string>

#include "combat/skins/PartModelFactory.h"
#include "platform/runtime/World.h"
#include "presentation/glow/Dissovling.h"

namespace BodyPartBuilder {

void LinkBody(Skeleton& skeleton, CharacterSkinManager& manager) {
    // Has to come before BuildBase and FindBone, which work on the built bones.
    skeleton.Build();
    GameObject* model = skeleton.gameObject();
    manager.baseSkinned = PartModelFactory::BuildBase(skeleton, BareBody());
    GameObject* holder = skeleton.world()->CreateGameObject("SkinHolder", skeleton.transform());
    holder->SetLayer(model->layer());
    manager.skinHolder = holder->transform();
    manager.dissovling = model->GetComponent<Dissovling>();
    // An effect already on the object is reused, so it does not end up with two.
    if (!manager.dissovling) manager.dissovling = model->AddComponent<Dissovling>();
    manager.headPos = skeleton.FindBone("Head");
    manager.resourcePos = skeleton.FindBone("Chest");
}

BodyPartModel BareBody() {
    const Color skin = Color(0.96f, 0.78f, 0.62f, 1.0f);
    BodyPartModel bare;
    bare.name = "Bare";
    auto add = [&](const char* shape, const char* bone, Vector3 position, Vector3 size, Vector3 rotation) {
        bare.shapes.push_back(BodyShape{shape, bone, position, size, rotation, skin, std::nullopt});
    };
    add("sphere", "Head", {0.0f, 0.03f, 0.01f}, {0.28f, 0.3f, 0.29f}, {});
    add("capsule", "Neck", {0.0f, 0.05f, 0.0f}, {0.1f, 0.14f, 0.1f}, {});
    // The skeleton rests with its arms out sideways, so the capsule is turned 90 degrees about z
    // to lie along x.
    add("capsule", "LeftUpperArm", {-0.14f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.1f}, {0.0f, 0.0f, 90.0f});
    add("capsule", "RightUpperArm", {0.14f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.1f}, {0.0f, 0.0f, 90.0f});
    add("capsule", "LeftLowerLeg", {0.0f, -0.21f, 0.0f}, {0.11f, 0.44f, 0.11f}, {});
    add("capsule", "RightLowerLeg", {0.0f, -0.21f, 0.0f}, {0.11f, 0.44f, 0.11f}, {});
    return bare;
}

}  // namespace BodyPartBuilder
