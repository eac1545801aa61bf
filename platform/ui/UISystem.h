#pragma once
// The interface of a world: lays out the screen canvases in the late step (after LateUpdate, so the frame's
// changes are in), answers hit tests from that layout, and paints the canvases as the render system's
// overlay. World canvases (bars and tags over characters, dozens in an arena) take no hits, so they are laid
// out only where they are painted, or by an explicit Layout(). Headless runs hit-test the same way; nothing
// is painted.
#include <vector>

#include "platform/render/OverlaySource.h"
#include "platform/runtime/Matrix4x4.h"
#include "platform/runtime/Vector2.h"
#include "platform/runtime/WorldSystem.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIEvent.h"

class Button;
class Canvas;
class Graphic;
class GameObject;
class RectTransform;
class UIPainter;

class UISystem : public WorldSystem, public OverlaySource {
public:
    // The world's interface system, created on first use.
    static UISystem* Of(World& world);

    void LateStep(World& world) override;
    // Lays out every canvas now (also done before each hit test of the event system).
    void Layout();

    // The topmost graphic under a screen point (pixels, y up) that takes raycasts, or nullptr. Uses the
    // last layout, laid out again first if a graphic was destroyed since.
    Graphic* Raycast(Vector2 screenPoint);
    // Every such graphic, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint);
    // A graphic is going away: the last layout must not be hit-tested again.
    void MarkStale() { stale = true; }
    // Graphics laid out in the last pass that take raycasts.
    size_t RaycastTargetCount() const { return targets.size(); }

    void BuildOverlay(World& world, ImDrawList& list, int screenWidth, int screenHeight) override;

    // Around every tap on an interactable button: before its listeners run and after. Interface sounds use
    // the pair to give a tap that made no sound of its own a soft tick. Scripted presses (Button::Press)
    // are not taps.
    UIEvent<Button&> buttonTapStarted;
    UIEvent<Button&> buttonTapEnded;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvasList; }

private:
    struct Target {
        Graphic* graphic;
        RectTransform* rt;
        Rect bounds;   // screen pixels
        int mask;      // innermost enclosing mask, -1 for none
        bool outside;  // NotEqual: must be outside the innermost mask
    };
    struct MaskEntry {
        RectTransform* rt;
        int parent;
    };
    struct VisitState {
        float alpha;
        bool blocks;
        int mask;
        bool hittable;
    };
    void SortCanvases();
    // The screen canvases, or every canvas with `worldToo`.
    void LayoutCanvases(bool worldToo);
    void Visit(RectTransform* rt, Vector2 parentSize, VisitState state);
    bool HitTarget(const Target& t, Vector2 p) const;
    void Paint(RectTransform* rt, UIPainter& painter, float alpha, int depth);

    std::vector<Canvas*> canvasList;
    std::vector<Target> targets;
    std::vector<MaskEntry> masks;
    bool stale = false;
    // While painting a world canvas: its camera's world-to-pixels matrix.
    bool projecting = false;
    Matrix4x4 projection;
};
