#pragma once
// A folder of its own under the system's temporary folder, removed with everything in it at the end.
// Tests run as parallel processes, and several builds share a machine: a fixed name lets two runs write,
// read and delete each other's files.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

struct ScratchFolder {
    explicit ScratchFolder(const std::string& prefix = "brawnix") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder like " + pattern);
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};
