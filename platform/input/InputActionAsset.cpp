/*
 * Builds an asset's maps, actions and bindings from JSON text, and afterwards finds, enables and
 * disables them. LoadFile hands the file's text to FromJson, which runs Parse, stores the faults
 * and logs them; Parse goes down through ReadAction and ReadBinding to ControlPath. The readers
 * share one fault list and note its count before reading, so a count that has grown shows that the
 * piece just read was bad. An action is added to its map only after its fields have been read and
 * checked.
 */
#include "platform/input/InputActionAsset.h"

#include <algorithm>

#include "platform/input/InputControls.h"
#include "platform/input/InputSystem.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"
#include "platform/runtime/Log.h"

namespace {

// Serves both as the choices offered for a part and as the table the chosen index is looked up in,
// so the two cannot drift apart.
constexpr std::string_view kParts[] = {"up", "down", "left", "right"};

// A path that names a known control, in its canonical spelling; empty when it is bad (reported).
std::string ControlPath(const JsonReader& r) {
    const size_t before = r.faults().count();
    const std::string text = r.String("path");
    if (r.faults().count() != before) return {};
    std::string why;
    std::optional<std::string> canonical = InputControls::Canonical(text, &why);
    if (!canonical) {
        r.Fail("path", why);
        return {};
    }
    return *canonical;
}

// Nullopt when any of its fields is bad (reported).
std::optional<InputBinding> ReadBinding(const JsonReader& r) {
    const size_t before = r.faults().count();
    InputBinding b;
    r.Read("name", b.name);
    if (!r.Has("composite")) {
        b.path = ControlPath(r);
    } else {
        // The result is not needed: a wrong value adds a fault, and the count test at the end then
        // drops the binding.
        r.Choice("composite", {"2DVector"});
        b.composite = "2DVector";
        r.Read("mode",
               {{"DigitalNormalized", Vector2CompositeMode::DigitalNormalized},
                {"Digital", Vector2CompositeMode::Digital},
                {"Analog", Vector2CompositeMode::Analog}},
               b.mode);
        const std::vector<JsonReader> parts = r.Parts("parts");
        for (const JsonReader& p : parts) {
            const size_t partBefore = r.faults().count();
            InputBindingPart part;
            part.part = kParts[p.Choice("part", {kParts[0], kParts[1], kParts[2], kParts[3]})];
            part.path = ControlPath(p);
            if (!part.path.empty() && InputControls::Info(part.path)->kind == InputControlKind::Vector2)
                p.Fail("path", "a composite part needs a button or an axis, not a 2-vector");
            p.CheckKnown();
            // A bad part is skipped but reading goes on, so one pass can report the faults of
            // several parts. The binding itself is still dropped, since those faults count against
            // it too.
            if (r.faults().count() == partBefore) b.parts.push_back(std::move(part));
        }
        // Said only when nothing else was reported, so a list already found bad does not draw a
        // second fault.
        if (r.faults().count() == before && parts.empty()) r.Fail("parts", "must hold at least one part");
        if (r.Has("path")) r.Fail("path", "a composite takes its controls from its parts");
    }
    r.CheckKnown();
    if (r.faults().count() != before) return std::nullopt;
    return b;
}

// Reads one action into the map, or reports why it is left out. A bad binding is reported and dropped;
// the action keeps its others.
void ReadAction(JsonReader& r, InputActionMap& map) {
    // Done before the other fields are read, so that their faults name the map and the action.
    if (const nlohmann::json* name = r.Find("name"); name && name->is_string() && !name->empty())
        r.Rename("map \"" + map.name() + "\", action \"" + name->get<std::string>() + "\"");
    JsonFaults& faults = r.faults();
    const size_t before = faults.count();
    const std::string name = r.String("name", false);
    // Must keep the order of the strings given to Choice below, whose result is an index into this
    // array.
    constexpr InputActionType kTypes[] = {InputActionType::Button, InputActionType::Value,
                                          InputActionType::PassThrough};
    const InputActionType type = kTypes[r.Choice("type", {"Button", "Value", "PassThrough"})];
    std::string expected;
    if (r.Read("expectedControlType", expected) && !expected.empty() && expected != "Button" &&
        expected != "Axis" && expected != "Vector2")
        r.Fail("expectedControlType",
               "unknown value \"" + expected + "\" (expected Button, Axis or Vector2)");
    std::string interactionText;
    InputInteraction interaction;
    if (r.Read("interactions", interactionText)) {
        std::string why;
        if (auto parsed = InputInteraction::Parse(interactionText, why)) {
            interaction = *parsed;
        } else {
            r.Fail("interactions", why);
        }
    }
    bool check = false;
    r.Read("initialStateCheck", check);
    std::vector<InputBinding> bindings;
    size_t bindingFaults = 0;
    if (r.Has("bindings")) {
        const size_t listBefore = faults.count();
        std::vector<JsonReader> list = r.Parts("bindings");
        // Entries that are not objects were left out by Parts; they cost the action nothing either.
        bindingFaults += faults.count() - listBefore;
        for (const JsonReader& entry : list) {
            const size_t entryBefore = faults.count();
            if (auto b = ReadBinding(entry)) bindings.push_back(std::move(*b));
            bindingFaults += faults.count() - entryBefore;
        }
    }
    r.CheckKnown();
    // If before is 2 and one binding adds 1 fault, 3 - 1 equals 2 and the action stays. A bad type
    // as well makes it 4 - 1 = 3, and the action is left out.
    if (faults.count() - bindingFaults != before) return;
    // Only actions that were added take a name, so one dropped earlier for a fault does not block
    // a later one. The test also keeps AddAction from returning null below.
    if (map.FindAction(name)) {
        r.Fail("name", "defined twice in the map; the first is kept");
        return;
    }
    InputAction* action = map.AddAction(name, type);
    action->SetExpectedControlType(expected);
    action->SetInteraction(interaction);
    action->SetInitialStateCheck(check);
    for (InputBinding& b : bindings)
        action->AddBinding(std::move(b));
}

}  // namespace

InputActionAsset::InputActionAsset(std::string name) : assetName(std::move(name)) {}

InputActionAsset::~InputActionAsset() {
    // Actions unregister themselves silently as they go.
}

InputActionMap* InputActionAsset::AddActionMap(std::string name) {
    if (FindActionMap(name)) {
        Log::Error("[input] asset \"{}\": map \"{}\" is defined twice; the first is kept", assetName, name);
        return nullptr;
    }
    maps.push_back(std::make_unique<InputActionMap>(std::move(name)));
    // An action follows this link in Enable to find its input system.
    maps.back()->owner = this;
    return maps.back().get();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
    for (const auto& m : maps)
        if (m->name() == name) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view path) const {
    const size_t slash = path.find('/');
    // The split is at the first slash: "A/B/C" looks for action "B/C" in map "A".
    if (slash != std::string_view::npos) {
        InputActionMap* m = FindActionMap(path.substr(0, slash));
        return m ? m->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps)
        if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
}

InputSystem* InputActionAsset::inputSystem() const {
    // Worked out on each call, so an unbound asset follows whichever world is current. The result
    // can be null, which InputAction::Enable checks.
    return bound ? bound : InputSystem::Current();
}

void InputActionAsset::Enable() {
    for (const auto& m : maps)
        m->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& m : maps)
        m->Disable();
}

bool InputActionAsset::enabled() const {
    // all_of is true for an empty range, hence the first test. A map without actions also makes
    // this false.
    return !maps.empty() && std::all_of(maps.begin(), maps.end(), [](const auto& m) { return m->enabled(); });
}

std::unique_ptr<InputActionAsset> InputActionAsset::Parse(std::string_view text, std::string_view source,
                                                          JsonFaults& faults) {
    auto asset = std::make_unique<InputActionAsset>();
    std::optional<JsonDocument> document = JsonDocument::Parse(text, std::string(source), faults);
    if (!document) return asset;
    JsonReader top(*document, faults);
    if (!top.valid()) return asset;
    asset->assetName = top.String("name");
    if (const nlohmann::json* schemes = top.Find("controlSchemes")) {
        if (!schemes->is_array()) {
            top.Fail("controlSchemes",
                     std::string("expected an array, found ") + JsonReader::KindOf(*schemes));
        } else if (!schemes->empty()) {
            top.Fail("controlSchemes", "control schemes are not supported; leave the list empty");
        }
    }
    for (JsonReader& m : top.Rows("maps")) {
        const size_t before = faults.count();
        const std::string name = m.String("name", false);
        // A map with a bad name is skipped whole, without reading its actions.
        if (faults.count() != before) continue;
        m.Rename("map \"" + name + "\"");
        // Tested here so that the duplicate goes into faults; AddActionMap would write to the log
        // and return null, and map is dereferenced below.
        if (asset->FindActionMap(name)) {
            m.Fail("name", "defined twice; the first is kept");
            continue;
        }
        InputActionMap* map = asset->AddActionMap(name);
        for (JsonReader& action : m.Rows("actions"))
            ReadAction(action, *map);
        // The map is already in the asset, so an unknown key here is reported without dropping it.
        m.CheckKnown();
    }
    top.CheckKnown();
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source) {
    JsonFaults faults(JsonFaults::Mode::Gather);
    std::unique_ptr<InputActionAsset> asset = Parse(text, source, faults);
    asset->faults = faults.Take();
    for (const DataError& e : asset->faults)
        Log::Error("[input] {}", e.Text());
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFile(const std::filesystem::path& path) {
    JsonFaults faults(JsonFaults::Mode::Gather);
    std::optional<std::string> text = JsonDocument::ReadText(path, path.string(), faults);
    if (text) return FromJson(*text, path.string());
    auto asset = std::make_unique<InputActionAsset>();
    asset->faults = faults.Take();
    // front() relies on ReadText having recorded a fault whenever it returns no text.
    Log::Error("[input] {}", asset->faults.front().Text());
    return asset;
}
