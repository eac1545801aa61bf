#pragma once
// The tutorial's authored parts: the step list's boss overlay with its instruction pages, the guide line,
// the finger on the training panel's upgrade button and the places the line leads to.
#include <string_view>

class GameObject;
class RectTransform;

namespace TutorialBuilder {
inline constexpr std::string_view kOverlay = "TutorialBossPages";
// The boss overlay with pages 0 to 2 and the tap hint as its children, on `parent`; hidden.
GameObject* BuildBossPages(RectTransform* parent);
}  // namespace TutorialBuilder
