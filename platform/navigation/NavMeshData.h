#pragma once
// A built navigation mesh in the form it is cached in: the tile grid and each tile's Detour data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct NavMeshTileData {
    int x = 0, y = 0;
    std::vector<unsigned char> bytes;
};

struct NavMeshData {
    uint64_t key = 0;  // hash of the source geometry and the build settings
    float origin[3] = {0, 0, 0};
    float boundsMin[3] = {0, 0, 0};
    float boundsMax[3] = {0, 0, 0};
    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    int maxTiles = 1;
    int maxPolysPerTile = 1;
    std::vector<NavMeshTileData> tiles;

    std::vector<unsigned char> Serialize() const;
    // Nullopt (with `error` set) for anything malformed; tile contents are checked when Detour loads them.
    static std::optional<NavMeshData> Deserialize(const std::vector<unsigned char>& bytes,
                                                  std::string& error);

    // Written through a temporary file and a rename, so a crash never leaves a half-written cache.
    bool Save(const std::filesystem::path& file) const;
    // Nullopt when the file is missing (silently) or unreadable (logged with the file's name).
    static std::optional<NavMeshData> Load(const std::filesystem::path& file, uint64_t expectedKey);
};
