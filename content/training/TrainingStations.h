#pragma once
// Makes the hub's training machines usable: a trigger volume and a TrainingZoneTrigger on every station
// under the hub's "Stations" (kind from its name: "Arms1", "VipMagic"...), the lifted weight of the Body
// stations, and the hero's magic projectiles and weight holder.
class GameObject;
class PlayerManager;
class World;

namespace TrainingStations {

inline constexpr const char* kProjectile = "KiProjectile";
inline constexpr const char* kProjectileVip = "KiProjectileVip";

// Stations that already have their trigger are left as they are, so a second call changes nothing. Call
// after the hub and the hero are built; `hero` may be null (the stations are still made usable).
void Build(World& world, GameObject* hub, PlayerManager* hero);

}  // namespace TrainingStations
