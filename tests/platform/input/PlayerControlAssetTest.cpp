/*
 * Compares the game's action asset with a table, then feeds small JSON texts to the loader to see
 * what it keeps and what it reports. Faults are looked for in the asset's error list and in the
 * captured log. A bad action or binding must leave its good neighbours loaded, while text that
 * cannot be read as an asset leaves no maps at all.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/runtime/Log.h"

namespace {

// One expected action. The paths are compared as a whole vector, so their order, number and
// lower-case spelling all count.
struct Row {
    const char* map;
    const char* action;
    InputActionType type;
    bool press;
    bool initialCheck;
    std::vector<std::string> paths;  // plain bindings, then composite parts as "part=path"
};

// Flattens the bindings into the form used by Row. A composite gives a heading of its kind and
// name, such as "2DVector:Movement", followed by one "part=path" entry for each part, such as
// "up=<keyboard>/w".
std::vector<std::string> PathsOf(const InputAction& a) {
    std::vector<std::string> out;
    for (const InputBinding& b : a.bindings()) {
        if (!b.isComposite()) {
            out.push_back(b.path);
            continue;
        }
        out.push_back(b.composite + ":" + b.name);
        for (const InputBindingPart& p : b.parts)
            out.push_back(p.part + "=" + p.path);
    }
    return out;
}

TEST_F(InputFixture, PlayerControlHoldsEveryMapActionAndBinding) {
    // front() is evaluated only when the assertion fails, so only when there is an error to show.
    ASSERT_TRUE(asset->errors().empty()) << asset->errors().front().Text();
    EXPECT_EQ(asset->name(), "PlayerControl");
    const Row rows[] = {
        {"PlayerMovement",
         "Movement",
         InputActionType::PassThrough,
         false,
         false,
         {"2DVector:Movement", "up=<keyboard>/w", "down=<keyboard>/s", "left=<keyboard>/a",
          "right=<keyboard>/d", "<gamepad>/leftstick"}},
        {"PlayerAction", "Dash", InputActionType::Button, true, true, {"<keyboard>/leftshift"}},
        {"PlayerAction", "UseSkill", InputActionType::Button, false, false, {"<keyboard>/f"}},
        {"MouseAndTouch",
         "Press",
         InputActionType::Button,
         false,
         true,
         {"<mouse>/press", "<touchscreen>/press", "<pointer>/press", "<pen>/press"}},
        {"MouseAndTouch",
         "OnDrag",
         InputActionType::Value,
         false,
         true,
         {"<mouse>/position", "<pointer>/position"}},
        {"InputButton", "Money", InputActionType::Button, false, false, {"<keyboard>/numpad1"}},
        {"InputButton", "Exp", InputActionType::Button, false, false, {"<keyboard>/numpad2"}},
        {"InputButton", "Shards", InputActionType::Button, false, false, {"<keyboard>/numpad3"}},
        {"InputButton", "Gems", InputActionType::Button, false, false, {"<keyboard>/numpad4"}},
        {"InputButton", "ActiveCheat", InputActionType::Button, false, false, {"<keyboard>/insert"}},
    };
    size_t actions = 0;
    for (const auto& m : asset->actionMaps())
        actions += m->actions().size();
    EXPECT_EQ(asset->actionMaps().size(), 4u);
    // The loop below finds actions the asset lacks; this total also catches an action added to the
    // asset without a row here.
    EXPECT_EQ(actions, std::size(rows));
    for (const Row& r : rows) {
        InputActionMap* map = asset->FindActionMap(r.map);
        // These two lookups assert rather than expect, because the pointers are used right after.
        ASSERT_NE(map, nullptr) << r.map;
        InputAction* a = map->FindAction(r.action);
        ASSERT_NE(a, nullptr) << r.action;
        EXPECT_EQ(a->type(), r.type) << r.action;
        EXPECT_EQ(a->interaction().press, r.press) << r.action;
        EXPECT_EQ(a->initialStateCheck(), r.initialCheck) << r.action;
        EXPECT_EQ(PathsOf(*a), r.paths) << r.action;
        // The joined "map/action" path must lead to the same object as the lookup in two steps.
        EXPECT_EQ(asset->FindAction(std::string(r.map) + "/" + r.action), a);
    }
    // Both names exist, but Movement belongs to PlayerMovement: a path with a map must not fall
    // back to the action name alone.
    EXPECT_EQ(asset->FindAction("PlayerAction/Movement"), nullptr);
}

TEST_F(InputFixture, EnablingTheAssetEnablesEveryActionInThisWorld) {
    asset->Enable();
    EXPECT_TRUE(asset->enabled());
    EXPECT_EQ(input.enabledActionCount(), 10u);
    asset->FindActionMap("InputButton")->Disable();
    // One disabled map is enough for the asset to stop counting as enabled.
    EXPECT_FALSE(asset->enabled());
    // InputButton holds five of the ten actions.
    EXPECT_EQ(input.enabledActionCount(), 5u);
    asset.reset();  // actions leave the system as they go
    EXPECT_EQ(input.enabledActionCount(), 0u);
}

// Puts one faulty action beside a good one in the same map. The first error must name the place
// and the reason, the log must carry the same text, and the good action must still be found.
TEST(InputActionAsset, FaultsNameTheActionAndTheRestLoads) {
    struct Case {
        const char* action;  // the JSON of one action in map "M", next to a good action "Good"
        // A part of the first error's text, also searched for in the log.
        const char* expected;
    };
    // The Press(behavior=7) text holds a closing bracket followed by a quote, which would end a
    // plain raw string, hence its delimiter j. An action without a name is placed by its index,
    // counted from 0: it follows Good, so it is row 1.
    const Case cases[] = {
        {R"({"name": "Dash", "type": "Buton", "bindings": []})",
         "map \"M\", action \"Dash\": field \"type\": unknown value \"Buton\""},
        {R"({"name": "Dash", "bindings": []})", "map \"M\", action \"Dash\": field \"type\": missing"},
        {R"({"name": "Dash", "type": "Button", "interactions": "Hold"})",
         "action \"Dash\": field \"interactions\": unknown interaction \"Hold\""},
        {R"j({"name": "Dash", "type": "Button", "interactions": "Press(behavior=7)"})j",
         "action \"Dash\": field \"interactions\": interaction parameter \"behavior=7\""},
        {R"({"name": "Dash", "type": "Button", "initialStateCheck": "yes"})",
         "action \"Dash\": field \"initialStateCheck\": expected true or false, found a string"},
        {R"({"name": "Dash", "type": "Button", "bindigs": []})",
         "action \"Dash\": field \"bindigs\": unknown field"},
        {R"({"name": "Dash", "type": "Button", "bindings": [{"path": "<Keybord>/leftShift"}]})",
         "action \"Dash\": field \"bindings[0].path\": unknown device \"<Keybord>\""},
        {R"({"name": "Dash", "type": "Button", "bindings": [{"path": "<Keyboard>/leftShit"}]})",
         "action \"Dash\": field \"bindings[0].path\": unknown control \"<Keyboard>/leftShit\""},
        {R"({"name": "Movement", "type": "PassThrough", "bindings": [{"composite": "3DVector", "parts": []}]})",
         "action \"Movement\": field \"bindings[0].composite\": unknown value \"3DVector\""},
        {R"({"name": "Movement", "type": "PassThrough", "bindings": [{"composite": "2DVector", "parts": [{"part": "upp", "path": "<Keyboard>/w"}]}]})",
         "action \"Movement\": field \"bindings[0].parts[0].part\": unknown value \"upp\""},
        {R"({"name": "Movement", "type": "PassThrough", "bindings": [{"composite": "2DVector", "parts": [{"part": "up", "path": "<Gamepad>/leftStick"}]}]})",
         "action \"Movement\": field \"bindings[0].parts[0].path\": a composite part needs a button or an "
         "axis"},
        {R"({"name": "Good", "type": "Button"})",
         "map \"M\", action \"Good\": field \"name\": defined twice"},
        {R"({"type": "Button"})", "map \"M\" > actions row 1: field \"name\": missing"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged for an earlier one cannot satisfy the
        // checks.
        Log::Capture log;
        // Good comes first, so in the "defined twice" case it is the second definition that is
        // reported.
        const std::string text =
            std::string(R"({"name": "Set", "maps": [{"name": "M", "actions": [)") +
            R"({"name": "Good", "type": "Button", "bindings": [{"path": "<Keyboard>/g"}]}, )" + c.action +
            "]}]}";
        auto asset = InputActionAsset::FromJson(text, "test.inputactions");
        // Guards the calls to front() below.
        ASSERT_FALSE(asset->errors().empty()) << c.action;
        EXPECT_NE(asset->errors().front().Text().find(c.expected), std::string::npos)
            << c.action << "\n  gave: " << asset->errors().front().Text();
        EXPECT_TRUE(log.Contains(c.expected, LogLevel::Error)) << c.action;
        EXPECT_TRUE(log.Contains("[input] test.inputactions: map \"M\"", LogLevel::Error)) << c.action;
        ASSERT_NE(asset->FindAction("M/Good"), nullptr) << "the good action still loads";
        // In the "defined twice" case this also shows which definition stays: the first has one
        // binding, the second none.
        EXPECT_EQ(asset->FindAction("M/Good")->bindings().size(), 1u);
    }
}

// A fault inside a binding costs that binding alone. The index in the message is its place in the
// text, so the misspelt second path is bindings[1].
TEST(InputActionAsset, BadBindingIsDroppedAndItsActionKept) {
    Log::Capture log;
    auto asset = InputActionAsset::FromJson(
        R"({"name": "S", "maps": [{"name": "M", "actions": [{"name": "Jump", "type": "Button", "bindings": [
            {"path": "<Keyboard>/space"}, {"path": "<Keyboard>/spaec"}]}]}]})",
        "s.json");
    // Here the action is looked up by its bare name, without the map.
    ASSERT_NE(asset->FindAction("Jump"), nullptr);
    EXPECT_EQ(asset->FindAction("Jump")->bindings().size(), 1u);
    EXPECT_TRUE(log.Contains("action \"Jump\": field \"bindings[1].path\": unknown control"));
}

// The texts are one cut short, one whose root is an array, one without maps and one with a number
// out of range. Unlike the faults above, that number costs the whole asset although it sits in a
// single action.
TEST(InputActionAsset, UnreadableTextGivesAnEmptyAssetAndALogLine) {
    Log::Capture log;
    // The last: a number beyond a double, once an exception the reader let through.
    for (const char* text :
         {"{\"maps\": [", "[]", "{\"name\": \"S\"}",
          R"({"name": "S", "maps": [{"name": "M", "actions": [{"initialStateCheck": 1e400}]}]})"}) {
        // The result is used without a null check: a failed load still has to return an asset, one
        // that carries the errors.
        auto asset = InputActionAsset::FromJson(text, "broken.inputactions");
        EXPECT_TRUE(asset->actionMaps().empty()) << text;
        EXPECT_FALSE(asset->errors().empty()) << text;
    }
    // One capture spans all four texts, so this asks for exactly one error line from each.
    EXPECT_EQ(log.Count("[input] broken.inputactions: ", LogLevel::Error), 4);
    // The map is given as row 0 although it has a name, where the faults above call it "M".
    EXPECT_TRUE(
        log.Contains("[input] broken.inputactions: maps row 0 > actions row 0: field \"initialStateCheck\": "
                     "number 1e400 is out of range"));
    // A file that cannot be opened ends in a log line too, not in an exception.
    auto missing = InputActionAsset::LoadFile("/nonexistent/PlayerControl.inputactions");
    EXPECT_TRUE(log.Contains("[input] /nonexistent/PlayerControl.inputactions: cannot open"));
}

}  // namespace
