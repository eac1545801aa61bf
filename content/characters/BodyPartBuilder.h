#pragma once
// Turns authored part models into mesh objects on the bones of a built skeleton. Shapes are in skeleton
// units (metres) relative to their bone; the skeleton's own scale brings them to world size.
#include <vector>

#include "core/data/BodyPartModel.h"

class GameObject;
class Skeleton;

namespace BodyPartBuilder {

// One object per shape, named after the part, under the shape's bone. A shape naming an unknown bone or
// shape kind is logged with the part's name and left out. Returns the objects made.
std::vector<GameObject*> Attach(Skeleton& skeleton, const BodyPartModel& part);

// Skin-coloured head, neck, upper arms and shins: what the clothing parts leave bare.
BodyPartModel BareBody();

}  // namespace BodyPartBuilder
