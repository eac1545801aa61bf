#pragma once
// Hands the window's events to the game: input devices, interface pointers, focus changes, F12 screenshots.
#include <filesystem>

union SDL_Event;
class World;

class WindowPump {
public:
    WindowPump(World& world, std::filesystem::path screenshotFolder);
    void Handle(const SDL_Event& event, int drawableWidth, int drawableHeight, int windowWidth,
                int windowHeight);

private:
    World& world;
    std::filesystem::path screenshots;
};
