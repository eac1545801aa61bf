#pragma once
// Hands the billboard advert service the camera that renders the world.
#include "platform/runtime/Component.h"

class InitGadsme : public Component {
public:
    Component* mainCamera = nullptr;
    void Start() override;
    void OnGamePhaseChange(Component* newCamera);
};
