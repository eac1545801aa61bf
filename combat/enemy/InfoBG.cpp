/*
 * Start finds the owner and camera and draws the identity, and LateUpdate then places and turns
 * the tag each frame.
 */
#include "combat/enemy/InfoBG.h"

#include "combat/CharacterManager.h"
#include "core/GameManager.h"
#include "core/data/DataController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void InfoBG::Start() {
    if (!characterManager) characterManager = GetComponentInParent<CharacterManager>();
    cam = GameManager::i && GameManager::i->mainCamera ? GameManager::i->mainCamera : Camera::main();
    RandomName();
}

void InfoBG::RandomName() {
    const DataController* data = DataController::i;
    // With no table, or an empty one, the text, the flag and the object's active state stay as
    // they are.
    if (!data || data->fakename.fakeName.empty()) return;
    const auto& names = data->fakename.fakeName;
    const dataFakeName& entry =
        names[static_cast<size_t>(world()->random.Range(0, static_cast<int>(names.size())))];
    if (playerName) playerName->text = " " + entry.Name;
    if (flag) {
        const std::string* match = nullptr;
        for (const std::string& picture : data->flags)
            if (picture == entry.Country) match = &picture;
        if (match) {
            flag->SetSprite(*match);
            flag->SetNativeSize();
        }
    }
    gameObject()->SetActive(true);
}

void InfoBG::LateUpdate() {
    overBody.Follow(*transform(), characterManager);
    if (!cam) return;
    const Transform* view = cam->transform();
    // The target is a point one step along the camera's forward from the tag itself, so the tag
    // copies the view direction instead of pointing at the camera: at (3, 2, 5) with forward (0,
    // 0, 1) it looks at (3, 2, 6).
    transform()->LookAt(transform()->position() + view->forward(), view->up());
}
