// Checks that a screenshot is a real picture: many colours, a text region that is not flat, and (with
// --capsule R G B) a patch of the demo capsule's hue near the middle of the screen.
#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: png_check FILE [--min-colours N] [--capsule R G B] [--text-band Y0 Y1]\n");
        return 2;
    }
    int minColours = 50;
    bool checkCapsule = false;
    float capsule[3] = {0, 0, 0};
    float band[2] = {-1, -1};
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--min-colours" && i + 1 < argc)
            minColours = std::atoi(argv[++i]);
        else if (a == "--capsule" && i + 3 < argc) {
            checkCapsule = true;
            for (float& c : capsule)
                c = static_cast<float>(std::atof(argv[++i]));
        } else if (a == "--text-band" && i + 2 < argc) {
            band[0] = static_cast<float>(std::atof(argv[++i]));
            band[1] = static_cast<float>(std::atof(argv[++i]));
        }
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 3);
    if (!px) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
        return 1;
    }
    auto at = [&](int x, int y) { return px + 3 * (static_cast<size_t>(y) * w + x); };
    std::set<int> colours;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            unsigned char* p = at(x, y);
            colours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
        }
    int failures = 0;
    std::printf("png_check: %dx%d, %zu colours\n", w, h, colours.size());
    if (static_cast<int>(colours.size()) < minColours) {
        std::fprintf(stderr, "png_check: only %zu colours (want %d)\n", colours.size(), minColours);
        ++failures;
    }
    if (band[0] >= 0) {
        // Rows from the top, as fractions of the height: the text there must not be one flat colour.
        std::set<int> bandColours;
        for (int y = static_cast<int>(band[0] * h); y < static_cast<int>(band[1] * h); ++y)
            for (int x = w / 8; x < w * 7 / 8; ++x) {
                unsigned char* p = at(x, y);
                bandColours.insert((p[0] << 16) | (p[1] << 8) | p[2]);
            }
        std::printf("png_check: text band has %zu colours\n", bandColours.size());
        if (bandColours.size() < 8) {
            std::fprintf(stderr, "png_check: the text band is flat\n");
            ++failures;
        }
    }
    if (checkCapsule) {
        // Same hue as the capsule (lighting changes brightness, not the ratios much).
        int hits = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x) {
                unsigned char* p = at(x, y);
                float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
                if (r < 0.3f) continue;
                float dg = g / r - capsule[1] / capsule[0], db = b / r - capsule[2] / capsule[0];
                if (std::fabs(dg) < 0.15f && std::fabs(db) < 0.15f) ++hits;
            }
        std::printf("png_check: %d capsule-coloured pixels in the middle\n", hits);
        if (hits < 200) {
            std::fprintf(stderr, "png_check: the capsule is not in the middle of the picture\n");
            ++failures;
        }
    }
    stbi_image_free(px);
    return failures ? 1 : 0;
}
