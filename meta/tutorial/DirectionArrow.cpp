/*
 * Draws a guide line along the navigation mesh between its own object and a target. Draw starts a
 * routine that recomputes the points at intervals, while Update follows the start and scrolls the
 * texture every frame; EndDraw stops the routine and empties the line.
 */
#include "meta/tutorial/DirectionArrow.h"

#include <vector>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshPath.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

void DirectionArrow::Awake() {
    Path = GetComponent<LineRenderer>();
    if (!Path) {
        Log::Error("[tutorial] guide line '{}' has no line renderer; it draws nothing", name());
        return;
    }
    Path->alignment = LineRenderer::Alignment::Local;
    Path->textureMode = LineRenderer::TextureMode::Tile;
}

void DirectionArrow::Draw() {
    // Stops the earlier loop first, so repeated calls never leave two loops updating one line.
    StopCoroutine(DrawPathCoroutine);
    started = true;
    drawing = true;
    DrawPathCoroutine = StartCoroutine(DrawPath());
}

void DirectionArrow::EndDraw() {
    // Before a first Draw there is no routine to stop.
    if (!started) return;
    StopCoroutine(DrawPathCoroutine);
    drawing = false;
    if (Path) Path->SetPositionCount(0);
}

Routine DirectionArrow::DrawPath() {
    // The target is tested again after each wait, so clearing it ends the loop within one
    // interval.
    while (target) {
        UpdatePath();
        co_await Seconds(PathUpdateSpeed);
    }
    drawing = false;
}

void DirectionArrow::UpdatePath() {
    if (!Path || !target) return;
    // The line object stands on the hero; moved here too, so the first path of a Draw starts at the hero.
    if (startPos) transform()->SetPosition(startPos->position());
    // The path runs from the target back to the hero, so the first point lies at the target.
    const Vector3 from = target->position();
    const Vector3 to = transform()->position();
    const Vector3 up = Vector3::up() * PathHeightOffset;
    NavMeshPath path;
    if (NavMesh::CalculatePath(*world(), from, to, NavMesh::AllAreas, path) && path.corners.size() >= 2) {
        std::vector<Vector3> points;
        points.reserve(path.corners.size());
        for (const Vector3& corner : path.corners)
            points.push_back(corner + up);
        Path->SetPositions(std::move(points));
        return;
    }
    Log::Warning("CantTakeNavMesh");
    // With no usable path, a straight raised segment joins the two ends.
    Path->SetPositions({from + up, to + up});
}

void DirectionArrow::Update() {
    if (!started) return;
    if (startPos) transform()->SetPosition(startPos->position());
    offset += Time::deltaTime() * scrollSpeed;
    // At 0.5 a second the offset starts over about every 20 seconds, which keeps it from growing
    // without limit.
    if (offset >= 10.0f) offset = 0.0f;
    if (Path) Path->textureOffset = offset;
}
