#pragma once
// Spawns the named particle effects in the world and animates the interface feedback of rewards: icons
// flying from where a reward was earned to its counter at the top of the screen, a red "minus" under a
// counter when a currency is spent, floating damage numbers and a burst of money over the training panel.
// Icons, damage texts and bursts come from a pool.
//
// One per world, reached through i(): the manager in the world, or a new object "EffectManager" whose
// authored content comes from the `configure` hook the content layer installs.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"
#include "presentation/effects/EffectPool.h"
#include "presentation/effects/ParticleSystemList.h"

class RectTransform;
class FlyingStuff;

class EffectManager : public Component {
public:
    static EffectManager* instance;
    static EffectManager* i();
    // Fills a manager with the game's authored effects, templates, icons and anchors; runs on a manager
    // made by i() before it wakes.
    static std::function<void(EffectManager&)> configure;

    // Indices of ic_flyingStuff and of the anchors.
    enum Counter { Money = 0, Exp = 1, Gems = 2, Shards = 3 };

    std::vector<ParticleSystemList> effectList;
    // The new-hand banner, made and linked by whoever builds the hands' interface; shown when a hand
    // evolves.
    Ref<GameObject> newArmUnlock;
    Template dameText;
    Template moneyBlast;
    Template flyingStuff;
    Ref<RectTransform> targetMoney, targetExp, targetGem, targetShard;
    // Where each anchor is looked up by path while its link is empty (the counters may be built later).
    std::array<std::string, 4> anchorPaths;
    std::array<SpritePtr, 4> ic_flyingStuff;
    // The anchor chosen by the last icon call; unknown target names fly here.
    Ref<RectTransform> target;
    // Icons go here when the caller gives no interface parent (a canvas above the game's).
    Ref<RectTransform> iconLayer;
    // The training panel the money burst sits on; when empty, the interface registry's.
    Ref<Transform> trainingPanel;

    // Every template of every entry called `name`, at `position` under `parent` (none: the world root),
    // each keeping its own rotation.
    void PlayEffect(std::string_view name, Vector3 position, Transform* parent = nullptr);
    // num icons worth `value` in all, from startPos (none: the screen centre; isOnWorld: a world point
    // seen by the main camera) to the counter named targetName, leaving 0.1 s apart.
    void FlyingIcon(double value, std::optional<Vector3> startPos, bool isOnWorld, Transform* parent,
                    std::string_view targetName, int num);
    // One bare icon to a given anchor.
    void FlyingIcon(SpritePtr icon, std::optional<Vector3> startPos, Transform* endPos, bool isOnWorld,
                    Transform* parent);
    // A spent amount (value below 0) dropping away under its counter.
    void DropDownIcon(double value, std::string_view targetName);
    // A floating "-damage" rising from 100 above position. A second call in the same frame with the same
    // damage straight above or below the last one is dropped: one number per victim per blow, even when
    // the victim's own code shows one too.
    void ShowDamageText(Vector3 position, double damage);
    void MoneyBlasting(Vector3 position);

    // The anchor of a counter (looked up by its path while unlinked); nullptr when it does not exist.
    RectTransform* Anchor(Counter counter);
    EffectPool& pool() { return instances; }

    void Awake() override;
    void OnDestroy() override;

private:
    // The anchor and picture for a target name: unknown names (and missing counters) keep the last anchor
    // and the template's picture.
    void ChooseTarget(std::string_view targetName, FlyingStuff& stuff);
    FlyingStuff* TakeIcon(Transform* parent);
    void ReleaseIcon(FlyingStuff* stuff);
    Vector3 StartPoint(std::optional<Vector3> startPos, bool isOnWorld) const;
    RectTransform* IconLayer();
    static void Pulse(Transform* counter);
    bool duplicate = false;
    struct ShownNumber {
        int frame = -1;
        Vector3 position{};
        double damage = 0.0;
    } lastNumber;
    EffectPool instances;
    // Reads null once the manager behind `instance` is gone (its world closed).
    static Ref<EffectManager> live;
};
