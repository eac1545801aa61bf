#pragma once
// One primitive of a part model, placed on a bone of the shared humanoid skeleton. The content layer
// turns it into a mesh. Units: the body is about 180 tall.
#include <optional>
#include <string>

#include "platform/runtime/Color.h"
#include "platform/runtime/Vector3.h"

struct BodyShape {
    std::string shape;  // "box", "sphere", "capsule", "cylinder" or "ring"
    std::string bone;   // skeleton bone name ("Head", "LeftHand", ...; "Root" for pets)
    Vector3 position;   // centre relative to the bone
    Vector3 size;       // full extents; diameters for round shapes
    Vector3 rotation;   // Euler degrees
    Color color;
    std::optional<Color> emission;  // glow, for parts that shine
};
