/*
 * Numbers meshes and edits their geometry. RecalculateNormals and Append finish with MarkChanged;
 * code that writes the public arrays directly has to call it itself, or the version stays the
 * same.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

Mesh::Mesh() {
    // Atomic, so meshes constructed on different threads still get distinct ids, starting at 1.
    static std::atomic<uint64_t> counter{0};
    meshId = ++counter;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise from the front in a left-handed space: (b - a) x (c - a) points to the front.
        Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is not normalised yet: its length is twice the triangle's area, so
        // larger triangles weigh more in a shared vertex's normal.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals)
        n = n.normalized();
    MarkChanged();
}

Bounds Mesh::bounds() const {
    if (vertices.empty()) return {};
    Vector3 mn = vertices.front(), mx = mn;
    for (auto& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    for (uint32_t i : triangles)
        if (i >= vertices.size()) return false;
    if (!normals.empty() && normals.size() != vertices.size()) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!boneWeights.empty() && boneWeights.size() != vertices.size()) return false;
    return true;
}

void Mesh::Append(const Mesh& o, const Matrix4x4& m) {
    // Taken before the vertices grow: with 8 vertices here, index 2 of the other mesh becomes 10.
    auto base = static_cast<uint32_t>(vertices.size());
    for (auto& v : o.vertices)
        vertices.push_back(m.MultiplyPoint3x4(v));
    for (size_t i = 0; i < o.vertices.size(); ++i) {
        // The new entries line up only if normals and uv already had one entry per vertex.
        normals.push_back(i < o.normals.size() ? m.MultiplyVector(o.normals[i]).normalized() : Vector3::up());
        uv.push_back(i < o.uv.size() ? o.uv[i] : Vector2{});
    }
    for (uint32_t t : o.triangles)
        triangles.push_back(base + t);
    MarkChanged();
}
