#pragma once
// A ribbon through a list of points, facing the camera (View) or lying in the object's x-z plane (Local,
// for paths drawn on the ground), with widths and colours blended from start to end.
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Vector3.h"

class Camera;
class Mesh;

class LineRenderer : public Renderer {
public:
    enum class Alignment { View, Local };
    enum class TextureMode { Stretch, Tile };

    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    Alignment alignment = Alignment::View;
    TextureMode textureMode = TextureMode::Stretch;
    // Added to the texture coordinates: moving it makes a tiled texture run along the line.
    float textureOffset = 0.0f;

    LineRenderer();
    Kind kind() const override { return Kind::Line; }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }

    // The ribbon in world space as seen from eye; vertex colours go in colors (one per vertex).
    void BuildRibbon(Vector3 eye, Mesh& out, std::vector<Color>& colors) const;
};
