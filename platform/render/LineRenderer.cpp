/*
 * Turns a list of points into a flat ribbon mesh. BuildRibbon brings the points into world space,
 * measures the length along them, emits two vertices per point, one to each side, and joins
 * neighbouring pairs with two triangles. The caller owns the mesh and the colour list, and both
 * are emptied before they are refilled.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/render/Mesh.h"
#include "platform/runtime/World.h"

LineRenderer::LineRenderer() {
    auto m = std::make_shared<Material>(ShaderKind::Sprite, "Line");
    SetSharedMaterial(m);
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::BuildRibbon(Vector3 eye, Mesh& out, std::vector<Color>& colors) const {
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.triangles.clear();
    colors.clear();
    std::vector<Vector3> pts;
    for (auto& p : positions)
        pts.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
    // Repeating the first point closes the loop; two points would only fold back on themselves.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    Vector3 planeNormal = transform()->up();
    float total = 0;
    std::vector<float> along{0};
    for (size_t i = 1; i < pts.size(); ++i) {
        total += Vector3::Distance(pts[i], pts[i - 1]);
        along.push_back(total);
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        Vector3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
        // Inner points use the direction between both neighbours, so the segments on either side
        // share one edge at the bend.
        if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
        Vector3 facing = alignment == Alignment::View ? (eye - pts[i]) : planeNormal;
        Vector3 side = Vector3::Cross(dir, facing).normalized();
        float t = total > 0 ? along[i] / total : 0;
        // Half the blended width, since it is applied to both sides: widths 0.2 and 0.4 at t = 0.5
        // give 0.15.
        float w = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * 0.5f;
        // Tiling repeats the texture once per start width of length: width 0.5 at 2 along the line
        // gives u = 4.
        float u =
            textureMode == TextureMode::Tile ? along[i] / std::max(1e-4f, startWidth * widthMultiplier) : t;
        Color c = Color::Lerp(startColor, endColor, t);
        out.vertices.push_back(pts[i] - side * w);
        out.vertices.push_back(pts[i] + side * w);
        out.normals.push_back(facing.normalized());
        out.normals.push_back(facing.normalized());
        out.uv.push_back({u + textureOffset, 0});
        out.uv.push_back({u + textureOffset, 1});
        colors.push_back(c);
        colors.push_back(c);
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        out.triangles.insert(out.triangles.end(), {a, b, d, a, d, c});
    }
    out.MarkChanged();
}
