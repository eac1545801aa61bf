#include <gtest/gtest.h>

#include "UITestWorld.h"

namespace {

// The game's rule for its scaler: tall phones keep the reference width and grow the reference height;
// anything wider matches the height.
void ApplyReferenceRule(CanvasScaler* scaler, float w, float h) {
    if (h / w >= 1.777f) {
        scaler->referenceResolution = {1080, 1080 * h / w};
        scaler->matchWidthOrHeight = 0;
    } else {
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 1;
    }
}

struct ScreenCase {
    const char* name;
    int width, height;
    float scale;         // expected pixels per canvas unit
    Vector2 canvasSize;  // expected canvas units
};

class ScreenShapes : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenShapes, AnchorsAndPivotsPlaceElementsOnScreen) {
    const ScreenCase& c = GetParam();
    UITestWorld t(c.width, c.height);
    ApplyReferenceRule(t.canvas->GetComponent<CanvasScaler>(), static_cast<float>(c.width),
                       static_cast<float>(c.height));
    EXPECT_NEAR(t.canvas->scaleFactor(), c.scale, 1e-3f);
    EXPECT_NEAR(t.canvas->size().x, c.canvasSize.x, 0.05f);
    EXPECT_NEAR(t.canvas->size().y, c.canvasSize.y, 0.05f);
    const float s = c.scale, H = static_cast<float>(c.height), W = static_cast<float>(c.width);

    // Top-left corner badge: anchors and pivot at the top-left.
    RectTransform* badge = UIFactory::CreateElement("Badge", t.root(), {200, 100});
    badge->SetAnchors({0, 1}, {0, 1});
    badge->SetPivot({0, 1});
    badge->SetAnchoredPosition({20, -30});
    // Bottom bar stretched across the width with a 20-unit margin each side.
    RectTransform* bar = UIFactory::CreateElement("Bar", t.root(), {-40, 150});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetAnchoredPosition({0, 10});
    // A child of the bar, right-aligned inside it, pivot at its centre.
    RectTransform* icon = UIFactory::CreateElement("Icon", bar, {80, 80});
    icon->SetAnchors({1, 0.5f}, {1, 0.5f});
    icon->SetAnchoredPosition({-50, 0});
    t.ui->Layout();

    ExpectRect(badge->WorldRect(), {20 * s, H - 130 * s, 200 * s, 100 * s}, 0.05f);
    ExpectRect(bar->WorldRect(), {20 * s, 10 * s, W - 40 * s, 150 * s}, 0.05f);
    ExpectRect(icon->WorldRect(), {W - 20 * s - 90 * s, 10 * s + 35 * s, 80 * s, 80 * s}, 0.05f);
    EXPECT_NEAR(bar->rect().width, c.canvasSize.x - 40, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes,
                         ::testing::Values(ScreenCase{"Tall9x21", 1080, 2520, 1.0f, {1080, 2520}},
                                           ScreenCase{
                                               "Tablet3x4", 1536, 2048, 2048.0f / 1920.0f, {1440, 1920}},
                                           ScreenCase{"Portrait540", 540, 960, 0.5f, {1080, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectTransform, PivotAnchorAndTransformMovesKeepTheAnchoredValuesConsistent) {
    UITestWorld t(1080, 1920);
    RectTransform* e = UIFactory::CreateElement("E", t.root(), {100, 50});
    e->SetAnchoredPosition({10, 20});
    // Pivot and anchors change the placement, not the anchored position.
    e->SetPivot({0, 0});
    EXPECT_EQ(e->anchoredPosition(), Vector2(10, 20));
    ExpectRect(e->WorldRect(), {540 + 10, 960 + 20, 100, 50});
    e->SetAnchors({1, 1}, {1, 1});
    ExpectRect(e->WorldRect(), {1080 + 10, 1920 + 20, 100, 50});
    // A position tween moves the Transform; the anchored position follows.
    e->transform()->SetPosition({1000, 1800, 0});
    EXPECT_NEAR(e->anchoredPosition().x, -80, 1e-3f);
    EXPECT_NEAR(e->anchoredPosition().y, -120, 1e-3f);
    // Scale about the pivot.
    e->SetLocalScale({2, 2, 1});
    ExpectRect(e->WorldRect(), {1000, 1800, 200, 100});
}

TEST(RectTransform, ChildrenFollowAScreenResizeAtTheNextLayout) {
    UITestWorld t(1080, 1920);
    RectTransform* top = UIFactory::CreateElement("Top", t.root(), {0, 100});
    top->SetAnchors({0, 1}, {1, 1});
    top->SetPivot({0.5f, 1});
    t.ui->Layout();
    ExpectRect(top->WorldRect(), {0, 1820, 1080, 100});
    RenderSystem::Of(t.world)->SetScreenSize(540, 1200);  // width 0.5 scale, taller canvas
    t.ui->Layout();
    ExpectRect(top->WorldRect(), {0, 1150, 540, 50});
    EXPECT_EQ(top->anchoredPosition(), Vector2(0, 0));
}

TEST(RectTransform, SetSizeWithCurrentAnchorsOnAStretchedElement) {
    UITestWorld t;
    RectTransform* e = UIFactory::CreateStretched("S", t.root());
    e->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(e->rect().width, 500, 1e-3f);
    EXPECT_NEAR(e->sizeDelta().x, 500 - 1080, 1e-3f);
    EXPECT_NEAR(e->rect().height, 1920, 1e-3f);
}

}  // namespace
