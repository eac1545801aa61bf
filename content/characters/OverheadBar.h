#pragma once
// The bar over a fighter's head (CharacterCanvas): a world canvas on a child of the root with the hit
// point bar and its number, the mana bar, the fighter's attack, and for bosses a name line.
class CharacterCanvas;
class GameObject;

namespace OverheadBar {

inline constexpr float kHeight = 215.0f;  // above the feet

// withName: a name line above the bar (bosses).
CharacterCanvas* Build(GameObject& root, bool withName = false);

}  // namespace OverheadBar
