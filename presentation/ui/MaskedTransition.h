#pragma once
// The cover of the screen transition: an image drawn only outside the mask it sits in, so a shrinking
// mask graphic reads as a closing hole.
#include "platform/ui/Image.h"

class MaskedTransition : public Image {
public:
    MaskedTransition() { stencilComparison = CompareFunction::NotEqual; }
};
