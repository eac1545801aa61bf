#pragma once
// A parsed JSON text and the name its faults carry (a file name, or whatever names the text).
//
// Stricter than the library's own parse: a key given twice in one object is a fault (the library keeps
// the last silently), so is nesting deeper than kMaxDepth, and a number beyond the range of a double is a
// fault naming its row and field instead of an exception of the library's own. Malformed text names the
// line and column as its row.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/JsonFaults.h"

class JsonDocument {
public:
    static constexpr size_t kMaxDepth = 200;

    // Nullopt (the fault added) when the text is not JSON.
    static std::optional<JsonDocument> Parse(std::string_view text, std::string source, JsonFaults& faults);
    // The file's text, parsed; a file that cannot be opened or read is a fault.
    static std::optional<JsonDocument> Load(const std::filesystem::path& path, std::string source,
                                            JsonFaults& faults);
    // The file's bytes; nullopt (the fault added) when it cannot be opened or read.
    static std::optional<std::string> ReadText(const std::filesystem::path& path, const std::string& source,
                                               JsonFaults& faults);

    const std::string& source() const { return source_; }
    const nlohmann::json& root() const { return root_; }

private:
    JsonDocument(std::string source, nlohmann::json root)
        : source_(std::move(source)), root_(std::move(root)) {}

    std::string source_;
    nlohmann::json root_;
};
