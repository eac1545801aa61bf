/*
 * Turns a tap into the hero's slap and shows how hard a hit was. Click passes the bar's current
 * zone to SlapStat::Slap while the bar is active; ShowText restarts the label's pop and schedules
 * FadeOutImg, so a new hit must first stop what the last one left running.
 */
#include "modes/slap/TouchToTap.h"

#include "modes/slap/PowerBar.h"
#include "modes/slap/SlapManager.h"
#include "modes/slap/SlapStat.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"

TouchToTap* TouchToTap::i = nullptr;

namespace {
void SetAlpha(Graphic* graphic, float alpha) {
    if (!graphic) return;
    Color c = graphic->color;
    c.a = alpha;
    graphic->color = c;
}
}  // namespace

void TouchToTap::Awake() {
    i = this;
    SetAlpha(ic_Dmg, 0);
    SetAlpha(word, 0);
    // The listener holds a Ref, so a click that comes after this component is gone does nothing.
    Ref<TouchToTap> self(this);
    if (btn)
        btn->onClick.AddListener([self] {
            if (self) self->Click();
        });
}

void TouchToTap::OnDestroy() {
    // Cleared only while it still points here, so another instance that has since taken over stays
    // reachable.
    if (i == this) i = nullptr;
}

void TouchToTap::Update() {
    if (btn && power) btn->SetInteractable(power->gameObject()->activeInHierarchy());
}

void TouchToTap::Click() {
    // Only the hero's turn shows the bar: taps during the opponent's turn or a slap do nothing.
    if (!power || !power->gameObject()->activeInHierarchy()) return;
    SlapManager* manager = SlapManager::i;
    if (manager && manager->playerStat) manager->playerStat->Slap(power->color);
}

void TouchToTap::ShowText(ColorSection color) {
    if (!ic_Dmg) return;
    Transform* label = ic_Dmg->transform();
    // The scale tween belongs to the transform and the fade to the image, so both are stopped; a
    // fade still running would pull the new label's alpha back down.
    Tween::Kill(label);
    Tween::Kill(ic_Dmg);
    if (word) Tween::Kill(word);
    SetAlpha(ic_Dmg, 1);
    SetAlpha(word, 1);
    // Yellow gives 1, green 2 and anything else 0, the order shared by words and textDmg.
    const int picture = color == ColorSection::Yellow ? 1 : color == ColorSection::Green ? 2 : 0;
    if (word) word->text = words[static_cast<size_t>(picture)];
    switch (color) {
        case ColorSection::Yellow:
            ic_Dmg->SetSprite(textDmg[1]);
            ic_Dmg->SetNativeSize();
            label->SetLocalScale(Vector3::one());
            Tween::ToScale(label, 1.5f, 0.5f).SetEase(Ease::OutBack);
            break;
        case ColorSection::Green:
            ic_Dmg->SetSprite(textDmg[2]);
            ic_Dmg->SetNativeSize();
            label->SetLocalScale(Vector3::one() * 3.0f);
            Tween::ToScale(label, 1.0f, 0.5f).SetEase(Ease::Linear);
            break;
        default:
            ic_Dmg->SetSprite(textDmg[0]);
            ic_Dmg->SetNativeSize();
            label->SetLocalScale(Vector3::one());
            break;
    }
    // A hit 1.5 s after another would otherwise be faded by the earlier timer after only 0.5 s.
    CancelInvoke(&TouchToTap::FadeOutImg);
    Invoke(&TouchToTap::FadeOutImg, kLabelSeconds);
}

void TouchToTap::FadeOutImg() {
    if (ic_Dmg) UITween::ToFade(ic_Dmg, 0, kFadeSeconds).SetEase(Ease::Linear);
    if (word) UITween::ToFade(word, 0, kFadeSeconds).SetEase(Ease::Linear);
}
