#pragma once
// What a training station looks like, so that each kind reads at phone size without words: Arms a
// punching bag hanging from a stand, Magic a training dummy with a target on its chest, Body a barbell on
// a rack beside a bench. Each kind's "weights" (one model per weight row, growing and changing colour with
// the row) are its bags, dummies and barbells. VIP stations stand on a gold mat under a "VIP" sign. Every
// station has its own camera view for training. Built in the station's frame: it faces +z, the hero
// trains at the hub's "EntryPoint" (z 140).
#include <vector>

#include "core/TypeTrainZone.h"

class Animator;
class GameObject;
class Transform;
class World;

namespace StationModels {

struct Parts {
    Animator* target = nullptr;          // the bag or dummy; none at Body stations
    Transform* lookAt = nullptr;         // what the hero faces while training
    std::vector<GameObject*> weights;    // index = weight id
    GameObject* weightParent = nullptr;  // Body: the barbell the hero lifts (the weights are under it)
    Transform* weightRest = nullptr;     // Body: where the barbell rests on its rack
    GameObject* cameraTrain = nullptr;   // the training view, hidden
};

// `weightRows` models, one per row of the kind's weight table.
Parts Build(World& world, GameObject* station, TypeTrainZone kind, bool vip, int weightRows);

}  // namespace StationModels
