#pragma once
// Templates are the authored object recipes the game instantiates (bots, maps, effects, panels).
// The build function adds components and children to a fresh root; Awake runs after it returns.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

// Process-wide registry of templates by name, filled by the content layer.
namespace Templates {
const Template& Register(std::string name, std::function<void(GameObject& root)> build);
// nullptr when no template has that name.
const Template* Find(std::string_view name);
std::vector<std::string> Names();
}  // namespace Templates
