#include "content/cameras/Cameras.h"

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/runtime/World.h"
#include "presentation/camera/CameraController.h"
#include "presentation/camera/OcclusionFader.h"

namespace Cameras {

namespace {
// A camera that keeps `offset` from the hero and looks along it at a point a little above the feet.
VirtualCamera* Virtual(World& world, const char* name, Transform* parent, Vector3 offset, float fov) {
    GameObject* object = world.CreateGameObject(name, parent);
    auto* cam = object->AddComponent<VirtualCamera>();
    cam->followOffset = offset;
    cam->followDamping = 0.15f;
    cam->fieldOfView = fov;
    const Vector3 aim = Vector3{0, 90, 0} - offset;  // towards the chest of a 180-unit hero
    object->transform()->SetPositionAndRotation(offset, Quaternion::LookRotation(aim));
    return cam;
}
}  // namespace

Camera* Build(World& world) {
    // World units are centimetres: clip planes to match a hub some 40 m across.
    GameObject* main = world.CreateGameObject("Main Camera");
    main->SetTag("MainCamera");
    auto* camera = main->AddComponent<Camera>();
    camera->nearClipPlane = 10.0f;
    camera->farClipPlane = 20000.0f;
    camera->fieldOfView = 50.0f;
    main->AddComponent<CameraBrain>()->defaultBlend = 1.0f;
    // Walls and machines between the camera and the hero turn see-through.
    main->AddComponent<OcclusionFader>();

    GameObject* rig = world.CreateGameObject("VirtualCameras");
    VirtualCamera* hub = Virtual(world, "VCamIdle", rig->transform(), {0, 650, -750}, 50.0f);
    // The arena camera stands higher and further back, so the whole fight around the hero is in view.
    VirtualCamera* arena = Virtual(world, "VCamMinigame", rig->transform(), {0, 1100, -950}, 55.0f);

    // Something may have asked for the controller before the rig was built: equip that one.
    auto* controller = world.FindObjectOfType<CameraController>(true);
    if (!controller)
        controller = world.CreateGameObject("CameraController")->AddComponent<CameraController>();
    controller->vcams = {hub, arena};
    // A jolt in cm and degrees at gain 1; the presets scale it by 2 to 5 in size and speed.
    controller->noiseSettings.positionAmplitude = {3.0f, 3.0f, 0.0f};
    controller->noiseSettings.rotationAmplitude = {0.5f, 0.5f, 0.4f};
    controller->noiseSettings.frequency = {6.0f, 7.5f, 5.0f};
    arena->gameObject()->SetActive(false);
    return camera;
}

}  // namespace Cameras
