#pragma once
// The banner that celebrates a new pair of hands: a gold ribbon across the screen that slides in from the
// left, rests and leaves to the right. Built hidden; the skin manager shows it two seconds after the hand
// changes.
class GameObject;
class RectTransform;

namespace NewHandBanner {
inline constexpr const char* kTitle = "解锁新手臂！";
inline constexpr const char* kSubtitle = "攻击力提升";
// Builds the banner under the main interface node and returns its root (hidden).
GameObject* Build(RectTransform* mainUI);
}  // namespace NewHandBanner
