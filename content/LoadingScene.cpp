/*
 * Creates the long-lived service object if there is none yet, then draws the loading screen:
 * background, title, hint and an empty progress bar. The bar's fill image goes to a Loading
 * component on the canvas, which takes over from there.
 */
#include "content/LoadingScene.h"

#include "content/UiBuild.h"
#include "core/Loading.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "services/AdManager.h"
#include "services/AnalyticManager.h"
#include "services/AppTracking.h"
#include "services/MaxManager.h"

namespace LoadingScene {

void Build(World& world) {
    // Loading this scene again while an AdManager exists must not create a second set of services;
    // only the canvas is built anew.
    if (!AdManager::instance) {
        GameObject* services = world.CreateGameObject("AdManager");
        services->AddComponent<MaxManager>();
        services->AddComponent<AdManager>();
        services->AddComponent<AnalyticManager>();
        services->AddComponent<AppTracking>();
    }

    // Sorting order 100 puts this canvas above the game's main canvas, which uses 0.
    Canvas* canvas = UIFactory::CreateCanvas(world, "LoadingCanvas", 100);
    RectTransform* root = RectOf(canvas);
    RectOf(UIFactory::CreateImage("Background", root, "White", Color(0.11f, 0.13f, 0.22f)))
        ->SetAnchors({0, 0}, {1, 1});
    Text* title = UIFactory::CreateText("Title", root, "Brawnix Gym", 110.0f, {900, 160});
    RectOf(title)->SetAnchoredPosition({0, 300});
    Text* hint = UIFactory::CreateText("Hint", root, "加载中...", 48.0f, {900, 80});
    RectOf(hint)->SetAnchoredPosition({0, -520});

    Image* frame = UIFactory::CreateImage("BarFrame", root, "Rounded", Color(0.05f, 0.05f, 0.08f), {820, 70});
    RectOf(frame)->SetAnchoredPosition({0, -420});
    // The fill is 800 by 52 inside a frame of 820 by 70, which leaves a dark border of 10 at the
    // sides and 9 above and below.
    Image* fill =
        UIFactory::CreateImage("Fill", RectOf(frame), "Rounded", Color(1.0f, 0.75f, 0.15f), {800, 52});
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = Image::Left;
    fill->SetFillAmount(0.0f);

    canvas->gameObject()->AddComponent<Loading>()->fillBar = fill;
}

}  // namespace LoadingScene
