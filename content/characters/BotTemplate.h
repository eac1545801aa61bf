#pragma once
// The arena bot: a fighter on the character core (capsule, animator, dressed body with its ragdoll, agent,
// overhead bar, attack ring) driven by the bot's state machine, with a name tag above its bar. The arenas
// instantiate it under their map's bot holder and give it its level range before it starts.
class EnemyManager;
class GameObject;
class InfoBG;
class World;
struct Template;

namespace BotTemplate {

// Height of the name tag over the feet, above the overhead bar.
inline constexpr float kTagHeight = 262.0f;
// The agent's top speed and the reach at which a bot stops walking and punches.
inline constexpr float kSpeed = 300.0f;
inline constexpr float kReach = 85.0f;

const Template& Get();
// The tag of a bot, or null.
InfoBG* NameTag(const EnemyManager& bot);

}  // namespace BotTemplate
