/*
 * Draws four small pictures out of layered shapes and puts them in the sprite library under fixed
 * names, by which the panels ask for them. Layers are listed back to front, with corners as
 * fractions of the picture's size.
 */
#include "content/StatIcons.h"

#include <utility>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace StatIcons {

namespace {
// The first picture registered under a name wins: one already in the library is kept and the new
// one dropped.
void RegisterOnce(Sprite sprite) {
    if (!SpriteLibrary::Has(sprite.name)) SpriteLibrary::Register(std::move(sprite));
}
}  // namespace

void Register() {
    // A fist (attack), a spark (magic), a heart made of two circles and a diamond (hit points).
    Sprite fist;
    fist.name = "IconAttack";
    fist.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(0.8f, 0.36f, 0.05f), 0});
    fist.layers.push_back(
        {SpriteShape::RoundedRect, {0.24f, 0.22f}, {0.76f, 0.68f}, Color(1, 0.85f, 0.7f), 8});
    // Four knuckles side by side, each 0.13 wide: they start at x = 0.24, 0.37, 0.50 and 0.63, so
    // the last ends at 0.76, the palm's right edge.
    for (int k = 0; k < 4; ++k) {
        const float x = 0.24f + 0.13f * static_cast<float>(k);
        fist.layers.push_back(
            {SpriteShape::Circle, {x, 0.58f}, {x + 0.13f, 0.78f}, Color(1, 0.85f, 0.7f), 0});
    }
    RegisterOnce(std::move(fist));
    Sprite spark;
    spark.name = "IconMagic";
    spark.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(0.48f, 0.27f, 0.74f), 0});
    spark.layers.push_back({SpriteShape::Star, {0.15f, 0.15f}, {0.85f, 0.85f}, Color(1, 0.9f, 1), 0.42f});
    RegisterOnce(std::move(spark));
    Sprite heart;
    heart.name = "IconHealth";
    heart.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(0.16f, 0.46f, 0.06f), 0});
    heart.layers.push_back({SpriteShape::Circle, {0.2f, 0.42f}, {0.52f, 0.76f}, Color(1, 0.3f, 0.35f), 0});
    heart.layers.push_back({SpriteShape::Circle, {0.48f, 0.42f}, {0.8f, 0.76f}, Color(1, 0.3f, 0.35f), 0});
    // Widest at y = 0.41, just under the circles' lower edge at 0.42; its lowest corner makes the
    // heart's point.
    heart.layers.push_back({SpriteShape::Diamond, {0.21f, 0.16f}, {0.79f, 0.66f}, Color(1, 0.3f, 0.35f), 0});
    RegisterOnce(std::move(heart));
    Sprite advert;
    advert.name = "IconAdvert";
    advert.nativeSize = {64, 64};
    advert.layers.push_back({SpriteShape::RoundedRect, {0, 0.1f}, {1, 0.9f}, Color(0.2f, 0.6f, 0.25f), 10});
    advert.layers.push_back({SpriteShape::Triangle, {0.3f, 0.25f}, {0.75f, 0.75f}, Color::white(), 0});
    RegisterOnce(std::move(advert));
}

}  // namespace StatIcons
