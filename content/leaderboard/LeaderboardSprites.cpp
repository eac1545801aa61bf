/*
 * Composes the rankings pictures from coloured shapes instead of loading image files. Each sprite
 * is a list of layers painted in order, so later ones cover earlier ones, and their corners are
 * fractions of the sprite with y pointing up. Small helpers turn colours and positions into
 * layers, and the public functions assemble them into new sprites on each call. No state is kept
 * between calls. Callers tell the results apart by position, so the order of the returned lists
 * matters.
 */
#include "content/leaderboard/LeaderboardSprites.h"

#include <algorithm>
#include <string>

namespace LeaderboardSprites {

namespace {

// kRound below is this height over this width, 60 / 90. Change the two together, or stars and
// circles turn oval.
constexpr Vector2 kFlagSize{90, 60};
// A flag is 3:2, so a round shape of height h spans h * 2 / 3 of the width.
constexpr float kRound = 2.0f / 3.0f;

// Splits a 0xRRGGBB value into opaque colour parts from 0 to 1: 0xFF9933 gives 1.0, 0.6 and 0.2.
Color Hex(unsigned rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

// The meaning of param depends on the shape: stars here pass fractions such as 0.45, rounded
// rectangles whole numbers such as 24.
SpriteLayer Layer(SpriteShape shape, Vector2 min, Vector2 max, Color color, float param = 0.0f) {
    return {shape, min, max, color, param};
}
// Takes two opposite corners, lower left then upper right, not a corner and a size.
SpriteLayer Box(float x0, float y0, float x1, float y1, unsigned rgb) {
    return Layer(SpriteShape::Rect, {x0, y0}, {x1, y1}, Hex(rgb));
}
// A round shape centred at (cx, cy) of height h, kept round on the 3:2 flag.
SpriteLayer Round(SpriteShape shape, float cx, float cy, float h, unsigned rgb, float param = 0.0f) {
    // A height of 0.6 gives a width of 0.4, and on a 90 by 60 flag both come to 36. This holds
    // only for flag-shaped sprites.
    const float w = h * kRound;
    return Layer(shape, {cx - w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, Hex(rgb), param);
}

SpritePtr Make(std::string name, Vector2 size, std::vector<SpriteLayer> layers) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->nativeSize = size;
    sprite->layers = std::move(layers);
    return sprite;
}

SpritePtr Flag(const char* code, std::vector<SpriteLayer> layers) {
    return Make(code, kFlagSize, std::move(layers));
}

// Vertical bands run a, b, c from left to right. Horizontal ones run from top to bottom, so a
// takes the upper third, y 2/3 to 1.
std::vector<SpriteLayer> ThreeBands(bool vertical, unsigned a, unsigned b, unsigned c) {
    if (vertical)
        return {Box(0, 0, 1.0f / 3, 1, a), Box(1.0f / 3, 0, 2.0f / 3, 1, b), Box(2.0f / 3, 0, 1, 1, c)};
    return {Box(0, 2.0f / 3, 1, 1, a), Box(0, 1.0f / 3, 1, 2.0f / 3, b), Box(0, 0, 1, 1.0f / 3, c)};
}

std::vector<SpriteLayer> Usa() {
    std::vector<SpriteLayer> layers;
    // Stripes are counted from the bottom. Even ones are red, so stripes 0 and 12 are both red,
    // seven red and six white in all.
    for (int stripe = 0; stripe < 13; ++stripe)
        layers.push_back(
            Box(0, stripe / 13.0f, 1, (stripe + 1) / 13.0f, stripe % 2 == 0 ? 0xB22234 : 0xFFFFFF));
    // The blue field starts on a stripe edge and covers the upper seven stripes.
    const float cantonBottom = 6.0f / 13.0f;
    layers.push_back(Box(0, cantonBottom, 0.4f, 1, 0x3C3B6E));
    // A grid of twelve stars stands for the full set, as more would blur at this size. Centres run
    // from x 0.05 to 0.35, inside the field's 0.4, and the top row ends near 0.96.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const float cx = 0.05f + column * 0.1f;
            const float cy = cantonBottom + 0.09f + row * 0.17f;
            layers.push_back(Round(SpriteShape::Star, cx, cy, 0.13f, 0xFFFFFF, 0.45f));
        }
    return layers;
}

// The order makes the flag: white diagonals, thinner red ones over them, then the white cross
// across both and the red cross last. Cross widths differ by axis to look alike at 3:2: 0.28 of 60
// is 16.8 and 0.18 of 90 is 16.2.
std::vector<SpriteLayer> Britain() {
    return {Box(0, 0, 1, 1, 0x012169),
            Layer(SpriteShape::LineUp, {0, 0}, {1, 1}, Hex(0xFFFFFF), 0.22f),
            Layer(SpriteShape::LineDown, {0, 0}, {1, 1}, Hex(0xFFFFFF), 0.22f),
            Layer(SpriteShape::LineUp, {0, 0}, {1, 1}, Hex(0xC8102E), 0.08f),
            Layer(SpriteShape::LineDown, {0, 0}, {1, 1}, Hex(0xC8102E), 0.08f),
            Box(0, 0.36f, 1, 0.64f, 0xFFFFFF),
            Box(0.41f, 0, 0.59f, 1, 0xFFFFFF),
            Box(0, 0.42f, 1, 0.58f, 0xC8102E),
            Box(0.45f, 0, 0.55f, 1, 0xC8102E)};
}

// The rim is a full circle, and the face covers all but its outer tenth, 8.4 of the 84 units on
// each side.
SpritePtr Medal(const char* name, unsigned face, unsigned rim) {
    return Make(name, {84, 84},
                {Layer(SpriteShape::Circle, {0, 0}, {1, 1}, Hex(rim)),
                 Layer(SpriteShape::Circle, {0.1f, 0.1f}, {0.9f, 0.9f}, Hex(face)),
                 Layer(SpriteShape::Star, {0.25f, 0.22f}, {0.75f, 0.74f}, Hex(0xFFFFFF), 0.45f)});
}

// Takes the first shape's colour for the whole part; a part without shapes gives the fallback.
Color ColorOfParts(const BodyPartModel& part, Color fallback) {
    return part.shapes.empty() ? fallback : part.shapes.front().color;
}

}  // namespace

std::vector<SpritePtr> Flags() {
    // The crescent is a white disc partly covered by a smaller red one shifted right. The red disc
    // ends at x 0.553, just past the white at 0.547, so the crescent opens to the right, and the
    // star is painted last.
    std::vector<SpriteLayer> turkey{Box(0, 0, 1, 1, 0xE30A17),
                                    Round(SpriteShape::Circle, 0.38f, 0.5f, 0.5f, 0xFFFFFF),
                                    Round(SpriteShape::Circle, 0.42f, 0.5f, 0.4f, 0xE30A17),
                                    Round(SpriteShape::Star, 0.57f, 0.5f, 0.24f, 0xFFFFFF, 0.4f)};
    std::vector<SpriteLayer> brazil{
        Box(0, 0, 1, 1, 0x009C3B), Layer(SpriteShape::Diamond, {0.08f, 0.12f}, {0.92f, 0.88f}, Hex(0xFFDF00)),
        Round(SpriteShape::Circle, 0.5f, 0.5f, 0.5f, 0x002776)};
    std::vector<SpriteLayer> india = ThreeBands(false, 0xFF9933, 0xFFFFFF, 0x138808);
    // Added after the bands so that the wheel lies over the white one.
    india.push_back(Round(SpriteShape::Ring, 0.5f, 0.5f, 0.28f, 0x000080, 0.3f));
    return {
        Flag("br", std::move(brazil)),
        Flag("in", std::move(india)),
        Flag("us", Usa()),
        Flag("de", ThreeBands(false, 0x000000, 0xDD0000, 0xFFCE00)),
        Flag("it", ThreeBands(true, 0x009246, 0xFFFFFF, 0xCE2B37)),
        Flag("gb", Britain()),
        Flag("tr", std::move(turkey)),
        Flag("fr", ThreeBands(true, 0x0055A4, 0xFFFFFF, 0xEF4135)),
        Flag("id", {Box(0, 0.5f, 1, 1, 0xCE1126), Box(0, 0, 1, 0.5f, 0xFFFFFF)}),
        Flag("vn", {Box(0, 0, 1, 1, 0xDA251D), Round(SpriteShape::Star, 0.5f, 0.5f, 0.6f, 0xFFFF00, 0.4f)}),
    };
}

// The index is the place minus one: gold, silver, bronze.
std::array<SpritePtr, 3> Medals() {
    return {Medal("MedalGold", 0xF5C518, 0xB8860B), Medal("MedalSilver", 0xC9D1D9, 0x8A939B),
            Medal("MedalBronze", 0xD7884A, 0x8B4F23)};
}

std::array<SpritePtr, 3> RankingIcons() {
    // Kills: a fist; wins: a crown; slaps: an open hand.
    SpritePtr kills = Make("RankIO", {64, 64},
                           {Layer(SpriteShape::Circle, {0, 0}, {1, 1}, Hex(0xD64545)),
                            Layer(SpriteShape::RoundedRect, {0.25f, 0.25f}, {0.75f, 0.7f}, Hex(0xFFE0C0), 6),
                            Layer(SpriteShape::Rect, {0.25f, 0.52f}, {0.75f, 0.56f}, Hex(0xB07050))});
    // The three points start at y 0.4, below the band's top edge at 0.45, so no gap shows between
    // them and the crown's base.
    SpritePtr wins = Make("RankBattleRoyal", {64, 64},
                          {Layer(SpriteShape::Circle, {0, 0}, {1, 1}, Hex(0x3B6FD6)),
                           Layer(SpriteShape::Rect, {0.22f, 0.25f}, {0.78f, 0.45f}, Hex(0xFFD54A)),
                           Layer(SpriteShape::Triangle, {0.22f, 0.4f}, {0.42f, 0.75f}, Hex(0xFFD54A)),
                           Layer(SpriteShape::Triangle, {0.4f, 0.4f}, {0.6f, 0.82f}, Hex(0xFFD54A)),
                           Layer(SpriteShape::Triangle, {0.58f, 0.4f}, {0.78f, 0.75f}, Hex(0xFFD54A))});
    // The fingers begin inside the palm, which reaches y 0.6, so hand and fingers join into one
    // shape.
    SpritePtr slaps = Make("RankSlapking", {64, 64},
                           {Layer(SpriteShape::Circle, {0, 0}, {1, 1}, Hex(0xE08A2E)),
                            Layer(SpriteShape::RoundedRect, {0.3f, 0.2f}, {0.7f, 0.6f}, Hex(0xFFE0C0), 8),
                            Layer(SpriteShape::RoundedRect, {0.3f, 0.55f}, {0.38f, 0.82f}, Hex(0xFFE0C0), 3),
                            Layer(SpriteShape::RoundedRect, {0.41f, 0.55f}, {0.49f, 0.86f}, Hex(0xFFE0C0), 3),
                            Layer(SpriteShape::RoundedRect, {0.52f, 0.55f}, {0.6f, 0.84f}, Hex(0xFFE0C0), 3),
                            Layer(SpriteShape::RoundedRect, {0.62f, 0.5f}, {0.7f, 0.76f}, Hex(0xFFE0C0), 3)});
    return {kills, wins, slaps};
}

std::array<SpritePtr, 4> RowBackgrounds() {
    // The edge colour fills the card and the fill lies inset over it. The insets differ by axis to
    // give an even border: 0.006 of 940 is 5.6 and 0.05 of 124 is 6.2.
    auto row = [](const char* name, unsigned fill, unsigned edge) {
        return Make(name, {940, 124},
                    {Layer(SpriteShape::RoundedRect, {0, 0}, {1, 1}, Hex(edge), 24),
                     Layer(SpriteShape::RoundedRect, {0.006f, 0.05f}, {0.994f, 0.95f}, Hex(fill), 22)});
    };
    return {row("RowFirst", 0x6B5318, 0xF5C518), row("RowSecond", 0x4A5058, 0xC9D1D9),
            row("RowThird", 0x5A3A22, 0xD7884A), row("RowOther", 0x2A2F42, 0x3A4058)};
}

std::vector<SpritePtr> HairIcons(const BodyData& body) {
    // A face seen from the front with the hair on it, the hair's shapes placed as on the head bone.
    const Color skin = ColorOfParts(body.hands.empty() ? BodyPartModel{} : body.hands.front(), Hex(0xE0B18E));
    std::vector<SpritePtr> icons;
    // Every hair id yields an icon, even one without shapes, so that the index in the result stays
    // the part id.
    for (size_t id = 0; id < body.hair.size(); ++id) {
        std::vector<SpriteLayer> layers{Layer(SpriteShape::Circle, {0.2f, 0.1f}, {0.8f, 0.7f}, skin)};
        // Head space: x -0.25..0.25 and y -0.2..0.3 fill the icon; the head is about 0.3 across.
        for (const BodyShape& shape : body.hair[id].shapes) {
            // Shapes on other bones have positions measured from elsewhere and would land in the
            // wrong place.
            if (shape.bone != "Head") continue;
            // Turns head units into icon fractions and clips what sticks out. A shape 0.3 wide
            // centred at x 0 maps from 0.2 to 0.8, exactly the width of the face circle. Depth is
            // ignored.
            auto map = [](float v, float low) { return std::clamp((v - low) / 0.5f, 0.0f, 1.0f); };
            const Vector2 min{map(shape.position.x - shape.size.x / 2, -0.25f),
                              map(shape.position.y - shape.size.y / 2, -0.2f)};
            const Vector2 max{map(shape.position.x + shape.size.x / 2, -0.25f),
                              map(shape.position.y + shape.size.y / 2, -0.2f)};
            // Any shape other than a box is drawn as a circle stretched to its bounds.
            const SpriteShape drawn = shape.shape == "box" ? SpriteShape::RoundedRect : SpriteShape::Circle;
            layers.push_back(Layer(drawn, min, max, shape.color, 4));
        }
        // Eyes, so that a bald head still reads as a face.
        layers.push_back(Layer(SpriteShape::Circle, {0.36f, 0.36f}, {0.43f, 0.43f}, Hex(0x222222)));
        // The eyes come after the hair layers, so a low fringe cannot cover them.
        layers.push_back(Layer(SpriteShape::Circle, {0.57f, 0.36f}, {0.64f, 0.43f}, Hex(0x222222)));
        icons.push_back(Make("Hair" + std::to_string(id), {64, 64}, std::move(layers)));
    }
    return icons;
}

std::vector<SpritePtr> HandIcons(const BodyData& body) {
    // A fist in the hand's colour, with its glow as a halo when it shines.
    std::vector<SpritePtr> icons;
    for (size_t id = 0; id < body.hands.size(); ++id) {
        const BodyPartModel& hand = body.hands[id];
        // The skin tone stays when the part has no shape on the left hand.
        Color fist = Hex(0xE0B18E);
        std::optional<Color> glow;
        // The first left-hand shape decides both colour and glow, and the search stops there.
        for (const BodyShape& shape : hand.shapes)
            if (shape.bone == "LeftHand") {
                fist = shape.color;
                glow = shape.emission;
                break;
            }
        std::vector<SpriteLayer> layers;
        // The halo goes in first, so the fist covers its middle and only the rim shines.
        if (glow)
            layers.push_back(
                Layer(SpriteShape::Circle, {0, 0}, {1, 1}, Color(glow->r, glow->g, glow->b, 0.55f)));
        const Color shade(fist.r * 0.7f, fist.g * 0.7f, fist.b * 0.7f, 1.0f);
        layers.push_back(Layer(SpriteShape::RoundedRect, {0.22f, 0.18f}, {0.78f, 0.72f}, fist, 10));
        // Fingers start at x 0.24, 0.375, 0.51 and 0.645, each 0.12 wide, so 0.015 is left between
        // them. The darker line at x + 0.115 falls on that gap and marks the fingers apart.
        for (int knuckle = 0; knuckle < 4; ++knuckle) {
            const float x = 0.24f + knuckle * 0.135f;
            layers.push_back(Layer(SpriteShape::RoundedRect, {x, 0.6f}, {x + 0.12f, 0.82f}, fist, 4));
            layers.push_back(Layer(SpriteShape::Rect, {x + 0.115f, 0.6f}, {x + 0.125f, 0.8f}, shade));
        }
        // The thumb overlaps the palm's left edge at 0.22 and sticks out to 0.14.
        layers.push_back(Layer(SpriteShape::RoundedRect, {0.14f, 0.3f}, {0.34f, 0.55f}, fist, 6));
        icons.push_back(Make("Hand" + std::to_string(id), {64, 64}, std::move(layers)));
    }
    return icons;
}

}  // namespace LeaderboardSprites
