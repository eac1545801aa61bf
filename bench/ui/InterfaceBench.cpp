// Layout and hit-testing of a 500-element interface (goal: at most 0.5 ms for a layout plus a tap).
#include <benchmark/benchmark.h>

#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

namespace {

// A fresh interface for each benchmark call. The world is declared first, so it exists before
// anything is built in it; ui and events are plain pointers obtained from it and are not deleted
// here.
struct Interface {
    World world;
    UISystem* ui;
    EventSystem* events;
    int elements = 0;

    Interface() {
        world.MakeCurrent();
        RenderSystem::Of(world)->SetScreenSize(1080, 2340);
        ui = UISystem::Of(world);
        events = EventSystem::Of(world);
        Canvas* canvas = UIFactory::CreateCanvas(world, "Canvas");
        ++elements;
        // 50 panels in a 5 x 10 grid, each with a background, a title, an icon, a fill bar, a button with a
        // label and two badges: 10 elements per panel, 501 in all.
        for (int p = 0; p < 50; ++p) {
            Image* panel = UIFactory::CreateImage("Panel", canvas->rectTransform(), "Rounded",
                                                  Color(0.2f, 0.2f, 0.3f, 0.9f), {200, 180});
            panel->rectTransform()->SetAnchors({0, 1}, {0, 1});
            // Offsets from the top left corner, with p / 5 as an integer row: the last panel, 49,
            // is column 4, row 9, at (960, -1810).
            panel->rectTransform()->SetAnchoredPosition(
                {120.0f + (p % 5) * 210.0f, -100.0f - (p / 5) * 190.0f});
            // Eight of the 50 panels (0, 7, 14 and so on up to 49) get a group, so the interface
            // mixes grouped and ungrouped branches.
            if (p % 7 == 0) panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.8f;
            UIFactory::CreateText("Title", panel->rectTransform(), "攻击：1.2K", 28, {180, 40})
                ->rectTransform()
                ->SetAnchoredPosition({0, 60});
            UIFactory::CreateImage("Icon", panel->rectTransform(), "IconMoney", Color::white(), {60, 60});
            Image* fill = UIFactory::CreateImage("Fill", panel->rectTransform(), "RoundedSmall",
                                                 Color::green(), {160, 20});
            fill->type = Image::Type::Filled;
            fill->fillMethod = Image::FillMethod::Horizontal;
            fill->SetFillAmount(0.5f);
            Button* b = UIFactory::CreateButton("Buy", panel->rectTransform(), "购买", "Rounded", {120, 40});
            b->rectTransform()->SetAnchoredPosition({0, -60});
            // An empty listener, so that a click on the button has something to call at almost no
            // cost.
            b->onClick.AddListener([] {});
            // Both badges are anchored to the panel's top right corner, unlike the other children,
            // which keep the anchors the factory gives them.
            for (int k = 0; k < 2; ++k)
                UIFactory::CreateImage("Badge", panel->rectTransform(), "Circle", Color::red(), {24, 24})
                    ->rectTransform()
                    ->SetAnchors({1, 1}, {1, 1});
            // An element with neither image nor text: it takes part in the hierarchy but has
            // nothing to show.
            RectTransform* empty = UIFactory::CreateElement("Spacer", panel->rectTransform(), {10, 10});
            (void)empty;
            elements += 10;
        }
        // The first layout happens here, outside the timed loops. BM_Raycast500 does not call
        // Layout itself, so these are the positions it starts from.
        ui->Layout();
    }
};

// Nothing moves between iterations, so this is the cost of laying out an interface that has not
// changed.
void BM_Layout500(benchmark::State& state) {
    Interface ui;
    for (auto _ : state)
        ui.ui->Layout();
    state.counters["elements"] = ui.elements;
    state.counters["raycastTargets"] = static_cast<double>(ui.ui->RaycastTargetCount());
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMicrosecond);

void BM_Raycast500(benchmark::State& state) {
    Interface ui;
    int i = 0;
    for (auto _ : state) {
        // Spreads the points over the screen in a fixed order, so that runs can be compared. 37
        // shares no factor with 1080, nor 53 with 2340, so x takes every column before it repeats
        // and y every row; i = 30 gives (30, 1590).
        Vector2 p{static_cast<float>((i * 37) % 1080), static_cast<float>((i * 53) % 2340)};
        benchmark::DoNotOptimize(ui.ui->Raycast(p));
        ++i;
    }
}
BENCHMARK(BM_Raycast500)->Unit(benchmark::kMicrosecond);

// What a frame with a tap costs: the event system lays out once, then hit-tests down and up.
void BM_LayoutAndTap500(benchmark::State& state) {
    Interface ui;
    int i = 0;
    for (auto _ : state) {
        Vector2 p{static_cast<float>((i * 37) % 1080), static_cast<float>((i * 53) % 2340)};
        // Tap comes first and ProcessPending then handles it, without a World::Step, so the rest
        // of a frame is not counted.
        ui.events->Tap(p);
        ui.events->ProcessPending();
        ++i;
    }
}
BENCHMARK(BM_LayoutAndTap500)->Unit(benchmark::kMicrosecond);

}  // namespace
