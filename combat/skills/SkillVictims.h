#pragma once
// Who a skill's area strikes: a collider on the layer "Character" whose character is not the caster and
// stands (neither dead nor knocked down). Invincibility does not protect from skills.
#include "platform/runtime/Ref.h"

class CharacterManager;
class Collider;

namespace SkillVictims {

// The character struck through `collider`, or null (a collider gone, on another layer, without a
// character, the caster's own, or a character down or being removed).
CharacterManager* Of(const Ref<Collider>& collider, const CharacterManager* caster);

}  // namespace SkillVictims
