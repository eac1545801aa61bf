/*
 * Polls the advert network every frame and mirrors the advert it is showing onto a full-screen
 * card. Update does nothing while network is unset, hides the card while no advert is showing, and
 * otherwise builds the card on first need and rewrites its texts and close button. The button only
 * asks the network to close; the card goes away once Update finds nothing showing.
 */
#include "services/AdCardView.h"

#include <cmath>

#include "platform/runtime/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectOf.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

// In the game's language, and neutral: the same card serves a returning and a brand-new player.
std::string AdCardView::TitleOf(AdFormat format) {
    return format == AdFormat::Rewarded ? kRewardedTitle : kTitle;
}

std::string AdCardView::CountdownText(const LocalAdNetwork::ShowingAd& ad) {
    // Rounds up so a second that has begun still counts: 4.2 shows 5 and 0.3 shows 1, while zero
    // or less gives an empty text unless the reward has been earned.
    const int left = static_cast<int>(std::ceil(ad.secondsLeft));
    if (ad.format == AdFormat::Rewarded && ad.rewardEarned) return kRewardEarned;
    return left > 0 ? std::to_string(left) + kSeconds : std::string();
}

void AdCardView::Build() {
    Canvas* canvas = UIFactory::CreateCanvas(*world(), "AdCard", 1000);
    card = canvas->gameObject();
    // The canvas is created in the world rather than under this component, so it needs its own
    // protection from world loads, and OnDestroy has to destroy it explicitly.
    world()->DontDestroyOnLoad(card);
    RectTransform* root = RectOf(canvas);
    Image* shade = UIFactory::CreateImage("Shade", root, "White", Color(0.02f, 0.02f, 0.05f, 0.96f));
    RectOf(shade)->SetAnchors({0, 0}, {1, 1});
    RectOf(shade)->SetSizeDelta({0, 0});
    Image* panel = UIFactory::CreateImage("Panel", root, "Rounded", Color(0.95f, 0.55f, 0.15f), {860, 1100});
    title = UIFactory::CreateText("Title", RectOf(panel), "", 72.0f, {800, 120});
    RectOf(title)->SetAnchoredPosition({0, 380});
    Text* body = UIFactory::CreateText("Body", RectOf(panel), "Brawnix Gym", 96.0f, {800, 200});
    RectOf(body)->SetAnchoredPosition({0, 60});
    countdown = UIFactory::CreateText("Countdown", RectOf(panel), "", 64.0f, {800, 100});
    RectOf(countdown)->SetAnchoredPosition({0, -300});
    close = UIFactory::CreateButton("Close", root, "X", "Circle", {120, 120});
    if (Text* label = close->GetComponentInChildren<Text>()) label->color = Color(0.1f, 0.1f, 0.1f);
    RectOf(close)->SetAnchors({1, 1}, {1, 1});
    RectOf(close)->SetAnchoredPosition({-100, -100});
    Ref<AdCardView> self(this);
    close->onClick.AddListener([self] {
        if (self && self->network) self->network->CloseShowing();
    });
}

void AdCardView::Update() {
    if (!network) return;
    const auto& ad = network->showing();
    if (!ad) {
        if (card && card->activeSelf()) card->SetActive(false);
        return;
    }
    // Build is what sets title, countdown and close, so it must run before the lines below use
    // them.
    if (!card) Build();
    if (!card->activeSelf()) card->SetActive(true);
    title->text = TitleOf(ad->format);
    countdown->text = CountdownText(*ad);
    close->gameObject()->SetActive(ad->canClose);
}

void AdCardView::OnDestroy() {
    if (card) world()->Destroy(card);
}
