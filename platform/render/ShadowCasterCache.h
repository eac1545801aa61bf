#pragma once
// Sorts shadow casters into still ones, drawn once into a cached shadow map, and moving ones, drawn every
// frame. A caster joins the cached map after it has kept its place and mesh for kStillFrames frames; the map
// is drawn again when a member moves, leaves (hidden, destroyed, no longer casting) or a new one joins.
#include <cstdint>
#include <unordered_map>

#include "platform/runtime/Matrix4x4.h"

class ShadowCasterCache {
public:
    static constexpr uint64_t kStillFrames = 30;

    void BeginFrame();
    // True when the caster belongs in the cached map this frame.
    bool Classify(const void* caster, const Matrix4x4& world, uint64_t meshId, uint64_t meshVersion);
    // After every caster of the frame: true when the cached map no longer holds exactly this frame's members.
    bool EndFrame();
    // Forces the next EndFrame to ask for a new map (the light turned, the map was lost).
    void Invalidate() { dirty = true; }
    size_t MemberCount() const { return members; }

private:
    struct Entry {
        Matrix4x4 world;
        uint64_t meshId = 0, meshVersion = 0;
        uint64_t stillSince = 0, seen = 0;
        bool member = false;
    };
    std::unordered_map<const void*, Entry> entries;
    uint64_t frame = 0;
    size_t members = 0;
    bool dirty = true;
};
