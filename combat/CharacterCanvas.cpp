/*
 * Gives a boss bar its name once, then places and tilts the bar every late frame. Follow runs
 * first because the tilt is worked out from the position it leaves.
 */
#include "combat/CharacterCanvas.h"

#include "combat/CharacterManager.h"
#include "core/GameManager.h"
#include "core/data/DataController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"

void CharacterCanvas::Start() {
    if (!characterManager) characterManager = GetComponentInParent<CharacterManager>();
    if (!bossName || !DataController::i) return;
    const auto& names = DataController::i->fakename.fakeName;
    if (names.empty()) return;
    bossName->text =
        " " + names[static_cast<size_t>(world()->random.Range(0, static_cast<int>(names.size())))].Name;
}

void CharacterCanvas::LateUpdate() {
    overBody.Follow(*transform(), characterManager);
    const Camera* camera =
        GameManager::i && GameManager::i->mainCamera ? GameManager::i->mainCamera : Camera::main();
    if (!camera) return;
    const Vector3 delta = transform()->position() - camera->transform()->position();
    // Dropping x leaves a turn about the x axis only. A bar level with the camera in y and z has
    // no direction to face and keeps its rotation.
    const Vector3 tilt(0.0f, delta.y, delta.z);
    if (tilt.sqrMagnitude() < 1e-10f) return;
    transform()->SetRotation(Quaternion::LookRotation(tilt));
}
