#pragma once
// The look of a timing meter at the bottom of the screen: a half-round dial of coloured bands and a
// pointer from the hub of the arc, with a hint under it. The punching machine's meter and the slap duel's
// power bar are built from it; the caller adds the component that swings the pointer.
#include <string>
#include <vector>

#include "platform/runtime/Color.h"

class RectTransform;
class Text;
class Transform;

namespace ArcMeter {

struct Band {
    std::string name;
    float low, high;  // degrees, counter-clockwise from straight up
    Color colour;
};

struct Parts {
    RectTransform* root = nullptr;  // named `name`, hidden
    Transform* pointer = nullptr;
    RectTransform* hub = nullptr;  // the centre of the arc
    Text* hint = nullptr;
};

// Bands are drawn in order, each over the ones before (widest first).
Parts Build(const std::string& name, RectTransform* parent, const std::vector<Band>& bands, std::string hint,
            float bottom);

}  // namespace ArcMeter
