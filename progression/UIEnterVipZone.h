#pragma once
// The offer shown when the hero stands still on a VIP station that has no time left: a live view of the
// station, its kind, and a rewarded advert that opens a fresh stay. Declining closes it; the hero must
// leave the station and come back to be offered again.
#include <array>
#include <functional>

#include "core/TypeTrainZone.h"
#include "platform/runtime/Component.h"

class Button;
class Image;
class Text;

class UIEnterVipZone : public Component {
public:
    // The view of the VIP station shown with the panel.
    GameObject* renderCam = nullptr;
    std::array<GameObject*, 3> typeVipRenderText{};  // 0 Arms, 1 Magic, 2 Body
    Image* ic_TypeTrain = nullptr;
    Text* text_TypeTrain = nullptr;
    Button* btnEnter = nullptr;
    Button* btnNoTks = nullptr;

    // Prepares and binds the offer for a kind; `action` runs once the player may enter. The caller shows
    // the panel.
    void SetInfoButton(TypeTrainZone type, std::function<void()> action);
    // Hides the view and the panel.
    void Close();

    void OnEnable() override;
    void OnDisable() override;

private:
    static void SetStickShown(bool shown);
};
