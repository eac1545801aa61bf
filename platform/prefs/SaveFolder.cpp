/*
 * Picks the folder for saved state, makes sure it exists and names the preferences file inside it.
 * Resolve tries its sources in order and takes the first usable one; failure comes back as an
 * empty path, not an exception.
 */
#include "platform/prefs/SaveFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"

namespace fs = std::filesystem;

namespace SaveFolder {
namespace {

fs::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service, a stripped environment): the account database still knows it.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // The entry's strings live in the local buffer, so the result must be copied into a path
    // before returning.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

fs::path Resolve(const fs::path& explicitDir, std::string_view appFolderName) {
    assert(!appFolderName.empty() && appFolderName.find('/') == std::string_view::npos);
    fs::path folder;
    if (!explicitDir.empty()) {
        // Used as given, without appending the app folder name.
        folder = explicitDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        folder = fs::path(xdg) / appFolderName;
    } else if (fs::path home = HomeDirectory(); !home.empty()) {
        folder = home / ".local" / "share" / appFolderName;
    } else {
        Log::Error("[prefs] no save folder: neither XDG_DATA_HOME nor a home directory is known");
        return {};
    }
    std::error_code ec;
    folder = fs::absolute(folder, ec);
    fs::create_directories(folder, ec);
    // On success ec is clear here, so a path that exists as something other than a directory needs
    // its own message.
    if (ec || !fs::is_directory(folder, ec)) {
        Log::Error("[prefs] cannot create the save folder {} ({})", folder.string(),
                   ec ? ec.message() : std::string("not a directory"));
        return {};
    }
    return folder;
}

fs::path PrefsFile(const fs::path& folder) {
    return folder / kPrefsFileName;
}

}  // namespace SaveFolder
