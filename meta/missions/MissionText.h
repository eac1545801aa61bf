#pragma once
// Texts of the mission rows.
#include <string>
#include <string_view>

namespace MissionText {

// A float in its shortest form: 150 -> "150", 2.5 -> "2.5".
std::string Float(float value);
// Every "#" replaced by `goal`.
std::string WithGoal(std::string_view content, std::string_view goal);

}  // namespace MissionText
