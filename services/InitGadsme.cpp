/*
 * Keeps the current camera and passes it to the billboard service, if present, at Start and at
 * each phase change.
 */
#include "services/InitGadsme.h"

#include "platform/services/PlatformServices.h"

void InitGadsme::Start() {
    PlatformServices* s = PlatformServices::Current();
    if (s && s->billboard) s->billboard->Initialize(mainCamera);
}

void InitGadsme::OnGamePhaseChange(Component* newCamera) {
    mainCamera = newCamera;
    PlatformServices* s = PlatformServices::Current();
    if (s && s->billboard) s->billboard->SetCamera(newCamera);
}
