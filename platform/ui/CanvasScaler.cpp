/*
 * Computes the pixels-per-unit factor, falling back to 1 when a size or the fixed factor is not
 * positive.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/runtime/Mathf.h"

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    // Width ratio 2 and height ratio 1 give w = 1, h = 0; a match of 0.5 yields 2^0.5, about 1.41.
    float w = std::log2(screenWidth / referenceResolution.x);
    float h = std::log2(screenHeight / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.0f, w + (h - w) * m);
}
