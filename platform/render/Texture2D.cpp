/*
 * Keeps an RGBA8 image in memory and rasterises layered vector shapes into it. FromSprite takes 16
 * samples per pixel, asks Inside which layers cover each sample, blends those layers in order, and
 * writes the average through SetPixel. Pixel edits do not raise the version by themselves, so code
 * that changes an uploaded texture has to call MarkChanged afterwards.
 */
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>

// Sizes below 1 become 1, so the buffer is never empty and GetPixel's clamping has a valid range.
// The buffer size reads w and h, which works because they are declared before data. Every byte
// starts at 255, which is opaque white.
Texture2D::Texture2D(int width, int height)
    : w(std::max(1, width)), h(std::max(1, height)), data(static_cast<size_t>(w) * h * 4, 255) {
    // Ids start at 1 and are not reused when a texture dies; the atomic counter keeps them
    // distinct across threads.
    static std::atomic<uint64_t> counter{0};
    textureId = ++counter;
}

// Writes outside the picture are ignored, while GetPixel clamps to the nearest edge pixel.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // Adding 0.5 rounds to the nearest byte instead of truncating: 0.5 gives 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    data[i] = b(c.r);
    data[i + 1] = b(c.g);
    data[i + 2] = b(c.b);
    data[i + 3] = b(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return Color::FromBytes(data[i], data[i + 1], data[i + 2], data[i + 3]);
}

namespace {

// Is the point (0..1 in the layer's box, y up) inside the layer's shape?
bool Inside(const SpriteLayer& l, float u, float v, float boxW, float boxH) {
    float x = u * 2 - 1, y = v * 2 - 1;  // -1..1
    switch (l.shape) {
        case SpriteShape::Rect:
            return true;
        case SpriteShape::RoundedRect: {
            // The radius is capped at half the shorter side so opposite corners cannot overlap. In
            // a 100 by 40 box a param of 30 becomes 20, giving a capsule.
            float r = std::min(l.param, std::min(boxW, boxH) * 0.5f);
            float px = std::fabs(u - 0.5f) * boxW, py = std::fabs(v - 0.5f) * boxH;
            float cx = boxW * 0.5f - r, cy = boxH * 0.5f - r;
            // Only points beyond the corner centre on both axes need the circle test.
            if (px <= cx || py <= cy) return true;
            float dx = px - cx, dy = py - cy;
            return dx * dx + dy * dy <= r * r;
        }
        case SpriteShape::Circle:
            return x * x + y * y <= 1.0f;
        case SpriteShape::Ring: {
            float d = std::sqrt(x * x + y * y);
            // The band is measured inwards from the rim as a fraction of the radius: the default
            // 0.2 covers distances 0.8 to 1.
            float t = l.param > 0 ? l.param : 0.2f;
            return d <= 1.0f && d >= 1.0f - t;
        }
        case SpriteShape::Diamond:
            return std::fabs(x) + std::fabs(y) <= 1.0f;
        case SpriteShape::Triangle:
            return v >= 0 && std::fabs(x) <= 1.0f - v;
        case SpriteShape::Star: {
            // Turns the angle so that zero points straight up, where the first tip lies. Taking
            // the absolute value below is harmless because the star is symmetric about that axis.
            float a = std::atan2(y, x) - 3.14159265f * 0.5f;
            float sector = 3.14159265f * 2 / 5;
            float local = std::fmod(std::fabs(a) + sector * 10, sector) / sector;  // 0..1 within a point
            float inner = l.param > 0 ? l.param : 0.45f;
            // The outline is 1 at the tips (local 0 or 1) and falls linearly to inner halfway
            // between them. Straight up gives local 0 and edge 1; 36 degrees away gives local 0.5
            // and edge 0.45 by default.
            float edge = inner + (1 - inner) * std::fabs(1 - 2 * local);
            return std::sqrt(x * x + y * y) <= edge;
        }
        case SpriteShape::LineUp:
        case SpriteShape::LineDown: {
            // Distance, in box pixels, from the diagonal segment.
            const float ax = 0, ay = l.shape == SpriteShape::LineUp ? 0.0f : boxH;
            const float bx = boxW, by = l.shape == SpriteShape::LineUp ? boxH : 0.0f;
            const float px = u * boxW, py = v * boxH;
            const float dx = bx - ax, dy = by - ay;
            // The floor avoids dividing by zero when the box has no size.
            const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
            // Clamping to the segment's ends measures distance from the end points beyond them,
            // which rounds the caps.
            const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f);
            const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
            // Thickness is a fraction of the shorter side: 0.2 in a 100 by 50 box gives a half
            // width of 5.
            const float half = 0.5f * (l.param > 0 ? l.param : 0.2f) * std::min(boxW, boxH);
            return ex * ex + ey * ey <= half * half;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::FromSprite(const Sprite& sprite, int width, int height) {
    auto tex = std::make_shared<Texture2D>(width, height);
    const int ss = 4;
    for (int py = 0; py < tex->h; ++py)
        for (int px = 0; px < tex->w; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    float u = (px + (sx + 0.5f) / ss) / tex->w, v = (py + (sy + 0.5f) / ss) / tex->h;
                    Color c = Color::clear();
                    for (const SpriteLayer& l : sprite.layers) {
                        if (u < l.min.x || u > l.max.x || v < l.min.y || v > l.max.y) continue;
                        float lu = (u - l.min.x) / std::max(1e-6f, l.max.x - l.min.x);
                        float lv = (v - l.min.y) / std::max(1e-6f, l.max.y - l.min.y);
                        // Shapes are measured in the sprite's native units, not output pixels, so
                        // corner radii scale with the requested texture size.
                        float bw = (l.max.x - l.min.x) * sprite.nativeSize.x;
                        float bh = (l.max.y - l.min.y) * sprite.nativeSize.y;
                        if (!Inside(l, lu, lv, bw, bh)) continue;
                        // Later layers are drawn over earlier ones.
                        float la = l.color.a;
                        // The running colour is premultiplied by its alpha. Red at alpha 0.5 over
                        // opaque blue gives (0.5, 0, 0.5) with alpha 1.
                        c = {l.color.r * la + c.r * (1 - la), l.color.g * la + c.g * (1 - la),
                             l.color.b * la + c.b * (1 - la), la + c.a * (1 - la)};
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                }
            float n = ss * ss;
            // Stored unpremultiplied.
            float alpha = a / n;
            // Dividing by alpha restores the full colour at soft edges: with 8 of 16 samples
            // opaque red, the averages are red 0.5 and alpha 0.5, stored as red 1 with alpha 0.5.
            // Empty pixels skip the division and get transparent white, so linear filtering does
            // not pull dark colour into the edges.
            if (alpha > 0)
                tex->SetPixel(px, py, {r / n / alpha, g / n / alpha, b / n / alpha, alpha});
            else
                tex->SetPixel(px, py, Color(1, 1, 1, 0));
        }
    return tex;
}
