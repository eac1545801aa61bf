/*
 * Places tweens and callbacks on a timeline in seconds and plays it by moving each child to its
 * local time. The add methods fill items and keep length and lastStart up to date until the
 * sequence starts. Evaluate turns eased progress into a timeline time, and MoveTo brings the
 * children from current to it, forwards or backwards. Rewind prepares another pass when a loop
 * restarts.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Log.h"

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& child) const {
    const char* problem = nullptr;
    // Null is tested first, since the later tests read the child.
    if (!child)
        problem = "an empty tween";
    else if (started)
        problem = "a tween to a sequence that already started";
    else if (child.get() == this)
        problem = "a sequence to itself";
    else if (child->parent)
        problem = "a tween that already belongs to a sequence";
    else if (child->started)
        problem = "a tween that already started";
    else if (child->killed)
        problem = "a tween that was killed";
    if (problem) {
        Log::Warning("[tween] cannot add {}; ignored", problem);
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) {
    if (!CanAdd(child)) return false;
    if (child->loops < 0) {
        Log::Warning("[tween] an endless tween inside a sequence runs one cycle");
        child->loops = 1;
    }
    Item item;
    // The delay becomes part of the place: at 2 with a delay of 0.5 the child starts at 2.5. It is
    // then zeroed so it does not count twice, while lastStart stays 2 for Join.
    item.start = std::max(0.0, at) + std::max(0.0f, child->delay);
    item.length = child->FullDuration();
    item.tween = child;
    child->delay = 0.0f;
    child->parent = this;
    lastStart = std::max(0.0, at);
    length = std::max(length, item.start + item.length);
    items.push_back(std::move(item));
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& child) {
    if (!CanAdd(child)) return false;
    // Insert cuts an endless child to one cycle, so one cycle is the room to make. The shift must
    // come before the insert, or the new child would move too.
    double by =
        std::max(0.0f, child->delay) + (child->loops < 0 ? child->CycleDuration() : child->FullDuration());
    Shift(by);
    bool added = Insert(0.0, child);
    return added;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (started) {
        Log::Warning("[tween] cannot add a callback to a sequence that already started; ignored");
        return;
    }
    Item item;
    item.start = std::max(0.0, at);
    item.callback = std::move(callback);
    length = std::max(length, item.start);
    items.push_back(std::move(item));
}

// An interval counts as a step: a tween joined after it starts when the interval starts.
void SequenceCore::AppendInterval(double seconds) {
    if (started) return;
    lastStart = length;
    length += std::max(0.0, seconds);
}

void SequenceCore::PrependInterval(double seconds) {
    if (!started) Shift(std::max(0.0, seconds));
}

void SequenceCore::Shift(double by) {
    for (Item& item : items)
        item.start += by;
    length += by;
    lastStart += by;
}

void SequenceCore::Evaluate(float easedT, int64_t /*cycle*/) {
    double time = std::clamp(static_cast<double>(easedT), 0.0, 1.0) * length;
    // A new cycle of a restarting loop: finish the old one, put every child back to its start.
    if (lastCycle >= 0 && CurrentCycle() != lastCycle && loopType != LoopType::Yoyo) {
        // Finishing first fires callbacks still due in the old cycle; Rewind then sets current to
        // -1, so a callback at 0 fires again.
        MoveTo(length);
        Rewind();
    }
    lastCycle = CurrentCycle();
    MoveTo(time);
}

void SequenceCore::MoveTo(double time) {
    if (time >= current) {
        for (size_t i = 0; i < items.size() && !killed; ++i) {
            Item& item = items[i];
            if (item.callback) {
                // A callback fires when time passes it: one at 1 fires on a step from 0.5 to 1,
                // but not on the next from 1 to 1.5. Backward moves fire none.
                if (item.start > current && item.start <= time) Fire(item.callback, "sequence callback");
                continue;
            }
            TweenCore& child = *item.tween;
            if (child.killed || time < item.start) continue;
            if (child.TargetGone()) {
                child.KillSilently();
                continue;
            }
            double local = std::min(time - item.start, item.length);
            // The last test still visits a child that is already at its end but not yet completed.
            if (!child.started || child.Position() != local || (local >= item.length && !child.completed)) {
                child.GotoPosition(local);
            }
        }
    } else {
        // Going back in reverse order lets the earliest of several tweens on one property write
        // last.
        for (size_t i = items.size(); i-- > 0 && !killed;) {
            Item& item = items[i];
            if (item.callback) continue;
            TweenCore& child = *item.tween;
            if (child.killed || !child.started) continue;
            if (child.TargetGone()) {
                child.KillSilently();
                continue;
            }
            double local = std::clamp(time - item.start, 0.0, item.length);
            if (child.Position() != local) child.GotoPosition(local);
        }
    }
    current = time;
}

void SequenceCore::Rewind() {
    for (size_t i = items.size(); i-- > 0;) {
        Item& item = items[i];
        if (!item.tween || item.tween->killed || !item.tween->started || item.tween->TargetGone()) continue;
        item.tween->GotoPosition(0.0, true);
    }
    current = -1.0;
}

void SequenceCore::OnKilled(bool quiet) {
    for (Item& item : items) {
        if (!item.tween) continue;
        // A silent kill stays silent for the children.
        if (quiet)
            item.tween->KillSilently();
        else
            item.tween->Kill(false);
    }
}
