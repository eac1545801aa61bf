/*
 * Owns coroutine frames and moves each from one wait to the next. Starting a routine runs it at
 * once through Resume, which records when it suspended; ResumeRoutines later compares that record
 * and the promise's wait with the current phase. Nested routines are entries of their own, linked
 * to their parent by id. FinishRoutine ends an entry and wakes its parent, but the entry stays in
 * the list until CompactRoutines, so pointers held further up the call stack stay usable.
 */
#include "platform/runtime/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/runtime/Component.h"
#include "platform/runtime/World.h"

struct RoutineScheduler::RoutineEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::shared_ptr<Lifetime> ownerLife;
    Routine::Handle handle;
    uint64_t parentId = 0;
    uint64_t childId = 0;
    // Set by FinishRoutine on the child's side; tells a parent waiting on Child that it may go on.
    bool childDone = false;
    int suspendFrame = 0;
    // Value of phaseTick at the last suspension; keeps a routine from being resumed twice in one
    // EndOfFrame or FixedStep pass.
    uint64_t suspendTick = 0;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

RoutineScheduler::RoutineScheduler(World& owner) : world(owner) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& r : routines)
        if (r->handle) r->handle.destroy();
    routines.clear();
}

uint64_t RoutineScheduler::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId++;
    e->owner = owner;
    e->ownerLife = owner ? owner->lifetime() : nullptr;
    e->handle = routine.Release();
    RoutineEntry* raw = e.get();
    routines.push_back(std::move(e));
    // The body may start more routines and make the vector reallocate; raw stays valid because
    // entries are held by unique_ptr. The id is returned even if the routine has already ended.
    Resume(*raw);
    return raw->id;
}

RoutineScheduler::RoutineEntry* RoutineScheduler::FindRoutine(uint64_t id) const {
    for (auto& r : routines)
        if (r->id == id && !r->done) return r.get();
    return nullptr;
}

void RoutineScheduler::Resume(RoutineEntry& e) {
    // Loops while a nested routine finishes at once, so `co_await Child()` with no wait costs no frame.
    for (;;) {
        if (e.done) return;
        if (e.ownerLife && !e.ownerLife->alive) {
            FinishRoutine(e);
            return;
        }
        auto& promise = e.handle.promise();
        // The old wait is cleared first, so what the promise holds after the resume was set by
        // this run of the body.
        promise.wait = RoutineWait::None;
        promise.predicate = nullptr;
        e.running = true;
        GameObject* object = e.owner ? e.owner->gameObject() : nullptr;
        world.Guard(object, "routine", [&] { e.handle.resume(); });
        e.running = false;
        if (promise.error) {
            // The body's exception, logged as if it had crossed the resume.
            world.Guard(object, "routine", [&] { std::rethrow_exception(promise.error); });
            // The error lives in the coroutine frame, so it is logged and cleared before
            // FinishRoutine destroys that frame.
            promise.error = nullptr;
            FinishRoutine(e);
            return;
        }
        if (e.stopRequested || e.handle.done()) {
            FinishRoutine(e);
            return;
        }
        e.suspendFrame = world.time.frameCount;
        e.suspendTick = phaseTick;
        if (promise.wait != RoutineWait::Child) return;
        Routine::Handle child = promise.pendingChild;
        promise.pendingChild = nullptr;
        e.childDone = false;
        auto c = std::make_unique<RoutineEntry>();
        c->id = nextRoutineId++;
        c->owner = e.owner;
        c->ownerLife = e.ownerLife;
        c->handle = child;
        c->parentId = e.id;
        // Both links are in place before the child runs, because it may finish inside the Resume
        // below and must find its parent.
        e.childId = c->id;
        RoutineEntry* childRaw = c.get();
        routines.push_back(std::move(c));
        Resume(*childRaw);
        // A child still waiting leaves the parent suspended for ResumeRoutines to pick up; one
        // that ended at once sends the loop round to resume the parent.
        if (!e.childDone || e.done) return;
    }
}

void RoutineScheduler::FinishRoutine(RoutineEntry& e) {
    if (e.done) return;
    // Marked first so that FindRoutine skips this entry while its child, finishing below, looks
    // for its parent.
    e.done = true;
    if (e.running) {
        // Stopped from inside its own body: the frame is destroyed once the body suspends.
        e.stopRequested = true;
        // The entry must stay live until Resume sees stopRequested after the body suspends; a
        // running frame cannot be destroyed.
        e.done = false;
        return;
    }
    if (e.handle) {
        Routine::Handle h = e.handle;
        // Cleared before destroy, which runs the destructors of the body's locals.
        e.handle = nullptr;
        h.destroy();
    }
    // Ending a parent ends its nested routine too. Ending only the child counts as its completion,
    // so the parent goes on.
    if (e.childId)
        if (RoutineEntry* child = FindRoutine(e.childId)) FinishRoutine(*child);
    if (e.parentId)
        if (RoutineEntry* parent = FindRoutine(e.parentId))
            if (parent->childId == e.id) {
                parent->childDone = true;
                parent->childId = 0;
            }
}

void RoutineScheduler::ResumeRoutines(RoutineWait phase) {
    ++phaseTick;
    const uint64_t tick = phaseTick;
    // Routines added during this pass lie beyond count and are not visited by this loop.
    const size_t count = routines.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry* e = routines[i].get();
        if (e->done || e->running) continue;
        const auto& p = e->handle.promise();
        bool ready = false;
        if (phase == RoutineWait::Frame) {
            // Timed and conditional waits also need a later frame, so Seconds(0) still waits one
            // frame.
            const bool nextFrame = world.time.frameCount > e->suspendFrame;
            switch (p.wait) {
                case RoutineWait::Frame:
                    ready = nextFrame;
                    break;
                case RoutineWait::Seconds:
                    ready = nextFrame && world.time.time + TimeState::kEpsilon >= p.until;
                    break;
                case RoutineWait::RealSeconds:
                    ready = nextFrame && world.time.unscaledTime + TimeState::kEpsilon >= p.until;
                    break;
                case RoutineWait::Until: {
                    if (!nextFrame) break;
                    bool result = false;
                    world.Guard(e->owner ? e->owner->gameObject() : nullptr, "routine condition",
                                [&] { result = p.predicate && p.predicate(); });
                    ready = result;
                    break;
                }
                case RoutineWait::Child:
                    ready = e->childDone;
                    break;
                default:
                    break;
            }
        } else if (p.wait == phase) {
            // A routine that reaches this same wait during pass 8 is stamped 8 and becomes ready
            // in pass 9.
            ready = e->suspendTick < tick;
        }
        if (ready) Resume(*e);
    }
    // A parent whose nested routine ended in this pass goes on in the same pass, like a plain call would.
    for (bool resumed = true; resumed;) {
        resumed = false;
        for (size_t i = 0; i < routines.size(); ++i) {
            RoutineEntry* e = routines[i].get();
            if (e->done || e->running || !e->childDone || e->handle.promise().wait != RoutineWait::Child)
                continue;
            Resume(*e);
            resumed = true;
        }
    }
    // Erasing waits until both walks are over, since it shifts the indexes they use.
    CompactRoutines();
}

void RoutineScheduler::CompactRoutines() {
    routines.erase(
        std::remove_if(routines.begin(), routines.end(),
                       [](const std::unique_ptr<RoutineEntry>& r) { return r->done && !r->running; }),
        routines.end());
}

void RoutineScheduler::StopRoutine(uint64_t id) {
    if (RoutineEntry* e = FindRoutine(id)) FinishRoutine(*e);
}

bool RoutineScheduler::IsRoutineRunning(uint64_t id) const {
    RoutineEntry* e = FindRoutine(id);
    // A routine stopped from inside its own body counts as ended although its frame still exists.
    return e && !e->stopRequested;
}

void RoutineScheduler::StopRoutinesOf(const Component* owner) {
    for (size_t i = 0; i < routines.size(); ++i) {
        RoutineEntry* e = routines[i].get();
        // Nested routines carry their parent's owner, so they match here as well.
        if (!e->done && e->owner == owner) FinishRoutine(*e);
    }
}

// A parent waiting on a nested routine counts as two.
size_t RoutineScheduler::RoutineCount() const {
    size_t n = 0;
    for (auto& r : routines)
        if (!r->done && !r->stopRequested) ++n;
    return n;
}
