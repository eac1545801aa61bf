/*
 * Tracks casters by address between BeginFrame and EndFrame, with Classify called for each caster
 * in between. Changes of membership set dirty, which EndFrame returns and resets.
 */
#include "platform/render/ShadowCasterCache.h"

#include <cstring>

void ShadowCasterCache::BeginFrame() {
    ++frame;
}

bool ShadowCasterCache::Classify(const void* caster, const Matrix4x4& world, uint64_t meshId,
                                 uint64_t meshVersion) {
    auto [it, fresh] = entries.try_emplace(caster);
    Entry& e = it->second;
    bool moved = fresh || std::memcmp(e.world.m, world.m, sizeof world.m) != 0 || e.meshId != meshId ||
                 e.meshVersion != meshVersion;
    if (moved) {
        if (e.member) {
            e.member = false;
            --members;
            dirty = true;
        }
        e.world = world;
        e.meshId = meshId;
        e.meshVersion = meshVersion;
        // Restarts the wait: a caster last changed at frame 10 joins at frame 40, when 40 - 10
        // reaches kStillFrames.
        e.stillSince = frame;
    } else if (!e.member && frame - e.stillSince >= kStillFrames) {
        e.member = true;
        ++members;
        dirty = true;
    }
    e.seen = frame;
    return e.member;
}

bool ShadowCasterCache::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        // Casters not classified this frame are dropped, and returning ones start fresh.
        if (it->second.seen == frame) {
            ++it;
            continue;
        }
        if (it->second.member) {
            --members;
            dirty = true;
        }
        it = entries.erase(it);
    }
    bool redraw = dirty;
    dirty = false;
    return redraw;
}
