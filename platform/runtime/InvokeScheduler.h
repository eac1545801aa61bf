#pragma once
// The delayed calls of one world (Component::Invoke, InvokeRepeating), on scaled time, run once a frame in
// the order they were scheduled.
#include <functional>
#include <memory>
#include <vector>

class Component;
class World;
struct InvokeKey;

class InvokeScheduler {
public:
    explicit InvokeScheduler(World& world);
    ~InvokeScheduler();
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    void ScheduleInvoke(Component* owner, InvokeKey key, std::function<void()> fn, float delay, float repeat);
    // key null: every call of the owner.
    void CancelInvokes(const Component* owner, const InvokeKey* key);
    bool IsInvoking(const Component* owner, const InvokeKey* key) const;

    // Runs the calls that are due; drops those of destroyed owners and those that are done.
    void RunInvokes();
    void Clear();

private:
    struct InvokeEntry;

    World& world;
    std::vector<std::unique_ptr<InvokeEntry>> invokes;
};
