/*
 * Decides how each boss looks and turns that into body parts the character code can wear.
 * MakeLooks fills a table of eight looks once, on the first call of Of, and from then on the table
 * is only read. A caller takes a look from Of and passes it to Dress, which picks and recolours
 * parts from a shared set, and to Skin, which colours the bare body under them. Horns, crowns and
 * the like are small shapes tied to bones, and they travel with the hair part.
 */
#include "content/boss/BossLooks.h"

#include <array>

#include "content/characters/BodyPartBuilder.h"
#include "platform/runtime/Log.h"

namespace BossLooks {

namespace {
// Shortens the shape lists below. Position, size and turn belong to the named bone, so a piece
// follows it as the body moves; without a glow colour the piece does not glow.
BodyShape Piece(const char* shape, const char* bone, Vector3 at, Vector3 size, Vector3 turn, Color color,
                std::optional<Color> glow = std::nullopt) {
    return BodyShape{shape, bone, at, size, turn, color, glow};
}

// A mirrored pair: x and the turn about z change sign together, so both horns lean the same way
// relative to the head.
std::vector<BodyShape> Horns(Color color) {
    return {Piece("capsule", "Head", {-0.1f, 0.17f, 0.0f}, {0.05f, 0.2f, 0.05f}, {0, 0, 30}, color),
            Piece("capsule", "Head", {0.1f, 0.17f, 0.0f}, {0.05f, 0.2f, 0.05f}, {0, 0, -30}, color)};
}

// A band, three points and a jewel at the front, which has its own colour as glow as well.
std::vector<BodyShape> Crown(Color color, Color jewel) {
    std::vector<BodyShape> crown{Piece("cylinder", "Head", {0, 0.16f, 0}, {0.26f, 0.06f, 0.26f}, {}, color)};
    for (float x : {-0.08f, 0.0f, 0.08f})
        crown.push_back(Piece("box", "Head", {x, 0.22f, 0.09f}, {0.04f, 0.08f, 0.02f}, {}, color));
    crown.push_back(Piece("sphere", "Head", {0, 0.17f, 0.13f}, {0.05f, 0.05f, 0.03f}, {}, jewel, jewel));
    return crown;
}

// One plate on each upper arm rather than on the chest, so they move with the arms.
std::vector<BodyShape> ShoulderPlates(Color color) {
    return {Piece("sphere", "LeftUpperArm", {-0.02f, 0.05f, 0}, {0.2f, 0.12f, 0.2f}, {}, color),
            Piece("sphere", "RightUpperArm", {0.02f, 0.05f, 0}, {0.2f, 0.12f, 0.2f}, {}, color)};
}

// Five spikes in a fan, tallest in the middle: k = 0 is 0.16 + 0.03 * 2 = 0.22 high and upright, k
// = 2 is 0.16 high and turned by -24 degrees.
std::vector<BodyShape> IceSpikes() {
    const Color ice(0.7f, 0.92f, 1.0f, 0.85f);
    std::vector<BodyShape> spikes;
    for (int k = -2; k <= 2; ++k)
        spikes.push_back(Piece("capsule", "Head", {0.05f * static_cast<float>(k), 0.2f, -0.02f},
                               {0.035f, 0.16f + 0.03f * static_cast<float>(2 - std::abs(k)), 0.035f},
                               {0, 0, -12.0f * static_cast<float>(k)}, ice, Color(0.4f, 0.8f, 1.0f)));
    return spikes;
}

// Thin plates just in front of the chest and spine, and two flat spheres as eyes. Colour and glow
// are the same, so they read as light from inside.
std::vector<BodyShape> LavaCracks() {
    const Color lava(1.0f, 0.45f, 0.05f);
    return {Piece("box", "Chest", {-0.06f, 0.05f, 0.13f}, {0.03f, 0.2f, 0.01f}, {0, 0, 20}, lava, lava),
            Piece("box", "Chest", {0.07f, 0.0f, 0.13f}, {0.03f, 0.16f, 0.01f}, {0, 0, -25}, lava, lava),
            Piece("box", "Spine", {0.0f, 0.0f, 0.14f}, {0.18f, 0.025f, 0.01f}, {}, lava, lava),
            Piece("sphere", "Head", {-0.05f, 0.05f, 0.14f}, {0.05f, 0.03f, 0.02f}, {}, lava, lava),
            Piece("sphere", "Head", {0.05f, 0.05f, 0.14f}, {0.05f, 0.03f, 0.02f}, {}, lava, lava)};
}

// The small box behind the head is the knot's loose end, tilted so that it hangs away from the
// band.
std::vector<BodyShape> Headband(Color color) {
    return {Piece("cylinder", "Head", {0, 0.07f, 0}, {0.31f, 0.05f, 0.31f}, {}, color),
            Piece("box", "Head", {0.0f, 0.05f, -0.18f}, {0.04f, 0.14f, 0.02f}, {20, 0, 10}, color)};
}

// The values go in by position, in the order BossLook declares its fields. The five part ids in a
// row are all plain integers, so two of them swapped still compile and simply dress the boss
// wrongly.
std::array<BossLook, 8> MakeLooks() {
    std::array<BossLook, 8> looks;
    // 0: a street brawler with steel fists.
    looks[0] = {1.3f,
                Color(0.84f, 0.62f, 0.45f),
                0,
                0,
                3,
                2,
                0,
                Color(0.1f, 0.08f, 0.06f),
                Color(0.92f, 0.92f, 0.9f),
                Color(0.2f, 0.2f, 0.24f),
                Color(0.85f, 0.2f, 0.15f),
                Headband(Color(0.9f, 0.15f, 0.12f)),
                Color(1.0f, 0.55f, 0.15f)};
    // 1: a champion in a storm-blue jacket.
    looks[1] = {1.45f,
                Color(0.9f, 0.72f, 0.58f),
                2,
                4,
                7,
                1,
                0,
                Color(0.15f, 0.55f, 1.0f),
                Color(0.1f, 0.2f, 0.45f),
                Color(0.12f, 0.14f, 0.3f),
                Color(0.9f, 0.9f, 0.95f),
                ShoulderPlates(Color(0.55f, 0.6f, 0.7f)),
                Color(0.3f, 0.85f, 1.0f)};
    // 2: a fire giant: red skin, flaming hair.
    looks[2] = {1.7f,
                Color(0.88f, 0.36f, 0.22f),
                4,
                7,
                4,
                3,
                0,
                Color(1.0f, 0.5f, 0.05f),
                Color(0.3f, 0.1f, 0.06f),
                Color(0.25f, 0.08f, 0.05f),
                Color(0.15f, 0.1f, 0.08f),
                Horns(Color(0.25f, 0.2f, 0.18f)),
                Color(1.0f, 0.35f, 0.1f)};
    // 3: the frost queen: pale blue, long white hair and a crown of ice.
    looks[3] = {1.5f,
                Color(0.76f, 0.87f, 1.0f),
                11,
                6,
                6,
                5,
                0,
                Color(0.95f, 0.97f, 1.0f),
                Color(0.35f, 0.6f, 0.95f),
                Color(0.85f, 0.92f, 1.0f),
                Color(0.55f, 0.75f, 1.0f),
                IceSpikes(),
                Color(0.55f, 0.9f, 1.0f)};
    // 4: the thunder god: bronze, a golden robe, a winged helmet.
    looks[4] = {1.8f,
                Color(0.78f, 0.55f, 0.34f),
                9,
                9,
                7,
                2,
                0,
                Color(0.95f, 0.8f, 0.2f),
                Color(0.95f, 0.78f, 0.18f),
                Color(0.3f, 0.22f, 0.1f),
                Color(0.95f, 0.8f, 0.2f),
                ShoulderPlates(Color(1.0f, 0.85f, 0.3f)),
                Color(1.0f, 0.95f, 0.3f)};
    // 5: the shadow lord: grey-violet skin, black clothes, horns.
    looks[5] = {1.9f,
                Color(0.42f, 0.36f, 0.52f),
                8,
                4,
                8,
                2,
                0,
                Color(0.08f, 0.06f, 0.1f),
                Color(0.12f, 0.08f, 0.16f),
                Color(0.08f, 0.06f, 0.1f),
                Color(0.35f, 0.1f, 0.5f),
                Horns(Color(0.15f, 0.1f, 0.2f)),
                Color(0.7f, 0.3f, 1.0f)};
    // 6: the lava golem: dark rock with glowing cracks.
    looks[6] = {2.1f,
                Color(0.32f, 0.27f, 0.24f),
                0,
                0,
                4,
                2,
                0,
                Color(0.2f, 0.17f, 0.15f),
                Color(0.25f, 0.2f, 0.18f),
                Color(0.22f, 0.18f, 0.16f),
                Color(0.18f, 0.15f, 0.13f),
                LavaCracks(),
                Color(1.0f, 0.4f, 0.05f)};
    // 7: the overlord: gold and white, crowned, with holy fists.
    looks[7] = {2.3f,
                Color(0.93f, 0.78f, 0.6f),
                10,
                9,
                9,
                5,
                0,
                Color(0.98f, 0.85f, 0.3f),
                Color(0.98f, 0.96f, 0.9f),
                Color(0.95f, 0.8f, 0.3f),
                Color(0.98f, 0.85f, 0.3f),
                Crown(Color(1.0f, 0.82f, 0.2f), Color(0.9f, 0.1f, 0.2f)),
                Color(1.0f, 0.92f, 0.55f)};
    for (BossLook& look : looks) {
        // A darker shade of the shirt. The alpha is set back to 1 so that the plates are opaque
        // whatever the multiplication does to it.
        auto plates = ShoulderPlates((look.shirtColor * 0.8f).WithAlpha(1.0f));
        // Only the largest bosses get these plates on top of their own extras: 5 at 1.9, 6 at 2.1
        // and 7 at 2.3. Boss 4 at 1.8 stays below the limit and has just the golden pair from its
        // own entry.
        if (look.scale >= 1.9f) look.extras.insert(look.extras.end(), plates.begin(), plates.end());
    }
    return looks;
}

// The part `id` of `list` with every shape in `color`; the first part when id is outside the list.
BodyPartModel Recoloured(const std::vector<BodyPartModel>& list, int id, std::optional<Color> color) {
    // An empty list has no first part to fall back on, so the result is a part without shapes.
    if (list.empty()) return {};
    const size_t k = id >= 0 && static_cast<size_t>(id) < list.size() ? static_cast<size_t>(id) : 0;
    // A copy, so that recolouring does not touch the shared set other characters may wear.
    BodyPartModel part = list[k];
    // Red, green and blue are replaced but each shape keeps its own alpha. Without a colour the
    // part stays as it is in the set.
    if (color)
        for (BodyShape& shape : part.shapes)
            shape.color = Color(color->r, color->g, color->b, shape.color.a);
    return part;
}
}  // namespace

// The table lives until the program ends, so the returned reference can be kept.
const BossLook& Of(int id) {
    static const std::array<BossLook, 8> looks = MakeLooks();
    const int n = static_cast<int>(looks.size());
    // Any id wraps into 0 to 7, negative ones too: 9 gives 1, and -1 gives (-1 + 8) % 8 = 7. The
    // count is an int because an unsigned one would spoil the remainder of a negative id.
    return looks[static_cast<size_t>(((id % n) + n) % n)];
}

// Each slot of the result holds exactly one part, so a boss wears index 0 everywhere, not the ids
// of its look.
BodyData Dress(const BossLook& look, const BodyData& set) {
    BodyData body;
    BodyPartModel hair = Recoloured(set.hair, look.hair, look.hairColor);
    // Added after the recolouring, so horns and crowns keep their own colours instead of the
    // hair's.
    hair.shapes.insert(hair.shapes.end(), look.extras.begin(), look.extras.end());
    body.hair = {hair};
    body.shirt = {Recoloured(set.shirt, look.shirt, look.shirtColor)};
    // Hands are the one slot that keeps the set's colours.
    body.hands = {Recoloured(set.hands, look.hands, std::nullopt)};
    body.pants = {Recoloured(set.pants, look.pants, look.pantsColor)};
    body.shoes = {Recoloured(set.shoes, look.shoes, look.shoesColor)};
    return body;
}

// Colours every shape of the bare body, alpha included, unlike Recoloured.
BodyPartModel Skin(const BossLook& look) {
    BodyPartModel bare = BodyPartBuilder::BareBody();
    for (BodyShape& shape : bare.shapes)
        shape.color = look.skin;
    return bare;
}

}  // namespace BossLooks
