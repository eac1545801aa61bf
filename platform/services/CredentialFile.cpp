/*
 * Keeps named secrets in one JSON object on disk. Read loads the whole file and picks one string;
 * Write loads it, changes one entry and replaces the whole file, so the other entries are carried
 * over. Both go through Load, which treats a missing file as an empty object but reports a broken
 * one as a failure.
 */
#include "platform/services/CredentialFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/runtime/Log.h"

namespace CredentialFile {

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

// The whole file as an object; an empty object when there is none. False (logged) for a broken file.
bool Load(const std::filesystem::path& file, nlohmann::json& out) {
    out = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    // When the size cannot be read, file_size returns the largest uintmax_t, so that case is
    // refused by the same limit.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        Log::Warning("[services] {} is not a credential file; ignored", file.string());
        return false;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad JSON gives a discarded value, which is_object rejects just as it
    // rejects an empty file or a top-level array.
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || !parsed.is_object()) {
        // Never the contents: they are secrets.
        Log::Warning("[services] {} cannot be read as credentials; ignored", file.string());
        return false;
    }
    out = std::move(parsed);
    return true;
}

// write may accept only part of the text, so the loop resumes at `done`; a call interrupted by a
// signal is retried.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> Read(const std::filesystem::path& file, const std::string& name) {
    nlohmann::json all;
    if (!Load(file, all)) return std::nullopt;
    auto it = all.find(name);
    // A value that is not a string counts as missing, since get<std::string> would throw on it.
    if (it == all.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool Write(const std::filesystem::path& file, const std::string& name,
           const std::optional<std::string>& value) {
    nlohmann::json all;
    // Load empties its output before anything can fail, so after a failure only the new entry is
    // written.
    Load(file, all);  // a broken file is replaced
    if (value)
        all[name] = *value;
    else
        all.erase(name);
    const std::string text = all.dump(1) + "\n";

    // Placed beside the target so that the rename stays within one file system, where it swaps the
    // file in one step.
    const std::filesystem::path temporary = file.string() + ".tmp";
    // Created owner-only from the start: no moment where others could read it.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        Log::Warning("[services] cannot write {}: {}", temporary.string(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // an older temporary may have had other bits
    // Synced before the rename; otherwise a power cut could leave the final name on data that
    // never reached the disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close comes first in the condition so the descriptor is released even when writing failed.
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, file, ec);
    if (!ok || ec) {
        Log::Warning("[services] cannot write {}: {}", file.string(),
                     ok ? ec.message() : std::strerror(errno));
        // Done after logging because remove overwrites ec. The previous credentials file is still
        // in place here.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace CredentialFile
