#pragma once
// How a button-like action turns actuation into phases. None is the plain button cycle. "Press" performs
// when the press point is crossed: on the press (PressOnly), on the release (ReleaseOnly), or on both
// (PressAndRelease). Authored as text: "Press", "Press(behavior=1)", "Press(pressPoint=0.6)".
#include <optional>
#include <string>
#include <string_view>

enum class PressBehavior { PressOnly = 0, ReleaseOnly = 1, PressAndRelease = 2 };

struct InputInteraction {
    bool press = false;
    PressBehavior behavior = PressBehavior::PressOnly;
    float pressPoint = 0.5f;
    // Released below this share of the press point, so a trembling analog trigger does not chatter.
    static constexpr float kReleaseShare = 0.75f;
    float releasePoint() const { return pressPoint * kReleaseShare; }

    // Empty text is no interaction. Nullopt with the reason in `error` for anything unknown.
    static std::optional<InputInteraction> Parse(std::string_view text, std::string& error);
};
