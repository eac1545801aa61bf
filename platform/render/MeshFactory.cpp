/*
 * Builds each shape by appending vertices and index triples to a fresh mesh. BoxFace grids serve
 * the box shapes, Revolve sweeps a profile around the y axis for the round ones, and Disc closes
 * cylinder and cone ends, while Ring, Plane and Extrude lay out flat faces themselves. Pieces note
 * the vertex count before adding their own, so several can share one mesh. Where pieces meet,
 * vertices are duplicated so that each side can carry its own normal.
 */
#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Mathf.h"

namespace {

// A full turn in radians, so kTau / 4 is a right angle.
constexpr float kTau = 6.28318530718f;

MeshPtr NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

// Grows the three attribute arrays together, which keeps them equally long as Mesh::IsValid
// requires, and returns the new vertex's index.
uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A quad given bottom-left, top-left, top-right, bottom-right as seen from its front.
void Quad(Mesh& m, uint32_t bl, uint32_t tl, uint32_t tr, uint32_t br) {
    m.triangles.insert(m.triangles.end(), {bl, tl, tr, bl, tr, br});
}

// One subdivided face of a box: normal n, up v; right is n x v (left-handed).
void BoxFace(Mesh& m, Vector3 n, Vector3 v, Vector3 half, int div) {
    Vector3 u = Vector3::Cross(n, v);
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= div; ++j)
        for (int i = 0; i <= div; ++i) {
            // a and b run from -1 to 1 across the face: div = 2 gives -1, 0 and 1.
            float a = -1.0f + 2.0f * i / div, b = -1.0f + 2.0f * j / div;
            // The sum is a point on a cube reaching from -1 to 1; scaling by half, axis by axis,
            // stretches it to the box.
            Vector3 p = Vector3::Scale(n + u * a + v * b, half);
            AddVertex(m, p, n, {static_cast<float>(i) / div, static_cast<float>(j) / div});
        }
    for (int j = 0; j < div; ++j)
        for (int i = 0; i < div; ++i) {
            // A row holds div + 1 vertices, so adding div + 1 moves one row up: with div = 2 and
            // base 0 the first quad is 0, 3, 4, 1.
            uint32_t bl = base + j * (div + 1) + i;
            Quad(m, bl, bl + div + 1, bl + div + 2, bl + 1);
        }
}

void AllBoxFaces(Mesh& m, Vector3 half, int div) {
    BoxFace(m, {0, 0, -1}, {0, 1, 0}, half, div);
    BoxFace(m, {0, 0, 1}, {0, 1, 0}, half, div);
    BoxFace(m, {1, 0, 0}, {0, 1, 0}, half, div);
    BoxFace(m, {-1, 0, 0}, {0, 1, 0}, half, div);
    // Top and bottom take their up direction along z, because y is parallel to their normals and
    // the cross product in BoxFace would be zero.
    BoxFace(m, {0, 1, 0}, {0, 0, 1}, half, div);
    BoxFace(m, {0, -1, 0}, {0, 0, -1}, half, div);
}

// Rings of (radius, y, normal radial part, normal y) swept around the y axis, joined bottom to top.
struct RingSpec {
    // nr and ny need not have unit length, since Revolve normalises the result; v is the texture
    // coordinate along the profile.
    float radius, y, nr, ny, v;
};
void Revolve(Mesh& m, const std::vector<RingSpec>& rings, int segments) {
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (auto& r : rings)
        for (int j = 0; j <= segments; ++j) {
            // The last vertex of a ring lies on the first but has u = 1 instead of 0, so the
            // texture does not run backwards across the final strip.
            float t = kTau * j / segments;
            float c = std::cos(t), s = std::sin(t);
            AddVertex(m, {r.radius * c, r.y, r.radius * s}, Vector3{r.nr * c, r.ny, r.nr * s}.normalized(),
                      {static_cast<float>(j) / segments, r.v});
        }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            // Each ring takes segments + 1 vertices: with 24 segments, ring i starts at base + 25
            // * i.
            uint32_t bl = base + static_cast<uint32_t>(i * (segments + 1) + j);
            uint32_t tl = bl + segments + 1;
            Quad(m, bl, tl, tl + 1, bl + 1);
        }
}

// A disc at height y facing up (or down).
void Disc(Mesh& m, float radius, float y, bool up, int segments) {
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    // The centre takes the middle of the texture, and the rim a circle of radius 0.5 around it.
    uint32_t c = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    auto base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= segments; ++j) {
        float t = kTau * j / segments;
        AddVertex(m, {radius * std::cos(t), y, radius * std::sin(t)}, n,
                  {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (int j = 0; j < segments; ++j) {
        // From a to b the rim runs counter-clockwise seen from above, so the upward disc lists b
        // first and the downward one a first.
        uint32_t a = base + j, b = base + j + 1;
        if (up)
            m.triangles.insert(m.triangles.end(), {c, b, a});
        else
            m.triangles.insert(m.triangles.end(), {c, a, b});
    }
}

}  // namespace

namespace MeshFactory {

MeshPtr Box(Vector3 size) {
    auto m = NewMesh("Box");
    // One division per face gives 4 vertices each, 24 in all, and 12 triangles.
    AllBoxFaces(*m, size * 0.5f, 1);
    return m;
}

MeshPtr Sphere(float radius, int segments, int rings) {
    auto m = NewMesh("Sphere");
    std::vector<RingSpec> spec;
    rings = std::max(rings, 2);
    for (int i = 0; i <= rings; ++i) {
        // Latitude from -90 to 90 degrees, bottom to top: with 16 rings, i = 8 is the equator. At
        // both poles the ring shrinks to practically a point.
        float lat = -kTau / 4 + kTau / 2 * i / rings;
        spec.push_back({radius * std::cos(lat), radius * std::sin(lat), std::cos(lat), std::sin(lat),
                        static_cast<float>(i) / rings});
    }
    Revolve(*m, spec, std::max(segments, 3));
    return m;
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
    auto m = NewMesh("Capsule");
    // A height below two radii would make half negative and push the caps through each other.
    // Radius 0.5 and height 2 give half = 0.5; height 1 gives a sphere.
    height = std::max(height, 2 * radius);
    float half = height * 0.5f - radius;
    std::vector<RingSpec> spec;
    capRings = std::max(capRings, 2);
    for (int i = 0; i <= capRings; ++i) {
        float lat = -kTau / 4 + kTau / 4 * i / capRings;
        spec.push_back({radius * std::cos(lat), -half + radius * std::sin(lat), std::cos(lat), std::sin(lat),
                        0.25f * i / capRings});
    }
    // This cap begins with an equator ring of its own, so joining it to the lower cap's last ring
    // forms the straight wall, with v from 0.25 to 0.75.
    for (int i = 0; i <= capRings; ++i) {
        float lat = kTau / 4 * i / capRings;
        spec.push_back({radius * std::cos(lat), half + radius * std::sin(lat), std::cos(lat), std::sin(lat),
                        0.75f + 0.25f * i / capRings});
    }
    Revolve(*m, spec, std::max(segments, 3));
    return m;
}

MeshPtr Cylinder(float radius, float height, int segments) {
    auto m = NewMesh("Cylinder");
    float h = height * 0.5f;
    // The wall's normals are purely horizontal; the discs add their own rim vertices with vertical
    // ones, which keeps the edges sharp.
    Revolve(*m, {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, std::max(segments, 3));
    Disc(*m, radius, h, true, segments);
    Disc(*m, radius, -h, false, segments);
    return m;
}

MeshPtr Cone(float radius, float height, int segments) {
    auto m = NewMesh("Cone");
    // The side's normal leans upwards by radius / height: radius 1 and height 2 give (1, 0.5), at
    // right angles to the slope direction (-1, 2).
    float slope = radius / std::max(height, 1e-4f);
    // The tip is a very small ring rather than one vertex, so each segment keeps its own normal
    // there.
    Revolve(*m, {{radius, 0, 1, slope, 0}, {0.0001f, height, 1, slope, 1}}, std::max(segments, 3));
    Disc(*m, radius, 0, false, segments);
    return m;
}

MeshPtr Ring(float inner, float outer, float height, int segments) {
    auto m = NewMesh("Ring");
    segments = std::max(segments, 3);
    float top = height * 0.5f;
    // The flat top (and bottom) band: inner ring to outer ring.
    for (int face = 0; face < (height > 0 ? 2 : 1); ++face) {
        bool up = face == 0;
        // Without height there is a single upward face at y = 0; otherwise the two faces lie half
        // the height above and below the origin.
        float y = height > 0 ? (up ? top : -top) : 0.0f;
        Vector3 n{0, up ? 1.0f : -1.0f, 0};
        auto base = static_cast<uint32_t>(m->vertices.size());
        for (int j = 0; j <= segments; ++j) {
            float t = kTau * j / segments;
            float c = std::cos(t), s = std::sin(t);
            AddVertex(*m, {inner * c, y, inner * s}, n, {static_cast<float>(j) / segments, 0});
            AddVertex(*m, {outer * c, y, outer * s}, n, {static_cast<float>(j) / segments, 1});
        }
        for (int j = 0; j < segments; ++j) {
            // Inner and outer vertices alternate, so segment j starts at base + 2 * j: j = 3 uses
            // offsets 6 to 9.
            uint32_t i0 = base + 2 * j, o0 = i0 + 1, i1 = i0 + 2, o1 = i0 + 3;
            if (up)
                m->triangles.insert(m->triangles.end(), {i0, i1, o1, i0, o1, o0});
            else
                m->triangles.insert(m->triangles.end(), {i0, o1, i1, i0, o0, o1});
        }
    }
    if (height > 0) {
        Revolve(*m, {{outer, -top, 1, 0, 0}, {outer, top, 1, 0, 1}}, segments);
        // The inner wall faces the axis: reverse its winding.
        size_t firstTri = m->triangles.size();
        // The radial part of -1 turns the normals towards the axis, but Revolve winds its
        // triangles the same way whatever the normal.
        Revolve(*m, {{inner, -top, -1, 0, 0}, {inner, top, -1, 0, 1}}, segments);
        for (size_t i = firstTri; i + 2 < m->triangles.size(); i += 3)
            std::swap(m->triangles[i + 1], m->triangles[i + 2]);
    }
    return m;
}

MeshPtr Plane(float width, float depth) {
    auto m = NewMesh("Plane");
    float w = width * 0.5f, d = depth * 0.5f;
    Vector3 n{0, 1, 0};
    // Seen from above (looking down, forward +z on screen up): bottom-left is (-x, -z).
    uint32_t bl = AddVertex(*m, {-w, 0, -d}, n, {0, 0});
    uint32_t tl = AddVertex(*m, {-w, 0, d}, n, {0, 1});
    uint32_t tr = AddVertex(*m, {w, 0, d}, n, {1, 1});
    uint32_t br = AddVertex(*m, {w, 0, -d}, n, {1, 0});
    Quad(*m, bl, tl, tr, br);
    return m;
}

MeshPtr RoundedBox(Vector3 size, float radius, int subdivisions) {
    auto m = NewMesh("RoundedBox");
    Vector3 half = size * 0.5f;
    // A radius above the smallest half size would make core negative and reverse the bounds of the
    // clamps below.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    AllBoxFaces(*m, half, std::max(subdivisions, 2));
    Vector3 core = half - Vector3{radius, radius, radius};
    for (size_t i = 0; i < m->vertices.size(); ++i) {
        Vector3 p = m->vertices[i];
        // The nearest point of the core box, from which the vertex is pushed out again by radius.
        Vector3 inner{std::clamp(p.x, -core.x, core.x), std::clamp(p.y, -core.y, core.y),
                      std::clamp(p.z, -core.z, core.z)};
        Vector3 d = p - inner;
        // With radius 0 the vertex already lies on the core and has no direction to move in, so it
        // keeps its place and face normal.
        if (d.sqrMagnitude() < 1e-12f) continue;
        Vector3 n = d.normalized();
        // With half 1 and radius 0.2, the corner (1, 1, 1) moves to about 0.915 on each axis,
        // while the middle of a face stays at 1.
        m->vertices[i] = inner + n * radius;
        m->normals[i] = n;
    }
    return m;
}

MeshPtr Extrude(const std::vector<Vector2>& outline, float height) {
    auto m = NewMesh("Extrusion");
    // Fewer than three points enclose no area: the caller gets an empty mesh, not null.
    if (outline.size() < 3) return m;
    size_t n = outline.size();
    // Walls: each edge a quad facing outwards (outline counter-clockwise from above).
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = outline[i], b = outline[(i + 1) % n];
        Vector3 pa{a.x, 0, a.y}, pb{b.x, 0, b.y};
        // The edge from (0, 0) to (1, 0) has the shape on its +z side, and the cross product gives
        // (0, 0, -1), pointing away from it.
        Vector3 normal = Vector3::Cross(Vector3::up(), pb - pa).normalized();
        // Seen from outside, the edge runs from the viewer's left (a) to the right (b).
        uint32_t bl = AddVertex(*m, pa, normal, {0, 0});
        uint32_t tl = AddVertex(*m, pa + Vector3{0, height, 0}, normal, {0, 1});
        uint32_t tr = AddVertex(*m, pb + Vector3{0, height, 0}, normal, {1, 1});
        uint32_t br = AddVertex(*m, pb, normal, {1, 0});
        Quad(*m, bl, tl, tr, br);
    }
    for (int face = 0; face < 2; ++face) {
        bool up = face == 0;
        float y = up ? height : 0.0f;
        auto base = static_cast<uint32_t>(m->vertices.size());
        for (auto& p : outline)
            AddVertex(*m, {p.x, y, p.y}, {0, up ? 1.0f : -1.0f, 0}, p);
        // A fan from the first point, which covers the outline correctly only when it is convex.
        // Four points give the upward triangles 0, 2, 1 and 0, 3, 2.
        for (uint32_t i = 1; i + 1 < n; ++i) {
            if (up)
                m->triangles.insert(m->triangles.end(), {base, base + i + 1, base + i});
            else
                m->triangles.insert(m->triangles.end(), {base, base + i, base + i + 1});
        }
    }
    return m;
}

}  // namespace MeshFactory
