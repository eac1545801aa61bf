#pragma once
// Facts about the device the game runs on. Tests may override them.
#include <optional>
#include <string>

namespace DeviceInfo {
// Two-letter region of the user's locale ("US" from LANG=en_US.UTF-8); "US" when none is set.
std::string RegionCode();
// Physical memory in megabytes.
int SystemMemoryMB();
bool IsEditor();

void OverrideRegionCode(std::optional<std::string> code);
void OverrideSystemMemoryMB(std::optional<int> megabytes);
}  // namespace DeviceInfo
