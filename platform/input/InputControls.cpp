/*
 * Holds the catalogue of control paths and turns loosely typed paths into keys for it. The name
 * tables below are folded into one map, each name lower-cased and prefixed with its device, on the
 * first lookup; after that the map is only read. Canonical checks text against that map and hands
 * back the spelling under which the control is stored, and Info expects exactly that spelling.
 * KeyOfScancode goes the other way for the keyboard, from an SDL code to a bare key name that
 * still needs its device prefix.
 */
#include "platform/input/InputControls.h"

#include <SDL_scancode.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace InputControls {
namespace {

// One row of the keyboard table. The name serves both directions: Catalogue lower-cases it into a
// path, while KeyOfScancode returns it as written here.
struct Key {
    const char* name;
    SDL_Scancode scancode;
};

// Keys by their place on a US layout, so WASD stays WASD on any layout.
constexpr Key kKeys[] = {
    {"a", SDL_SCANCODE_A},
    {"b", SDL_SCANCODE_B},
    {"c", SDL_SCANCODE_C},
    {"d", SDL_SCANCODE_D},
    {"e", SDL_SCANCODE_E},
    {"f", SDL_SCANCODE_F},
    {"g", SDL_SCANCODE_G},
    {"h", SDL_SCANCODE_H},
    {"i", SDL_SCANCODE_I},
    {"j", SDL_SCANCODE_J},
    {"k", SDL_SCANCODE_K},
    {"l", SDL_SCANCODE_L},
    {"m", SDL_SCANCODE_M},
    {"n", SDL_SCANCODE_N},
    {"o", SDL_SCANCODE_O},
    {"p", SDL_SCANCODE_P},
    {"q", SDL_SCANCODE_Q},
    {"r", SDL_SCANCODE_R},
    {"s", SDL_SCANCODE_S},
    {"t", SDL_SCANCODE_T},
    {"u", SDL_SCANCODE_U},
    {"v", SDL_SCANCODE_V},
    {"w", SDL_SCANCODE_W},
    {"x", SDL_SCANCODE_X},
    {"y", SDL_SCANCODE_Y},
    {"z", SDL_SCANCODE_Z},
    {"1", SDL_SCANCODE_1},
    {"2", SDL_SCANCODE_2},
    {"3", SDL_SCANCODE_3},
    {"4", SDL_SCANCODE_4},
    {"5", SDL_SCANCODE_5},
    {"6", SDL_SCANCODE_6},
    {"7", SDL_SCANCODE_7},
    {"8", SDL_SCANCODE_8},
    {"9", SDL_SCANCODE_9},
    {"0", SDL_SCANCODE_0},
    {"enter", SDL_SCANCODE_RETURN},
    {"escape", SDL_SCANCODE_ESCAPE},
    {"backspace", SDL_SCANCODE_BACKSPACE},
    {"tab", SDL_SCANCODE_TAB},
    {"space", SDL_SCANCODE_SPACE},
    {"minus", SDL_SCANCODE_MINUS},
    {"equals", SDL_SCANCODE_EQUALS},
    {"leftBracket", SDL_SCANCODE_LEFTBRACKET},
    {"rightBracket", SDL_SCANCODE_RIGHTBRACKET},
    {"backslash", SDL_SCANCODE_BACKSLASH},
    {"semicolon", SDL_SCANCODE_SEMICOLON},
    {"quote", SDL_SCANCODE_APOSTROPHE},
    {"backquote", SDL_SCANCODE_GRAVE},
    {"comma", SDL_SCANCODE_COMMA},
    {"period", SDL_SCANCODE_PERIOD},
    {"slash", SDL_SCANCODE_SLASH},
    {"capsLock", SDL_SCANCODE_CAPSLOCK},
    {"f1", SDL_SCANCODE_F1},
    {"f2", SDL_SCANCODE_F2},
    {"f3", SDL_SCANCODE_F3},
    {"f4", SDL_SCANCODE_F4},
    {"f5", SDL_SCANCODE_F5},
    {"f6", SDL_SCANCODE_F6},
    {"f7", SDL_SCANCODE_F7},
    {"f8", SDL_SCANCODE_F8},
    {"f9", SDL_SCANCODE_F9},
    {"f10", SDL_SCANCODE_F10},
    {"f11", SDL_SCANCODE_F11},
    {"f12", SDL_SCANCODE_F12},
    {"printScreen", SDL_SCANCODE_PRINTSCREEN},
    {"scrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"pause", SDL_SCANCODE_PAUSE},
    {"insert", SDL_SCANCODE_INSERT},
    {"home", SDL_SCANCODE_HOME},
    {"pageUp", SDL_SCANCODE_PAGEUP},
    {"delete", SDL_SCANCODE_DELETE},
    {"end", SDL_SCANCODE_END},
    {"pageDown", SDL_SCANCODE_PAGEDOWN},
    {"rightArrow", SDL_SCANCODE_RIGHT},
    {"leftArrow", SDL_SCANCODE_LEFT},
    {"downArrow", SDL_SCANCODE_DOWN},
    {"upArrow", SDL_SCANCODE_UP},
    {"numLock", SDL_SCANCODE_NUMLOCKCLEAR},
    {"numpadDivide", SDL_SCANCODE_KP_DIVIDE},
    {"numpadMultiply", SDL_SCANCODE_KP_MULTIPLY},
    {"numpadMinus", SDL_SCANCODE_KP_MINUS},
    {"numpadPlus", SDL_SCANCODE_KP_PLUS},
    {"numpadEnter", SDL_SCANCODE_KP_ENTER},
    {"numpad1", SDL_SCANCODE_KP_1},
    {"numpad2", SDL_SCANCODE_KP_2},
    {"numpad3", SDL_SCANCODE_KP_3},
    {"numpad4", SDL_SCANCODE_KP_4},
    {"numpad5", SDL_SCANCODE_KP_5},
    {"numpad6", SDL_SCANCODE_KP_6},
    {"numpad7", SDL_SCANCODE_KP_7},
    {"numpad8", SDL_SCANCODE_KP_8},
    {"numpad9", SDL_SCANCODE_KP_9},
    {"numpad0", SDL_SCANCODE_KP_0},
    {"numpadPeriod", SDL_SCANCODE_KP_PERIOD},
    {"leftCtrl", SDL_SCANCODE_LCTRL},
    {"leftShift", SDL_SCANCODE_LSHIFT},
    {"leftAlt", SDL_SCANCODE_LALT},
    {"leftMeta", SDL_SCANCODE_LGUI},
    {"rightCtrl", SDL_SCANCODE_RCTRL},
    {"rightShift", SDL_SCANCODE_RSHIFT},
    {"rightAlt", SDL_SCANCODE_RALT},
    {"rightMeta", SDL_SCANCODE_RGUI},
};

// A control of a device other than the keyboard, named without that device. The name may hold a
// slash itself, as "dpad/up" does, because paths are looked up whole.
struct Named {
    const char* name;
    InputControlInfo info;
};

constexpr InputControlInfo kButton{InputControlKind::Button, false};
constexpr InputControlInfo kAxis{InputControlKind::Axis, false};
constexpr InputControlInfo kVector{InputControlKind::Vector2, false};
// The flag makes InputSystem::PreUpdate put such a control back to zero at the start of the next
// frame. A control that keeps its value, such as a position, must not use this constant.
constexpr InputControlInfo kDelta{InputControlKind::Vector2, true};

constexpr Named kMouse[] = {{"position", kVector},   {"delta", kDelta},        {"scroll", kDelta},
                            {"leftButton", kButton}, {"rightButton", kButton}, {"middleButton", kButton},
                            {"press", kButton}};
constexpr Named kPointer[] = {{"position", kVector}, {"delta", kDelta}, {"press", kButton}};
constexpr Named kTouchscreen[] = {{"position", kVector}, {"delta", kDelta}, {"press", kButton}};
constexpr Named kPen[] = {{"position", kVector}, {"delta", kDelta}, {"press", kButton}, {"tip", kButton}};
constexpr Named kGamepad[] = {
    {"leftStick", kVector},       {"rightStick", kVector},  {"dpad", kVector},
    {"dpad/up", kButton},         {"dpad/down", kButton},   {"dpad/left", kButton},
    {"dpad/right", kButton},      {"buttonSouth", kButton}, {"buttonEast", kButton},
    {"buttonWest", kButton},      {"buttonNorth", kButton}, {"leftShoulder", kButton},
    {"rightShoulder", kButton},   {"leftTrigger", kAxis},   {"rightTrigger", kAxis},
    {"start", kButton},           {"select", kButton},      {"leftStickPress", kButton},
    {"rightStickPress", kButton},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char outside ASCII can be. The length stays the same, so an offset found in
// the original text also fits the result; Canonical relies on that.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Built by the first caller, and only once even if threads race for it. "leftBracket" ends up as
// "<keyboard>/leftbracket". Since emplace keeps the first of two equal paths, a repeated row in a
// table would be ignored without notice.
const std::unordered_map<std::string, InputControlInfo>& Catalogue() {
    static const auto table = [] {
        std::unordered_map<std::string, InputControlInfo> t;
        for (const Key& k : kKeys)
            t.emplace("<keyboard>/" + Lower(k.name), kButton);
        auto add = [&t](const char* device, const auto& controls) {
            for (const Named& c : controls)
                t.emplace(std::string("<") + device + ">/" + Lower(c.name), c.info);
        };
        add("mouse", kMouse);
        add("pointer", kPointer);
        add("touchscreen", kTouchscreen);
        add("pen", kPen);
        add("gamepad", kGamepad);
        return t;
    }();
    return table;
}

// Expects lower case with the brackets included. A device added to Catalogue must be listed here
// too, or Canonical rejects its controls before it looks them up.
bool KnownDevice(std::string_view lowerDevice) {
    for (const char* d : {"<keyboard>", "<mouse>", "<pointer>", "<touchscreen>", "<pen>", "<gamepad>"})
        if (lowerDevice == d) return true;
    return false;
}

}  // namespace

// Checks shape, device and control in that order, so the reason names the first thing that is
// wrong. On success the caller's error string is left untouched.
std::optional<std::string> Canonical(std::string_view path, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const size_t close = path.find(">/");
    if (path.empty() || path.front() != '<' || close == std::string_view::npos) {
        return fail("\"" + std::string(path) + "\" is not a control path (expected \"<Device>/control\")");
    }
    std::string lower = Lower(path);
    // The cut keeps the closing bracket: in "<Keyboard>/w" it is found at index 9, so the first 10
    // characters give "<keyboard>". The messages quote the path as the caller typed it, not the
    // lower-case copy.
    if (!KnownDevice(std::string_view(lower).substr(0, close + 1))) {
        return fail("unknown device \"" + std::string(path.substr(0, close + 1)) + "\"");
    }
    if (!Catalogue().contains(lower)) return fail("unknown control \"" + std::string(path) + "\"");
    return lower;
}

// Looks the path up as it stands, without folding case, so "<Keyboard>/W" finds nothing. Pass it
// through Canonical first.
std::optional<InputControlInfo> Info(std::string_view canonicalPath) {
    auto it = Catalogue().find(std::string(canonicalPath));
    if (it == Catalogue().end()) return std::nullopt;
    return it->second;
}

// The result points to a string literal and needs no freeing. It keeps the table's mixed case, for
// example "pageUp", so it has to go through Canonical before it can match a stored path;
// InputSystem::FeedKey does this by way of QueueValue.
const char* KeyOfScancode(int scancode) {
    for (const Key& k : kKeys)
        if (k.scancode == scancode) return k.name;
    return nullptr;
}

}  // namespace InputControls
