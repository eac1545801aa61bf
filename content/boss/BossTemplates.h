#pragma once
// The eight boss templates, one per boss row: the fighter parts of every character, the boss's five
// combat components and a body of its own (BossLooks), scaled up with its reach and its skill.
#include <vector>

#include "platform/runtime/Template.h"

namespace BossTemplates {

inline constexpr int kCount = 8;
inline constexpr float kSpeed = 260.0f;  // the agent's top speed, units per second

// Template of boss id (its look's skill is the boss row's); built and registered on first use.
const Template& Get(int id);
std::vector<Template> All();
// The preview model of the entry panel: the same body, with no fighting parts.
const Template& Preview(int id);

}  // namespace BossTemplates
