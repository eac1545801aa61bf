#pragma once
// The humanoid bone hierarchy every character shares, built as child Transforms of the character so
// parts (hands, skins, weights) attach by bone name and the renderer draws what the animator posed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

class Skeleton : public Component {
public:
    struct BoneDefinition {
        std::string name;
        std::string parent;    // empty: child of the character root
        Vector3 restPosition;  // local, for a character about 1.8 units tall
    };
    // Parents before children.
    static const std::vector<BoneDefinition>& HumanoidBones();
    // Position in HumanoidBones(), or -1: lets skinned meshes list their bones by index.
    static int HumanoidBoneIndex(std::string_view name);

    // Creates the bone objects (reusing children that already carry a bone's name). Runs by itself at
    // the first FindBone or at Awake; templates call it to attach parts while they are being built.
    void Build();
    bool isBuilt() const { return built; }

    // nullptr for a name that is not a bone.
    Transform* FindBone(std::string_view name);
    // In HumanoidBones() order.
    const std::vector<Transform*>& bones();

    void Awake() override { Build(); }

private:
    std::vector<Transform*> boneTransforms;
    bool built = false;
};
