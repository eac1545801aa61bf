#pragma once
// The rendering side of a world: knows the screen size, the cameras, lights, renderers and particle
// systems (they register while enabled), simulates particles in the post-update step, lets virtual
// cameras drive their main cameras in the late step, and hands frames to its backend in World::Render.
// Without a backend set it uses the null one, so a headless world steps exactly like a windowed one.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/runtime/WorldSystem.h"

class Camera;
class Light;
class Renderer;
class VirtualCamera;

class RenderSystem : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;
    // The world's render system, created (with the null backend) on first use.
    static RenderSystem* Of(World& world);

    int screenWidth() const { return width; }
    int screenHeight() const { return height; }
    // Pixels of the drawing surface; the window backend sets it on every resize.
    void SetScreenSize(int w, int h);

    void SetBackend(std::unique_ptr<RenderBackend> b);
    RenderBackend& backend() { return *backendPtr; }

    void PostUpdate(World& world) override;
    void LateStep(World& world) override;
    void Render(World& world) override;
    // Saves the next drawn frame (after World::Render) to a PNG file.
    void RequestScreenshot(std::filesystem::path file) { screenshotPath = std::move(file); }
    int framesDrawn() const { return frames; }

    // Registries kept by the components.
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    const std::vector<Camera*>& cameras() const { return cameraList; }
    const std::vector<Light*>& lights() const { return lightList; }
    const std::vector<Renderer*>& renderers() const { return rendererList; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return vcamList; }

    // Background when no camera renders.
    float clearColor[4] = {0.1f, 0.1f, 0.12f, 1.0f};

private:
    int width = 540;
    int height = 960;
    int frames = 0;
    std::unique_ptr<RenderBackend> backendPtr;
    std::filesystem::path screenshotPath;
    std::vector<Camera*> cameraList;
    std::vector<Light*> lightList;
    std::vector<Renderer*> rendererList;
    std::vector<VirtualCamera*> vcamList;
};
