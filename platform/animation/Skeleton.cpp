/*
 * Defines the humanoid bone table and builds matching Transforms under the character. Build runs
 * once, reusing descendants that carry a bone's name and creating the rest, and FindBone and bones
 * call it first. The table and boneTransforms share one order, so an index into one is valid in
 * the other.
 */
#include "platform/animation/Skeleton.h"

#include "platform/runtime/World.h"

const std::vector<Skeleton::BoneDefinition>& Skeleton::HumanoidBones() {
    // Left is -x: y up, z forward.
    static const std::vector<BoneDefinition> bones = {
        {"Hips", "", {0.0f, 1.0f, 0.0f}},
        {"Spine", "Hips", {0.0f, 0.1f, 0.0f}},
        {"Chest", "Spine", {0.0f, 0.2f, 0.0f}},
        {"Neck", "Chest", {0.0f, 0.22f, 0.0f}},
        {"Head", "Neck", {0.0f, 0.1f, 0.0f}},
        {"LeftShoulder", "Chest", {-0.05f, 0.17f, 0.0f}},
        {"LeftUpperArm", "LeftShoulder", {-0.12f, 0.0f, 0.0f}},
        {"LeftLowerArm", "LeftUpperArm", {-0.28f, 0.0f, 0.0f}},
        {"LeftHand", "LeftLowerArm", {-0.25f, 0.0f, 0.0f}},
        {"RightShoulder", "Chest", {0.05f, 0.17f, 0.0f}},
        {"RightUpperArm", "RightShoulder", {0.12f, 0.0f, 0.0f}},
        {"RightLowerArm", "RightUpperArm", {0.28f, 0.0f, 0.0f}},
        {"RightHand", "RightLowerArm", {0.25f, 0.0f, 0.0f}},
        {"LeftUpperLeg", "Hips", {-0.1f, -0.05f, 0.0f}},
        {"LeftLowerLeg", "LeftUpperLeg", {0.0f, -0.42f, 0.0f}},
        {"LeftFoot", "LeftLowerLeg", {0.0f, -0.42f, 0.0f}},
        {"RightUpperLeg", "Hips", {0.1f, -0.05f, 0.0f}},
        {"RightLowerLeg", "RightUpperLeg", {0.0f, -0.42f, 0.0f}},
        {"RightFoot", "RightLowerLeg", {0.0f, -0.42f, 0.0f}},
    };
    return bones;
}

int Skeleton::HumanoidBoneIndex(std::string_view name) {
    const auto& defs = HumanoidBones();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {
// Searches depth first, going through a child's whole subtree before its next sibling. The
// starting transform itself is not tested.
Transform* FindDescendant(Transform* t, std::string_view name) {
    for (Transform* c : t->children()) {
        if (c->name() == name) return c;
        if (Transform* d = FindDescendant(c, name)) return d;
    }
    return nullptr;
}
}  // namespace

void Skeleton::Build() {
    // Without a game object nothing is marked as built, so a later call tries again.
    if (built || !gameObject()) return;
    built = true;
    const auto& defs = HumanoidBones();
    boneTransforms.clear();
    boneTransforms.reserve(defs.size());
    for (const BoneDefinition& def : defs) {
        Transform* parent = transform();
        if (!def.parent.empty()) {
            // Sees only bones handled so far, which is why parents must precede children in the
            // table; a parent not found leaves the bone under the character root.
            for (size_t i = 0; i < boneTransforms.size(); ++i)
                if (defs[i].name == def.parent) parent = boneTransforms[i];
        }
        // Searches from the root, not from the parent, so a reused bone is found at any depth and
        // keeps its own place, position and layer. Only created bones get the rest position.
        Transform* bone = FindDescendant(transform(), def.name);
        if (!bone) {
            GameObject* go = world()->CreateGameObject(def.name, parent);
            go->SetLayer(gameObject()->layer());
            bone = go->transform();
            bone->SetLocalPosition(def.restPosition);
        }
        boneTransforms.push_back(bone);
    }
}

Transform* Skeleton::FindBone(std::string_view name) {
    Build();
    int i = HumanoidBoneIndex(name);
    // The size check covers a Build that returned early, when the list is still empty although the
    // name is known.
    return i >= 0 && static_cast<size_t>(i) < boneTransforms.size() ? boneTransforms[static_cast<size_t>(i)]
                                                                    : nullptr;
}

const std::vector<Transform*>& Skeleton::bones() {
    Build();
    return boneTransforms;
}
