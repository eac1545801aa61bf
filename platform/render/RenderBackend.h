#pragma once
// What draws a world's frame. The null backend draws nothing (headless runs and tests); the GL backend
// draws into a window.
#include <filesystem>

class World;
class RenderSystem;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the world as its cameras see it, then the overlay, and presents the frame.
    virtual void DrawFrame(World& world, RenderSystem& system) = 0;
    // Writes the last drawn frame as PNG; false (with a log line) when there is none.
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
    virtual bool IsHeadless() const = 0;
};

class NullRenderBackend : public RenderBackend {
public:
    void DrawFrame(World&, RenderSystem&) override { ++frames; }
    bool SaveScreenshot(const std::filesystem::path& file) override;
    bool IsHeadless() const override { return true; }
    int frames = 0;
};
