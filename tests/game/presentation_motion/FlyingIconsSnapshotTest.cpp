// One real frame of reward icons mid-flight over the head-up counters, drawn in a hidden window. Needs a
// display (xvfb-run) or another video driver SDL can use; skips without one. The picture is kept at
// <temp>/brawnix-flying-icons.png.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/effects/EffectContent.h"
#include "platform/render/Camera.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"
#include "presentation/effects/EffectManager.h"
#include "presentation/effects/FlyingStuff.h"
#include "tests/ScratchFolder.h"

namespace {

// The head-up counters as the game scene lays them out.
void BuildHud(World& world) {
    Canvas* canvas = UIFactory::CreateCanvas(world, "MainCanvas", 0);
    RectTransform* hud = UIFactory::CreateStretched("HUD", canvas->rectTransform());
    struct Entry {
        const char* name;
        const char* icon;
        float x;
    };
    // The names must match the targets passed to FlyingIcon below. With a width of 300 and centres
    // 340 apart, the counters stand 40 units from each other.
    for (Entry e : {Entry{"Money", "IconMoney", -340}, Entry{"Gems", "IconGem", 0},
                    Entry{"Shards", "IconShard", 340}}) {
        Image* back = UIFactory::CreateImage(e.name, hud, "Rounded", Color(0, 0, 0, 0.45f), {300, 90});
        // Anchored to the middle of the top edge, so the y of -90 below measures down from the top
        // of the screen.
        back->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        back->rectTransform()->SetAnchoredPosition({e.x, -90});
        // The child is called Icon because icons fly to the child of that name under a counter.
        UIFactory::CreateImage("Icon", back->rectTransform(), e.icon)
            ->rectTransform()
            ->SetAnchoredPosition({-105, 0});
        UIFactory::CreateText("Amount", back->rectTransform(), "1.2K", 48.0f, {200, 80})
            ->rectTransform()
            ->SetAnchoredPosition({35, 0});
    }
}

TEST(FlyingIconsSnapshot, IconsMidFlightOverTheCounters) {
    World world;
    world.MakeCurrent();
    // The same size is passed to RenderWorldToPng, so the layout and the picture agree.
    RenderSystem::Of(world)->SetScreenSize(540, 960);
    UISystem::Of(world);
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>()->backgroundColor = Color(0.45f, 0.62f, 0.85f);
    BuildHud(world);
    EffectManager* effects = EffectContent::Build(world);
    world.Step(1.0f / 60);
    effects->FlyingIcon(500, Vector3{270, 300, 0}, false, nullptr, "Money", 5);
    effects->FlyingIcon(30, Vector3{150, 500, 0}, false, nullptr, "Gems", 3);
    effects->FlyingIcon(12, Vector3{400, 450, 0}, false, nullptr, "Shards", 3);
    // Icons leave a tenth of a second apart and fly for about half a second. At 0.3 s none has
    // landed and the last of the five Money icons still waits at its start.
    world.StepSeconds(0.3f);
    std::vector<FlyingStuff*> icons = world.FindObjectsOfType<FlyingStuff>();
    // 5 + 3 + 3 icons. This is checked before the drawing, so it also holds on a machine where the
    // picture is skipped.
    ASSERT_EQ(icons.size(), 11u);

    const ScratchFolder scratch("brawnix-flying-icons");
    const std::filesystem::path out = scratch.path / "shot.png";
    if (!RenderWorldToPng(world, out, 540, 960)) GTEST_SKIP() << "no display or OpenGL 3.3 context here";
    // A size check shows that a picture was written; what is in it is left to the eye.
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

}  // namespace
