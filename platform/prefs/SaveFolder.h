#pragma once
// Where a game keeps its saved state on this machine.
#include <filesystem>
#include <string_view>

namespace SaveFolder {

// The preference store's file inside the save folder.
inline constexpr std::string_view kPrefsFileName = "prefs.db";

// The explicit directory when one is given (the app's --data-dir), else $XDG_DATA_HOME/<appFolderName>
// (only when that variable is an absolute path), else $HOME/.local/share/<appFolderName>. The folder is
// created if missing. Empty when there is none or it cannot be created (logged): the caller then keeps its
// state in memory.
std::filesystem::path Resolve(const std::filesystem::path& explicitDir, std::string_view appFolderName);

std::filesystem::path PrefsFile(const std::filesystem::path& folder);

}  // namespace SaveFolder
