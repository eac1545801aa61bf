/*
 * Assembles the banner from plain images and texts under one root, then gives that root's
 * ArmUnlockEff the three stops of its path. Moving the root carries the whole banner, because the
 * pieces hang beneath it. Build leaves it parked off to the left and inactive.
 */
#include "content/effects/NewHandBanner.h"

#include "combat/skins/ArmUnlockEff.h"
#include "content/UiBuild.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace NewHandBanner {

namespace {
constexpr float kWidth = 900.0f;
constexpr float kHeight = 230.0f;
constexpr float kRestY = 260.0f;     // above the hero, below the head-up bars
// At this offset the banner's near edge is 1400 - 450 = 950 from the middle, so it is out of sight
// on any half-width below that.
constexpr float kOffside = 1400.0f;  // wider than any portrait screen's half
}  // namespace

GameObject* Build(RectTransform* mainUI) {
    RectTransform* root = UIFactory::CreateElement("NewArmUnlock", mainUI, {kWidth, kHeight});
    // It never takes a tap: the player keeps training while it shows.
    root->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    Image* shade =
        UIFactory::CreateImage("Shadow", root, "Rounded", Color(0, 0, 0, 0.35f), {kWidth, kHeight});
    RectOf(shade)->SetAnchoredPosition({10, -10});
    shade->raycastTarget = false;
    Image* ribbon =
        UIFactory::CreateImage("Ribbon", root, "Rounded", Color(1.0f, 0.78f, 0.15f), {kWidth, kHeight});
    ribbon->raycastTarget = false;
    // Covers -95 to -25 in the ribbon, leaving 20 of gold below it.
    Image* band = UIFactory::CreateImage("Band", RectOf(ribbon), "Rounded", Color(0.85f, 0.35f, 0.1f),
                                         {kWidth - 40, 70});
    RectOf(band)->SetAnchoredPosition({0, -60});
    band->raycastTarget = false;
    // The stars sit at 380 either side and cover 325 to 435; the title's half-width is 320, so it
    // clears them by 5.
    for (float x : {-kWidth / 2 + 70, kWidth / 2 - 70}) {
        Image* star = UIFactory::CreateImage("Star", RectOf(ribbon), "Star", Color(1, 1, 0.85f), {110, 110});
        RectOf(star)->SetAnchoredPosition({x, 25});
        star->raycastTarget = false;
    }
    Text* title = UIFactory::CreateText("Title", RectOf(ribbon), kTitle, 76.0f, {kWidth - 260, 110});
    RectOf(title)->SetAnchoredPosition({0, 30});
    title->bold = true;
    title->outline = true;
    Text* subtitle = UIFactory::CreateText("Subtitle", RectOf(band), kSubtitle, 40.0f, {kWidth - 80, 64});
    subtitle->bold = true;

    auto* motion = root->gameObject()->AddComponent<ArmUnlockEff>();
    motion->posFrom = {-kOffside, kRestY};
    motion->posTo = {0, kRestY};
    motion->posLeave = {kOffside, kRestY};
    motion->timeMove = 0.45f;
    motion->delayMove = 0.1f;
    motion->rect = root;
    motion->parent = root->gameObject();
    // Parked at the start point, so that the banner does not first appear in mid-screen when it is
    // switched on.
    root->SetAnchoredPosition(motion->posFrom);
    root->gameObject()->SetActive(false);
    return root->gameObject();
}

}  // namespace NewHandBanner
