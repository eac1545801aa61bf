#pragma once
// A boss's animator driver: the base's.
#include "combat/CharacterAnimatorManager.h"

class BossAnimatorManager : public CharacterAnimatorManager {};
