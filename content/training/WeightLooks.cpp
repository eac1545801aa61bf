/*
 * Derives the look of a weight row from its id and draws it as a layered picture. TierColour and
 * Growth turn the id into a colour and a size factor, both clamped to the table of looks, and
 * Picture feeds them into one drawing per kind. It keeps no state beyond the constant colour
 * table, so the same arguments give the same picture.
 */
#include "content/training/WeightLooks.h"

#include <algorithm>

namespace WeightLooks {

namespace {
Color Darker(Color c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, c.a);
}
}  // namespace

// The clamp keeps the index inside the table: a negative id gives the first colour, and 10 or more
// gives the last.
Color TierColour(int id) {
    // Iron, bronze, silver, gold, emerald, sapphire, ruby, amethyst, diamond, obsidian gold.
    static const Color tiers[kTiers] = {Color(0.32f, 0.33f, 0.36f), Color(0.72f, 0.42f, 0.2f),
                                        Color(0.78f, 0.8f, 0.85f),  Color(1.0f, 0.78f, 0.15f),
                                        Color(0.15f, 0.75f, 0.4f),  Color(0.2f, 0.45f, 0.95f),
                                        Color(0.9f, 0.15f, 0.25f),  Color(0.62f, 0.3f, 0.9f),
                                        Color(0.6f, 0.95f, 1.0f),   Color(0.12f, 0.1f, 0.12f)};
    return tiers[std::clamp(id, 0, kTiers - 1)];
}

// Linear over the looks: id 0 gives 0, id 3 gives 3/9 = 0.33, id 9 and above give 1. The divisor
// is kTiers - 1, so kTiers must stay above 1.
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
    // Corners are fractions of the picture with y upwards. Layers are appended back to front, so a
    // rim has to be added before the smaller fill that covers its middle.
    auto add = [&s](SpriteShape shape, Vector2 min, Vector2 max, Color colour, float param = 0.0f) {
        s.layers.push_back({shape, min, max, colour, param});
    };
    switch (kind) {
        case TypeTrainZone::Arms: {
            // A punching bag on its chain, wider and longer further down the table.
            const Color leather = id == 0 ? Color(0.72f, 0.14f, 0.12f) : c;
            // The width runs from 0.34 to 0.48 and the bottom edge drops from 0.12 to 0.06, while
            // the top stays at 0.82 under the chain.
            const float w = 0.34f + 0.14f * g;
            const float bottom = 0.12f - 0.06f * g;
            add(SpriteShape::Rect, {0.48f, 0.8f}, {0.52f, 0.98f}, Color(0.2f, 0.2f, 0.22f));
            add(SpriteShape::RoundedRect, {0.5f - w / 2, bottom}, {0.5f + w / 2, 0.82f}, rim, 14);
            add(SpriteShape::RoundedRect, {0.5f - w / 2 + 0.03f, bottom + 0.03f},
                {0.5f + w / 2 - 0.03f, 0.79f}, leather, 12);
            // The upper strap is fixed, and the lower one follows the bottom edge so that it stays
            // on the bag as it lengthens.
            for (float y : {0.7f, bottom + 0.12f})
                add(SpriteShape::Rect, {0.5f - w / 2, y}, {0.5f + w / 2, y + 0.05f},
                    Color(0.15f, 0.15f, 0.17f));
            break;
        }
        case TypeTrainZone::Magic: {
            // A training dummy with a target on its chest, broader further down the table.
            const Color body = id == 0 ? Color(0.72f, 0.52f, 0.32f) : c;
            // From 0.36 wide in the first row to 0.5 in the last. Head, post and target keep their
            // size.
            const float w = 0.36f + 0.14f * g;
            add(SpriteShape::Circle, {0.39f, 0.7f}, {0.61f, 0.92f}, body);
            add(SpriteShape::RoundedRect, {0.5f - w / 2, 0.22f}, {0.5f + w / 2, 0.7f}, rim, 12);
            add(SpriteShape::RoundedRect, {0.5f - w / 2 + 0.03f, 0.25f}, {0.5f + w / 2 - 0.03f, 0.67f}, body,
                10);
            add(SpriteShape::Rect, {0.47f, 0.04f}, {0.53f, 0.22f}, Color(0.25f, 0.25f, 0.28f));
            add(SpriteShape::Circle, {0.37f, 0.33f}, {0.63f, 0.59f}, Color(0.95f, 0.15f, 0.15f));
            add(SpriteShape::Circle, {0.42f, 0.38f}, {0.58f, 0.54f}, Color::white());
            add(SpriteShape::Circle, {0.46f, 0.42f}, {0.54f, 0.5f}, Color(0.95f, 0.15f, 0.15f));
            break;
        }
        case TypeTrainZone::Body: {
            // A barbell: a long bar with one to three plates a side.
            add(SpriteShape::Rect, {0.02f, 0.46f}, {0.98f, 0.54f}, Color(0.25f, 0.25f, 0.28f));
            // Integer division adds a plate every three rows: ids 0 to 2 have one, 3 to 5 two, and
            // from 6 on three.
            const int plates = 1 + std::min(2, id / 3);
            const float h = 0.45f + 0.4f * g;
            for (int k = 0; k < plates; ++k) {
                const float off = 0.1f + 0.08f * static_cast<float>(k);
                // Each further plate loses 15% of the first one's height. For id 6, h is 0.45 +
                // 0.4 * 6/9 = 0.717, so the plates are 0.717, 0.609 and 0.502 high.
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
