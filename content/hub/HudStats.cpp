/*
 * Builds the row of three stat chips at the top centre of the HUD and hands their text fields to
 * the hero. Build lays out the group, Chip makes each coloured plate and returns its still empty
 * text, and the pointers then go to the hero and the interface controller. A scene step registered
 * at the end of the file starts it.
 */
#include "content/hub/HudStats.h"

#include "combat/PlayerManager.h"
#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "core/UIController.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace HudStats {

namespace {
constexpr float kChipWidth = 200.0f;
constexpr float kChipHeight = 56.0f;
constexpr float kGap = 12.0f;

// One stat on a light chip, so the kinds' dark colours read at phone size.
Text* Chip(RectTransform* group, const char* name, float x, Color colour) {
    Image* back =
        UIFactory::CreateImage(name, group, "Rounded", Color(1, 1, 1, 0.85f), {kChipWidth, kChipHeight});
    back->raycastTarget = false;
    RectOf(back)->SetAnchoredPosition({x, 0});
    Image* edge = UIFactory::CreateImage("Edge", RectOf(back), "Rounded", colour, {10, kChipHeight - 16});
    // Offsets run from the chip's centre: the 10-wide bar sits at -86, spanning -91 to -81, so the
    // 170-wide text, spanning -77 to 93, clears it.
    RectOf(edge)->SetAnchoredPosition({-kChipWidth / 2 + 14, 0});
    edge->raycastTarget = false;
    Text* value = UIFactory::CreateText("Value", RectOf(back), "", 32.0f, {kChipWidth - 30, kChipHeight});
    RectOf(value)->SetAnchoredPosition({8, 0});
    value->color = colour;
    value->bold = true;
    value->raycastTarget = false;
    return value;
}

// Splits 0xRRGGBB into 0..1 channels: 0xCB5D06 gives 203, 93 and 6, each over 255.
Color Hex(unsigned rgb) {
    return Color(((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f);
}
}  // namespace

void Build(RectTransform* hud, PlayerManager* hero, UIController* ui) {
    RectTransform* group = UIFactory::CreateElement("Stats", hud, {3 * kChipWidth + 2 * kGap, kChipHeight});
    group->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    group->SetAnchoredPosition({0, -262});
    // Centres fall at -212, 0 and 212, so the outer edges at ±312 fill the 624-wide group exactly.
    const float step = kChipWidth + kGap;
    Text* attack = Chip(group, "Attack", -step, Hex(0xCB5D06));
    Text* magic = Chip(group, "Magic", 0, Hex(0x7B46BC));
    Text* hp = Chip(group, "Hp", step, Hex(0x2A750E));
    if (hero) {
        hero->txtAttack = attack;
        hero->txtMagicDamage = magic;
        hero->txtHp = hp;
    }
    if (ui) ui->stats = group->gameObject();
}

}  // namespace HudStats

namespace {
// Must run after the hub step, which sets parts.ui, since Build reads that pointer only once.
const SceneBuilders::Registration hudStatsStep{{"hud-stats", SceneStep::Systems, [](GameSceneParts& parts) {
                                                    HudStats::Build(parts.hud, parts.hero, parts.ui);
                                                }}};
}  // namespace
