#pragma once
// One fault in an authored recipe: which recipe, which field (a path such as "layers[1].envelope.attack"),
// and what is wrong with it.
#include <string>

struct RecipeError {
    std::string recipe;  // the recipe's name, or its place in the file when it has none ("sounds[3]")
    std::string field;
    std::string message;

    std::string Text() const {
        std::string text = recipe;
        if (!field.empty()) text += (text.empty() ? "" : ": ") + field;
        if (!message.empty()) text += (text.empty() ? "" : ": ") + message;
        return text;
    }
};
