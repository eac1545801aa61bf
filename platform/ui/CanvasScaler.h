#pragma once
// How a canvas turns canvas units into screen pixels. ScaleWithScreenSize blends the width and height
// ratios to the reference resolution in log space: matchWidthOrHeight 0 follows the width, 1 the height.
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector2.h"

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f;
    float scaleFactor = 1.0f;  // ConstantPixelSize only

    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
};
