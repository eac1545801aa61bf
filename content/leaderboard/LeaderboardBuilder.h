#pragma once
// The online rankings in the game scene: the client (LeaderboardsManager with its pictures and the
// developer's test-account tool), the leaderboard and profile panels, the head-up button that opens the
// leaderboard, and the connectivity watch.
class LeaderboardsManager;
class RectTransform;
class UIController;
class World;

namespace LeaderboardBuilder {

LeaderboardsManager* Build(World& world, RectTransform* canvasRoot, UIController* controller);

}  // namespace LeaderboardBuilder
