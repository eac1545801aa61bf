/*
 * Reads the surface size from a world's RenderSystem and falls back to the default constants when
 * there is no current world or it has no such system; asking never creates one.
 */
#include "platform/render/Screen.h"

#include "platform/render/RenderSystem.h"
#include "platform/runtime/World.h"

namespace Screen {

int Width(const World& world) {
    auto* rs = world.GetSystem<RenderSystem>();
    return rs ? rs->screenWidth() : kDefaultWidth;
}

int Height(const World& world) {
    auto* rs = world.GetSystem<RenderSystem>();
    return rs ? rs->screenHeight() : kDefaultHeight;
}

int width() {
    World* w = World::Current();
    return w ? Width(*w) : kDefaultWidth;
}

int height() {
    World* w = World::Current();
    return w ? Height(*w) : kDefaultHeight;
}

}  // namespace Screen
