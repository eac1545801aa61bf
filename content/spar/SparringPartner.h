#pragma once
// The root of a sparring fighter: a character built on the same core as every fighter, with its stats
// computed from lesson levels of its own and the first hand, like a bot's. The sparring ground revives it
// a moment after it dies, back at its post.
#include <array>

#include "combat/CharacterManager.h"
#include "core/data/Attribute.h"
#include "platform/runtime/Math.h"

class SparringPartner : public CharacterManager {
public:
    // Lesson levels its stats come from (outside the tables: logged and clamped).
    Attribute levels;
    // Its outfit from its body set: hair, shirt, hands, trousers, shoes.
    std::array<int, 5> outfit{2, 3, 0, 3, 1};
    // Seconds from its death to its return; below 0 it stays dead.
    float reviveAfter = 3.0f;
    // Where it returns to.
    Vector3 post{};
    Quaternion postRotation = Quaternion::identity();

    // Dressed the first time, then the stats.
    void LoadData() override;
    void Awake() override;
    // Follows its agent while that walks it; otherwise waits to revive after a death.
    void Update() override;

private:
    float deadFor = 0.0f;
};
