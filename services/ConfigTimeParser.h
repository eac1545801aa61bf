#pragma once
// Reads the advert pacing text ({"time_inter":..,"time_inter_afk":..,"time_inter_btn":..}).
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Config_Time.h"

namespace ConfigTimeParser {
// Empty, with `error` naming the problem, when the text is not JSON or a field is missing or not a number.
std::optional<Config_Time> Parse(std::string_view text, std::string& error);
}  // namespace ConfigTimeParser
