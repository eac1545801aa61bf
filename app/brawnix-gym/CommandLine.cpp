/*
 * Turns the program's arguments into a filled CommandLine, or into an empty optional plus a
 * message for the user. Parse walks the arguments once, left to right; a flag that carries a value
 * takes the argument after it, and the first bad one ends the walk. When that happens, main prints
 * the message followed by Usage.
 */
#include "CommandLine.h"

#include <charconv>

namespace {
// The whole text must be the number: from_chars stops at the first character it can't use, so
// "12a" fails because end falls short, while empty or overflowing text fails through ec.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: brawnix-gym [--data-dir DIR] [--tables DIR] [--window WxH] [--seed N] [--headless]\n"
           "                   [--frames N] [--draw-every N] [--screenshot FILE] [--start WHAT] [--demo]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like: "--seed --demo" tries "--demo" as the seed and
        // fails.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--demo") {
            cl.demo = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            cl.dataDir = v;
        } else if (a == "--tables") {
            if (!value(v)) return std::nullopt;
            cl.tablesDir = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, cl.seed)) {
                error = "--seed wants a whole number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // The default of -1 can't be typed, so running until closed is had only by leaving the
            // flag out.
            if (!ParseNumber(v, cl.frames) || cl.frames < 0) {
                error = "--frames wants a whole number of at least 0, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--draw-every") {
            if (!value(v)) return std::nullopt;
            // Zero must be refused because RunWindow takes a remainder by this value.
            if (!ParseNumber(v, cl.drawEvery) || cl.drawEvery < 1) {
                error = "--draw-every wants a whole number of at least 1, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            // "800x600" splits at index 3 into "800" and "600"; in "800x600x2" the second x stays
            // in the height and fails there.
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), cl.windowWidth) ||
                !ParseNumber(v.substr(x + 1), cl.windowHeight) || cl.windowWidth < 64 ||
                cl.windowHeight < 64) {
                error = "--window wants WIDTHxHEIGHT (at least 64x64), got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--start") {
            if (!value(v)) return std::nullopt;
            cl.start = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            cl.screenshot = v;
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}
