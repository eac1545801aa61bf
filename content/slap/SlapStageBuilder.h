#pragma once
// The slap duel: its manager with the ladder and odds rows, the stage (a raised platform in a hall with a
// crowd on stands around it, spot lights, the two fighters and the two camera views), the live preview
// behind the entry panel, the duel display (both hit point bars, the power bar, the tap button, the hit
// label) and the entry and result panels. The hub's slap marker opens the entry panel.
class SlapManager;
struct GameSceneParts;

namespace SlapStageBuilder {

inline constexpr const char* kName = "slap-stage";

SlapManager* Build(GameSceneParts& parts);

}  // namespace SlapStageBuilder
