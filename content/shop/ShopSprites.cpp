/*
 * Describes the shop's pictures as stacks of simple coloured shapes instead of loading image
 * files. Each shape fills a box given in fractions of the picture, with y upwards, and later
 * layers cover earlier ones, so the order in a list is part of the drawing. The item icons go
 * straight into the sprite library under a prefix and an id, and names already there are kept. The
 * status buttons and the lock are only returned; ShopBuilder registers them and looks them up by
 * name.
 */
#include "content/shop/ShopSprites.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/render/SpriteLibrary.h"

namespace ShopSprites {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xF2C49B gives 242, 196 and 155, about 0.95, 0.77 and
// 0.61. Alpha is not part of the number and comes separately.
Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// What `param` means depends on the shape: the rounded rectangles here get values from 2 to 26,
// the rings, stars and lines fractions below 1.
SpriteLayer Layer(SpriteShape shape, Vector2 min, Vector2 max, Color color, float param = 0.0f) {
    return {shape, min, max, color, param};
}

// Only creates the sprite; registering it is left to Add or to the caller.
SpritePtr Make(std::string name, Vector2 size, std::vector<SpriteLayer> layers) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->nativeSize = size;
    sprite->layers = std::move(layers);
    return sprite;
}

// The first picture under a name wins, so a repeated call changes nothing. The name is checked
// before it is moved from.
void Add(std::string name, std::vector<SpriteLayer> layers) {
    if (SpriteLibrary::Has(name)) return;
    SpriteLibrary::Register(*Make(std::move(name), {128, 128}, std::move(layers)));
}

// A raised button: a darker lip under a lighter face with a shine along its top.
std::vector<SpriteLayer> Button(unsigned face, unsigned lip) {
    // The lip fills the whole box and the face starts at 0.1, so the lowest tenth of the lip stays
    // visible: 10 units on a button 100 high.
    return {Layer(SpriteShape::RoundedRect, {0, 0}, {1, 1}, Hex(lip), 26),
            Layer(SpriteShape::RoundedRect, {0.0f, 0.1f}, {1, 1}, Hex(face), 26),
            Layer(SpriteShape::RoundedRect, {0.04f, 0.62f}, {0.96f, 0.92f}, Color(1, 1, 1, 0.22f), 18)};
}

// The first shape stands for the whole garment, so the order of a part's shapes decides its icon's
// colour. A part without shapes gets the fallback.
Color MainColour(const BodyPartModel& part, Color fallback) {
    return part.shapes.empty() ? fallback : part.shapes.front().color;
}

// Scales the three channels and leaves alpha alone: 0.5 at a factor of 0.72 becomes 0.36.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

void HairIcons(const BodyData& hero) {
    const Color skin = Hex(0xF2C49B);
    // The index in the hair list is the id in the icon's name and also the id of the shop tile, so
    // reordering the list moves names and icons together.
    for (size_t id = 0; id < hero.hair.size(); ++id) {
        std::vector<SpriteLayer> layers{
            Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, Hex(0x2A3350)),
            Layer(SpriteShape::Circle, {0.22f, 0.1f}, {0.78f, 0.72f}, skin)};
        // Head space: x -0.25..0.25 and y -0.2..0.3 fill the circle.
        for (const BodyShape& shape : hero.hair[id].shapes) {
            // Positions are relative to a shape's own bone, and the mapping below fits the head
            // alone.
            if (shape.bone != "Head") continue;
            // Turns head space into picture fractions. A shape at x 0 with a width of 0.3 runs
            // from (-0.15 + 0.25) / 0.5 = 0.2 to (0.15 + 0.25) / 0.5 = 0.8. What reaches past the
            // picture is cut off at its edge. Depth is not used, so shapes overlap in list order.
            auto map = [](float v, float low) { return std::clamp((v - low) / 0.5f, 0.0f, 1.0f); };
            const Vector2 min{map(shape.position.x - shape.size.x / 2, -0.25f),
                              map(shape.position.y - shape.size.y / 2, -0.2f)};
            const Vector2 max{map(shape.position.x + shape.size.x / 2, -0.25f),
                              map(shape.position.y + shape.size.y / 2, -0.2f)};
            const SpriteShape drawn = shape.shape == "box" ? SpriteShape::RoundedRect : SpriteShape::Circle;
            layers.push_back(Layer(drawn, min, max, shape.color, 8));
        }
        // Eyes and mouth come after the hair, so that a long fringe cannot hide the face.
        layers.push_back(Layer(SpriteShape::Circle, {0.36f, 0.33f}, {0.43f, 0.41f}, Hex(0x222222)));
        layers.push_back(Layer(SpriteShape::Circle, {0.57f, 0.33f}, {0.64f, 0.41f}, Hex(0x222222)));
        layers.push_back(Layer(SpriteShape::RoundedRect, {0.44f, 0.2f}, {0.56f, 0.24f}, Hex(0xB5563E), 2));
        Add("ic_Hair_" + std::to_string(id), std::move(layers));
    }
}

void OutfitIcons(const BodyData& hero) {
    // An outfit is a shirt and trousers with the same index. If the lists differ in length, the
    // surplus gets no icon: six shirts and five trousers give the ids 0 to 4.
    const size_t count = std::min(hero.shirt.size(), hero.pants.size());
    for (size_t id = 0; id < count; ++id) {
        const Color shirt = MainColour(hero.shirt[id], Hex(0xE6E6E6));
        const Color pants = MainColour(hero.pants[id], Hex(0x555555));
        // A darker shade of the shirt's own colour sets the sleeves off from the body, which would
        // otherwise merge with them.
        const Color trim = Darker(shirt, 0.72f);
        // The overlaps hide the seams: the waistband covers the tops of the legs, and the shirt,
        // from 0.43 up, covers the waistband's upper edge. The skin-coloured circle comes last, as
        // the neck opening.
        Add("ic_Skins_" + std::to_string(id),
            {Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, Hex(0x2A3350)),
             // Trousers: two legs under a waistband.
             Layer(SpriteShape::RoundedRect, {0.33f, 0.1f}, {0.48f, 0.42f}, pants, 6),
             Layer(SpriteShape::RoundedRect, {0.52f, 0.1f}, {0.67f, 0.42f}, pants, 6),
             Layer(SpriteShape::Rect, {0.33f, 0.38f}, {0.67f, 0.45f}, Darker(pants, 0.7f)),
             // Shirt: sleeves, body, collar.
             Layer(SpriteShape::RoundedRect, {0.16f, 0.6f}, {0.36f, 0.8f}, trim, 6),
             Layer(SpriteShape::RoundedRect, {0.64f, 0.6f}, {0.84f, 0.8f}, trim, 6),
             Layer(SpriteShape::RoundedRect, {0.3f, 0.43f}, {0.7f, 0.85f}, shirt, 8),
             Layer(SpriteShape::Circle, {0.43f, 0.78f}, {0.57f, 0.88f}, Hex(0xF2C49B))});
    }
}

void SkillIcons() {
    // These four pictures are fixed and do not come from the tables, so a further skill needs an
    // Add of its own. The prefix is ic_Skill_, without the plural s that the Skins and Pets icons
    // have.
    const Color back = Hex(0x2A3350);
    Add("ic_Skill_1",  // the ground slam: a burst on a cracked ring
        {Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
         Layer(SpriteShape::Ring, {0.12f, 0.12f}, {0.88f, 0.88f}, Hex(0xFF8A1E), 0.18f),
         Layer(SpriteShape::Star, {0.2f, 0.2f}, {0.8f, 0.8f}, Hex(0xFFC23A), 0.45f),
         Layer(SpriteShape::Star, {0.36f, 0.36f}, {0.64f, 0.64f}, Hex(0xFFF3B0), 0.45f)});
    // A narrow pale line over a wide blue one makes the glowing core, and the circle at the lower
    // left is where the beam starts.
    Add("ic_Skill_2",  // the beam: a bright bar across the circle
        {Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
         Layer(SpriteShape::LineUp, {0.12f, 0.12f}, {0.88f, 0.88f}, Hex(0x4FC3FF), 0.28f),
         Layer(SpriteShape::LineUp, {0.16f, 0.16f}, {0.84f, 0.84f}, Hex(0xE8FAFF), 0.1f),
         Layer(SpriteShape::Circle, {0.14f, 0.14f}, {0.34f, 0.34f}, Hex(0x9AE2FF))});
    Add("ic_Skill_3",  // the buff aura: rising arrows in a green ring
        {Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
         Layer(SpriteShape::Ring, {0.1f, 0.1f}, {0.9f, 0.9f}, Hex(0x3CD070), 0.14f),
         Layer(SpriteShape::Triangle, {0.3f, 0.52f}, {0.7f, 0.8f}, Hex(0x8CFF9E)),
         Layer(SpriteShape::Rect, {0.43f, 0.24f}, {0.57f, 0.54f}, Hex(0x8CFF9E)),
         Layer(SpriteShape::Triangle, {0.16f, 0.3f}, {0.36f, 0.46f}, Hex(0x3CD070)),
         Layer(SpriteShape::Triangle, {0.64f, 0.3f}, {0.84f, 0.46f}, Hex(0x3CD070))});
    // The bars narrow from 0.64 at the top to 0.11 at the bottom, which gives the funnel.
    Add("ic_Skill_4",  // the tornado: a funnel of swirls
        {Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
         Layer(SpriteShape::RoundedRect, {0.18f, 0.7f}, {0.82f, 0.8f}, Hex(0xB9A6FF), 6),
         Layer(SpriteShape::RoundedRect, {0.26f, 0.56f}, {0.76f, 0.66f}, Hex(0x9C86F5), 6),
         Layer(SpriteShape::RoundedRect, {0.34f, 0.42f}, {0.7f, 0.52f}, Hex(0x8068E8), 6),
         Layer(SpriteShape::RoundedRect, {0.4f, 0.29f}, {0.62f, 0.38f}, Hex(0x6A50D8), 5),
         Layer(SpriteShape::RoundedRect, {0.45f, 0.17f}, {0.56f, 0.25f}, Hex(0x5A3FC8), 4)});
}

void PetIcons() {
    // Fixed pictures for the ids 0 to 5; a pet with a higher id needs another Add here.
    const Color back = Hex(0x2A3350);
    const Color eye = Hex(0x1B1B1B);
    // Two eyes, each 0.08 wide and mirrored about 0.5. The default spread of 0.1 puts them at 0.35
    // to 0.43 and 0.57 to 0.65; the cat's 0.14 moves them further apart.
    auto eyes = [&](float y, float spread = 0.1f) {
        return std::vector<SpriteLayer>{
            Layer(SpriteShape::Circle, {0.5f - spread - 0.05f, y}, {0.5f - spread + 0.03f, y + 0.08f}, eye),
            Layer(SpriteShape::Circle, {0.5f + spread - 0.03f, y}, {0.5f + spread + 0.05f, y + 0.08f}, eye)};
    };
    // Appends the second list to a copy of the first, so the eyes land on top of the body.
    auto with = [](std::vector<SpriteLayer> a, const std::vector<SpriteLayer>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    Add("ic_Pets_0",  // the duck: a round yellow bird with an orange beak
        with({Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
              Layer(SpriteShape::Circle, {0.1f, 0.22f}, {0.36f, 0.5f}, Hex(0xE0B520)),
              Layer(SpriteShape::Circle, {0.64f, 0.22f}, {0.9f, 0.5f}, Hex(0xE0B520)),
              Layer(SpriteShape::Circle, {0.2f, 0.14f}, {0.8f, 0.8f}, Hex(0xF5D033)),
              Layer(SpriteShape::Diamond, {0.4f, 0.3f}, {0.6f, 0.46f}, Hex(0xE8731E))},
             eyes(0.5f)));
    Add("ic_Pets_1",  // the cat: a grey cube with pointed ears
        with({Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
              Layer(SpriteShape::Triangle, {0.2f, 0.6f}, {0.4f, 0.86f}, Hex(0x8C8C8C)),
              Layer(SpriteShape::Triangle, {0.6f, 0.6f}, {0.8f, 0.86f}, Hex(0x8C8C8C)),
              Layer(SpriteShape::RoundedRect, {0.18f, 0.16f}, {0.82f, 0.72f}, Hex(0xA8A8A8), 16),
              Layer(SpriteShape::Diamond, {0.45f, 0.34f}, {0.55f, 0.42f}, Hex(0xF08AA0))},
             eyes(0.46f, 0.14f)));
    // Wings and horns come before the head, which covers their inner ends.
    Add("ic_Pets_2",  // the little dragon: red with orange wings and horns
        with({Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
              Layer(SpriteShape::Triangle, {0.04f, 0.4f}, {0.34f, 0.8f}, Hex(0xF08A3C)),
              Layer(SpriteShape::Triangle, {0.66f, 0.4f}, {0.96f, 0.8f}, Hex(0xF08A3C)),
              Layer(SpriteShape::Triangle, {0.3f, 0.66f}, {0.4f, 0.86f}, Hex(0xFFE0A0)),
              Layer(SpriteShape::Triangle, {0.6f, 0.66f}, {0.7f, 0.86f}, Hex(0xFFE0A0)),
              Layer(SpriteShape::Circle, {0.24f, 0.16f}, {0.76f, 0.74f}, Hex(0xD9502B)),
              Layer(SpriteShape::Circle, {0.36f, 0.18f}, {0.64f, 0.4f}, Hex(0xF5A06A))},
             eyes(0.48f)));
    // Has one eye in the middle, so it is listed whole, without the pair the other pets share.
    Add("ic_Pets_3",  // the robot ball: steel with a glowing band and one eye
        {Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
         Layer(SpriteShape::Rect, {0.48f, 0.74f}, {0.52f, 0.9f}, Hex(0x8FA3B5)),
         Layer(SpriteShape::Circle, {0.44f, 0.84f}, {0.56f, 0.94f}, Hex(0xFF5A5A)),
         Layer(SpriteShape::Circle, {0.2f, 0.16f}, {0.8f, 0.76f}, Hex(0x8FA3B5)),
         Layer(SpriteShape::Rect, {0.2f, 0.4f}, {0.8f, 0.48f}, Hex(0x3AC8E8)),
         Layer(SpriteShape::Circle, {0.38f, 0.46f}, {0.62f, 0.66f}, Hex(0x22303C)),
         Layer(SpriteShape::Circle, {0.44f, 0.52f}, {0.56f, 0.62f}, Hex(0x7FF0FF))});
    // The rounded block and the circle above it have the same colour and overlap, so they read as
    // one body.
    Add("ic_Pets_4",  // the ghost: a pale drop with dark eyes
        with({Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, back),
              Layer(SpriteShape::RoundedRect, {0.26f, 0.14f}, {0.74f, 0.56f}, Hex(0xEAF2FF), 10),
              Layer(SpriteShape::Circle, {0.26f, 0.34f}, {0.74f, 0.84f}, Hex(0xEAF2FF)),
              Layer(SpriteShape::Circle, {0.44f, 0.34f}, {0.56f, 0.42f}, Hex(0x2B2B45))},
             eyes(0.54f)));
    Add("ic_Pets_5",  // the golden phoenix: gold with fiery wings and a crest
        with({Layer(SpriteShape::Circle, {0.02f, 0.02f}, {0.98f, 0.98f}, Hex(0x3A2A50)),
              Layer(SpriteShape::Star, {0.3f, 0.62f}, {0.7f, 0.94f}, Hex(0xFF6A1E), 0.4f),
              Layer(SpriteShape::Triangle, {0.02f, 0.3f}, {0.36f, 0.76f}, Hex(0xFF8C00)),
              Layer(SpriteShape::Triangle, {0.64f, 0.3f}, {0.98f, 0.76f}, Hex(0xFF8C00)),
              Layer(SpriteShape::Circle, {0.26f, 0.16f}, {0.74f, 0.72f}, Hex(0xFFD700)),
              Layer(SpriteShape::Diamond, {0.44f, 0.3f}, {0.56f, 0.42f}, Hex(0xE8731E))},
             eyes(0.46f)));
}

}  // namespace

// The position in this array is the index into UiShop's ic_statusBtn, so reordering it changes
// which picture a status gets. Each call makes new sprites.
std::array<SpritePtr, 5> StatusButtons() {
    std::vector<SpriteLayer> equipped = Button(0x1FA39A, 0x137068);
    // A tick: the short stroke down to the left, the long one up to the right.
    equipped.push_back(Layer(SpriteShape::LineDown, {0.38f, 0.3f}, {0.47f, 0.58f}, Color::white(), 0.32f));
    // Fractions stretch with the button: on 280 by 100 this stroke is 56 wide and 48 high, the
    // short one about 25 by 28.
    equipped.push_back(Layer(SpriteShape::LineUp, {0.44f, 0.3f}, {0.64f, 0.78f}, Color::white(), 0.22f));
    return {Make("ShopBtnOther", {280, 100}, Button(0x7A5CF0, 0x5238B8)),
            Make("ShopBtnMoney", {280, 100}, Button(0x3CC460, 0x258A40)),
            Make("ShopBtnOwned", {280, 100}, Button(0xFFA81E, 0xC27A0E)),
            Make("ShopBtnEquipped", {280, 100}, std::move(equipped)),
            Make("ShopBtnCannot", {280, 100}, Button(0x8A8F99, 0x5E626B))};
}

// The lock's body reaches up to 0.6 and hides the lower part of the ring, which leaves an arch as
// the shackle. The keyhole comes last, on top of the body.
SpritePtr Lock() {
    return Make("ShopLock", {64, 64},
                {Layer(SpriteShape::Circle, {0, 0}, {1, 1}, Color(0.08f, 0.09f, 0.14f, 0.8f)),
                 Layer(SpriteShape::Ring, {0.3f, 0.42f}, {0.7f, 0.82f}, Hex(0xE8E8F0), 0.3f),
                 Layer(SpriteShape::RoundedRect, {0.24f, 0.18f}, {0.76f, 0.6f}, Hex(0xFFC83A), 6),
                 Layer(SpriteShape::Circle, {0.44f, 0.32f}, {0.56f, 0.44f}, Hex(0x6B4A10))});
}

// Has to run before widgets ask for these icons by name. Only hair and outfits depend on `hero`.
void RegisterItemIcons(const BodyData& hero) {
    HairIcons(hero);
    OutfitIcons(hero);
    SkillIcons();
    PetIcons();
}

}  // namespace ShopSprites
