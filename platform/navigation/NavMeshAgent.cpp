#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>

#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

bool NavMeshAgent::SetDestination(Vector3 target) {
    return system && system->SetAgentDestination(*this, target);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    return system && system->SetAgentPath(*this, path);
}

void NavMeshAgent::ResetPath() {
    if (system) system->ResetAgentPath(*this);
}

void NavMeshAgent::SetIsStopped(bool value) {
    if (stopped == value) return;
    stopped = value;
    if (system) system->AgentStoppedChanged(*this);
}

float NavMeshAgent::remainingDistance() const {
    if (!pathActive) return 0.0f;
    if (!remainingKnown && system) system->WorkOutRemaining(*this);
    // Arrival takes the last sliver short of the stop as reached (the crowd eases in on its goal and never
    // quite gets there), so an arrived agent reads as at its stop, never beyond it.
    return arrived ? std::min(cachedRemaining, stoppingDistance) : cachedRemaining;
}

bool NavMeshAgent::Warp(Vector3 position) {
    return system && system->PlaceAgent(*this, position, true);
}

void NavMeshAgent::OnEnable() {
    system = &NavigationSystem::Of(*world());
    system->AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (system) system->RemoveAgent(this);
    system = nullptr;
}

void NavMeshAgent::OnDestroy() {
    if (system) system->RemoveAgent(this);
    system = nullptr;
}
