/*
 * Builds interface objects in layers: CreateElement makes the object and its RectTransform, and
 * the image, text and button builders add components on top of it. Each returns a raw pointer to
 * the component or transform just made, so callers can go on configuring it. CreateCanvas stands
 * apart, as it makes a root object in an explicitly given world.
 */
#include "platform/ui/UIFactory.h"

#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace UIFactory {

Canvas* CreateCanvas(World& world, std::string name, int sortingOrder) {
    GameObject* go = world.CreateGameObject(std::move(name));
    go->SetLayer(5);
    EnsureRectTransform(go);
    go->AddComponent<CanvasScaler>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

RectTransform* CreateElement(std::string name, RectTransform* parent, Vector2 size) {
    // Without a parent the object becomes a root of the current world, so one must exist by then.
    World* world = parent ? parent->world() : World::Current();
    GameObject* go = world->CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    go->SetLayer(5);
    RectTransform* rt = EnsureRectTransform(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

RectTransform* CreateStretched(std::string name, RectTransform* parent) {
    RectTransform* rt = CreateElement(std::move(name), parent, {0, 0});
    // With the anchors on the parent's corners, the zero size passed above means no difference
    // from the parent's size, so the element follows it when it is resized.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetAnchoredPosition({0, 0});
    return rt;
}

Image* CreateImage(std::string name, RectTransform* parent, std::string_view sprite, Color color,
                   Vector2 size) {
    RectTransform* rt = CreateElement(std::move(name), parent, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(sprite);
    image->color = color;
    return image;
}

Text* CreateText(std::string name, RectTransform* parent, std::string text, float fontSize, Vector2 size) {
    RectTransform* rt = CreateElement(std::move(name), parent, size);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    return t;
}

Button* CreateButton(std::string name, RectTransform* parent, std::string label, std::string_view sprite,
                     Vector2 size) {
    Image* image = CreateImage(name, parent, sprite, Color::white(), size);
    // The button shares the image's object, while the label is a child and so is painted over the
    // image.
    auto* button = image->gameObject()->AddComponent<Button>();
    RectTransform* labelRt = CreateStretched("Text", image->GetComponent<RectTransform>());
    auto* text = labelRt->gameObject()->AddComponent<Text>();
    text->text = std::move(label);
    text->color = Color::black();
    // Set once from the creation size: the default height of 120 gives 48. Resizing the button
    // later stretches the label's rectangle but not its font.
    text->fontSize = size.y * 0.4f;
    return button;
}

}  // namespace UIFactory
