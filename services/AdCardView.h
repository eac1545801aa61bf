#pragma once
// The advert card of this platform's local advert network: a full-screen card with a title, a countdown
// and a close button that appears when the advert may be closed. Rewarded adverts earn only when watched
// to the end; the close button is there from the start, and closing early earns nothing.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/services/LocalAdNetwork.h"

class Canvas;
class Text;
class Button;

class AdCardView : public Component {
public:
    LocalAdNetwork* network = nullptr;

    static constexpr const char* kTitle = "广告";
    static constexpr const char* kRewardedTitle = "看完广告领取奖励";
    static constexpr const char* kRewardEarned = "奖励已获得";
    static constexpr const char* kSeconds = " 秒";
    static std::string TitleOf(AdFormat format);
    static std::string CountdownText(const LocalAdNetwork::ShowingAd& ad);

    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    GameObject* card = nullptr;
    Text* title = nullptr;
    Text* countdown = nullptr;
    Button* close = nullptr;
};
