#pragma once
// The name tag over a bot: a flag and a made-up player name, drawn once when the tag starts (a respawned
// bot keeps its name), turned every frame to face the same way as the camera.
#include "platform/runtime/Component.h"

class Camera;
class Image;
class Text;

class InfoBG : public Component {
public:
    Image* flag = nullptr;
    Text* playerName = nullptr;
    Camera* cam = nullptr;

    // A random entry of the fake-name table: " " and its name, and the flag picture of its country (the
    // last flag of that name; none keeps the current picture) at its native size.
    void RandomName();

    void Start() override;
    void LateUpdate() override;
};
