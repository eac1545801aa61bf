#pragma once
// Put on a map's root: while enabled, the walkable geometry under it is a navigation mesh agents and path
// queries use. The mesh is built (or taken from the cache, keyed by a hash of the geometry and settings) the
// first time anything needs it after enabling: the next navigation step or query. Disabling or destroying
// the surface removes the mesh, and agents standing on it lose it.
#include <vector>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshSourceGeometry.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Layers.h"

class NavigationSystem;

class NavMeshSurface : public Component {
public:
    NavMeshBuildSettings settings;
    // Colliders under this object whose object's layer is in the mask are walkable geometry. By default
    // everything but characters' bodies, skins and ragdolls, effects, the decorative crowd and the interface.
    LayerMask layerMask = DefaultLayers();
    bool collectColliders = true;

    // Extra world-space triangles built in with the colliders' (authored walk areas, or no physics at all).
    // Takes effect at the next build.
    void AddSourceTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    void AddSourceGeometry(const NavMeshSourceGeometry& geometry);
    void ClearSourceTriangles() { extraGeometry.Clear(); }

    // Builds again now from the current geometry (after moving or adding colliders); agents on it are placed
    // again on the new mesh. Does nothing while disabled.
    void BuildNavMesh();
    // Colliders' triangles plus the added ones, as the next build will see them.
    NavMeshSourceGeometry CollectSourceGeometry() const;

    bool hasNavMesh() const;
    // The last build came from the memory or disk cache rather than from Recast.
    bool lastBuildFromCache() const { return fromCache; }

    static LayerMask DefaultLayers();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;
    NavMeshSourceGeometry extraGeometry;
    NavigationSystem* system = nullptr;
    bool fromCache = false;
};
