/*
 * Keeps one process-wide table from sprite name to an immutable shared sprite, filled with the
 * built-in set on first access. Get, Has, Register and Names all go through Table(), so the
 * built-ins are present before any registration, and a registered sprite can replace one of them.
 */
#include "platform/render/SpriteLibrary.h"

#include <map>
#include <set>
#include <string>

#include "platform/runtime/Log.h"

namespace {

Sprite Make(std::string name, Vector2 size, std::vector<SpriteLayer> layers) {
    Sprite s;
    s.name = std::move(name);
    s.nativeSize = size;
    s.layers = std::move(layers);
    return s;
}

SpriteLayer Layer(SpriteShape shape, Color color = Color::white(), float param = 0.0f, Vector2 min = {0, 0},
                  Vector2 max = {1, 1}) {
    SpriteLayer l;
    l.shape = shape;
    l.color = color;
    l.param = param;
    l.min = min;
    l.max = max;
    return l;
}

// The transparent comparator std::less<> lets find and contains take a string_view without
// building a std::string.
std::map<std::string, SpritePtr, std::less<>>& Table() {
    static std::map<std::string, SpritePtr, std::less<>> table = [] {
        std::map<std::string, SpritePtr, std::less<>> t;
        auto add = [&t](Sprite s) {
            // Copied first because s is moved into the shared sprite on the next line.
            std::string key = s.name;
            t[key] = std::make_shared<const Sprite>(std::move(s));
        };
        add(Make("White", {32, 32}, {Layer(SpriteShape::Rect)}));
        add(Make("Rounded", {200, 120}, {Layer(SpriteShape::RoundedRect, Color::white(), 24)}));
        add(Make("RoundedSmall", {120, 60}, {Layer(SpriteShape::RoundedRect, Color::white(), 12)}));
        add(Make("Circle", {100, 100}, {Layer(SpriteShape::Circle)}));
        add(Make("Ring", {100, 100}, {Layer(SpriteShape::Ring, Color::white(), 0.2f)}));
        add(Make("RadialFill", {100, 100}, {Layer(SpriteShape::Circle)}));
        add(Make("Diamond", {100, 100}, {Layer(SpriteShape::Diamond)}));
        add(Make("Triangle", {100, 100}, {Layer(SpriteShape::Triangle)}));
        add(Make("Star", {100, 100}, {Layer(SpriteShape::Star, Color::white(), 0.45f)}));
        const Color gold = Color::FromBytes(255, 198, 41), goldDark = Color::FromBytes(214, 140, 16);
        // Boxes are fractions of the sprite: the gold disc is inset by 0.1, or 9.6 of 96 pixels,
        // on each side, and the bar spans 0.42 to 0.58 across, about 15 pixels.
        add(Make("IconMoney", {96, 96},
                 {Layer(SpriteShape::Circle, goldDark),
                  Layer(SpriteShape::Circle, gold, 0, {0.1f, 0.1f}, {0.9f, 0.9f}),
                  Layer(SpriteShape::RoundedRect, goldDark, 4, {0.42f, 0.25f}, {0.58f, 0.75f})}));
        add(Make("IconGem", {96, 96},
                 {Layer(SpriteShape::Diamond, Color::FromBytes(40, 120, 230)),
                  Layer(SpriteShape::Diamond, Color::FromBytes(110, 200, 255), 0, {0.25f, 0.3f},
                        {0.75f, 0.85f})}));
        add(Make(
            "IconShard", {96, 96},
            {Layer(SpriteShape::Triangle, Color::FromBytes(150, 60, 220), 0, {0.2f, 0.05f}, {0.8f, 0.95f}),
             Layer(SpriteShape::Triangle, Color::FromBytes(210, 150, 255), 0, {0.38f, 0.25f},
                   {0.62f, 0.7f})}));
        add(Make("IconExp", {96, 96},
                 {Layer(SpriteShape::Star, Color::FromBytes(60, 190, 80), 0.45f),
                  Layer(SpriteShape::Star, Color::FromBytes(170, 240, 120), 0.45f, {0.25f, 0.25f},
                        {0.75f, 0.75f})}));
        return t;
    }();
    return table;
}

}  // namespace

namespace SpriteLibrary {

SpritePtr Get(std::string_view name) {
    auto& t = Table();
    if (auto it = t.find(name); it != t.end()) return it->second;
    static std::set<std::string, std::less<>> warned;
    // insert reports true only for a name not seen before, so a lookup repeated every frame logs
    // once.
    if (warned.insert(std::string(name)).second)
        Log::Warning("[render] unknown sprite \"{}\", using \"White\"", name);
    // The lookup cannot fail: the table starts with "White", and entries are replaced but never
    // removed.
    return t.at("White");
}

bool Has(std::string_view name) {
    return Table().contains(name);
}

void Register(Sprite sprite) {
    std::string key = sprite.name;
    // Only the table entry changes; holders of the previous pointer keep the old sprite, and Get
    // must be called again to see the new one.
    Table()[key] = std::make_shared<const Sprite>(std::move(sprite));
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    // The map's order makes the result sorted by name.
    for (auto& [k, v] : Table())
        out.push_back(k);
    return out;
}

}  // namespace SpriteLibrary
