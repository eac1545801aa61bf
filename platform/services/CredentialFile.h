#pragma once
// Secrets kept on disk by name, in one JSON file that only its owner may read or write (mode 0600, written
// whole to a temporary file and renamed over the old one, so a crash never leaves half a file). Nothing of
// the values is ever logged.
#include <filesystem>
#include <optional>
#include <string>

namespace CredentialFile {

// The value kept under `name`; none when the file or the name is missing or the file is unreadable (logged
// without its contents).
std::optional<std::string> Read(const std::filesystem::path& file, const std::string& name);
// Keeps `value` under `name` (none removes it); false when the file cannot be written (logged).
bool Write(const std::filesystem::path& file, const std::string& name,
           const std::optional<std::string>& value);

}  // namespace CredentialFile
