#include "content/training/WeightLooks.h"

#include <algorithm>

namespace WeightLooks {

namespace {
Color Darker(Color c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, c.a);
}
}  // namespace

Color TierColour(int id) {
    // Iron, bronze, silver, gold, emerald, sapphire, ruby, amethyst, diamond, obsidian gold.
    static const Color tiers[kTiers] = {Color(0.32f, 0.33f, 0.36f), Color(0.72f, 0.42f, 0.2f),
                                        Color(0.78f, 0.8f, 0.85f),  Color(1.0f, 0.78f, 0.15f),
                                        Color(0.15f, 0.75f, 0.4f),  Color(0.2f, 0.45f, 0.95f),
                                        Color(0.9f, 0.15f, 0.25f),  Color(0.62f, 0.3f, 0.9f),
                                        Color(0.6f, 0.95f, 1.0f),   Color(0.12f, 0.1f, 0.12f)};
    return tiers[std::clamp(id, 0, kTiers - 1)];
}

float Growth(int id) {
    return static_cast<float>(std::clamp(id, 0, kTiers - 1)) / static_cast<float>(kTiers - 1);
}

Sprite Picture(TypeTrainZone kind, int id, std::string name) {
    const Color c = TierColour(id);
    const Color rim = id == kTiers - 1 ? Color(1.0f, 0.8f, 0.2f) : Darker(c, 0.6f);
    const float g = Growth(id);
    Sprite s;
    s.name = std::move(name);
    s.nativeSize = {110, 110};
    auto add = [&s](SpriteShape shape, Vector2 min, Vector2 max, Color colour, float param = 0.0f) {
        s.layers.push_back({shape, min, max, colour, param});
    };
    switch (kind) {
        case TypeTrainZone::Arms: {
            // A dumbbell: a short grip between two plates that grow with the row.
            const float h = 0.4f + 0.45f * g;
            const float w = 0.16f + 0.08f * g;
            add(SpriteShape::Rect, {0.2f, 0.45f}, {0.8f, 0.55f}, Color(0.25f, 0.25f, 0.28f));
            for (float x : {0.08f, 0.92f - w}) {
                add(SpriteShape::RoundedRect, {x, 0.5f - h / 2}, {x + w, 0.5f + h / 2}, rim, 6);
                add(SpriteShape::RoundedRect, {x + 0.02f, 0.5f - h / 2 + 0.03f},
                    {x + w - 0.02f, 0.5f + h / 2 - 0.03f}, c, 5);
            }
            break;
        }
        case TypeTrainZone::Magic: {
            // A crystal in a halo; the halo and the crystal grow, later rows add a spark.
            const float r = 0.3f + 0.18f * g;
            add(SpriteShape::Circle, {0.5f - r, 0.5f - r}, {0.5f + r, 0.5f + r}, c.WithAlpha(0.35f));
            add(SpriteShape::Diamond, {0.5f - r * 0.62f, 0.5f - r * 0.95f},
                {0.5f + r * 0.62f, 0.5f + r * 0.95f}, rim);
            add(SpriteShape::Diamond, {0.5f - r * 0.48f, 0.5f - r * 0.8f},
                {0.5f + r * 0.48f, 0.5f + r * 0.8f}, c);
            if (id >= 3) add(SpriteShape::Star, {0.58f, 0.6f}, {0.86f, 0.88f}, Color(1, 1, 0.9f), 0.4f);
            break;
        }
        case TypeTrainZone::Body: {
            // A barbell: a long bar with one to three plates a side.
            add(SpriteShape::Rect, {0.02f, 0.46f}, {0.98f, 0.54f}, Color(0.25f, 0.25f, 0.28f));
            const int plates = 1 + std::min(2, id / 3);
            const float h = 0.45f + 0.4f * g;
            for (int k = 0; k < plates; ++k) {
                const float off = 0.1f + 0.08f * static_cast<float>(k);
                const float ph = h * (1.0f - 0.15f * static_cast<float>(k));
                for (float x : {off, 0.9f - off - 0.07f}) {
                    add(SpriteShape::RoundedRect, {x, 0.5f - ph / 2}, {x + 0.07f, 0.5f + ph / 2}, rim, 3);
                    add(SpriteShape::RoundedRect, {x + 0.012f, 0.5f - ph / 2 + 0.02f},
                        {x + 0.058f, 0.5f + ph / 2 - 0.02f}, c, 2);
                }
            }
            break;
        }
    }
    return s;
}

}  // namespace WeightLooks
