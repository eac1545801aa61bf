/*
 * Lays out the fight's on-screen controls and counters once per scene build and links each piece a
 * mode has to drive into the UIMinigame component on the root. Touches on the two corner buttons
 * are passed to on-screen controls that stand for keys, so the display itself knows nothing of
 * skills or dashes. The static registration at the end runs the layout at the panels step and
 * hands the root to the interface registry.
 */
#include "content/arenas/ArenaDisplay.h"

#include <string>

#include "content/SceneBuilders.h"
#include "content/UiBuild.h"
#include "core/UIController.h"
#include "core/ui/UIMinigame.h"
#include "platform/input/OnScreenButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace ArenaDisplay {

namespace {
// A round button in the lower right corner that presses `key` while held.
Button* CornerButton(const char* name, RectTransform* parent, Vector2 fromCorner, float size, Color color,
                     const char* key) {
    // Both anchors sit on the parent's lower right corner, so `fromCorner` has a negative x and a
    // positive y to bring the button onto the screen.
    Button* button = UIFactory::CreateButton(name, parent, {}, "Circle", {size, size});
    RectTransform* rt = RectOf(button);
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetAnchoredPosition(fromCorner);
    button->GetComponent<Image>()->color = color;
    auto* control = button->gameObject()->AddComponent<OnScreenButton>();
    control->controlPath = key;
    // The listeners hold a bare pointer to the control. It sits on the button's own object, so the
    // two share one lifetime; moving it to another object would break that.
    button->onPointerDown.AddListener([control] { control->OnPointerDown(); });
    button->onPointerUp.AddListener([control] { control->OnPointerUp(); });
    return button;
}

// Icons lie over buttons, so they let touches through; otherwise a press on the picture would not
// reach the button under it.
Image* Icon(const char* name, RectTransform* parent, const char* sprite, Color color, float size) {
    Image* icon = UIFactory::CreateImage(name, parent, sprite, color, {size, size});
    icon->raycastTarget = false;
    return icon;
}

// A dark radial cover: the share of a cooldown (or of an empty meter) still to go.
Image* Cover(const char* name, RectTransform* parent, float size) {
    Image* cover = Icon(name, parent, "Circle", Color(0.0f, 0.0f, 0.0f, 0.6f), size);
    cover->type = Image::Type::Filled;
    cover->fillMethod = Image::FillMethod::Radial360;
    // Starts fully open, as with no cooldown running; a fill of 1 would darken the whole circle.
    cover->SetFillAmount(0.0f);
    return cover;
}

// Every counter starts at "0"; callers change the colour or text afterwards where they need to.
Text* Counter(const char* name, RectTransform* parent, Vector2 at) {
    Text* text = UIFactory::CreateText(name, parent, "0", 64.0f, {220, 90});
    RectOf(text)->SetAnchoredPosition(at);
    text->bold = true;
    text->outline = true;
    text->raycastTarget = false;
    return text;
}
}  // namespace

UIMinigame* Build(RectTransform* parent) {
    RectTransform* root = UIFactory::CreateStretched("UIMinigame", parent);
    auto* display = root->gameObject()->AddComponent<UIMinigame>();

    // Skill: the glow behind, the button, its picture and the cooldown cover.
    Image* glow = Icon("FireEff", root, "Ring", Color(1.0f, 0.55f, 0.1f, 0.9f), 300);
    RectOf(glow)->SetAnchors({1, 0}, {1, 0});
    RectOf(glow)->SetAnchoredPosition({-190, 330});
    display->fireEff = glow->gameObject();
    // Made after the glow and at the same place, so it draws on top: of the 300-wide ring, 35
    // units show around the 230-wide button.
    Button* skill = CornerButton("BtnSkill", root, {-190, 330}, 230, Color(0.95f, 0.45f, 0.15f), kSkillKey);
    Icon("Icon", RectOf(skill), "Star", Color(1.0f, 0.93f, 0.6f), 130);
    display->ic_skill = Cover("IcSkill", RectOf(skill), 230);
    display->btnSkill = skill;

    // Power punch meter: the cover shrinks as the meter fills.
    Image* meter = Icon("PowerPunch", root, "Circle", Color(0.85f, 0.15f, 0.2f), 150);
    RectOf(meter)->SetAnchors({1, 0}, {1, 0});
    RectOf(meter)->SetAnchoredPosition({-190, 590});
    Icon("Fist", RectOf(meter), "Diamond", Color(1.0f, 0.85f, 0.8f), 80);
    display->ic_powerPunchCount = Cover("IcPowerPunchCount", RectOf(meter), 150);
    // An empty meter is fully covered, so this cover starts at 1 where the cooldown covers start
    // at 0.
    display->ic_powerPunchCount->SetFillAmount(1.0f);

    // Dash.
    Button* dash = CornerButton("BtnDash", root, {-440, 190}, 170, Color(0.2f, 0.6f, 1.0f), kDashKey);
    Icon("Icon", RectOf(dash), "Triangle", Color(0.85f, 0.95f, 1.0f), 80);
    display->ic_dashCount = Cover("IcDashCount", RectOf(dash), 170);

    // The modes' counters at the top.
    RectTransform* io = UIFactory::CreateElement("UiIo", root, {400, 150});
    io->SetAnchors({0.5f, 1}, {0.5f, 1});
    io->SetAnchoredPosition({0, -260});
    // A dark plate and the word "kills" over the count, so it reads on any floor.
    Image* plate = Icon("Plate", io, "Rounded", Color(0.08f, 0.08f, 0.12f, 0.65f), 150);
    // Icon makes squares, so the plate is widened here from 150 by 150 to the size of its group.
    RectOf(plate)->SetSizeDelta({400, 150});
    Text* title = UIFactory::CreateText("Title", io, "击杀", 40.0f, {380, 50});
    RectOf(title)->SetAnchoredPosition({0, 40});
    title->bold = true;
    title->outline = true;
    title->raycastTarget = false;
    display->killTotal = Counter("KillTotal", io, {0, -22});
    display->killTotal->color = Color(1.0f, 0.85f, 0.3f);
    io->gameObject()->SetActive(false);
    display->uiIo = io->gameObject();
    RectTransform* royale = UIFactory::CreateElement("UiBattleRoyale", root, {400, 150});
    // The same place as the io counter: the two groups would overlap if both were shown at once.
    royale->SetAnchors({0.5f, 1}, {0.5f, 1});
    royale->SetAnchoredPosition({0, -260});
    // Fighters standing over fighters in all, on a plate like the io count's, under the word "standing".
    Image* royalePlate = Icon("Plate", royale, "Rounded", Color(0.08f, 0.08f, 0.12f, 0.65f), 150);
    RectOf(royalePlate)->SetSizeDelta({400, 150});
    Text* royaleTitle = UIFactory::CreateText("Title", royale, "存活", 40.0f, {380, 50});
    RectOf(royaleTitle)->SetAnchoredPosition({0, 40});
    royaleTitle->bold = true;
    royaleTitle->outline = true;
    royaleTitle->raycastTarget = false;
    display->killCountCurrent = Counter("KillCountCurrent", royale, {-85, -22});
    display->killCountCurrent->color = Color(1.0f, 0.85f, 0.3f);
    Text* slash = Counter("Slash", royale, {0, -22});
    slash->text = "/";
    display->killCountMax = Counter("KillCountMax", royale, {85, -22});
    royale->gameObject()->SetActive(false);
    display->uiBattleRoyale = royale->gameObject();

    // Hides the whole display. The two counter groups are switched off on their own as well, so
    // showing the root brings up neither until its group is switched on too.
    root->gameObject()->SetActive(false);
    return display;
}

}  // namespace ArenaDisplay

namespace {
// The registration lasts as long as this static object. The step has to come after the hub step,
// which makes the interface registry the display hangs under.
const SceneBuilders::Registration displayStep{{"arena-display", SceneStep::Panels, [](GameSceneParts& parts) {
                                                   // Without a registry or its MainUI there is no
                                                   // parent to build under, so the step does nothing
                                                   // and uIMinigame stays as it was.
                                                   if (!parts.ui || !parts.ui->MainUI) return;
                                                   parts.ui->uIMinigame =
                                                       ArenaDisplay::Build(parts.ui->MainUI)->gameObject();
                                               }}};
}  // namespace
