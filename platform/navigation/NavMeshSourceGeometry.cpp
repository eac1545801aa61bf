/*
 * Gathers meshes, boxes and quads into one vertex list and one index list, and hashes the result.
 * Each adder notes the vertex count before appending and shifts its indices by it. The hash
 * follows list order, so the same pieces added in another order give another value.
 */
#include "platform/navigation/NavMeshSourceGeometry.h"

#include <cstring>

namespace {
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash and returns it updated, so calls can be chained over several buffers.
uint64_t HashBytes(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
    return h;
}
}  // namespace

void NavMeshSourceGeometry::Append(const std::vector<Vector3>& meshVertices,
                                   const std::vector<int>& meshIndices) {
    const int base = static_cast<int>(vertices.size());
    const int count = static_cast<int>(meshVertices.size());
    vertices.insert(vertices.end(), meshVertices.begin(), meshVertices.end());
    // Leftover indices that do not fill a triangle are ignored. Adding 2 to t, rather than
    // subtracting from the size, avoids wrapping on an empty list.
    for (size_t t = 0; t + 2 < meshIndices.size(); t += 3) {
        int a = meshIndices[t], b = meshIndices[t + 1], c = meshIndices[t + 2];
        // Checked against this mesh's own count, so an index cannot reach vertices appended
        // earlier.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices.push_back(base + a);
        indices.push_back(base + b);
        indices.push_back(base + c);
    }
}

void NavMeshSourceGeometry::AddBox(Vector3 center, Vector3 size) {
    const Vector3 h = size * 0.5f;
    const int base = static_cast<int>(vertices.size());
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i)
        vertices.push_back(center +
                           Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Each face as a quad a-b-c-d, clockwise seen from outside.
    static constexpr int faces[6][4] = {
        {2, 6, 7, 3},  // top (+y)
        {0, 1, 5, 4},  // bottom (-y)
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    for (const auto& f : faces) {
        // Splits the quad into a-b-c and a-c-d, which keep its winding. For the top, 2-6-7 runs
        // along +z and then +x, and z cross x points up.
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
            indices.push_back(base + k);
    }
}

void NavMeshSourceGeometry::AddQuad(Vector3 center, float sizeX, float sizeZ) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(center + Vector3(-hx, 0, -hz));
    vertices.push_back(center + Vector3(-hx, 0, hz));
    vertices.push_back(center + Vector3(hx, 0, hz));
    vertices.push_back(center + Vector3(hx, 0, -hz));
    for (int k : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + k);
}

uint64_t NavMeshSourceGeometry::Hash() const {
    uint64_t h = kFnvOffset;
    // The counts go first, so the hash also depends on where vertices end and indices begin.
    const uint64_t counts[2] = {vertices.size(), indices.size()};
    h = HashBytes(h, counts, sizeof(counts));
    for (const Vector3& v : vertices) {
        const float xyz[3] = {v.x, v.y, v.z};
        h = HashBytes(h, xyz, sizeof(xyz));
    }
    if (!indices.empty()) h = HashBytes(h, indices.data(), indices.size() * sizeof(int));
    return h;
}
