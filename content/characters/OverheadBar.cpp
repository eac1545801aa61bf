/*
 * Builds a world-space canvas over a fighter from two small helpers, one for a bar on a dark
 * backing and one for an outlined text. Build places their results in canvas units around the
 * centre of the hit point bar and stores the pointers in the CharacterCanvas it returns.
 */
#include "content/characters/OverheadBar.h"

#include "combat/CharacterCanvas.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace OverheadBar {

namespace {
// Canvas units; the canvas is scaled to about 120 world units across.
constexpr float kWidth = 200.0f;
constexpr float kScale = 0.6f;

Image* Fill(const char* name, RectTransform* parent, Color color, Vector2 size, Vector2 at) {
    Image* back = UIFactory::CreateImage(std::string(name) + "Back", parent, "RoundedSmall",
                                         Color(0.08f, 0.08f, 0.1f, 0.85f), size);
    back->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    back->raycastTarget = false;
    // Six units smaller than the backing leaves a border of 3 on each side: the 200 by 30 bar gets
    // a fill of 194 by 24.
    Image* fill = UIFactory::CreateImage(name, back->GetComponent<RectTransform>(), "RoundedSmall", color,
                                         {size.x - 6.0f, size.y - 6.0f});
    // A filled image is cut off by its fill amount while its rect keeps its size, so a text placed
    // on it does not move as the bar empties.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    return fill;
}

Text* Label(const char* name, RectTransform* parent, float size, Vector2 box, Vector2 at) {
    Text* text = UIFactory::CreateText(name, parent, "", size, box);
    text->GetComponent<RectTransform>()->SetAnchoredPosition(at);
    text->color = Color::white();
    text->bold = true;
    text->outline = true;
    return text;
}
}  // namespace

CharacterCanvas* Build(GameObject& root, bool withName) {
    GameObject* go = root.world()->CreateGameObject("CharacterCanvas", root.transform());
    go->transform()->SetLocalPosition({0.0f, kHeight, 0.0f});
    // Scaling the canvas brings its 200 by 90 units to 120 by 54 in the root's space.
    go->transform()->SetLocalScale(Vector3::one() * kScale);
    RectTransform* rt = EnsureRectTransform(go);
    rt->SetSizeDelta({kWidth, 90.0f});
    go->AddComponent<Canvas>(Canvas::RenderMode::WorldSpace);
    auto* bar = go->AddComponent<CharacterCanvas>();
    bar->fillHp = Fill("FillHp", rt, Color(0.93f, 0.22f, 0.2f), {kWidth, 30.0f}, {0.0f, 0.0f});
    // Centred at -24 and 14 high, it spans -31 to -17, which leaves 2 units below the hit point
    // bar's edge at -15.
    bar->fillMana = Fill("FillMana", rt, Color(0.25f, 0.55f, 1.0f), {kWidth, 14.0f}, {0.0f, -24.0f});
    bar->hpText =
        Label("HpText", bar->fillHp->GetComponent<RectTransform>(), 22.0f, {kWidth, 30.0f}, {0.0f, 0.0f});
    Image* fist = UIFactory::CreateImage("Attack", rt, "Star", Color(1.0f, 0.8f, 0.2f), {30.0f, 30.0f});
    // The x is -100 + 15 = -85, so the 30 wide icon starts flush with the bar's left edge.
    fist->GetComponent<RectTransform>()->SetAnchoredPosition({-kWidth / 2.0f + 15.0f, 32.0f});
    fist->raycastTarget = false;
    // The box is centred at -8 and 120 wide, so it starts at -68, 2 units right of the icon; the
    // left alignment below keeps the number there whatever its length.
    bar->dmgText = Label("DmgText", rt, 24.0f, {120.0f, 30.0f}, {-kWidth / 2.0f + 92.0f, 32.0f});
    bar->dmgText->alignment = TextAnchor::MiddleLeft;
    // Spans 48 to 80 in height, just above the attack row that ends at 47.
    if (withName) bar->bossName = Label("BossName", rt, 26.0f, {kWidth * 1.5f, 32.0f}, {0.0f, 64.0f});
    return bar;
}

}  // namespace OverheadBar
