#pragma once
// One fault in an input-actions asset, located by map, action and field.
#include <string>

struct InputAssetError {
    std::string map;
    std::string action;
    std::string field;  // "type", "bindings[1].path", ...
    std::string message;

    std::string Text() const {
        std::string text;
        if (!map.empty()) text += "map \"" + map + "\"";
        if (!action.empty()) text += (text.empty() ? "" : ", ") + std::string("action \"") + action + "\"";
        if (!field.empty()) text += (text.empty() ? "" : ": ") + field;
        return text + (text.empty() ? "" : ": ") + message;
    }
};
