/*
 * Builds a flat ring as a mesh and shows it through the MeshRenderer of its own object. Draw makes
 * the mesh from lineWidth and segments and may be called again: the renderer is reused, while mesh
 * and material are replaced.
 */
#include "combat/AttackRangeDrawer.h"

#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Mathf.h"

std::shared_ptr<Mesh> AttackRangeDrawer::CreateCircleMesh(float radius, float thickness, int count) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "AttackRange";
    // Bad input gives an empty mesh, not null, so Draw can carry on. The check on count also has
    // to precede the unsigned cast, which would turn a negative count into a huge one.
    if (count < 3 || !std::isfinite(radius) || !std::isfinite(thickness)) {
        Log::Error("[combat] '{}': no ring of {} segments, radius {}, width {}", name(), count, radius,
                   thickness);
        return mesh;
    }
    const auto n = static_cast<uint32_t>(count);
    // Each circle has n + 1 points, the last repeating the first, so the closing segment needs no
    // wrap-around: 50 segments make 102 vertices.
    mesh->vertices.resize(2 * (n + 1));
    for (uint32_t i = 0; i <= n; ++i) {
        const float angle = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
        const float c = std::cos(angle), s = std::sin(angle);
        mesh->vertices[i] = Vector3(c * radius, 0.0f, s * radius);
        mesh->vertices[n + 1 + i] = Vector3(c * (radius - thickness), 0.0f, s * (radius - thickness));
    }
    mesh->triangles.reserve(6 * n);
    for (uint32_t i = 0; i < n; ++i) {
        // With n = 50, segment 0 gives (0, 51, 1) and (1, 51, 52). In this order the edges' cross
        // product points up; reversing it would turn the ring face down.
        mesh->triangles.insert(mesh->triangles.end(), {i, n + 1 + i, i + 1, i + 1, n + 1 + i, n + 2 + i});
    }
    mesh->RecalculateNormals();
    return mesh;
}

void AttackRangeDrawer::Draw(float detectionRadius) {
    attackRangeMesh = CreateCircleMesh(detectionRadius, lineWidth, segments);
    auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
    renderer->mesh = attackRangeMesh;
    auto material = Material::Toon(lineColor);
    material->name = "AttackRange";
    material->transparent = true;
    material->renderQueue = 3000;
    renderer->SetSharedMaterial(material);
    renderer->castShadows = false;
}
