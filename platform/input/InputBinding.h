#pragma once
// One source of an action's value: a control path, or a composite made of parts. Paths are canonical
// (see InputControls.h).
#include <string>
#include <vector>

#include "platform/runtime/Vector2.h"

// "2DVector" composites: DigitalNormalized gives unit length on diagonals (keys and sticks agree), Digital
// gives the raw sum (diagonals of length 1.41), Analog keeps part values as they are.
enum class Vector2CompositeMode { DigitalNormalized, Digital, Analog };

struct InputBindingPart {
    std::string part;  // "up", "down", "left", "right"
    std::string path;
};

struct InputBinding {
    std::string name;
    std::string path;       // plain bindings
    std::string composite;  // "2DVector" for composites, else empty
    Vector2CompositeMode mode = Vector2CompositeMode::DigitalNormalized;
    std::vector<InputBindingPart> parts;

    bool isComposite() const { return !composite.empty(); }
};
