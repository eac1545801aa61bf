#pragma once
// Walks its own object over the navigation mesh. Enabling places it on the nearest walkable point of any
// surface; it then follows a destination or a given path, steered around other agents and obstacles, and
// brakes to stop within stoppingDistance of the end. An agent at rest stays in the crowd as a fixed obstacle:
// others walk around it, and nothing pushes it. Motion is applied once per frame by the NavigationSystem,
// before Update.
#include <cstdint>

#include "platform/navigation/NavMeshPath.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class NavigationSystem;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;           // top speed, units per second
    float acceleration = 8.0f;    // units per second squared, speeding up and braking
    float angularSpeed = 120.0f;  // degrees per second the object turns towards its motion
    float stoppingDistance = 0.0f;
    float radius = 0.5f;  // for avoidance between agents
    float height = 2.0f;
    bool updatePosition = true;  // write the motion into the transform
    bool updateRotation = true;

    // Plans from the agent's position to the walkable point nearest `target`. False (and no path) when the
    // agent is not on a mesh or nothing connects; a partial path still counts.
    bool SetDestination(Vector3 target);
    // Follows a path made by NavMesh::CalculatePath. A path from another mesh, or one that no longer starts
    // where the agent is, is planned again towards its last corner.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Where it was last sent (the requested point, not the walkable one nearest it).
    Vector3 destination() const { return destinationPoint; }
    bool hasPath() const { return pathActive; }
    NavMeshPathStatus pathStatus() const { return status; }

    bool isStopped() const { return stopped; }
    // A stopped agent keeps its path and brakes; clearing it goes on along the path.
    void SetIsStopped(bool value);

    Vector3 velocity() const { return currentVelocity; }
    // Distance along the path to its end; 0 without a path. Once it has arrived it reads at most
    // stoppingDistance, so "remainingDistance() <= stoppingDistance" tells arrival.
    float remainingDistance() const;
    // The next corner the agent is heading for (its position when it has none).
    Vector3 steeringTarget() const { return steering; }
    Vector3 nextPosition() const { return simulatedPosition; }
    bool isOnNavMesh() const { return meshId != 0; }

    // Moves to the walkable point nearest `position` (on any surface) at once, dropping the path.
    bool Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system = nullptr;
    uint64_t meshId = 0;         // the loaded mesh it stands on; 0 when off every mesh
    int crowdIndex = -1;         // slot in that mesh's crowd while moving
    bool seekPlacement = false;  // enabled before any surface existed: keep trying
    bool pathActive = false;
    // Within stoppingDistance (plus a sliver of the radius) of the end, braking or parked. Moved farther
    // off, it walks back.
    bool arrived = false;
    bool stopped = false;
    // At rest in the crowd: others steer around it, and nothing pushes it off its spot.
    bool parked = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vector3 destinationPoint;
    Vector3 pathEnd;  // walkable end of the current path
    Vector3 simulatedPosition;
    // What the system last put into the transform, and the transform's version then: a newer version means
    // someone else may have moved it.
    Vector3 lastWritten;
    uint64_t writtenVersion = 0;
    Vector3 currentVelocity;
    Vector3 steering;
    // Exact when the end is among the crowd's next corners; else worked out on demand.
    mutable float cachedRemaining = 0.0f;
    mutable bool remainingKnown = true;
};
