/*
 * Turns a skeleton into a ragdoll by walking a table of body parts, giving each bone a collider
 * and a rigid body and joining it to the bone above. The bodies start kinematic, so they follow
 * the animated bones until something releases them. Build also hands the ToggleRagdoll to the
 * skin, stops the bones colliding with each other and hangs the skin's objects under the hips.
 * SetUpCollisions is the separate step for a whole world.
 */
#include "content/characters/RagdollBuilder.h"

#include <string>
#include <vector>

#include "combat/ToggleRagdoll.h"
#include "combat/skins/CharacterSkinManager.h"
#include "content/characters/CharacterWorldScale.h"
#include "platform/animation/Skeleton.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace RagdollBuilder {

namespace {
enum class Shape { Box, Sphere, Capsule };

// In the bone's own space, in metres (the model's scale brings them to world size).
struct Part {
    // Looked up by name in the skeleton, so it must match a bone's name exactly.
    const char* bone;
    const char* joinedTo;  // the body above; none for the hips
    Shape shape;
    Vector3 center;
    Vector3 size;  // box: edges; sphere: x radius; capsule: x radius, y height, z axis (0 x, 1 y, 2 z)
    float mass;
    Vector3 twistAxis;  // along the limb
    Vector3 swingAxis;
    // The twist is used both ways: 20 allows -20 to +20 around the twist axis.
    float twist, swing1, swing2;  // degrees
};

const Vector3 kUp(0, 1, 0), kDown(0, -1, 0), kLeft(-1, 0, 0), kRight(1, 0, 0), kForward(0, 0, 1);

// The order matters: a bone must come after the one it is joined to, because Build looks for that
// bone's Rigidbody while making the joint. The capsules' heights include their round ends: an
// upper leg, centred at -0.21 and 0.46 long, reaches from 0.02 above its joint to 0.44 below it.
const Part kParts[] = {
    {"Hips", nullptr, Shape::Box, {0, 0.0f, 0}, {0.3f, 0.2f, 0.2f}, 8, kUp, kForward, 0, 0, 0},
    {"Spine", "Hips", Shape::Box, {0, 0.2f, 0}, {0.34f, 0.42f, 0.22f}, 10, kUp, kForward, 20, 30, 30},
    {"Head", "Spine", Shape::Sphere, {0, 0.08f, 0.01f}, {0.14f, 0, 0}, 4, kUp, kForward, 40, 40, 40},
    {"LeftUpperArm",
     "Spine",
     Shape::Capsule,
     {-0.14f, 0, 0},
     {0.055f, 0.34f, 0},
     2,
     kLeft,
     kForward,
     30,
     80,
     80},
    {"LeftLowerArm",
     "LeftUpperArm",
     Shape::Capsule,
     {-0.15f, 0, 0},
     {0.05f, 0.36f, 0},
     1.5f,
     kLeft,
     kUp,
     20,
     80,
     10},
    {"RightUpperArm",
     "Spine",
     Shape::Capsule,
     {0.14f, 0, 0},
     {0.055f, 0.34f, 0},
     2,
     kRight,
     kForward,
     30,
     80,
     80},
    {"RightLowerArm",
     "RightUpperArm",
     Shape::Capsule,
     {0.15f, 0, 0},
     {0.05f, 0.36f, 0},
     1.5f,
     kRight,
     kUp,
     20,
     80,
     10},
    {"LeftUpperLeg",
     "Hips",
     Shape::Capsule,
     {0, -0.21f, 0},
     {0.075f, 0.46f, 1},
     4,
     kDown,
     kForward,
     15,
     60,
     30},
    {"LeftLowerLeg",
     "LeftUpperLeg",
     Shape::Capsule,
     {0, -0.24f, 0.02f},
     {0.065f, 0.5f, 1},
     3,
     kDown,
     kRight,
     10,
     70,
     5},
    {"RightUpperLeg",
     "Hips",
     Shape::Capsule,
     {0, -0.21f, 0},
     {0.075f, 0.46f, 1},
     4,
     kDown,
     kForward,
     15,
     60,
     30},
    {"RightLowerLeg",
     "RightUpperLeg",
     Shape::Capsule,
     {0, -0.24f, 0.02f},
     {0.065f, 0.5f, 1},
     3,
     kDown,
     kRight,
     10,
     70,
     5},
};

// Reads the part's size according to its shape and returns the common base type, so that Build can
// keep all the colliders in one list.
Collider* AddCollider(GameObject& bone, const Part& part) {
    switch (part.shape) {
        case Shape::Box: {
            auto* box = bone.AddComponent<BoxCollider>();
            box->center = part.center;
            box->size = part.size;
            return box;
        }
        case Shape::Sphere: {
            auto* sphere = bone.AddComponent<SphereCollider>();
            sphere->center = part.center;
            sphere->radius = part.size.x;
            return sphere;
        }
        // Capsules are handled after the switch, so every path through the function ends in a
        // return.
        case Shape::Capsule:
            break;
    }
    auto* capsule = bone.AddComponent<CapsuleCollider>();
    capsule->center = part.center;
    capsule->radius = part.size.x;
    capsule->height = part.size.y;
    // The axis index is stored as a float in the size: 0 lays an arm's capsule along x, 1 a leg's
    // along y.
    capsule->direction = static_cast<int>(part.size.z);
    return capsule;
}
}  // namespace

ToggleRagdoll* Build(Skeleton& skeleton, CharacterSkinManager& skin) {
    GameObject* model = skeleton.gameObject();
    Transform* hips = skeleton.FindBone("Hips");
    auto* ragdoll = model->AddComponent<ToggleRagdoll>();
    skin.toggleRagdoll = ragdoll;
    // May be null when the skeleton has no hips; the reparenting at the end is then skipped.
    ragdoll->followPos = hips;
    // Gathered for the pair loop near the end, which takes each pair once: all 11 parts give 11 *
    // 10 / 2 = 55 pairs.
    std::vector<Collider*> bones;
    for (const Part& part : kParts) {
        Transform* bone = skeleton.FindBone(part.bone);
        // A missing bone does not stop the build, but the parts joined to it lose their joint too:
        // without "Spine", the head and both upper arms get bodies that are joined to nothing.
        if (!bone) {
            Log::Error("[combat] ragdoll of '{}': the skeleton has no bone '{}'; it goes without a body",
                       model->name(), part.bone);
            continue;
        }
        bones.push_back(AddCollider(*bone->gameObject(), part));
        auto* body = bone->gameObject()->AddComponent<Rigidbody>();
        body->mass = part.mass;
        body->drag = 0.05f;
        body->angularDrag = 0.5f;
        // While kinematic, a body is moved by its bone's transform and not by forces, so the
        // animation keeps control of the pose.
        body->isKinematic = true;
        body->useGravity = false;
        CharacterWorldScale::ScaleSleepThresholds(*body);
        // Wrapping the name in a string compares the characters; two plain pointers would be
        // compared by address.
        if (std::string(part.bone) == "Spine") ragdoll->spine = body;
        // The hips are the root of the joint chain: they already have their collider and body and
        // need no joint.
        if (!part.joinedTo) continue;
        Transform* above = skeleton.FindBone(part.joinedTo);
        // Finds the body only if the upper bone was handled in an earlier round of this loop.
        Rigidbody* aboveBody = above ? above->gameObject()->GetComponent<Rigidbody>() : nullptr;
        if (!aboveBody) {
            Log::Error("[combat] ragdoll of '{}': bone '{}' has no body to join '{}' to", model->name(),
                       part.joinedTo, part.bone);
            continue;
        }
        // The joint sits on the lower bone and points up to its parent, so each bone has at most
        // one joint of its own, while the spine can hold the head and both arms.
        auto* joint = bone->gameObject()->AddComponent<CharacterJoint>();
        joint->connectedBody = aboveBody;
        joint->axis = part.twistAxis;
        joint->swingAxis = part.swingAxis;
        joint->lowTwistLimit = -part.twist;
        joint->highTwistLimit = part.twist;
        joint->swing1Limit = part.swing1;
        joint->swing2Limit = part.swing2;
        // Half the solver's rounds: a thrown body's joints then give under a centimetre on average.
        joint->solverIterations = 5;
    }
    // The bones do not collide with each other: the joints' limits keep the limbs in a body's range, and
    // the pairs a lying body's overlapping bones make would cost the narrow phase every step.
    for (size_t i = 0; i < bones.size(); ++i)
        for (size_t k = i + 1; k < bones.size(); ++k)
            bones[i]->IgnoreCollision(bones[k]);
    // The skin hangs below the hips: hiding them hides the body. Skinning follows the bones wherever
    // the meshes' own objects are.
    if (hips) {
        // The false keeps the local position, rotation and scale, so the object is placed anew
        // relative to the hips instead of staying where it was in the world.
        if (skin.skinHolder) skin.skinHolder->SetParent(hips, false);
        if (skin.baseSkinned) skin.baseSkinned->transform()->SetParent(hips, false);
    }
    return ragdoll;
}

void SetUpCollisions(World& world) {
    // A fighter's capsule encloses its own bones, so without this, colliders on the ragdoll layer
    // would be pushed out of it. It also lets standing characters pass through fallen bodies.
    PhysicsSystem::Of(world).IgnoreLayerCollision(Layers::Ragdoll, Layers::Character, true);
}

}  // namespace RagdollBuilder
