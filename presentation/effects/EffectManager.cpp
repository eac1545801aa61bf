/*
 * Shows particle effects, reward and charge icons, damage numbers and money bursts. Currency
 * changes arrive through a static hook and become FlyingIcon or DropDownIcon calls. Icons, numbers
 * and bursts come from the instances pool, are animated by tweens and go back in a closing
 * callback, while PlayEffect instantiates its templates anew. Those callbacks hold Refs and test
 * them, because the object or the manager may be gone by then; an object that outlives its manager
 * has no pool to return to and is destroyed.
 */
#include "presentation/effects/EffectManager.h"

#include "core/GameManager.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldText.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITween.h"
#include "presentation/effects/FlyingStuff.h"

EffectManager* EffectManager::instance = nullptr;
std::function<void(EffectManager&)> EffectManager::configure;
Ref<EffectManager> EffectManager::live;

namespace {
// Reward icons fly to the counter; a charge drops away from it.
void ShowCurrencyChange(const GameManager::CurrencyChange& change) {
    EffectManager* effects = EffectManager::i();
    if (!effects) return;
    // Zero takes the drop branch together with the negative amounts.
    if (change.num > 0)
        effects->FlyingIcon(change.num, change.startPos, change.isOnWorld, change.parent, change.icon,
                            change.totalIcon);
    else
        effects->DropDownIcon(change.num, change.icon);
}
const Hook<void(const GameManager::CurrencyChange&)>::Registration currencyIcons(
    GameManager::OnCurrencyChange(), &ShowCurrencyChange);

// Icons fly over every panel.
constexpr int kIconLayerOrder = 100;

// Screen pixels per canvas unit where the element is drawn, so spreads look the same on every screen.
float PixelsPerUnit(const Component* element) {
    const Canvas* canvas = element->GetComponentInParent<Canvas>();
    // At a scale factor of 2 a spread of 300 units becomes 600 pixels; outside a canvas a unit
    // counts as one pixel.
    return canvas ? canvas->scaleFactor() : 1.0f;
}
}  // namespace

// Tries the live manager first, then a search of the current world, and builds one last. A manager
// from another world or one queued for destruction is not taken from live. Without a current world
// the result is null.
EffectManager* EffectManager::i() {
    World* current = World::Current();
    if (EffectManager* m = live.get();
        m && current && m->world() == current && !m->gameObject()->IsDestroyQueued())
        return m;
    if (!current) return nullptr;
    if (auto* found = current->FindObjectOfType<EffectManager>(true)) return found;
    GameObject* go = current->CreateGameObject("EffectManager");
    // Inactive while it is filled, so it wakes with its content.
    go->SetActive(false);
    auto* manager = go->AddComponent<EffectManager>();
    // configure is applied only to a manager built here, so it has to be set before the first call
    // that builds one.
    if (configure) configure(*manager);
    go->SetActive(true);
    return manager;
}

void EffectManager::Awake() {
    if (EffectManager* other = live.get(); other && other != this && other->world() == world()) {
        // Tells OnDestroy that this manager never took over the shared references.
        duplicate = true;
        world()->Destroy(gameObject());
        return;
    }
    instance = this;
    live = this;
    GameObject* parked = world()->CreateGameObject("Pool", transform());
    // Children of an inactive object are inactive too, so what is parked under this root is not
    // shown.
    parked->SetActive(false);
    instances.SetRoot(parked->transform());
}

void EffectManager::OnDestroy() {
    // A manager of a newer world may have replaced this one already, and its references have to
    // stay.
    if (!duplicate && instance == this) {
        instance = nullptr;
        live.Reset();
    }
}

void EffectManager::PlayEffect(std::string_view name, Vector3 position, Transform* parent) {
    bool found = false;
    // There is no early exit: each entry of that name plays each of its templates, so one name can
    // stand for several effects. An entry with nothing but empty templates still counts as not
    // found.
    for (const ParticleSystemList& entry : effectList) {
        if (entry.name != name) continue;
        for (const Template& recipe : entry.listEff) {
            if (!recipe) continue;
            found = true;
            // The template sets its own rotation; only the place is the caller's.
            GameObject* effect = world()->Instantiate(recipe, parent);
            if (effect) effect->transform()->SetPosition(position);
        }
    }
    if (!found) Log::Warning("[effects] no Eff found with name: {}", name);
}

RectTransform* EffectManager::Anchor(Counter counter) {
    // The order has to match the values of Counter, since the same number also indexes
    // anchorPaths.
    Ref<RectTransform>* links[] = {&targetMoney, &targetExp, &targetGem, &targetShard};
    Ref<RectTransform>& link = *links[counter];
    // The path is searched only while the link is empty. A hit is remembered, and a miss is tried
    // again on the next call.
    if (!link && !anchorPaths[counter].empty()) {
        if (GameObject* go = world()->Find(anchorPaths[counter])) link = go->GetComponent<RectTransform>();
    }
    return link.get();
}

// Points the shared target at the named counter and gives the icon that counter's picture. An
// unknown name changes neither, and a counter whose anchor is not found leaves target as it was,
// so callers go on with the target already set and must test it for null.
void EffectManager::ChooseTarget(std::string_view targetName, FlyingStuff& stuff) {
    std::optional<Counter> counter;
    if (targetName == "Money")
        counter = Money;
    else if (targetName == "Exp")
        counter = Exp;
    else if (targetName == "Gems")
        counter = Gems;
    else if (targetName == "Shards")
        counter = Shards;
    if (!counter) return;
    if (RectTransform* anchor = Anchor(*counter)) target = anchor;
    if (stuff.icon && ic_flyingStuff[*counter]) stuff.icon->SetSprite(ic_flyingStuff[*counter]);
}

RectTransform* EffectManager::IconLayer() {
    // Made on first use, and again if the canvas has been destroyed since.
    if (!iconLayer) {
        Canvas* canvas = UIFactory::CreateCanvas(*world(), "EffectCanvas", kIconLayerOrder);
        iconLayer = canvas->GetComponent<RectTransform>();
    }
    return iconLayer.get();
}

FlyingStuff* EffectManager::TakeIcon(Transform* parent) {
    // Icons live in an interface tree: a parent outside one would leave them undrawn.
    Transform* into = parent && RectTransform::Find(parent) ? parent : IconLayer()->transform();
    GameObject* go = instances.Get(*world(), flyingStuff, into);
    if (!go) {
        Log::Warning("[effects] no flying icon template");
        return nullptr;
    }
    auto* stuff = go->GetComponent<FlyingStuff>();
    if (!stuff) {
        Log::Warning("[effects] the flying icon template '{}' has no FlyingStuff", flyingStuff.name);
        instances.Release(go);
        return nullptr;
    }
    // Runs for pooled and new icons alike, before the callers put their own text, picture and
    // colour on them.
    stuff->Restore();
    // Later siblings are drawn over earlier ones, so the newest icon is on top within its parent.
    go->transform()->SetAsLastSibling();
    return stuff;
}

void EffectManager::ReleaseIcon(FlyingStuff* stuff) {
    // The icon's tweens may be tied to its transform, its RectTransform or its canvas group, so
    // all three are cleared. One left running would go on changing the icon after the pool hands
    // it out again.
    Tween::Kill(stuff->transform());
    if (auto* rt = stuff->GetComponent<RectTransform>()) Tween::Kill(rt);
    if (stuff->canvasGroup) Tween::Kill(stuff->canvasGroup);
    instances.Release(stuff->gameObject());
}

// The result is in screen pixels. A world point is raised by one unit and projected, a screen
// point is returned as it is, and no point or no main camera gives the centre, (960, 540) on a
// 1920 by 1080 screen.
Vector3 EffectManager::StartPoint(std::optional<Vector3> startPos, bool isOnWorld) const {
    if (startPos && isOnWorld) {
        if (Camera* camera = Camera::MainOf(*world())) {
            Vector3 screen = camera->WorldToScreenPoint(*startPos + Vector3::up());
            return {screen.x, screen.y, 0.0f};
        }
        Log::Warning("[effects] no main camera to place a reward icon; it starts at the screen centre");
    } else if (startPos) {
        return *startPos;
    }
    return {Screen::Width(*world()) * 0.5f, Screen::Height(*world()) * 0.5f, 0.0f};
}

void EffectManager::Pulse(Transform* counter) {
    if (!counter) return;
    Tween::Kill(counter);
    // Icons can arrive while an earlier pulse still runs. Without this reset the new pulse would
    // start from a half-grown scale.
    counter->SetLocalScale(Vector3::one());
    Sequence s = Sequence::Create(counter);
    s.Append(Tween::ToScale(counter, 1.1f, 0.1f));
    s.Append(Tween::ToScale(counter, 1.0f, 0.1f));
}

void EffectManager::FlyingIcon(double value, std::optional<Vector3> startPos, bool isOnWorld,
                               Transform* parent, std::string_view targetName, int num) {
    // A count of at least 1 also keeps the division for the label away from zero.
    if (num < 1) {
        Log::Warning("[effects] FlyingIcon asked for {} icons; flying one", num);
        num = 1;
    }
    Vector3 start = StartPoint(startPos, isOnWorld);
    // The amount is shared out evenly: 100 over 5 icons shows 20 on each.
    std::string label = Util::Convert(value / num);
    Ref<EffectManager> self = this;
    for (int k = 0; k < num; ++k) {
        FlyingStuff* stuff = TakeIcon(parent);
        if (!stuff) return;
        Transform* t = stuff->transform();
        t->SetPosition(start);
        if (stuff->value) stuff->value->text = label;
        ChooseTarget(targetName, *stuff);
        RectTransform* anchor = target.get();
        // The icon just taken goes back to the pool, and the loop ends because the rest would have
        // nowhere to fly either.
        if (!anchor) {
            Log::Warning("[effects] no counter to fly a reward icon to (target '{}')", targetName);
            ReleaseIcon(stuff);
            return;
        }
        if (stuff->icon) stuff->icon->SetNativeSize();
        Vector3 p = t->position();
        Vector2 r = world()->random.InsideUnitCircle();
        float spread = 300.0f * PixelsPerUnit(stuff);
        // r lies within a circle of radius 1, so the bend is at most 300 canvas units away. With r
        // = (0.5, -0.5) at scale 1, a start of (960, 540) bends through (810, 690).
        Vector3 bend{p.x - spread * r.x, p.y - spread * r.y, 0.0f};
        // The pulse is for the anchor's parent, not for the anchor itself.
        Ref<Transform> counter = anchor->transform()->parent();
        Ref<FlyingStuff> icon = stuff;
        // Each icon leaves 0.1 s after the one before: the third (k = 2) starts at 0.2 s and lands
        // at 0.7 s.
        Tween::ToPath(t, {bend, anchor->transform()->position()}, 0.5f)
            .SetEase(Ease::OutQuad)
            .SetDelay(0.1f * static_cast<float>(k))
            .OnComplete([self, icon, counter] {
                if (!icon) return;
                if (EffectManager* m = self.get()) {
                    m->ReleaseIcon(icon.get());
                    Pulse(counter.get());
                } else {
                    Destroy(icon->gameObject());
                }
            });
    }
}

// Flies a single icon to a given anchor in two legs: 0.25 s out to a random point, then 1 s to the
// end, 1.25 s in all. An empty picture keeps the one the icon has.
void EffectManager::FlyingIcon(SpritePtr picture, std::optional<Vector3> startPos, Transform* endPos,
                               bool isOnWorld, Transform* parent) {
    FlyingStuff* stuff = TakeIcon(parent);
    if (!stuff) return;
    Transform* t = stuff->transform();
    t->SetPosition(StartPoint(startPos, isOnWorld));
    if (stuff->icon) {
        if (picture) stuff->icon->SetSprite(std::move(picture));
        stuff->icon->SetNativeSize();
    }
    if (!endPos) {
        Log::Warning("[effects] FlyingIcon without an end anchor");
        ReleaseIcon(stuff);
        return;
    }
    Vector2 r = world()->random.InsideUnitCircle();
    float spread = 200.0f * PixelsPerUnit(stuff);
    Vector3 p = t->position();
    Ref<EffectManager> self = this;
    Ref<FlyingStuff> icon = stuff;
    Ref<Transform> counter = endPos->parent();
    Sequence s = Sequence::Create(t);
    s.Append(
        Tween::ToPosition(t, {p.x - spread * r.x, p.y - spread * r.y, p.z}, 0.25f).SetEase(Ease::Linear));
    // The end position is read now, so the icon does not follow an anchor that moves during the
    // flight.
    s.Append(Tween::ToPosition(t, endPos->position(), 1.0f).SetEase(Ease::InBack));
    s.AppendCallback([self, icon, counter] {
        // The pulse does not need the icon, so it comes before the test and plays even if the icon
        // is gone.
        Pulse(counter.get());
        if (!icon) return;
        if (EffectManager* m = self.get())
            m->ReleaseIcon(icon.get());
        else
            Destroy(icon->gameObject());
    });
}

void EffectManager::DropDownIcon(double value, std::string_view targetName) {
    FlyingStuff* stuff = TakeIcon(nullptr);
    if (!stuff) return;
    if (stuff->value) {
        // The amount comes in as a negative number: -50 is converted as 50 and gets its sign back
        // as text.
        stuff->value->text = "-" + Util::Convert(-value);
        stuff->value->color = Color(1, 0, 0, 1);
    }
    ChooseTarget(targetName, *stuff);
    RectTransform* anchor = target.get();
    if (!anchor) {
        Log::Warning("[effects] no counter to show a spent amount under (target '{}')", targetName);
        ReleaseIcon(stuff);
        return;
    }
    auto* rt = stuff->GetComponent<RectTransform>();
    // The icon was taken into the icon layer and now moves under the counter's anchor. Its
    // position is set after the move, so it starts exactly at the anchor.
    if (rt) rt->SetParent(anchor, false);
    Transform* t = stuff->transform();
    t->SetPosition(anchor->transform()->position());
    if (stuff->icon) stuff->icon->SetNativeSize();
    Vector3 p = t->position();
    // The fall and the fade both take 0.5 s, so the icon is gone from view as it reaches the
    // bottom.
    float drop = 100.0f * PixelsPerUnit(stuff);
    Tween::ToPosition(t, {p.x, p.y - drop, p.z}, 0.5f).SetEase(Ease::Linear);
    Ref<EffectManager> self = this;
    Ref<FlyingStuff> icon = stuff;
    auto done = [self, icon] {
        if (!icon) return;
        if (EffectManager* m = self.get())
            m->ReleaseIcon(icon.get());
        else
            Destroy(icon->gameObject());
    };
    // The release hangs on the end of the fade, or on a delayed call of the same length when there
    // is no canvas group, so the icon goes back either way.
    if (stuff->canvasGroup)
        UITween::ToFade(stuff->canvasGroup, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete(done);
    else
        Tween::DelayedCall(0.5f, done).SetTarget(static_cast<const Object*>(t));
}

void EffectManager::ShowDamageText(Vector3 position, double damage) {
    const int frame = Time::frameCount();
    const Vector3 apart = position - lastNumber.position;
    // The same damage in the same frame, less than one unit away on the ground, counts as a repeat
    // and is shown once. Offsets of 0.6 on x and z give 0.72 and are dropped; 0.8 on both gives
    // 1.28 and is shown. Height is ignored, and only the last number is compared.
    if (frame == lastNumber.frame && damage == lastNumber.damage &&
        apart.x * apart.x + apart.z * apart.z < 1.0f)
        return;
    lastNumber = {frame, position, damage};
    GameObject* go = instances.Get(*world(), dameText, nullptr);
    if (!go) {
        Log::Warning("[effects] no damage text template");
        return;
    }
    go->transform()->SetParent(nullptr, false);
    Vector3 raised = position + Vector3{0, 100, 0};
    Transform* t = go->transform();
    t->SetPosition(raised);
    // The text is expected on the template's first child; without one the object still rises, but
    // nothing is written or faded.
    WorldText* label = go->ChildCount() > 0 ? go->ChildAt(0)->GetComponent<WorldText>() : nullptr;
    Sequence s = Sequence::Create(t);
    // The number starts 100 above the given point and climbs to 220 in 0.5 s; the fade is
    // appended, so it begins only after the climb.
    s.Append(Tween::ToPosition(t, raised + Vector3{0, 120, 0}, 0.5f).SetEase(Ease::Linear));
    if (label) {
        label->text = "-" + Util::Convert(damage);
        // A number from the pool may still have the alpha of 0 its last fade ended on.
        label->color.a = 1.0f;
        s.Append(Tween::To(
            label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, 0.0f, 0.5f));
    }
    Ref<EffectManager> self = this;
    Ref<GameObject> text = go;
    // The rise and the fade take 1 s together, so both are over when the number goes back after 2
    // s.
    Tween::DelayedCall(2.0f, [self, text] {
        if (!text) return;
        if (EffectManager* m = self.get())
            m->instances.Release(text.get());
        else
            Destroy(text.get());
    }).SetTarget(static_cast<const Object*>(go));
}

// Looks for a parent in order: the linked training panel, then the training panel of the UI
// controller, then the icon layer. The layer also steps in for a panel outside an interface tree.
void EffectManager::MoneyBlasting(Vector3 position) {
    Transform* parent = trainingPanel.get();
    if (!parent && UIController::i && UIController::i->uiTrain)
        parent = UIController::i->uiTrain->transform();
    // A burst under a hidden panel would never be seen.
    if (!parent || !RectTransform::Find(parent) || !parent->gameObject()->activeInHierarchy())
        parent = IconLayer()->transform();
    GameObject* go = instances.Get(*world(), moneyBlast, parent);
    if (!go) {
        Log::Warning("[effects] no money burst template");
        return;
    }
    go->transform()->SetPosition(position);
    go->transform()->SetAsLastSibling();
    Ref<EffectManager> self = this;
    Ref<GameObject> burst = go;
    // The burst gets a fixed 3 s before it returns to the pool, however long its own animation is.
    Tween::DelayedCall(3.0f, [self, burst] {
        if (!burst) return;
        if (EffectManager* m = self.get())
            m->instances.Release(burst.get());
        else
            Destroy(burst.get());
    }).SetTarget(static_cast<const Object*>(go));
}
