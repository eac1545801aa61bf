#pragma once
// An RGBA8 picture in memory (rows bottom to top). Backends upload it on first use and again after
// MarkChanged.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/runtime/Color.h"

class Texture2D {
public:
    Texture2D(int width, int height);
    int width() const { return w; }
    int height() const { return h; }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    const std::vector<uint8_t>& pixels() const { return data; }
    std::vector<uint8_t>& pixels() { return data; }
    uint64_t id() const { return textureId; }
    uint64_t version() const { return changeVersion; }
    void MarkChanged() { ++changeVersion; }
    bool filterPoint = false;  // nearest-neighbour sampling instead of linear
    bool repeat = false;       // wrap instead of clamping (tiled lines)

    // The procedural sprite drawn with 4x4 supersampling, transparent around its shapes.
    static std::shared_ptr<Texture2D> FromSprite(const Sprite& sprite, int width, int height);

private:
    int w, h;
    std::vector<uint8_t> data;
    uint64_t textureId;
    uint64_t changeVersion = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;
