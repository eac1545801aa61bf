#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITween.h"

namespace {

TEST(UITween, ShortcutsDriveTheirPropertyAndStopByTargetOrDestruction) {
    UITestWorld t;
    Image* img = UIFactory::CreateImage("Bar", t.root(), "Rounded", Color::white(), {100, 20});
    img->type = Image::Type::Filled;
    RectTransform* rt = img->rectTransform();
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();

    UITween::ToAnchoredPosition(rt, {0, 150}, 0.5f).SetEase(Ease::Linear);
    UITween::ToFillAmount(img, 0.0f, 1.0f).SetEase(Ease::Linear);
    UITween::ToFade(group, 0.0f, 1.0f).SetEase(Ease::Linear);
    UITween::ToWidth(rt, 300, 1.0f).SetEase(Ease::Linear);
    UITween::ToPivot(rt, {0.5f, 0}, 1.0f).SetEase(Ease::Linear);
    t.world.StepSeconds(0.5f);
    EXPECT_NEAR(rt->anchoredPosition().y, 150, 1e-3f);
    EXPECT_NEAR(img->fillAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
    EXPECT_NEAR(rt->sizeDelta().x, 200, 4.0f);
    EXPECT_NEAR(rt->sizeDelta().y, 20, 1e-3f);
    EXPECT_NEAR(rt->pivot().y, 0.25f, 0.01f);
    // Killing by the element stops its placement tweens only.
    EXPECT_GT(Tween::Kill(rt), 0);
    Vector2 width = rt->sizeDelta();
    t.world.StepSeconds(0.2f);
    EXPECT_EQ(rt->sizeDelta(), width);
    EXPECT_LT(img->fillAmount(), 0.4f);
    // Destroying the element ends the rest quietly.
    t.world.Destroy(img->gameObject());
    t.world.StepSeconds(0.5f);
    EXPECT_FALSE(Tween::IsTweening(static_cast<const void*>(group)));  // group is gone: by identity only
}

TEST(UITween, APositionTweenOnTheTransformIsReadBackAsAnchoredPosition) {
    UITestWorld t;
    RectTransform* icon = UIFactory::CreateElement("Icon", t.root(), {50, 50});
    // Flying icons move in screen pixels through their Transform.
    Tween::ToPosition(icon->transform(), {100, 200, 0}, 0.3f);
    t.world.StepSeconds(0.4f);
    EXPECT_NEAR(icon->WorldRect().center().x, 100, 1e-2f);
    EXPECT_NEAR(icon->anchoredPosition().x, 100 - 540, 1e-2f);
    EXPECT_NEAR(icon->anchoredPosition().y, 200 - 960, 1e-2f);
}

}  // namespace
