#pragma once
// The attack-range ring on the ground under a fighter, shown in the arenas.
#include <memory>

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

class Mesh;

class AttackRangeDrawer : public Component {
public:
    int segments = 50;
    float lineWidth = 0.1f;
    Color lineColor = Color(1, 0, 0, 1);
    std::shared_ptr<Mesh> attackRangeMesh;

    // A ring of that outer radius, drawn alpha blended in lineColor on this object.
    void Draw(float detectionRadius);
    // A flat ring in the xz plane: outer vertex i and inner vertex segments + 1 + i at angle 2 pi i /
    // segments, two triangles per segment.
    std::shared_ptr<Mesh> CreateCircleMesh(float radius, float thickness, int segments) const;
};
