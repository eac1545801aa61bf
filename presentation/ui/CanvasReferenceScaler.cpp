/*
 * Rewrites the CanvasScaler's reference size and match from the screen's shape. Awake saves the
 * authored values, and Apply computes from those, so repeated size changes don't build on each
 * other.
 */
#include "presentation/ui/CanvasReferenceScaler.h"

#include "platform/render/Screen.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"
#include "platform/ui/CanvasScaler.h"

void CanvasReferenceScaler::Awake() {
    scaler = GetComponent<CanvasScaler>();
    if (!scaler) {
        Log::Warning("[ui] CanvasReferenceScaler on '{}' has no CanvasScaler", name());
        return;
    }
    authoredReference = scaler->referenceResolution;
    authoredMatch = scaler->matchWidthOrHeight;
    Apply(Screen::Width(*world()), Screen::Height(*world()));
}

void CanvasReferenceScaler::Update() {
    int w = Screen::Width(*world());
    int h = Screen::Height(*world());
    if (w != appliedWidth || h != appliedHeight) Apply(w, h);
}

void CanvasReferenceScaler::Apply(int screenWidth, int screenHeight) {
    // Recorded before the checks, so a size that can't be applied isn't retried every frame.
    appliedWidth = screenWidth;
    appliedHeight = screenHeight;
    if (!scaler || screenWidth <= 0 || screenHeight <= 0) return;
    float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    float width = authoredReference.x;
    if (ratio >= kTallRatio) {
        // With a 1080 reference width, a 1440x3200 screen has ratio 2.22 and gets a 1080x2400
        // reference.
        scaler->referenceResolution = {width, width * ratio};
        scaler->matchWidthOrHeight = authoredMatch;
    } else {
        scaler->referenceResolution = authoredReference;
        scaler->matchWidthOrHeight = 1.0f;
    }
}
