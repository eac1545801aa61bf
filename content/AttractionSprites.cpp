/*
 * Describes four small pictures as stacks of coloured shapes and hands them to the sprite library
 * under fixed names. Corners are given as fractions of the picture, with y growing upwards, and
 * later layers cover earlier ones, so the order of the push_back calls is part of each drawing.
 */
#include "content/AttractionSprites.h"

#include "platform/render/SpriteLibrary.h"

namespace AttractionSprites {

namespace {
void RegisterOnce(Sprite sprite) {
    // A name that is already registered keeps its first picture. The name is checked before the
    // sprite is moved from.
    if (!SpriteLibrary::Has(sprite.name)) SpriteLibrary::Register(std::move(sprite));
}
}  // namespace

void Register() {
    // A little screen with a play mark: "watch an advert to use it now".
    Sprite badge;
    badge.name = "AdvertBadge";
    badge.layers.push_back({SpriteShape::Circle, {0, 0}, {1, 1}, Color(1, 1, 1, 0.95f), 0});
    badge.layers.push_back(
        {SpriteShape::RoundedRect, {0.16f, 0.25f}, {0.84f, 0.75f}, Color(0.2f, 0.62f, 0.26f), 10});
    // The play mark spans 0.4 to 0.66, so its middle is at 0.53, slightly right of the screen's
    // centre.
    badge.layers.push_back({SpriteShape::Triangle, {0.4f, 0.34f}, {0.66f, 0.66f}, Color::white(), 0});
    RegisterOnce(std::move(badge));

    // A head with a mop of hair.
    const Color hair(0.38f, 0.2f, 0.08f), face(1.0f, 0.84f, 0.68f);
    Sprite head;
    head.name = "IconHair";
    head.layers.push_back({SpriteShape::Circle, {0.1f, 0.3f}, {0.9f, 0.98f}, hair, 0});
    head.layers.push_back({SpriteShape::Circle, {0.22f, 0.06f}, {0.78f, 0.7f}, face, 0});
    // This fringe has to follow the face: it covers the top of the face circle from 0.6 upwards
    // and leaves the eyes, at 0.32 to 0.4, clear.
    head.layers.push_back({SpriteShape::RoundedRect, {0.18f, 0.6f}, {0.82f, 0.82f}, hair, 8});
    head.layers.push_back({SpriteShape::Circle, {0.36f, 0.32f}, {0.44f, 0.4f}, Color(0.15f, 0.1f, 0.1f), 0});
    head.layers.push_back({SpriteShape::Circle, {0.56f, 0.32f}, {0.64f, 0.4f}, Color(0.15f, 0.1f, 0.1f), 0});
    RegisterOnce(std::move(head));

    // A T-shirt.
    const Color shirt(0.2f, 0.5f, 0.95f), trim(0.1f, 0.3f, 0.7f);
    Sprite skin;
    skin.name = "IconSkin";
    skin.layers.push_back({SpriteShape::RoundedRect, {0.04f, 0.5f}, {0.96f, 0.8f}, shirt, 10});
    skin.layers.push_back({SpriteShape::RoundedRect, {0.24f, 0.06f}, {0.76f, 0.86f}, shirt, 10});
    skin.layers.push_back({SpriteShape::Circle, {0.38f, 0.72f}, {0.62f, 0.94f}, trim, 0});
    // The hem has the same left and right edges as the shirt's body, so the two must be changed
    // together.
    skin.layers.push_back({SpriteShape::RoundedRect, {0.24f, 0.06f}, {0.76f, 0.16f}, trim, 4});
    RegisterOnce(std::move(skin));

    // An arrow pointing up (shown flipped, it points down at what to press).
    Sprite hint;
    hint.name = "FingerHint";
    hint.layers.push_back(
        {SpriteShape::Triangle, {0.05f, 0.45f}, {0.95f, 1.0f}, Color(1.0f, 0.85f, 0.1f), 0});
    // The shaft ends at 0.55, above the arrowhead's base at 0.45; the overlap in one colour leaves
    // no gap between them.
    hint.layers.push_back(
        {SpriteShape::RoundedRect, {0.32f, 0.0f}, {0.68f, 0.55f}, Color(1.0f, 0.85f, 0.1f), 6});
    RegisterOnce(std::move(hint));
}

}  // namespace AttractionSprites
