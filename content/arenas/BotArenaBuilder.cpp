/*
 * Gives both bot arenas their common parts: Fill needs only the controller, while Link also needs
 * a canvas and an interface in parts and leaves out the hub steps when there is no hub.
 */
#include "content/arenas/BotArenaBuilder.h"

#include "content/SceneBuilders.h"
#include "content/arenas/ArenaPanels.h"
#include "content/arenas/IoMaps.h"
#include "content/characters/BotTemplate.h"
#include "content/hub/HubBuilder.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "modes/common/ArenaResultPanel.h"
#include "modes/common/BotArenaController.h"
#include "platform/runtime/Transform.h"

namespace BotArenaBuilder {

void Fill(BotArenaController& arena) {
    arena.mapMiniGame = IoMaps::Templates();
    arena.botTemplate = BotTemplate::Get();
}

void Link(BotArenaController& arena, GameSceneParts& parts, ArenaResultPanel* result, const char* marker) {
    UIController& ui = *parts.ui;
    arena.uiResult = result;
    ArenaPanels::SharedBooster(parts.canvasRoot, ui);
    arena.uiRevive = ArenaPanels::SharedRevive(parts.canvasRoot);
    if (!parts.hub) return;
    // The arena itself names the GameManager field to write, or none. A marker at z 1000 gives a
    // return point at z 700; one that is not found gives the origin.
    if (Vector3 GameManager::*returnPoint = arena.Description().hubReturn; parts.gameManager && returnPoint) {
        Transform* at = parts.hub->transform()->Find(marker);
        parts.gameManager->*returnPoint =
            at ? at->position() - Vector3(0, 0, kReturnBeforeMarker) : Vector3(0, 0, 0);
    }
    HubBuilder::ActivateMarkers(parts.hub, ui);
}

}  // namespace BotArenaBuilder
