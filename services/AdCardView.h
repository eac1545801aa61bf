#pragma once
// The advert card of this platform's local advert network: a full-screen card with a title, a countdown
// and a close button that appears when the advert may be closed. Rewarded adverts earn only when watched
// to the end; the close button is there from the start, and closing early earns nothing.
#include "platform/runtime/Component.h"

class LocalAdNetwork;
class Canvas;
class Text;
class Button;

class AdCardView : public Component {
public:
    LocalAdNetwork* network = nullptr;

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    GameObject* card = nullptr;
    Text* title = nullptr;
    Text* countdown = nullptr;
    Button* close = nullptr;
};
