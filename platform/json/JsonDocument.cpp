#include "platform/json/JsonDocument.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

using nlohmann::json;

namespace {

// "line 3, column 21" of the byte at offset.
std::string LineAndColumn(std::string_view text, size_t offset) {
    const size_t at = std::min(offset, text.size());
    size_t line = 1, column = 1;
    for (size_t k = 0; k < at; ++k) {
        if (text[k] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the tree from the parser's events, keeping the path to the value being read so that a fault
// found inside the text can name its row and field the way a reader would.
class Builder : public nlohmann::json_sax<json> {
public:
    Builder(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    json root;
    std::optional<DataError> fault;

    bool null() override { return Put(json(nullptr)); }
    bool boolean(bool value) override { return Put(json(value)); }
    bool number_integer(number_integer_t value) override { return Put(json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Put(json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Put(json(value)); }
    bool string(string_t& value) override { return Put(json(std::move(value))); }
    bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& name) override {
        json& object = *open_.back().value;
        if (object.contains(name)) {
            Here here = Locate(Step{name});
            fault = DataError(source_, here.row, here.field, "defined twice in one object");
            return false;
        }
        open_.back().key = name;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        if (error.id == 406) {
            // The parser refuses a number that overflows a double; say where it stands.
            Here here = Locate(Next());
            const size_t start = position >= token.size() ? position - token.size() : 0;
            fault = DataError(
                source_, here.row, here.field,
                here.entry + "number " + token + " is out of range (" + LineAndColumn(text_, start) + ")");
            return false;
        }
        std::string reason = error.what();
        if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
        fault = DataError(source_, LineAndColumn(text_, position == 0 ? 0 : position - 1), "",
                          "malformed JSON (" + reason + ")");
        return false;
    }

private:
    // How a value is reached from its parent: by key, or by index in an array.
    struct Step {
        std::string key;
        size_t index = 0;
        bool inArray = false;
    };
    struct Open_ {
        json* value;
        Step step;
        std::string key;  // the key being read, inside an object
    };
    struct Here {
        std::string row, field, entry;
    };

    // The step from the innermost open value to the value being read now.
    Step Next() const {
        if (open_.empty()) return {};
        const Open_& top = open_.back();
        if (top.value->is_object()) return {top.key};
        return {{}, top.value->size(), true};
    }

    // Rows and fields in a reader's terms: an object inside a list is "list row 3", an object inside an
    // object "outer > inner", a number inside a list of numbers is an entry of the list's field.
    Here Locate(const Step& last) const {
        std::vector<Step> path;
        for (size_t k = 1; k < open_.size(); ++k)
            path.push_back(open_[k].step);
        path.push_back(last);
        Here here;
        auto child = [&here](const std::string& name) {
            here.row = here.row.empty() ? name : here.row + " > " + name;
        };
        for (size_t k = 0; k < path.size(); ++k) {
            const bool final = k + 1 == path.size();
            if (path[k].inArray) {
                child("row " + std::to_string(path[k].index));
                continue;
            }
            const std::string& name = path[k].key;
            const bool listed = !final && path[k + 1].inArray;
            if (final) {
                here.field = name;
            } else if (listed && k + 2 == path.size()) {
                here.field = name;
                here.entry = "entry " + std::to_string(path[k + 1].index) + ": ";
                break;
            } else if (listed) {
                child(name + " row " + std::to_string(path[k + 1].index));
                ++k;
            } else {
                child(name);
            }
        }
        return here;
    }

    bool Put(json value) {
        if (open_.empty()) {
            root = std::move(value);
            return true;
        }
        Open_& top = open_.back();
        if (top.value->is_object()) {
            (*top.value)[top.key] = std::move(value);
        } else {
            top.value->push_back(std::move(value));
        }
        return true;
    }

    bool Open(json empty) {
        if (open_.size() >= JsonDocument::kMaxDepth) {
            fault = DataError(source_, "", "",
                              "nested deeper than " + std::to_string(JsonDocument::kMaxDepth) + " levels");
            return false;
        }
        if (open_.empty()) {
            root = std::move(empty);
            open_.push_back({&root, {}, {}});
            return true;
        }
        Open_& top = open_.back();
        Step step = Next();
        json* value;
        if (top.value->is_object()) {
            value = &((*top.value)[top.key] = std::move(empty));
        } else {
            top.value->push_back(std::move(empty));
            value = &top.value->back();
        }
        // A value inside an array stays put: nothing is appended to that array until this one closes.
        open_.push_back({value, std::move(step), {}});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    const std::string& source_;
    std::vector<Open_> open_;
};

}  // namespace

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string source,
                                                JsonFaults& faults) {
    Builder builder(text, source);
    const bool parsed = json::sax_parse(text.begin(), text.end(), &builder);
    if (!parsed || builder.fault) {
        faults.Add(builder.fault ? *builder.fault
                                 : DataError(source, "", "", "malformed JSON (the text ends early)"));
        return std::nullopt;
    }
    return JsonDocument(std::move(source), std::move(builder.root));
}

std::optional<std::string> JsonDocument::ReadText(const std::filesystem::path& path,
                                                  const std::string& source, JsonFaults& faults) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        faults.Add(DataError(source, "", "", "cannot open " + path.string()));
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        faults.Add(DataError(source, "", "", "cannot read " + path.string()));
        return std::nullopt;
    }
    return buffer.str();
}

std::optional<JsonDocument> JsonDocument::Load(const std::filesystem::path& path, std::string source,
                                               JsonFaults& faults) {
    std::optional<std::string> text = ReadText(path, source, faults);
    if (!text) return std::nullopt;
    return Parse(*text, std::move(source), faults);
}
