/*
 * Ties a canvas to its screen or to its own rectangle and registers it with the world's UISystem
 * while enabled. Waking links the RectTransform before the first placement. In overlay mode size
 * and placement share one scale factor, so a canvas of size() units, once scaled, covers the
 * screen.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Screen.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

void Canvas::Awake() {
    // Shared by every world in the process; the first canvas gets 1.
    static uint64_t counter = 0;
    creation = ++counter;
    rt = EnsureRectTransform(gameObject());
    rt->canvasComponent = this;
    ApplyRootTransform();
}

void Canvas::OnEnable() {
    if (auto* ui = UISystem::Of(*world())) ui->AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = world()->GetSystem<UISystem>()) ui->RemoveCanvas(this);
}

void Canvas::OnDestroy() {
    if (auto* ui = world()->GetSystem<UISystem>()) ui->RemoveCanvas(this);
}

Vector2 Canvas::screenSize() const {
    return {static_cast<float>(Screen::Width(*world())), static_cast<float>(Screen::Height(*world()))};
}

float Canvas::scaleFactor() const {
    if (isWorldSpace()) return 1.0f;
    Vector2 s = screenSize();
    if (auto* scaler = GetComponent<CanvasScaler>()) return scaler->ComputeScaleFactor(s.x, s.y);
    return 1.0f;
}

Vector2 Canvas::size() const {
    if (isWorldSpace()) return rt ? rt->sizeDelta() : Vector2{};
    float f = scaleFactor();
    // 1080 pixels at factor 1.5 give 720 units; a non-positive factor is replaced by 1 to keep the
    // division valid.
    return screenSize() / (f > 0.0f ? f : 1.0f);
}

void Canvas::ApplyRootTransform() {
    if (isWorldSpace()) return;
    Vector2 s = screenSize();
    float f = scaleFactor();
    Transform* t = transform();
    Vector3 pos{s.x * 0.5f, s.y * 0.5f, 0.0f};
    // Writes only on a difference, so repeated layout passes leave an unchanged Transform alone.
    if (!(t->localPosition() == pos)) t->SetLocalPosition(pos);
    Vector3 scale{f, f, f};
    if (!(t->localScale() == scale)) t->SetLocalScale(scale);
}
