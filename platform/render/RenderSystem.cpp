/*
 * Holds raw pointers to the cameras, lights, renderers and virtual cameras that register
 * themselves, and walks those lists in the world's steps. PostUpdate advances particles, LateStep
 * updates virtual cameras and then the camera brains, and Render passes the frame to the backend
 * and then serves a pending screenshot. The lists own nothing, so a component must be removed
 * before it dies.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

RenderSystem::RenderSystem() : backendPtr(std::make_unique<NullRenderBackend>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem* RenderSystem::Of(World& world) {
    if (auto* s = world.GetSystem<RenderSystem>()) return s;
    return &world.AddSystem<RenderSystem>();
}

void RenderSystem::SetScreenSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> b) {
    // Null falls back to the null backend, so backendPtr is never empty and Render and backend()
    // can dereference it without a check.
    backendPtr = b ? std::move(b) : std::make_unique<NullRenderBackend>();
}

namespace {
template <class T>
void AddUnique(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void RenderSystem::Add(Camera* c) {
    AddUnique(cameraList, c);
}
void RenderSystem::Remove(Camera* c) {
    std::erase(cameraList, c);
}
void RenderSystem::Add(Light* l) {
    AddUnique(lightList, l);
}
void RenderSystem::Remove(Light* l) {
    std::erase(lightList, l);
}
void RenderSystem::Add(Renderer* r) {
    AddUnique(rendererList, r);
}
void RenderSystem::Remove(Renderer* r) {
    std::erase(rendererList, r);
}
void RenderSystem::Add(VirtualCamera* v) {
    AddUnique(vcamList, v);
}
void RenderSystem::Remove(VirtualCamera* v) {
    std::erase(vcamList, v);
}

void RenderSystem::PostUpdate(World& world) {
    float dt = world.time.deltaTime;
    std::vector<Ref<ParticleSystem>> list;  // a collision callback may destroy or create effects
    for (Renderer* r : rendererList)
        if (r->kind() == Renderer::Kind::Particles) list.emplace_back(static_cast<ParticleSystem*>(r));
    for (auto& ref : list) {
        ParticleSystem* p = ref.get();
        // Checked just before each simulation, since an earlier effect's callback may have
        // destroyed or disabled this one; effects created meanwhile wait for the next PostUpdate.
        if (p && p->isActiveAndEnabled()) world.Guard(p->gameObject(), "particles", [&] { p->Simulate(dt); });
    }
}

void RenderSystem::LateStep(World& world) {
    for (VirtualCamera* v : vcamList)
        if (v->isActiveAndEnabled()) v->UpdatePlacement(world.time.deltaTime);
    for (Camera* c : cameraList)
        if (auto* brain = c->GetComponent<CameraBrain>(); brain && brain->isActiveAndEnabled())
            brain->UpdateBrain(world.time.unscaledDeltaTime);
}

void RenderSystem::Render(World& world) {
    backendPtr->DrawFrame(world, *this);
    ++frames;
    // The path is cleared even when saving fails, so a request is tried once; a second request
    // before the frame replaces the first.
    if (!screenshotPath.empty()) {
        backendPtr->SaveScreenshot(screenshotPath);
        screenshotPath.clear();
    }
}

bool NullRenderBackend::SaveScreenshot(const std::filesystem::path& file) {
    Log::Warning("[render] no picture to save to {}: the world is rendered headless", file.string());
    return false;
}
