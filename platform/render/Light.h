#pragma once
// A light. The toon shader uses the brightest directional light (its forward is the way the light
// travels) plus a fixed ambient term. When that light has shadows, opaque meshes that cast shadows are
// drawn into a shadow map covering shadowDistance metres in front of the camera. Point lights are kept
// for the scenes that set them but are not drawn.
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

class Light : public Component {
public:
    enum class Type { Directional, Point };
    enum class Shadows { None, Hard, Soft };
    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
    Shadows shadows = Shadows::None;
    float shadowDistance = 30.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
