#pragma once
// A hub marker: when the hero stands still on it, it opens its panel (an arena's entry panel or the
// shop), subject to the tutorial and boss-progress gates. A panel opens once per entry; the hero leaves
// and enters again to reopen it.
#include "core/Hook.h"
#include "core/ui/TypeUI.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector3.h"

class SpriteRenderer;
class SphereCollider;
class WorldText;
class Collider;

class TriggerOpenUI : public Component {
public:
    SpriteRenderer* circle = nullptr;  // the ground circle; its first child is the boss lock
    GameObject* ui = nullptr;          // chosen at start from typeUI
    TypeUI typeUI = TypeUI::iO;
    SphereCollider* sphere = nullptr;
    Vector3 origincircleScale{1, 1, 1};
    Color origincircleColor = Color::white();
    int bossId = 0;                 // boss markers only
    WorldText* nameBoss = nullptr;  // boss markers only
    WorldText* levelBoss = nullptr;
    bool enter = false;

    static constexpr float kLookSeconds = 0.1f;

    // Whether the hero whose collider stands in the marker is idle: the stick at rest and no action under
    // way. Combat registers the answer (see Hook.h); idle while none is registered.
    static Query<bool(const Collider* hero)>& HeroIdle();
    // A boss marker is about to show the boss entry panel for its boss (the boss fight previews it).
    static Hook<void(int bossId)>& OnBossPanel();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    bool IsHero(const Collider* other) const;
    void TryOpen();
    void RestoreCircle();
    // Name of boss row id, or empty (logged) outside the table.
    std::string BossName(int id) const;
};
