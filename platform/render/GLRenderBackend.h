#pragma once
// Draws a world with OpenGL 3.3 into an off-screen framebuffer (colour, depth, stencil), then the
// overlay (world texts and the interface's ImGui draw list, with the Chinese-capable font), copies it to
// the window and presents. Screenshots read that framebuffer, so they match what was shown.
#include <filesystem>
#include <memory>

#include "platform/render/RenderBackend.h"

class Window;
struct ImGuiContext;

class GLRenderBackend : public RenderBackend {
public:
    // The font of every interface text; glyphs for Latin and all of Chinese are rasterised at start.
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    explicit GLRenderBackend(Window& window);
    ~GLRenderBackend() override;

    void DrawFrame(World& world, RenderSystem& system) override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool IsHeadless() const override { return false; }
    // Draw without presenting (snapshots).
    bool present = true;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Draws the world (its current state, nothing stepped; two frames, so world texts behind solid things are
// known to be hidden) in a hidden window of the given size and writes it as PNG. The world's render system
// gets that screen size. False when no GL context can be had (no display) or the file cannot be written.
bool RenderWorldToPng(World& world, const std::filesystem::path& file, int width, int height);
