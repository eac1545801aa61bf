#include "combat/PlayerStats.h"

#include "combat/CharacterCanvas.h"
#include "combat/PlayerManager.h"
#include "core/LessonLevels.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Log.h"
#include "presentation/camera/CameraController.h"

int PlayerStats::FindTBCLevel(const Attribute& levels) {
    return LessonLevels::Mean(levels);
}

Attribute PlayerStats::SavedAttribute() {
    return LessonLevels::Saved();
}

void PlayerStats::Awake() {
    CharacterStats::Awake();
    if (!player) player = GetComponent<PlayerManager>();
    if (characterCanvas) characterCanvas->gameObject()->SetActive(false);
}

void PlayerStats::OnTriggerEnter(Collider* other) {
    CharacterStats::OnTriggerEnter(other);
    // A fall into a "Dead" volume: the camera stays where it is and watches the hero drop away.
    if (other && other->tag() == "Dead") {
        if (CameraController* cameras = CameraController::i()) cameras->StopFollow();
    }
}
