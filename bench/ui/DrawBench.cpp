// Painting the interface (draw-list generation, headless) and whole frames of a small lit scene with an
// interface through OpenGL at 540 x 960 (needs a display, e.g. xvfb-run; skipped without one).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/GLRenderBackend.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

namespace {

// 50 panels of 10 elements, as in the layout benchmark.
void BuildPanels(World& world) {
    Canvas* canvas = UIFactory::CreateCanvas(world, "Canvas");
    for (int p = 0; p < 50; ++p) {
        Image* panel = UIFactory::CreateImage("Panel", canvas->rectTransform(), "Rounded",
                                              Color(0.2f, 0.2f, 0.3f, 0.9f), {200, 180});
        panel->rectTransform()->SetAnchors({0, 1}, {0, 1});
        // Five columns and ten rows counted from the top left corner, so y runs negative. The
        // integer division p / 5 picks the row: panel 7 is column 2, row 1, at (540, -290).
        panel->rectTransform()->SetAnchoredPosition({120.0f + (p % 5) * 210.0f, -100.0f - (p / 5) * 190.0f});
        UIFactory::CreateText("Title", panel->rectTransform(), "攻击：1.2K", 28, {180, 40})
            ->rectTransform()
            ->SetAnchoredPosition({0, 60});
        UIFactory::CreateImage("Icon", panel->rectTransform(), "IconMoney", Color::white(), {60, 60});
        Image* fill =
            UIFactory::CreateImage("Fill", panel->rectTransform(), "Circle", Color::green(), {60, 60});
        // The fill amount describes a part of the image, so the type is set to Filled along with
        // it; 0.6 leaves the circle partly painted.
        fill->type = Image::Type::Filled;
        fill->SetFillAmount(0.6f);
        UIFactory::CreateButton("Buy", panel->rectTransform(), "购买", "Rounded", {120, 40})
            ->rectTransform()
            ->SetAnchoredPosition({0, -60});
        for (int k = 0; k < 3; ++k)
            UIFactory::CreateImage("Badge", panel->rectTransform(), "Star", Color::yellow(), {24, 24});
    }
}

// Needs no window: ImGui gets a context, a display size and a font atlas by hand, and each
// iteration paints the overlay into a draw list that is never sent to a GPU.
void BM_Paint500(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    RenderSystem::Of(world)->SetScreenSize(1080, 2340);
    UISystem* ui = UISystem::Of(world);
    BuildPanels(world);
    ImGuiContext* ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No ImGui platform backend runs here to fill this in. It matches the screen size given to the
    // render system and to BuildOverlay.
    io.DisplaySize = {1080, 2340};
    ImFontConfig cfg;
    // No oversampling keeps the atlas small, which matters with thousands of Chinese glyphs.
    cfg.OversampleH = cfg.OversampleV = 1;
    // Without the font file ImGui falls back to its built-in font, which has no Chinese glyphs, so
    // times and vertex counts from machines with and without the file should not be compared.
    if (std::filesystem::exists(GLRenderBackend::kFontPath))
        io.Fonts->AddFontFromFileTTF(GLRenderBackend::kFontPath, 32.0f, &cfg,
                                     io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    unsigned char* px;
    int w, h;
    // Called for its side effect: it builds the atlas, which ImGui needs before the first NewFrame
    // when no renderer backend does it. The pixels are not used.
    io.Fonts->GetTexDataAsAlpha8(&px, &w, &h);
    size_t vertices = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImDrawList* list = ImGui::GetBackgroundDrawList();
        ui->BuildOverlay(world, *list, 1080, 2340);
        // ImGui starts the background list afresh each frame, so this is the size of one frame and
        // not a running total.
        vertices = static_cast<size_t>(list->VtxBuffer.Size);
        // EndFrame closes the frame without assembling final draw data as Render would, which
        // keeps that work out of the timing.
        ImGui::EndFrame();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    // The library may call this function several times while it settles on an iteration count, so
    // each call has to give back its own context.
    ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_Paint500)->Unit(benchmark::kMicrosecond);

void BM_DemoFrameGL(benchmark::State& state) {
    Window::Options o;
    // With vsync on or a frame cap the loop would measure waiting instead of work.
    o.vsync = false;
    o.fpsCap = 0;
    auto window = Window::Create(o);
    // SkipWithError only marks the run; the return is needed because the code below dereferences
    // window.
    if (!window) {
        state.SkipWithError("no display or OpenGL 3.3 context (run under xvfb-run)");
        return;
    }
    World world;
    world.MakeCurrent();
    RenderSystem* rs = RenderSystem::Of(world);
    // The backend is built on *window. As window is declared before world, it is destroyed after
    // it.
    rs->SetBackend(std::make_unique<GLRenderBackend>(*window));
    GameObject* camGo = world.CreateGameObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition({0, 3, -6});
    camGo->transform()->LookAt(Vector3{0, 1, 0});
    world.CreateGameObject("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, 30, 0});
    auto* ground = world.CreateGameObject("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = MeshFactory::Plane(20, 20);
    ground->SetSharedMaterial(Material::Toon(Color(0.35f, 0.7f, 0.3f)));
    auto* body = world.CreateGameObject("Hero")->AddComponent<MeshRenderer>();
    body->transform()->SetPosition({0, 1, 0});
    body->mesh = MeshFactory::Capsule(0.5f, 2);
    body->SetSharedMaterial(Material::Toon(Color(0.95f, 0.45f, 0.1f)));
    Canvas* canvas = UIFactory::CreateCanvas(world, "Canvas");
    Image* ring = UIFactory::CreateImage("Ring", canvas->rectTransform(), "Circle", Color::red(), {300, 300});
    ring->type = Image::Type::Filled;
    ring->SetFillAmount(0.7f);
    UIFactory::CreateButton("Buy", canvas->rectTransform(), "购买")
        ->rectTransform()
        ->SetAnchoredPosition({0, 600});
    UIFactory::CreateText("Notice", canvas->rectTransform(), "没有足够金钱", 72, {900, 120})
        ->rectTransform()
        ->SetAnchoredPosition({0, -600});
    for (auto _ : state) {
        window->PollEvents(nullptr);
        // The step is a fixed 60th of a second however long the frame really took, so each
        // iteration simulates the same amount of time.
        world.Step(1.0f / 60);
        world.Render();
    }
    // kIsRate divides the iteration count by the elapsed time, which gives frames per second: 500
    // iterations in 2 s show as 250.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Wall time is used because waiting on the driver or the GPU does not show up in CPU time; the fps
// rate is then based on it too.
BENCHMARK(BM_DemoFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
