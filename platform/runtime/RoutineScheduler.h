#pragma once
// The routines of one world: each runs at once up to its first wait, then the frame loop resumes it in the
// phase its wait names (Routine.h). A routine ends with its body, when stopped, or with its owner.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Routine.h"

class Component;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The new routine's id; 0 for an empty routine.
    uint64_t StartRoutine(Component* owner, Routine routine);
    void StopRoutine(uint64_t id);
    bool IsRoutineRunning(uint64_t id) const;
    void StopRoutinesOf(const Component* owner);
    size_t RoutineCount() const;

    // Resumes the routines whose wait ends in this phase of the frame.
    void ResumeRoutines(RoutineWait phase);
    // Frees the entries of routines that have ended.
    void CompactRoutines();
    // Destroys every routine frame without resuming it (world teardown).
    void Clear();

private:
    struct RoutineEntry;
    void Resume(RoutineEntry& e);
    void FinishRoutine(RoutineEntry& e);
    RoutineEntry* FindRoutine(uint64_t id) const;

    World& world;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    uint64_t nextRoutineId = 1;
    uint64_t phaseTick = 0;
};
