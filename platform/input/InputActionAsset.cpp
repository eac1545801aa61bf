#include "platform/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/input/InputControls.h"
#include "platform/input/InputSystem.h"
#include "platform/runtime/Log.h"

using nlohmann::json;

namespace {

const char* TypeName(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Reads one JSON object of the asset; every fault lands in `errors` with the map and action it belongs to.
class Reader {
public:
    Reader(const json& object, std::string map, std::string action, std::string path,
           std::vector<InputAssetError>& errors)
        : object(object),
          map(std::move(map)),
          action(std::move(action)),
          path(std::move(path)),
          errors(errors) {}

    std::string Field(const std::string& key) const { return path.empty() ? key : path + "." + key; }
    void Fail(const std::string& field, const std::string& message) {
        errors.push_back({map, action, field, message});
    }
    int failures() const { return failed; }

    const json* Get(const char* key) {
        seen.insert(key);
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    bool Text(const char* key, std::string& out, bool required = false) {
        const json* v = Get(key);
        if (!v) {
            if (required) Miss(key);
            return false;
        }
        if (!v->is_string()) return Wrong(key, "a string", *v);
        out = v->get<std::string>();
        return true;
    }
    bool Flag(const char* key, bool& out) {
        const json* v = Get(key);
        if (!v) return false;
        if (!v->is_boolean()) return Wrong(key, "true or false", *v);
        out = v->get<bool>();
        return true;
    }
    const json* Array(const char* key, bool required = false) {
        const json* v = Get(key);
        if (!v) {
            if (required) Miss(key);
            return nullptr;
        }
        if (!v->is_array()) {
            Wrong(key, "an array", *v);
            return nullptr;
        }
        return v;
    }
    void Finish() {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!seen.contains(it.key())) {
                Fail(Field(it.key()), "unknown field");
                ++failed;
            }
        }
    }
    void Miss(const char* key) {
        Fail(Field(key), "missing");
        ++failed;
    }
    bool Wrong(const char* key, const char* expected, const json& v) {
        Fail(Field(key), std::string("expected ") + expected + ", got " + TypeName(v));
        ++failed;
        return false;
    }
    void Count() { ++failed; }

private:
    const json& object;
    std::string map, action, path;
    std::vector<InputAssetError>& errors;
    std::set<std::string, std::less<>> seen;
    int failed = 0;
};

std::string Index(const std::string& list, size_t i) {
    return list + "[" + std::to_string(i) + "]";
}

std::optional<InputActionType> ParseType(const std::string& s) {
    if (s == "Button") return InputActionType::Button;
    if (s == "Value") return InputActionType::Value;
    if (s == "PassThrough") return InputActionType::PassThrough;
    return std::nullopt;
}

// A path that names a known control, checked; empty on failure (already reported).
std::string ControlPath(Reader& r, const json* v, const std::string& field) {
    if (!v) {
        r.Fail(field, "missing");
        r.Count();
        return {};
    }
    if (!v->is_string()) {
        r.Fail(field, std::string("expected a control path, got ") + TypeName(*v));
        r.Count();
        return {};
    }
    std::string why;
    auto canonical = InputControls::Canonical(v->get<std::string>(), &why);
    if (!canonical) {
        r.Fail(field, why);
        r.Count();
        return {};
    }
    return *canonical;
}

std::optional<InputBinding> ReadBinding(const json& j, const std::string& map, const std::string& action,
                                        const std::string& at, std::vector<InputAssetError>& errors) {
    if (!j.is_object()) {
        errors.push_back({map, action, at, std::string("expected an object, got ") + TypeName(j)});
        return std::nullopt;
    }
    Reader r(j, map, action, at, errors);
    InputBinding b;
    r.Text("name", b.name);
    if (!r.Text("composite", b.composite)) {
        b.path = ControlPath(r, r.Get("path"), r.Field("path"));
        r.Finish();
        if (r.failures() > 0) return std::nullopt;
        return b;
    }
    if (b.composite != "2DVector") {
        r.Fail(r.Field("composite"), "unknown composite \"" + b.composite + "\" (expected \"2DVector\")");
        r.Count();
    }
    std::string mode;
    if (r.Text("mode", mode)) {
        if (mode == "DigitalNormalized") {
            b.mode = Vector2CompositeMode::DigitalNormalized;
        } else if (mode == "Digital") {
            b.mode = Vector2CompositeMode::Digital;
        } else if (mode == "Analog") {
            b.mode = Vector2CompositeMode::Analog;
        } else {
            r.Fail(r.Field("mode"),
                   "unknown mode \"" + mode + "\" (expected DigitalNormalized, Digital or Analog)");
            r.Count();
        }
    }
    if (const json* parts = r.Array("parts", true)) {
        for (size_t i = 0; i < parts->size(); ++i) {
            const json& pj = (*parts)[i];
            const std::string pat = Index(r.Field("parts"), i);
            if (!pj.is_object()) {
                r.Fail(pat, std::string("expected an object, got ") + TypeName(pj));
                r.Count();
                continue;
            }
            Reader pr(pj, map, action, pat, errors);
            InputBindingPart part;
            if (pr.Text("part", part.part, true) && part.part != "up" && part.part != "down" &&
                part.part != "left" && part.part != "right") {
                pr.Fail(pr.Field("part"),
                        "unknown part \"" + part.part + "\" (expected up, down, left or right)");
                pr.Count();
            }
            part.path = ControlPath(pr, pr.Get("path"), pr.Field("path"));
            if (!part.path.empty() && InputControls::Info(part.path)->kind == InputControlKind::Vector2) {
                pr.Fail(pr.Field("path"), "a composite part needs a button or an axis, not a 2-vector");
                pr.Count();
            }
            pr.Finish();
            if (pr.failures() > 0) {
                r.Count();
            } else {
                b.parts.push_back(std::move(part));
            }
        }
        if (parts->empty()) {
            r.Fail(r.Field("parts"), "must hold at least one part");
            r.Count();
        }
    }
    if (r.Get("path")) {
        r.Fail(r.Field("path"), "a composite takes its controls from its parts");
        r.Count();
    }
    r.Finish();
    if (r.failures() > 0) return std::nullopt;
    return b;
}

// Reads one action into the map, or reports why it is left out.
void ReadAction(const json& j, InputActionMap& map, const std::string& at,
                std::vector<InputAssetError>& errors) {
    std::string name;
    if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"].get<std::string>();
    const std::string label = name.empty() ? at : name;
    if (!j.is_object()) {
        errors.push_back(
            {map.name(), label, "", std::string("expected an action object, got ") + TypeName(j)});
        return;
    }
    Reader r(j, map.name(), label, "", errors);
    r.Text("name", name, true);
    if (name.empty() && r.failures() == 0) {
        r.Fail("name", "must not be empty");
        r.Count();
    }
    std::string typeText;
    std::optional<InputActionType> type;
    if (r.Text("type", typeText, true)) {
        type = ParseType(typeText);
        if (!type) {
            r.Fail("type", "unknown type \"" + typeText + "\" (expected Button, Value or PassThrough)");
            r.Count();
        }
    }
    std::string expected;
    r.Text("expectedControlType", expected);
    if (!expected.empty() && expected != "Button" && expected != "Axis" && expected != "Vector2") {
        r.Fail("expectedControlType",
               "unknown control type \"" + expected + "\" (expected Button, Axis or Vector2)");
        r.Count();
    }
    std::string interactionText;
    InputInteraction interaction;
    if (r.Text("interactions", interactionText)) {
        std::string why;
        if (auto parsed = InputInteraction::Parse(interactionText, why)) {
            interaction = *parsed;
        } else {
            r.Fail("interactions", why);
            r.Count();
        }
    }
    bool check = false;
    r.Flag("initialStateCheck", check);
    std::vector<InputBinding> bindings;
    if (const json* list = r.Array("bindings")) {
        for (size_t i = 0; i < list->size(); ++i) {
            // A bad binding is reported and dropped; the action keeps its others.
            if (auto b = ReadBinding((*list)[i], map.name(), label, Index("bindings", i), errors))
                bindings.push_back(std::move(*b));
        }
    }
    r.Finish();
    if (r.failures() > 0) return;
    if (map.FindAction(name)) {
        errors.push_back({map.name(), name, "name", "defined twice in the map; the first is kept"});
        return;
    }
    InputAction* action = map.AddAction(name, *type);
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
        Log::Error("[input] asset \"" + assetName + "\": map \"" + name +
                   "\" is defined twice; the first is kept");
        return nullptr;
    }
    maps.push_back(std::make_unique<InputActionMap>(std::move(name)));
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
    if (slash != std::string_view::npos) {
        InputActionMap* m = FindActionMap(path.substr(0, slash));
        return m ? m->FindAction(path.substr(slash + 1)) : nullptr;
    }
    for (const auto& m : maps)
        if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
}

InputSystem* InputActionAsset::inputSystem() const {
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
    return !maps.empty() && std::all_of(maps.begin(), maps.end(), [](const auto& m) { return m->enabled(); });
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source) {
    auto asset = std::make_unique<InputActionAsset>();
    std::vector<InputAssetError>& errors = asset->faults;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        errors.push_back({"", "", "", std::string("invalid JSON: ") + e.what()});
    }
    if (errors.empty() && !root.is_object()) {
        errors.push_back({"", "", "", std::string("expected an asset object, got ") + TypeName(root)});
    }
    if (errors.empty()) {
        Reader top(root, "", "", "", errors);
        top.Text("name", asset->assetName, true);
        if (const json* schemes = top.Array("controlSchemes"); schemes && !schemes->empty()) {
            top.Fail("controlSchemes", "control schemes are not supported; leave the list empty");
        }
        if (const json* list = top.Array("maps", true)) {
            for (size_t i = 0; i < list->size(); ++i) {
                const json& mj = (*list)[i];
                const std::string at = Index("maps", i);
                std::string name;
                if (mj.is_object() && mj.contains("name") && mj["name"].is_string())
                    name = mj["name"].get<std::string>();
                if (!mj.is_object() || name.empty()) {
                    errors.push_back(
                        {name.empty() ? at : name, "", "name", "a map needs an object with a name"});
                    continue;
                }
                if (asset->FindActionMap(name)) {
                    errors.push_back({name, "", "name", "defined twice; the first is kept"});
                    continue;
                }
                InputActionMap* map = asset->AddActionMap(name);
                Reader mr(mj, name, "", "", errors);
                mr.Get("name");
                if (const json* actions = mr.Array("actions", true)) {
                    for (size_t a = 0; a < actions->size(); ++a)
                        ReadAction((*actions)[a], *map, Index("actions", a), errors);
                }
                mr.Finish();
            }
        }
        top.Finish();
    }
    for (const InputAssetError& e : errors)
        Log::Error("[input] " + std::string(source) + ": " + e.Text());
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        auto asset = std::make_unique<InputActionAsset>();
        asset->faults.push_back({"", "", "", "cannot read the file"});
        Log::Error("[input] " + path.string() + ": cannot read the file");
        return asset;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str(), path.string());
}
