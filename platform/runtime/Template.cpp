/*
 * Keeps the recipes in one map by name, created on first use so that static initialisers elsewhere
 * can register in any order.
 */
#include "platform/runtime/Template.h"

#include <map>
#include <memory>

namespace {
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
    return registry;
}
}  // namespace

namespace Templates {

const Template& Register(std::string name, std::function<void(GameObject& root)> build) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it == r.end()) it = r.emplace(name, std::make_unique<Template>()).first;
    // The map has made its own copy of the key by now, so the name may be moved from.
    it->second->name = std::move(name);
    it->second->build = std::move(build);
    return *it->second;  // stable address: re-registration replaces the recipe in place
}

const Template* Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second.get();
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    // Map order, so the names come out sorted.
    for (auto& [k, v] : Registry())
        out.push_back(k);
    return out;
}

}  // namespace Templates
