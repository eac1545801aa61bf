#pragma once
// The name tag over a bot: a flag and a made-up player name, drawn once when the tag starts (a respawned
// bot keeps its name), turned every frame to face the same way as the camera, and over the body while the
// bot lies as a ragdoll.
#include "combat/OverFallenBody.h"
#include "platform/runtime/Component.h"

class Camera;
class CharacterManager;
class Image;
class Text;

class InfoBG : public Component {
public:
    Image* flag = nullptr;
    Text* playerName = nullptr;
    Camera* cam = nullptr;
    // The bot it names (the nearest above it).
    CharacterManager* characterManager = nullptr;
    OverFallenBody overBody;

    // A random entry of the fake-name table: " " and its name, and the flag picture of its country (the
    // last flag of that name; none keeps the current picture) at its native size.
    void RandomName();

    void Start() override;
    void LateUpdate() override;
};
