#pragma once
// Reads the include lines of the source tree and reports each one that runs against the layering: the
// engine (platform/) includes nothing of the game, and each game folder includes only the folders before it
// in kGameFolders. Production code includes neither the tests nor the benchmarks.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace IncludeLayers {

// The game's folders in their order; a folder may include itself and those before it. A folder that does
// not exist yet is skipped.
inline constexpr std::array<std::string_view, 9> kGameFolders{
    "core", "presentation", "services", "combat", "progression", "meta", "modes", "content", "app"};

struct Break {
    std::string file;      // relative to the root, with '/'
    int line = 0;          // from 1
    std::string included;  // as written between the quotes or brackets
    std::string why;
};

struct Scan {
    std::vector<Break> breaks;
    int files = 0;     // source files read
    int includes = 0;  // include lines of the tree's own folders seen
};

Scan Check(const std::filesystem::path& root);

// "core/A.cpp:3: includes "combat/B.h": core stands before combat"
std::string Describe(const Break& b);

}  // namespace IncludeLayers
