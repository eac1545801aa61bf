/*
 * Reads the sources as text and reports includes that go against the order of the game's folders.
 * Check walks the game folders and the engine, CheckFile takes each file line by line,
 * IncludedFolder settles which top folder an include lands in, and Why decides whether that is
 * allowed. A folder's rank is its place in kGameFolders: code may include from its own folder or
 * an earlier one, not from a later one. Preprocessor conditions are not evaluated, so an include
 * inside an #if counts too.
 */
#include "IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>

namespace fs = std::filesystem;

namespace IncludeLayers {

namespace {

constexpr std::string_view kEngine = "platform";
// Folders of the tree that no production code includes.
constexpr std::array<std::string_view, 2> kNotShipped{"tests", "bench"};

// Empty for a folder that is not the game's. Rank 0 is a real rank, so callers must test whether
// there is a value, not whether it is zero.
std::optional<size_t> GameRank(std::string_view folder) {
    for (size_t k = 0; k < kGameFolders.size(); ++k)
        if (kGameFolders[k] == folder) return k;
    return std::nullopt;
}

bool IsSource(const fs::path& path) {
    // The count must match the list: a spare slot would be an empty string and would let in files
    // without an extension.
    static const std::array<std::string_view, 7> kExtensions{".h", ".hpp", ".inl", ".ipp",
                                                             ".c", ".cc",  ".cpp"};
    const std::string ext = path.extension().string();
    return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

// The first folder of a path relative to the root, or empty when it leaves the root.
std::string TopFolder(const fs::path& relative) {
    // Works on the text of the path alone, so core/../combat/A.h gives combat.
    const fs::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..") return {};
    return normal.begin()->string();
}

// Where an include lands, as the compiler looks: a quoted name next to the including file first, then
// from the root (the one include directory of the tree). A name that starts "./" or "../" is always taken
// from the including file.
std::string IncludedFolder(const fs::path& root, const fs::path& includer, std::string_view name,
                           bool quoted) {
    if (quoted) {
        const fs::path beside = includer.parent_path() / fs::path(name);
        // For example "../core/A.h" in combat/B.cpp becomes core/A.h relative to the root, which
        // gives core.
        if (name.starts_with('.') || fs::exists(beside))
            return TopFolder(beside.lexically_normal().lexically_relative(root.lexically_normal()));
    }
    return TopFolder(fs::path(name));
}

// The text of a line outside comments, given whether a block comment is open at its start.
std::string Uncommented(const std::string& line, bool& inBlock) {
    std::string out;
    for (size_t k = 0; k < line.size(); ++k) {
        if (inBlock) {
            if (line.compare(k, 2, "*/") == 0) {
                inBlock = false;
                // Skips the second character of the mark as well. Otherwise the star of an opening
                // mark could pair with a following slash and close the comment at once.
                ++k;
            }
        } else if (line.compare(k, 2, "/*") == 0) {
            inBlock = true;
            ++k;
        } else if (line.compare(k, 2, "//") == 0) {
            break;
        } else {
            out += line[k];
        }
    }
    return out;
}

std::optional<std::string> Why(std::string_view from, std::string_view to) {
    if (to.empty() || to == from) return std::nullopt;
    // Comes before the engine's case, so that platform/ may not include these folders either.
    if (std::find(kNotShipped.begin(), kNotShipped.end(), to) != kNotShipped.end())
        return std::string(from) + "/ is shipped code and " + std::string(to) + "/ is not";
    const std::optional<size_t> target = GameRank(to);
    if (from == kEngine) {
        if (target) return "platform/ knows nothing of the game";
        return std::nullopt;
    }
    const std::optional<size_t> source = GameRank(from);
    // Both must be game folders. With ranks 1 and 3, the first including the third is refused and
    // the reverse passes. The engine and libraries have no rank and pass.
    if (source && target && *target > *source)
        return std::string(from) + " stands before " + std::string(to) +
               " and reaches it only through an event or a registration";
    return std::nullopt;
}

void CheckFile(const fs::path& root, const fs::path& file, std::string_view folder, Scan& scan) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::ifstream in(file);
    ++scan.files;
    std::string line;
    // Kept across lines, and each line goes through Uncommented even without an include, so that a
    // block comment spanning several lines stays tracked.
    bool inBlock = false;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = Uncommented(line, inBlock);
        std::smatch match;
        if (!std::regex_search(code, match, kInclude)) continue;
        const std::string name = match[2].str();
        const std::string to = IncludedFolder(root, file, name, match[1].str() == "\"");
        // Counts only includes that land in a known folder of the tree, so <vector> is left out.
        if (to == kEngine || GameRank(to) ||
            std::find(kNotShipped.begin(), kNotShipped.end(), to) != kNotShipped.end())
            ++scan.includes;
        if (std::optional<std::string> why = Why(folder, to))
            scan.breaks.push_back({fs::relative(file, root).generic_string(), number, name, *why});
    }
}

}  // namespace

Scan Check(const fs::path& root) {
    Scan scan;
    std::vector<std::string_view> folders(kGameFolders.begin(), kGameFolders.end());
    folders.push_back(kEngine);
    for (std::string_view folder : folders) {
        const fs::path top = root / folder;
        if (!fs::is_directory(top)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(top))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no set order, so sorting keeps the report the same from run to
        // run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            CheckFile(root, file, folder, scan);
    }
    return scan;
}

std::string Describe(const Break& b) {
    return b.file + ":" + std::to_string(b.line) + ": includes \"" + b.included + "\": " + b.why;
}

}  // namespace IncludeLayers
