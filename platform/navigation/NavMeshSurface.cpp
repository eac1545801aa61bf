/*
 * Connects a surface to its world's navigation system and supplies the triangles to build from.
 * CollectSourceGeometry joins collider geometry, if enabled, with whatever was added by hand to
 * extraGeometry. Between disable and the next enable system is null, so BuildNavMesh does nothing
 * and hasNavMesh returns false.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/navigation/ColliderGeometry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/runtime/World.h"

LayerMask NavMeshSurface::DefaultLayers() {
    // Starts with every layer and clears the listed ones, so a layer added later is included by
    // default.
    uint32_t bits = 0xFFFFFFFFu;
    for (int layer :
         {Layers::UI, Layers::Ragdoll, Layers::Character, Layers::Skin, Layers::Effect, Layers::HiddenCrowd})
        bits &= ~(1u << layer);
    return LayerMask(bits);
}

void NavMeshSurface::AddSourceTriangles(const std::vector<Vector3>& vertices,
                                        const std::vector<int>& indices) {
    // Only stores the triangles; no rebuild starts here.
    extraGeometry.Append(vertices, indices);
}

void NavMeshSurface::AddSourceGeometry(const NavMeshSourceGeometry& geometry) {
    extraGeometry.Append(geometry.vertices, geometry.indices);
}

NavMeshSourceGeometry NavMeshSurface::CollectSourceGeometry() const {
    NavMeshSourceGeometry g;
    if (collectColliders) ColliderGeometry::Collect(*gameObject(), layerMask, g);
    g.Append(extraGeometry.vertices, extraGeometry.indices);
    return g;
}

void NavMeshSurface::BuildNavMesh() {
    if (system) system->RebuildSurface(this);
}

bool NavMeshSurface::hasNavMesh() const {
    return system && system->SurfaceMesh(this) != nullptr;
}

void NavMeshSurface::OnEnable() {
    system = &NavigationSystem::Of(*world());
    system->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    if (system) system->RemoveSurface(this);
    system = nullptr;
}

void NavMeshSurface::OnDestroy() {
    if (system) system->RemoveSurface(this);
    // Cleared so that a disable followed by a destroy removes the surface once.
    system = nullptr;
}
