/*
 * Locates an application's data folder by climbing from the executable's directory and testing
 * share/<name> at each level. Failure gives an empty path rather than an exception.
 */
#include "platform/runtime/ShareFolder.h"

#include <cassert>

namespace fs = std::filesystem;

namespace ShareFolder {

fs::path ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path();
}

fs::path FindFrom(const fs::path& start, std::string_view appFolderName, int levels) {
    assert(!appFolderName.empty() && appFolderName.find('/') == std::string_view::npos);
    if (start.empty()) return {};
    std::error_code ec;
    fs::path dir = fs::weakly_canonical(start, ec);
    if (ec) dir = start;
    // The start folder counts as level 0: from /opt/app/bin with levels = 1, it tries
    // /opt/app/bin/share and then /opt/app/share.
    for (int up = 0; up <= levels; ++up) {
        fs::path candidate = dir / "share" / appFolderName;
        if (fs::is_directory(candidate, ec)) return candidate;
        // The root is its own parent, so the climb ends there.
        if (!dir.has_parent_path() || dir.parent_path() == dir) break;
        dir = dir.parent_path();
    }
    return {};
}

fs::path Find(std::string_view appFolderName) {
    return FindFrom(ExecutableFolder(), appFolderName);
}

}  // namespace ShareFolder
