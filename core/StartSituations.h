#pragma once
// Situations the game can be put in straight after the loading screen (the app's --start WHAT), for
// testers, screenshots and benchmarks: as if the player had walked there and pressed the button.
// A system registers a family ("train", "io") with the arguments it knows ("Arms", "0"); the full name is
// "family:argument", or the bare family name for a family without arguments.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RegistryOf.h"

class World;

class StartSituations {
public:
    struct Family {
        std::string name;     // "io"; no ':' in it
        std::string summary;  // one line for the list of known names
        // The arguments known now; asked after the data tables are loaded. Empty: a family without
        // arguments, started by its bare name.
        std::function<std::vector<std::string>()> arguments;
        // Runs once, one frame after the game scene is up (every object has started). False (and a log
        // line saying why) when the situation cannot be entered.
        std::function<bool(World& world, const std::string& argument)> enter;
        // A family with arguments may also be started by its bare name, with an empty argument.
        bool bareName = false;
    };

    // A family is known while its registration lives: a static object in the system's own file, or a
    // local in a test. A later registration of the same family name hides the earlier one until it ends.
    class Registration {
    public:
        explicit Registration(Family family);

    private:
        std::optional<RegistryOf<Family>::Handle> handle;  // none for a refused family
    };

    // Every full name known now, sorted.
    static std::vector<std::string> Names();
    static bool Known(std::string_view name);
    // The known names as one line for an error message: "boss:0, hub, io:0".
    static std::string NamesLine();
    // Enters the named situation; false when the name is unknown or the entry failed (both logged).
    static bool Enter(World& world, std::string_view name);
};
