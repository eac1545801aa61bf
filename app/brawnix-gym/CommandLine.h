#pragma once
// Flags of the game executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::filesystem::path dataDir;
    std::filesystem::path tablesDir;  // empty: the tables installed beside the executable
    int windowWidth = 540;
    int windowHeight = 960;
    uint64_t seed = 0;  // 0: a fresh seed from the clock
    bool headless = false;
    int frames = -1;  // -1: run until closed
    // With --frames in a window: one frame in this many is drawn, and the last two (the screenshot's frame
    // knows from the one before which texts are hidden). Scripted runs spend nearly all their time drawing
    // frames nobody sees.
    int drawEvery = 1;
    std::filesystem::path screenshot;
    std::string start;  // a registered start situation entered after the loading screen ("io:0")
    bool demo = false;  // the renderer and interface demo instead of the game
    bool help = false;

    // Empty optional and a message on a bad flag.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
