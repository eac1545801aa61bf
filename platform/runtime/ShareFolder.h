#pragma once
// Where a program's read-only files (tables, recipes) are found at run time: "share/<app>" beside the
// executable or in one of its parents. An installed program under PREFIX/bin finds PREFIX/share/<app>;
// a program anywhere in a build tree finds BUILD/share/<app>, which the build lays out the same way.
#include <filesystem>
#include <string_view>

namespace ShareFolder {

// The running executable's folder; empty when the system cannot tell.
std::filesystem::path ExecutableFolder();

// The nearest "share/<appFolderName>" folder at or above `start`, looking at most `levels` parents up;
// empty when there is none.
std::filesystem::path FindFrom(const std::filesystem::path& start, std::string_view appFolderName,
                               int levels = 5);

// FindFrom(ExecutableFolder(), appFolderName).
std::filesystem::path Find(std::string_view appFolderName);

}  // namespace ShareFolder
