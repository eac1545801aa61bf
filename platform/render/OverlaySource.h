#pragma once
// Something drawn over the 3D picture in screen space through an ImGui draw list (the interface). The
// render system asks the world's overlay source once per drawn frame, after the 3D pass.
struct ImDrawList;
class World;

class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    // Coordinates of the list are pixels with y down from the top-left corner.
    virtual void BuildOverlay(World& world, ImDrawList& list, int screenWidth, int screenHeight) = 0;
};
