#pragma once
// Reads the advert pacing text ({"time_inter":..,"time_inter_afk":..,"time_inter_btn":..}).
#include <optional>
#include <string>
#include <string_view>

#include "core/data/Config_Time.h"

namespace ConfigTimeParser {
// Empty, with `error` naming the field and the problem, when the text fails any check of the authored table
// (not JSON, a field missing, not a number, out of range).
std::optional<Config_Time> Parse(std::string_view text, std::string& error);
}  // namespace ConfigTimeParser
