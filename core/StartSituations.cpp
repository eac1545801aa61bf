/*
 * Turns the registered families into full names and enters one of them by name. The name lookup is
 * rebuilt from the registry on every call, so it follows registrations as they come and go. Enter
 * looks the full name up with Known before splitting it, which is why it can then use the family
 * without testing that it was found.
 */
#include "core/StartSituations.h"

#include <algorithm>
#include <functional>
#include <map>

#include "platform/runtime/Log.h"

namespace {
// The living family of each name: the latest registration wins.
std::map<std::string, const StartSituations::Family*, std::less<>> Families() {
    // Built afresh and never kept, since the pointers hold only until the next registration is
    // made or ends.
    std::map<std::string, const StartSituations::Family*, std::less<>> byName;
    for (const StartSituations::Family* family : RegistryOf<StartSituations::Family>::Entries())
        byName[family->name] = family;
    return byName;
}

std::vector<std::string> ArgumentsOf(const StartSituations::Family& family) {
    return family.arguments ? family.arguments() : std::vector<std::string>{};
}
}  // namespace

StartSituations::Registration::Registration(Family family) {
    // Enter splits at the first ':', so a family with one in its name could not be found again.
    if (family.name.empty() || family.name.find(':') != std::string::npos || !family.enter)
        Log::Error("[start] family '{}' needs a name without ':' and an entry; it is ignored", family.name);
    else
        handle.emplace(std::move(family));
}

std::vector<std::string> StartSituations::Names() {
    std::vector<std::string> names;
    for (const auto& [name, family] : Families()) {
        if (!family->arguments) {
            names.push_back(name);
            continue;
        }
        // A family whose argument list comes back empty is listed only if it allows its bare name.
        if (family->bareName) names.push_back(name);
        for (const std::string& argument : ArgumentsOf(*family))
            names.push_back(name + ":" + argument);
    }
    // The map's order is not enough: it puts "io" before "io2", but "io2:0" sorts before "io:0"
    // because '2' comes before ':'.
    std::sort(names.begin(), names.end());
    return names;
}

bool StartSituations::Known(std::string_view name) {
    const std::vector<std::string> names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string StartSituations::NamesLine() {
    std::string line;
    for (const std::string& name : Names())
        line += (line.empty() ? "" : ", ") + name;
    return line.empty() ? "(none)" : line;
}

bool StartSituations::Enter(World& world, std::string_view name) {
    if (!Known(name)) {
        Log::Error("[start] unknown situation '{}'; known: {}", name, NamesLine());
        return false;
    }
    // "train:Arms" gives "train" and "Arms"; without a colon the whole name is the family and the
    // argument is empty.
    const size_t colon = name.find(':');
    const std::string familyName(name.substr(0, colon));
    const std::string argument =
        colon == std::string_view::npos ? std::string() : std::string(name.substr(colon + 1));
    // A copy: the entry may register or end registrations while it runs.
    const auto enter = Families().find(familyName)->second->enter;
    Log::Debug("[start] entering '{}'", name);
    if (enter(world, argument)) return true;
    Log::Error("[start] situation '{}' could not be entered", name);
    return false;
}
