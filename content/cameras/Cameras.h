#pragma once
// The game's camera rig: the main camera, the hub and arena virtual cameras it follows, and the
// CameraController that switches, shakes and slows them. The hub camera is live at the start.
class Camera;
class World;

namespace Cameras {

// Returns the main camera (tagged "MainCamera"), for GameManager::mainCamera.
Camera* Build(World& world);

}  // namespace Cameras
