#include <SDL.h>
#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/SdlPointerBridge.h"

namespace {

TEST(SdlPointerBridge, MouseAndFingerTapsClickOnceAtTheFlippedPoint) {
    UITestWorld t(540, 960);
    Button* b = UIFactory::CreateButton("Top", t.root(), "上");
    b->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    b->rectTransform()->SetAnchoredPosition({0, -200});  // 100 px below the top edge at half scale
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    auto feed = [&](SDL_Event e) {
        // A 270 x 480 window over a 540 x 960 drawable (a high-density screen).
        EXPECT_TRUE(SdlPointerBridge::Handle(*t.events, e, 540, 960, 270, 480));
    };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 135;
    e.button.y = 50;  // 100 drawable pixels from the top
    feed(e);
    e.type = SDL_MOUSEBUTTONUP;
    feed(e);
    t.events->ProcessPending();
    EXPECT_EQ(clicks, 1);
    // A finger, and the mouse event SDL synthesises from it, click once.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 5;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 100.0f / 960.0f;
    feed(f);
    SDL_Event synthetic = e;
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    feed(synthetic);
    synthetic.type = SDL_MOUSEBUTTONUP;
    feed(synthetic);
    f.type = SDL_FINGERUP;
    feed(f);
    t.events->ProcessPending();
    EXPECT_EQ(clicks, 2);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(SdlPointerBridge::Handle(*t.events, key, 540, 960, 270, 480));
}

}  // namespace
