/*
 * Lays out the canvases, answers which graphic lies under a point, and paints them into a draw
 * list. Layout walks each canvas tree in paint order and records hit targets plus a chain of
 * masks; Raycast reads that record backwards, so the topmost graphic comes first. BuildOverlay
 * lays out again, then Paint walks the same trees, turning nested masks into stencil depths. The
 * record holds raw pointers and is valid only until the next layout or canvas removal.
 */
#include "platform/ui/UISystem.h"

#include <imgui.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/StencilCommands.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIPainter.h"

UISystem* UISystem::Of(World& world) {
    if (auto* s = world.GetSystem<UISystem>()) return s;
    return &world.AddSystem<UISystem>();
}

void UISystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvasList.begin(), canvasList.end(), canvas) == canvasList.end())
        canvasList.push_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase(canvasList, canvas);
    // Targets and masks may point into the removed canvas, and targets refer to masks by index, so
    // both go together. Raycasts find nothing until the next layout fills them again.
    targets.clear();
    masks.clear();
}

void UISystem::SortCanvases() {
    const auto before = [](const Canvas* a, const Canvas* b) {
        // Lower sorting orders come first and are painted first; equal ones fall back to creation
        // order.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationIndex() < b->creationIndex();
    };
    // Nearly always in order already (every layout sorts): a check, rather than a sort and its buffer.
    if (!std::is_sorted(canvasList.begin(), canvasList.end(), before))
        std::stable_sort(canvasList.begin(), canvasList.end(), before);
}

void UISystem::LateStep(World&) {
    // World canvases are left out here and laid out when the overlay is built. They yield no hit
    // targets in either case.
    LayoutCanvases(false);
}

void UISystem::Layout() {
    LayoutCanvases(true);
}

void UISystem::LayoutCanvases(bool worldToo) {
    stale = false;
    SortCanvases();
    targets.clear();
    masks.clear();
    for (Canvas* c : canvasList) {
        if (!c->isActiveAndEnabled() || (!worldToo && c->isWorldSpace())) continue;
        c->ApplyRootTransform();
        // The walk starts opaque, blocking raycasts, inside no mask (-1), and hittable only for a
        // screen canvas.
        Visit(c->rectTransform(), c->size(), {1.0f, true, -1, !c->isWorldSpace()});
    }
}

void UISystem::Visit(RectTransform* rt, Vector2 parentSize, VisitState st) {
    if (CanvasGroup* g = rt->canvasGroup(); g && g->enabled()) {
        // The state is passed by value, so a group affects its own subtree and not its siblings. A
        // group of 0.5 inside another of 0.5 gives 0.25, unless it ignores its parents.
        st.alpha = g->ignoreParentGroups ? g->alpha : st.alpha * g->alpha;
        st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : st.blocks && g->blocksRaycasts;
    }
    // Must run before the loop over the children, which applies the layout of each one.
    if (LayoutGroup* group = rt->layoutGroup(); group && group->enabled()) group->Arrange(rt, parentSize);
    Graphic* graphic = rt->graphic();
    Rect local = rt->RectFor(parentSize);
    if (st.hittable && graphic && graphic->isActiveAndEnabled() && graphic->raycastTarget && st.blocks &&
        st.alpha > 0.001f) {
        bool outside = graphic->stencilComparison == CompareFunction::NotEqual;
        bool ignoreMasks = graphic->stencilComparison == CompareFunction::Always ||
                           graphic->stencilComparison == CompareFunction::Disabled;
        // Recorded before this element's own mask is added, so a mask's graphic is tested only
        // against the masks around it. Graphics whose stencil test is off get -1 and skip masks
        // altogether.
        targets.push_back(
            {graphic, rt, rt->WorldRectOf(local), ignoreMasks ? -1 : st.mask, outside && st.mask >= 0});
    }
    Vector2 size = local.size();
    if (Mask* m = rt->mask(); m && m->enabled() && graphic && graphic->isActiveAndEnabled()) {
        // Each mask stores the index of the one enclosing it, so a target needs only its innermost
        // mask to reach the rest.
        masks.push_back({rt, st.mask});
        st.mask = static_cast<int>(masks.size()) - 1;
    }
    for (Transform* child : rt->transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        RectTransform* crt = RectTransform::Find(child);
        // A nested canvas is not entered from its parent; canvases are walked from their own roots
        // in the canvas list.
        if (!crt || crt->canvas()) continue;
        crt->SyncFromTransform(size);
        crt->ApplyLayout(size);
        Visit(crt, size, st);
    }
}

bool UISystem::HitTarget(const Target& t, Vector2 p) const {
    // The stored bounds reject most points cheaply before the point is converted to local space.
    if (!t.bounds.Contains(p)) return false;
    if (!t.graphic->HitTestLocal(t.rt->ScreenToLocal(p))) return false;
    for (int m = t.mask; m >= 0; m = masks[m].parent) {
        bool inside = masks[m].rt->ContainsScreenPoint(p);
        // Only the innermost mask is inverted for a NotEqual graphic. Two masks deep, the point
        // must lie outside the inner one and inside the outer one.
        bool wantOutside = t.outside && m == t.mask;
        if (inside == wantOutside) return false;
    }
    return true;
}

Graphic* UISystem::Raycast(Vector2 p) {
    if (stale) LayoutCanvases(false);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (HitTarget(*it, p)) return it->graphic;
    return nullptr;
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 p) {
    if (stale) LayoutCanvases(false);
    std::vector<Graphic*> out;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (HitTarget(*it, p)) out.push_back(it->graphic);
    return out;
}

void UISystem::BuildOverlay(World& world, ImDrawList& list, int screenWidth, int screenHeight) {
    Layout();
    // Without an ImGui context the font is null, and the painter then skips text but still draws
    // shapes.
    ImFont* font = ImGui::GetCurrentContext() ? ImGui::GetFont() : nullptr;
    UIPainter painter(list, font, static_cast<float>(screenHeight));
    // Paint coordinates are local units, far from the screen's clip rectangle: clip nothing while
    // generating, the framebuffer bounds clip at draw time.
    list.PushClipRect({-1e7f, -1e7f}, {1e7f, 1e7f}, false);
    // World canvases first, farthest first, each through its camera.
    std::vector<std::pair<float, Canvas*>> worldCanvases;
    for (Canvas* c : canvasList) {
        if (!c->isActiveAndEnabled() || !c->isWorldSpace()) continue;
        Camera* cam = c->worldCamera ? c->worldCamera : Camera::MainOf(world);
        if (!cam) continue;
        Vector3 s = cam->WorldToScreenPoint(c->transform()->position());
        // Canvases whose position is at or before the near plane are dropped whole, as they would
        // project wrongly from there.
        if (s.z <= cam->nearClipPlane) continue;
        worldCanvases.push_back({s.z, c});
    }
    std::stable_sort(worldCanvases.begin(), worldCanvases.end(),
                     [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [depth, c] : worldCanvases) {
        Camera* cam = c->worldCamera ? c->worldCamera : Camera::MainOf(world);
        // Maps clip space to pixels: at a width of 1080, x from -w to w becomes 0 to 1080 once the
        // painter has divided by w.
        Matrix4x4 toPixels;
        toPixels.at(0, 0) = screenWidth * 0.5f;
        toPixels.at(0, 3) = screenWidth * 0.5f;
        toPixels.at(1, 1) = screenHeight * 0.5f;
        toPixels.at(1, 3) = screenHeight * 0.5f;
        projection = toPixels * cam->projectionMatrix() * cam->worldToCameraMatrix();
        // Tells Paint to put the projection in front of each element's matrix. It is cleared
        // below, since screen canvases already use pixels.
        projecting = true;
        Paint(c->rectTransform(), painter, 1.0f, 0);
    }
    projecting = false;
    for (Canvas* c : canvasList)
        if (c->isActiveAndEnabled() && !c->isWorldSpace()) Paint(c->rectTransform(), painter, 1.0f, 0);
    list.PopClipRect();
}

void UISystem::Paint(RectTransform* rt, UIPainter& painter, float alpha, int depth) {
    if (CanvasGroup* g = rt->canvasGroup(); g && g->enabled())
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    // Returns before the children too, so an invisible group costs nothing further.
    if (alpha <= 0.001f) return;
    ImDrawList& list = painter.drawList();
    Graphic* graphic = rt->graphic();
    bool drawn = graphic && graphic->isActiveAndEnabled();
    // Comes before painting because the graphic's stateTint is read there.
    if (auto* sel = rt->gameObject()->GetComponent<Selectable>()) sel->RefreshTint();
    Mask* mask = rt->mask();
    bool masking = mask && mask->enabled() && drawn;
    auto paintGraphic = [&] {
        const Matrix4x4& m = rt->transform()->localToWorldMatrix();
        painter.SetTransform(projecting ? projection * m : m);
        Color c = graphic->color * graphic->stateTint;
        c.a *= alpha;
        graphic->Paint(painter, c);
    };
    // Brings back the stencil test for a nesting depth; at depth 0 there is no mask to test
    // against.
    auto restoreTest = [&](int d) {
        if (d == 0)
            StencilCommands::Disable(list);
        else
            StencilCommands::TestEqual(list, d);
    };
    if (masking) {
        int keepFlags = list.Flags;
        // Anti-aliasing adds a soft fringe around shapes, and the stencil has no partial coverage,
        // so the fringe would widen the mask.
        list.Flags &= ~(ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AntiAliasedLines);
        StencilCommands::BeginMaskWrite(list, depth, mask->showMaskGraphic);
        paintGraphic();
        list.Flags = keepFlags;
        restoreTest(depth + 1);
    } else if (drawn) {
        CompareFunction cmp = graphic->stencilComparison;
        // Graphics that opt out of the normal test change it just for themselves; it is restored
        // after painting so that children and siblings are clipped as usual.
        if (depth > 0 && cmp == CompareFunction::NotEqual) StencilCommands::TestNotEqual(list, depth);
        if (depth > 0 && (cmp == CompareFunction::Always || cmp == CompareFunction::Disabled))
            StencilCommands::Disable(list);
        paintGraphic();
        if (depth > 0 && cmp != CompareFunction::Equal) restoreTest(depth);
    }
    // Children of a mask at depth 0 are tested against 1, those of a mask nested inside it against
    // 2.
    int childDepth = masking ? depth + 1 : depth;
    for (Transform* child : rt->transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        RectTransform* crt = RectTransform::Find(child);
        if (!crt || crt->canvas()) continue;
        Paint(crt, painter, alpha, childDepth);
    }
    // The mask's shape is painted again to take its stencil values back, after the children have
    // used them and before any sibling is drawn. Anti-aliasing is off again so that it covers the
    // same pixels as the first pass.
    if (masking) {
        int keepFlags = list.Flags;
        list.Flags &= ~(ImDrawListFlags_AntiAliasedFill | ImDrawListFlags_AntiAliasedLines);
        StencilCommands::BeginMaskErase(list, depth);
        paintGraphic();
        list.Flags = keepFlags;
        restoreTest(depth);
    }
}
