/*
 * Copies the default data folder into a temporary directory on construction and deletes it on
 * destruction, so the files live as long as the object. Edit runs Read, the caller's change and
 * Write in turn, all against path.
 */
#pragma once
// A copy of the shipped data folder that a test may spoil; removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/data/DataController.h"

namespace brawnix_test {

class DataCopy {
public:
    DataCopy() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("brawnix-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears a leftover folder of an earlier process with the same id, whose files would mix
        // into this copy.
        std::filesystem::remove_all(path);
        std::filesystem::copy(DataController::DefaultFolder(), path,
                              std::filesystem::copy_options::recursive);
    }
    ~DataCopy() {
        // With an error_code, a failed removal does not throw out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    DataCopy(const DataCopy&) = delete;
    DataCopy& operator=(const DataCopy&) = delete;

    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(path / file);
        // Throws when the file is absent or malformed.
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& file, const nlohmann::json& value) const { WriteText(file, value.dump(1)); }
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream out(path / file, std::ios::trunc);
        out << text;
    }
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json value = Read(file);
        change(value);
        Write(file, value);
    }

    std::filesystem::path path;
};

}  // namespace brawnix_test
