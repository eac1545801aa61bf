#pragma once
// In-world billboard adverts. None on this platform: the service accepts its camera and shows nothing.
class Component;

class BillboardService {
public:
    virtual ~BillboardService() = default;
    virtual void Initialize(Component* camera) { this->camera = camera; }
    virtual void SetCamera(Component* newCamera) { camera = newCamera; }
    Component* currentCamera() const { return camera; }

private:
    Component* camera = nullptr;
};
