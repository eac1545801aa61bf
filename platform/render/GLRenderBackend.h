#pragma once
// Draws a world with OpenGL 3.3 into an off-screen framebuffer (colour, depth, stencil), then the
// overlay (world texts and the interface's ImGui draw list, with the Chinese-capable font), copies it to
// the window and presents it when the next frame begins (the software renderer rasterises a frame while
// the game steps the next). Screenshots read that framebuffer, so they match what is shown.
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

    // What the last frame asked of GL, by pass: for benchmarks and for finding where a frame's work goes.
    struct FrameStats {
        int shadowDraws = 0, shadowTriangles = 0;        // the moving casters' map (the still one is cached)
        int skinnedDraws = 0, skinnedTriangles = 0;      // cameras: skinned bodies
        int meshDraws = 0, meshTriangles = 0;            // cameras: meshes
        int otherDraws = 0;                              // cameras: lines, sprites, particles
        int interfaceDraws = 0, interfaceTriangles = 0;  // world texts and the interface
        // The calling thread's CPU milliseconds: the software renderer shades vertices and sets triangles
        // up on it, so these show which pass costs the frame. Skinning counts apart from its pass.
        double shadowMs = 0, cameraMs = 0, skinMs = 0, interfaceMs = 0, presentMs = 0;
        double interfaceBuildMs = 0;  // of interfaceMs, laying the world texts and the interface out
    };
    const FrameStats& lastFrameStats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Draws the world (its current state, nothing stepped; two frames, so world texts behind solid things are
// known to be hidden) in a hidden window of the given size and writes it as PNG. The world's render system
// gets that screen size. False when no GL context can be had (no display) or the file cannot be written.
bool RenderWorldToPng(World& world, const std::filesystem::path& file, int width, int height);
