/*
 * Checks how JSON screen files become scene objects, along with the component registry and the
 * path lookup that this rests on. Most tests fill a Loaded with a canvas file and one or more
 * further files, run them through BuildError or Build, and then look up the result by path.
 * Sources are all added first, then built, and prefab names are checked last, so references may
 * point forward to other files. Probe is the component under test: its fields show what was
 * written and its call log shows which bindings ran. The last tests use the registry and the paths
 * directly, without a loader.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenLoader.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/Widgets.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// A component with a field of every kind and methods of every argument kind.
class Probe final : public engine::Component {
  public:
    int32_t count = 0;
    int64_t big = 0;
    float speed = 0.0f;
    double money = 0.0;
    bool on = false;
    std::string label;
    Vec2 at{};
    Color tint{};
    // In a file this is a path. It is resolved to the object itself here, while caption below
    // resolves to the Text component on the object at the path, and fails if that object has none.
    engine::Ref<GameObject> target;
    engine::Ref<engine::Text> caption;
    // Names a scene template. Whether the name exists is only checked by CheckTemplateFields,
    // after the build; null in a file means no template and is accepted.
    engine::Prefab effect;
    engine::AudioClip sound;
    std::vector<int32_t> numbers;
    std::vector<engine::Ref<GameObject>> targets;

    // Every method below appends one entry here, so a test can compare which calls came, in which
    // order and with which argument. It is not registered as a field, so it stays out of the
    // FieldsJson output.
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Add(int32_t value) { calls.push_back("Add " + std::to_string(value)); }
    void Say(std::string text) { calls.push_back("Say " + text); }
    // std::to_string prints a float with six decimals, so a call with 2 is logged as "Scale
    // 2.000000".
    void Scale(float value) { calls.push_back("Scale " + std::to_string(value)); }
    void Switch(bool value) { calls.push_back(value ? "Switch true" : "Switch false"); }
};

// Built on the first call and shared by the tests that need Probe. It is never deleted, so the
// reference stays valid for every loader that was given it. Tests that add types of their own use
// a separate registry, because a second Add of the same type throws.
const engine::ComponentRegistry& TestRegistry() {
    static const engine::ComponentRegistry* registry = [] {
        auto* r = new engine::ComponentRegistry();
        engine::RegisterUiComponents(*r);
        // The strings are the keys used in the JSON files and in the error messages. FieldsJson
        // prints the fields in this same order, which the test that prints them back compares as
        // one string.
        r->Add<Probe>("Probe")
            .Field("count", &Probe::count)
            .Field("big", &Probe::big)
            .Field("speed", &Probe::speed)
            .Field("money", &Probe::money)
            .Field("on", &Probe::on)
            .Field("label", &Probe::label)
            .Field("at", &Probe::at)
            .Field("tint", &Probe::tint)
            .Field("target", &Probe::target)
            .Field("caption", &Probe::caption)
            .Field("effect", &Probe::effect)
            .Field("sound", &Probe::sound)
            .Field("numbers", &Probe::numbers)
            .Field("targets", &Probe::targets)
            .Method("Hit", &Probe::Hit)
            .Method("Add", &Probe::Add)
            .Method("Say", &Probe::Say)
            .Method("Scale", &Probe::Scale)
            .Method("Switch", &Probe::Switch);
        return r;
    }();
    return *registry;
}

// The content folder given to the loader; the source of a repeat, such as items.json, is looked up
// relative to it. The macro must be defined by the build as a string literal.
const std::string kContentDir = std::string(STICKGUARD_SOURCE_DIR) + "/tests/engine/data/screens";

// With 1920 by 1080 the edges lie 960 and 540 from the centre, which the expected anchor positions
// depend on.
const char* kCanvas =
    R"({"nodes": [{"name": "canvas", "size": [1920, 1080], "components": {"Canvas": {}}}]})";

// The loader is constructed with a reference to scene, so scene must be declared first: members
// are built in this order and destroyed in reverse.
struct Loaded {
    engine::Scene scene;
    engine::ScreenLoader loader{scene, TestRegistry(), kContentDir};
};

// Builds the files in the order given; returns the error message, or empty when the build succeeded.
std::string BuildError(Loaded& loaded, const std::vector<std::pair<std::string, std::string>>& files) {
    try {
        // Inside the try because adding a source can already fail, for example on text that is not
        // JSON.
        for (const auto& [label, text] : files) loaded.loader.AddSource(label, text);
        loaded.loader.Build();
        // Needs the built objects, so it comes after Build, and a failed Build skips it. Its
        // message can hold several lines, one for each missing template.
        loaded.loader.CheckTemplateFields();
    } catch (const std::runtime_error& error) {
        // Only runtime errors count as faults of the files. A std::logic_error, which the registry
        // throws for a double registration, passes through and fails the test.
        return error.what();
    }
    return {};
}

void Build(Loaded& loaded, const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string error = BuildError(loaded, files);
    // A fatal assertion in a helper returns only from the helper, so the calling test carries on
    // after a failed build. That is why tests check pointers they look up afterwards.
    ASSERT_EQ(error, "");
}

// Gives nullptr both when the path finds nothing and when the object found has no Probe.
Probe* ProbeAt(Loaded& loaded, std::string_view path) {
    GameObject* object = engine::FindPath(loaded.scene, path);
    return object != nullptr ? object->GetComponent<Probe>() : nullptr;
}

// --- faults: each stops the load with one message naming the file, the node and the field --------

struct FaultCase {
    // Also the name of the generated test, so it must be unique and made of letters, digits and
    // underscores.
    const char* title;
    std::string file;      // ui/a.json, built after the canvas file
    std::string expected;  // the message's beginning: "FILE: NODE: FIELD: what"
};

// A file holding one node under the canvas.
std::string Node(const std::string& body) {
    // The body is pasted after the size as further members of the node, so it must be one or more
    // "key": value pairs with no comma at either end. The node's path in the messages is then
    // canvas/box.
    return R"({"parent": "canvas", "nodes": [{"name": "box", "size": [100, 50], )" + body + "}]}";
}

class LoaderFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(LoaderFaults, StopWithOneMessageNamingFileNodeAndField) {
    const FaultCase& c = GetParam();
    Loaded loaded;
    // The canvas goes in as a file of its own, so a.json can name it as parent and a node called
    // canvas in a.json collides with it.
    const std::string error = BuildError(loaded, {{"ui/canvas.json", kCanvas}, {"ui/a.json", c.file}});
    // Only the beginning is compared, so a row may leave out the tail of a message. If the error
    // is shorter than expected, substr returns all of it and the comparison still fails; an empty
    // error, meaning that the build succeeded, fails as well.
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one message: " << error;
}

// A message reads file, node path, field, then the fault, with "(file)" in place of a node when
// the fault belongs to the file as a whole. List faults add the index: [1, "x"] is reported at
// [1], counted from 0. A count of 3000000000 is above the int32_t maximum of 2147483647 and is
// refused instead of being wrapped. In bindings the event and its index are part of the field, as
// in Button.onClick[0].method. A node without a name shows as "?", and a repeat entry by its
// place, as in nodes[0].
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoaderFaults,
    ::testing::Values(
        FaultCase{"NotJson", "{\"nodes\": [", "ui/a.json: (file): (file): is not valid JSON"},
        FaultCase{"UnknownFileKey", R"({"node": []})", "ui/a.json: (file): node: unknown key"},
        FaultCase{"UnknownComponent", Node(R"("components": {"Nope": {}})"),
                  "ui/a.json: canvas/box: components.Nope: unknown component"},
        FaultCase{"UnknownField", Node(R"("components": {"Probe": {"cuont": 1}})"),
                  "ui/a.json: canvas/box: Probe.cuont: unknown field"},
        FaultCase{"StringForInt", Node(R"("components": {"Probe": {"count": "3"}})"),
                  "ui/a.json: canvas/box: Probe.count: needs an integer, not \"3\""},
        FaultCase{"FractionForInt", Node(R"("components": {"Probe": {"count": 2.5}})"),
                  "ui/a.json: canvas/box: Probe.count: needs an integer, not 2.5"},
        FaultCase{"IntOutOfRange", Node(R"("components": {"Probe": {"count": 3000000000}})"),
                  "ui/a.json: canvas/box: Probe.count: is out of range: 3000000000"},
        FaultCase{"NumberForBool", Node(R"("components": {"Probe": {"on": 1}})"),
                  "ui/a.json: canvas/box: Probe.on: needs true or false, not 1"},
        FaultCase{"ShortVector", Node(R"("components": {"Probe": {"at": [1]}})"),
                  "ui/a.json: canvas/box: Probe.at: needs [x, y], not [1]"},
        FaultCase{"BadColour", Node(R"("components": {"Probe": {"tint": "#12"}})"),
                  "ui/a.json: canvas/box: Probe.tint: needs a colour"},
        FaultCase{"BadListElement", Node(R"("components": {"Probe": {"numbers": [1, "x"]}})"),
                  "ui/a.json: canvas/box: Probe.numbers: [1] needs an integer, not \"x\""},
        FaultCase{"UnknownEnumName", Node(R"("components": {"Text": {"align": "middle"}})"),
                  "ui/a.json: canvas/box: Text.align: needs one of 'left' 'center' 'right', not \"middle\""},
        FaultCase{"WrongPath", Node(R"("components": {"Probe": {"target": "canvas/nothing"}})"),
                  "ui/a.json: canvas/box: Probe.target: no object at path 'canvas/nothing'"},
        FaultCase{"ReferenceWithoutTheComponent", Node(R"("components": {"Probe": {"caption": "canvas"}})"),
                  "ui/a.json: canvas/box: Probe.caption: the object at 'canvas' has no component"},
        FaultCase{"WrongPathInList", Node(R"("components": {"Probe": {"targets": [".", "./gone"]}})"),
                  "ui/a.json: canvas/box: Probe.targets: [1] no object at path './gone'"},
        FaultCase{"DuplicateSibling",
                  R"({"parent": "canvas", "nodes": [{"name": "twin"}, {"name": "twin"}]})",
                  "ui/a.json: canvas/twin: name: another object named 'twin' is already under 'canvas'"},
        FaultCase{
            "DuplicateOfAnotherFilesNode", R"({"nodes": [{"name": "canvas"}]})",
            "ui/a.json: canvas: name: another object named 'canvas' is already under the scene's roots"},
        FaultCase{"UnknownTemplate",
                  R"({"parent": "canvas", "nodes": [{"name": "x", "template": "missing"}]})",
                  "ui/a.json: canvas/x: template: no template named 'missing'"},
        FaultCase{"UnfilledPlaceholder",
                  R"({"templates": {"t": {"children": [{"name": "{nmae}Icon"}]}},
                      "parent": "canvas", "nodes": [{"name": "x", "template": "t"}]})",
                  "ui/a.json: canvas/x/{nmae}Icon: name: no value for {nmae}"},
        FaultCase{"UnknownNodeKey", Node(R"("colour": "#ffffff")"),
                  "ui/a.json: canvas/box: colour: unknown key"},
        FaultCase{"NodeWithoutName", R"({"parent": "canvas", "nodes": [{"size": [1, 1]}]})",
                  "ui/a.json: canvas/?: name: every node needs a name"},
        FaultCase{"BadAnchor", Node(R"("anchor": "middle")"), "ui/a.json: canvas/box: anchor: needs center"},
        FaultCase{
            "UnknownMethod",
            Node(
                R"("components": {"Probe": {}, "Button": {"onClick": [{"component": "Probe", "method": "Hti"}]}})"),
            "ui/a.json: canvas/box: Button.onClick[0].method: Probe has no method 'Hti'"},
        FaultCase{
            "MissingArgument",
            Node(
                R"("components": {"Probe": {}, "Button": {"onClick": [{"component": "Probe", "method": "Add"}]}})"),
            "ui/a.json: canvas/box: Button.onClick[0].argument: Add needs an argument"},
        FaultCase{
            "ArgumentOfTheWrongType",
            Node(
                R"("components": {"Probe": {}, "Button": {"onClick": [{"component": "Probe", "method": "Add", "argument": "two"}]}})"),
            "ui/a.json: canvas/box: Button.onClick[0].argument: needs an integer, not \"two\""},
        FaultCase{
            "ArgumentForAMethodWithout",
            Node(
                R"("components": {"Probe": {}, "Button": {"onClick": [{"component": "Probe", "method": "Hit", "argument": 1}]}})"),
            "ui/a.json: canvas/box: Button.onClick[0].argument: Hit takes no argument"},
        FaultCase{
            "BindingTargetMissing",
            Node(
                R"("components": {"Button": {"onClick": [{"target": "game", "component": "Probe", "method": "Hit"}]}})"),
            "ui/a.json: canvas/box: Button.onClick[0].target: no object at path 'game'"},
        FaultCase{
            "BindingComponentNotOnTarget",
            Node(
                R"("components": {"Button": {"onClick": [{"target": "canvas", "component": "Probe", "method": "Hit"}]}})"),
            "ui/a.json: canvas/box: Button.onClick[0].component: 'canvas' has no Probe"},
        FaultCase{
            "SliderValueOfAnotherType",
            Node(
                R"("components": {"Probe": {}, "Slider": {"onValueChanged": [{"component": "Probe", "method": "Add"}]}})"),
            "ui/a.json: canvas/box: Slider.onValueChanged[0].method: Add takes an integer, but "
            "Slider.onValueChanged passes a number"},
        FaultCase{
            "ToggleValueToAStringMethod",
            Node(
                R"("components": {"Probe": {}, "Toggle": {"onValueChanged": [{"component": "Probe", "method": "Say"}]}})"),
            "ui/a.json: canvas/box: Toggle.onValueChanged[0].method: Say takes a string, but "
            "Toggle.onValueChanged passes true or false"},
        FaultCase{
            "FieldSubmitWithAWrongArgument",
            Node(
                R"("components": {"Probe": {}, "InputField": {"onSubmit": [{"component": "Probe", "method": "Scale", "argument": "x"}]}})"),
            "ui/a.json: canvas/box: InputField.onSubmit[0].argument: needs a number, not \"x\""},
        FaultCase{"ParentNeverBuilt", R"({"parent": "canvas/nowhere", "nodes": []})",
                  "ui/a.json: (file): parent: no object at path 'canvas/nowhere'"},
        FaultCase{"SetOnAMissingObject", R"({"set": {"canvas/gone": {"Probe": {"count": 1}}}})",
                  "ui/a.json: canvas/gone: set: no object at this path"},
        FaultCase{"SetOnAMissingComponent", R"({"set": {"canvas": {"Probe": {"count": 1}}}})",
                  "ui/a.json: canvas: Probe: the object has no Probe"},
        FaultCase{"RepeatSourceOutsideContent",
                  R"({"templates": {"row": {}}, "parent": "canvas", "nodes": [{"repeat": {"template": "row",
                      "name": "r{index}", "source": "../screens/items.json", "list": "throwWeapons"}}]})",
                  "ui/a.json: canvas/nodes[0]: repeat.source: needs a path inside the content folder"},
        FaultCase{"RepeatListMissing",
                  R"({"templates": {"row": {}}, "parent": "canvas", "nodes": [{"repeat": {"template": "row",
                      "name": "r{index}", "source": "items.json", "list": "notAList"}}]})",
                  "ui/a.json: canvas/nodes[0]: repeat.list: 'items.json' has no list 'notAList'"},
        FaultCase{"TemplatesInALoop",
                  R"({"templates": {"a": {"template": "b"}, "b": {"template": "a"}},
                      "parent": "canvas", "nodes": [{"name": "x", "template": "a"}]})",
                  "ui/a.json: canvas/x: template: templates use each other in a loop"},
        FaultCase{"RepeatCountTooLarge",
                  R"({"templates": {"row": {}}, "parent": "canvas", "nodes": [{"repeat": {"template": "row",
                      "name": "r{index}", "count": 100000}}]})",
                  "ui/a.json: canvas/nodes[0]: repeat.count: needs a count from 0 to 1000"},
        FaultCase{"TemplateDefinedTwice", R"({"templates": {"hudLabel": {}, "x": 1}})",
                  "ui/a.json: (file): templates.x: needs a node"}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return std::string(param.param.title); });

// Template names are shared by all files of a loader. The file added second is blamed and the
// message also names the first, so the order of the sources matters here.
TEST(ScreenLoader, ATemplateNameDefinedInTwoFilesIsAFault) {
    Loaded loaded;
    const std::string error = BuildError(loaded, {{"ui/a.json", R"({"templates": {"row": {}}})"},
                                                  {"ui/b.json", R"({"templates": {"row": {}}})"}});
    EXPECT_EQ(error, "ui/b.json: (file): templates.row: template defined twice (also in ui/a.json)");
}

TEST(ScreenLoader, EveryMissingTemplateOfAPrefabFieldGetsOneLine) {
    Loaded loaded;
    // Registered before the build so that "one" passes. The builder itself is not what matters
    // here; the check looks for the name.
    loaded.scene.RegisterTemplate("fx_ring", [](engine::Scene& s) { return s.CreateObject("fx"); });
    const std::string error =
        BuildError(loaded, {{"ui/canvas.json", kCanvas}, {"ui/a.json", R"({"parent": "canvas", "nodes": [
                     {"name": "one", "components": {"Probe": {"effect": "fx_ring"}}},
                     {"name": "two", "components": {"Probe": {"effect": "fx_rnig"}}},
                     {"name": "three", "components": {"Probe": {"effect": null}}},
                     {"name": "four", "components": {"Probe": {"effect": "fx_gone"}}}]})"}});
    // Two and four are reported in build order, joined by a newline with none at the end. One has
    // a registered template and three holds null, so neither gets a line.
    EXPECT_EQ(error,
              "ui/a.json: canvas/two: Probe.effect: no template named 'fx_rnig'\n"
              "ui/a.json: canvas/four: Probe.effect: no template named 'fx_gone'");
}

TEST(ScreenLoader, AMissingTemplateOfAnObjectBuiltInCodeIsReportedToo) {
    Loaded loaded;
    // This object comes from no file, yet the check covers it because it walks the scene's
    // components and not just the loaded nodes. The message then has "(built in code)" where the
    // file name would stand.
    loaded.scene.CreateObject("weapon")->AddComponent<Probe>()->effect = {"fx_none"};
    const std::string error = BuildError(loaded, {{"ui/canvas.json", kCanvas}});
    EXPECT_EQ(error, "(built in code): weapon: Probe.effect: no template named 'fx_none'");
}

// --- building -------------------------------------------------------------------------------------

TEST(ScreenLoader, BoxesSitAtTheirAnchorsOnTheParentsBox) {
    struct Case {
        // Raw JSON that is pasted into the node, which is why the named anchors carry their own
        // quotes and the last case is an array.
        const char* anchor;
        Vec2 position;
        Vec2 expected;  // the transform position: relative to the canvas centre
    };
    // The y axis points up and the result is anchor point plus position. For topLeft the anchor
    // point is (-960, 540), so (440, -120) gives (-520, 420). A pair is a fraction of the parent
    // counted from its lower left corner: [0.25, 0.75] gives (0.25 - 0.5) * 1920 = -480 and (0.75
    // - 0.5) * 1080 = 270.
    const Case cases[] = {
        {"\"center\"", {0, 0}, {0, 0}},
        {"\"topLeft\"", {440, -120}, {-520, 420}},
        {"\"topRight\"", {-270, -95}, {690, 445}},
        {"\"bottom\"", {0, 120}, {0, -420}},
        {"\"bottomRight\"", {-190, 200}, {770, -340}},
        {"\"left\"", {10, 0}, {-950, 0}},
        {"[0.25, 0.75]", {0, 0}, {-480, 270}},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, since a second canvas among the same roots would be refused
        // as a duplicate.
        Loaded loaded;
        const std::string node =
            R"({"parent": "canvas", "nodes": [{"name": "box", "size": [10, 10], "anchor": )" +
            std::string(c.anchor) + ", \"position\": [" + std::to_string(c.position.x) + ", " +
            std::to_string(c.position.y) + "]}]}";
        Build(loaded, {{"ui/canvas.json", kCanvas}, {"ui/a.json", node}});
        // The lookup must succeed before the position is read, so the null check that follows is
        // fatal and names the anchor that failed.
        GameObject* box = engine::FindPath(loaded.scene, "canvas/box");
        ASSERT_NE(box, nullptr) << c.anchor;
        EXPECT_FLOAT_EQ(box->transform.position.x, c.expected.x) << c.anchor;
        EXPECT_FLOAT_EQ(box->transform.position.y, c.expected.y) << c.anchor;
        ASSERT_NE(box->GetComponent<engine::RectSize>(), nullptr);
        EXPECT_FLOAT_EQ(box->GetComponent<engine::RectSize>()->width, 10.0f);
    }
}

TEST(ScreenLoader, FieldsOfEveryKindAreWrittenAndPrintedBack) {
    Loaded loaded;
    // The values are picked to show a wrong conversion: big does not fit in 32 bits, caption
    // points to a child that is declared after the component using it, and targets mixes the node
    // itself with its parent.
    Build(loaded, {{"ui/canvas.json", kCanvas},
                   {"ui/a.json", R"({"parent": "canvas", "nodes": [{"name": "box", "components": {"Probe": {
                        "count": -7, "big": 9000000000, "speed": 0.7, "money": 1e20, "on": true, "label": "hi",
                        "at": [1.5, -2], "tint": "#ff000080", "target": "canvas", "caption": "./label",
                        "effect": null, "sound": "click", "numbers": [3, 1, 2], "targets": [".", ".."]}},
                        "children": [{"name": "label", "components": {"Text": {"text": "x"}}}]}]})"}});
    Probe* probe = ProbeAt(loaded, "canvas/box");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, -7);
    EXPECT_EQ(probe->big, 9000000000);
    // The last two hex digits are the alpha: 0x80 is 128, so the field holds 128 / 255 and not
    // exactly one half.
    EXPECT_EQ(probe->tint, (Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
    // The reference must hold the Text component on the child, not the child object.
    EXPECT_EQ(probe->caption.Get(),
              engine::FindPath(loaded.scene, "canvas/box/label")->GetComponent<engine::Text>());
    // References are printed as full paths from the root, whatever form the file used: "./label"
    // comes back as canvas/box/label, "." as canvas/box and ".." as canvas. Numbers may change
    // their spelling but not their value, as -2 becomes -2.0 in a float field and 1e20 becomes
    // 1e+20.
    EXPECT_EQ(TestRegistry().FieldsJson(*probe),
              R"({"Probe":{"count":-7,"big":9000000000,"speed":0.7,"money":1e+20,"on":true,"label":"hi",)"
              R"("at":[1.5,-2.0],"tint":"#ff000080","target":"canvas","caption":"canvas/box/label",)"
              R"("effect":null,"sound":"click","numbers":[3,1,2],"targets":["canvas/box","canvas"]}})");
}

TEST(ScreenLoader, ReferencesResolveAfterEveryFileIsBuilt) {
    Loaded loaded;
    // b.json attaches under a node of c.json, which is added after it; a.json refers forward to both.
    Build(loaded, {{"ui/a.json", R"({"parent": "canvas", "nodes": [{"name": "box", "components": {"Probe": {
                        "target": "canvas/panel/inner", "targets": ["canvas/panel"]}}}]})"},
                   {"ui/b.json", R"({"parent": "canvas/panel", "nodes": [{"name": "inner"}]})"},
                   {"ui/c.json", R"({"parent": "canvas", "nodes": [{"name": "panel"}]})"},
                   {"ui/canvas.json", kCanvas}});
    // The target was unknown while box was being built, since inner hangs under a panel from a
    // later source.
    Probe* probe = ProbeAt(loaded, "canvas/box");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->target.Get(), engine::FindPath(loaded.scene, "canvas/panel/inner"));
    ASSERT_EQ(probe->targets.size(), 1u);
    EXPECT_EQ(probe->targets[0].Get(), engine::FindPath(loaded.scene, "canvas/panel"));
    // Files are built when their parent exists: the canvas first, then a, c, and b.
    std::vector<std::string> order;
    // Sibling order follows build order, so the children of canvas show which file was built
    // first. Inner is not among them because it sits under panel.
    for (const auto& child : engine::FindPath(loaded.scene, "canvas")->children())
        order.push_back(child->name);
    EXPECT_EQ(order, (std::vector<std::string>{"box", "panel"}));
    // The loader remembers which file made each object, and inner belongs to b.json although its
    // parent came from c.json.
    EXPECT_EQ(loaded.loader.SourceOf(*engine::FindPath(loaded.scene, "canvas/panel/inner")), "ui/b.json");
}

TEST(ScreenLoader, ATopLevelNodeMayNameItsOwnParent) {
    // A panel's menu entry goes into another file's menu row, the panel itself under the canvas.
    Loaded loaded;
    // The shop file is added before the file that makes its parents, so it has to wait until both
    // canvas and canvas/menu exist.
    Build(loaded, {{"ui/shop.json", R"({"parent": "canvas", "nodes": [
                        {"parent": "canvas/menu", "name": "shopButton", "size": [10, 10]},
                        {"name": "shopPanel", "active": false}]})"},
                   {"ui/main.json", R"({"nodes": [{"name": "canvas", "size": [1920, 1080],
                        "children": [{"name": "menu", "anchor": "bottom", "size": [1920, 220]}]}]})"}});
    GameObject* button = engine::FindPath(loaded.scene, "canvas/menu/shopButton");
    ASSERT_NE(button, nullptr);
    // The node's own parent key wins over the one given for the whole file.
    EXPECT_EQ(button->parent(), engine::FindPath(loaded.scene, "canvas/menu"));
    // The panel is inactive, so this lookup by bare name depends on the default match falling back
    // to a hidden object when no visible one is found.
    GameObject* panel = engine::FindPath(loaded.scene, "shopPanel");
    ASSERT_NE(panel, nullptr);
    // Without a parent of its own the node takes the file's parent, even though its sibling in the
    // same list went elsewhere.
    EXPECT_EQ(panel->parent(), engine::FindPath(loaded.scene, "canvas"));
    EXPECT_EQ(loaded.loader.SourceOf(*button), "ui/shop.json");
}

TEST(ScreenLoader, TemplatesTakeParametersAndTheUsesKeys) {
    Loaded loaded;
    // The values for size and icon come from "with", while {name} is the name of the node using
    // the template. A string that is nothing but a placeholder takes over the value's type, so
    // "{size}" becomes the number 140 for the box; inside longer text it is written out as "140".
    Build(loaded, {{"ui/canvas.json", kCanvas}, {"ui/a.json", R"({
        "templates": {"round": {"size": ["{size}", "{size}"], "components": {
            "Image": {"sprite": "{icon}", "cornerRadius": "{size}"}, "Probe": {"count": 1, "label": "{name}!"}},
            "children": [{"name": "{name}Icon", "components": {"Text": {"text": "Icon of {name} at {size}"}}}]}},
        "parent": "canvas",
        "nodes": [{"name": "daily", "template": "round", "with": {"size": 140, "icon": "icon_daily"},
                   "active": false, "position": [700, 10],
                   "components": {"Probe": {"count": 2}}, "children": [{"name": "extra"}]}]})"}});
    GameObject* daily = engine::FindPath(loaded.scene, "canvas/daily");
    ASSERT_NE(daily, nullptr);
    // Keys written beside "template", here active and position, apply to the object the template
    // builds.
    EXPECT_FALSE(daily->activeSelf());
    EXPECT_FLOAT_EQ(daily->transform.position.x, 700.0f);
    EXPECT_FLOAT_EQ(daily->GetComponent<engine::RectSize>()->width, 140.0f);
    EXPECT_EQ(daily->GetComponent<engine::Image>()->sprite, "icon_daily");
    EXPECT_FLOAT_EQ(daily->GetComponent<engine::Image>()->cornerRadius, 140.0f);
    EXPECT_EQ(daily->GetComponent<Probe>()->count, 2);         // the use's value wins
    EXPECT_EQ(daily->GetComponent<Probe>()->label, "daily!");  // the template's stays
    // The template's children come first and those of the use are added after them, so both lists
    // survive. Components of the same name are merged field by field, as the two checks above
    // show.
    ASSERT_EQ(daily->children().size(), 2u);
    EXPECT_EQ(daily->children()[0]->name, "dailyIcon");
    EXPECT_EQ(daily->children()[0]->GetComponent<engine::Text>()->text, "Icon of daily at 140");
    EXPECT_EQ(daily->children()[1]->name, "extra");
}

TEST(ScreenLoader, RepeatBuildsOneCopyPerEntryOfAContentList) {
    Loaded loaded;
    // Each entry's fields, here cost and sprite, become parameters of the copy, and {index} counts
    // from 0. The position beside "repeat" is that of the first copy, and each later copy is moved
    // by one more step.
    Build(loaded, {{"ui/canvas.json", kCanvas}, {"ui/shop.json", R"({
        "templates": {"row": {"size": [700, 120], "components": {
            "Probe": {"count": "{index}", "money": "{cost}", "caption": "./price", "label": "{sprite}"},
            "Button": {"onClick": [{"component": "Probe", "method": "Add", "argument": "{index}"}]}},
            "children": [{"name": "price", "components": {"Text": {"text": "{cost} coins"}}}]}},
        "parent": "canvas",
        "nodes": [{"name": "rows", "children": [
            {"repeat": {"template": "row", "source": "items.json", "list": "throwWeapons",
                        "name": "WeaponBuy{index}", "step": [0, -130]}, "position": [0, 300]}]}]})"}});
    // Must match the throwWeapons list of items.json in the content folder, in the same order.
    const double costs[] = {100, 250.5, 1000};
    const char* sprites[] = {"weapon_0", "weapon_1", "weapon_2"};
    for (int i = 0; i < 3; ++i) {
        const std::string path = "rows/WeaponBuy" + std::to_string(i);
        Probe* probe = ProbeAt(loaded, path);
        ASSERT_NE(probe, nullptr) << path;
        EXPECT_EQ(probe->count, i);
        EXPECT_DOUBLE_EQ(probe->money, costs[i]);
        EXPECT_EQ(probe->label, sprites[i]);
        // Numbers put into text lose needless decimals: 100 is written as "100" and 250.5 as
        // "250.5". std::to_string on a double would give "250.500000", so the fraction is spelled
        // out and the whole numbers go through int.
        const std::string price =
            (i == 1 ? std::string("250.5") : std::to_string(static_cast<int>(costs[i]))) + " coins";
        EXPECT_EQ(engine::FindPath(loaded.scene, path + "/price")->GetComponent<engine::Text>()->text, price);
        // "./price" is resolved from each copy, so every row refers to its own label and not to
        // that of the first row.
        EXPECT_EQ(probe->caption.Get(),
                  engine::FindPath(loaded.scene, path + "/price")->GetComponent<engine::Text>());
        // For i = 2 this is 300 - 130 * 2 = 40.
        EXPECT_FLOAT_EQ(probe->gameObject().transform.position.y, 300.0f - 130.0f * static_cast<float>(i));
        // Clicking shows that "{index}" reached the binding as an integer, since Add refuses any
        // other argument while the file is loaded.
        ASSERT_TRUE(probe->gameObject().GetComponent<engine::Button>()->Click());
        EXPECT_EQ(probe->calls, (std::vector<std::string>{"Add " + std::to_string(i)}));
    }
    // The list has three entries, so the copies stop at index 2.
    EXPECT_EQ(engine::FindPath(loaded.scene, "rows/WeaponBuy3"), nullptr);
}

TEST(ScreenLoader, AWholePlaceholderKeepsItsParametersType) {
    // "{cost}" alone hands on the number, so a text field refuses it; "{cost} coins" is text.
    Loaded loaded;
    const std::string error = BuildError(
        loaded, {{"ui/canvas.json", kCanvas},
                 {"ui/a.json", R"({"templates": {"row": {"components": {"Text": {"text": "{cost}"}}}},
                     "parent": "canvas", "nodes": [{"name": "r", "template": "row", "with": {"cost": 100}}]})"}});
    // The 100 in the message has no quotes, which shows that the value reached the field as a
    // number and not as text.
    EXPECT_EQ(error, "ui/a.json: canvas/r: Text.text: needs a string, not 100");
}

TEST(ScreenLoader, RepeatTakesEntriesInPlaceAndCounts) {
    Loaded loaded;
    // Entries that are plain values and not objects are handed to the template as {value}. With
    // "count" there are no entries to take it from, so the second repeat supplies value through
    // "with", the same for every copy.
    Build(loaded, {{"ui/canvas.json", kCanvas},
                   {"ui/a.json", R"({"templates": {"tab": {"components": {"Probe": {"label": "{value}"}}}},
        "parent": "canvas", "nodes": [
            {"repeat": {"template": "tab", "entries": ["a", "b"], "name": "tab{index}"}},
            {"repeat": {"template": "tab", "count": 3, "name": "slot{index}"}, "with": {"value": "empty"}}]})"}});
    EXPECT_EQ(ProbeAt(loaded, "canvas/tab0")->label, "a");
    EXPECT_EQ(ProbeAt(loaded, "canvas/tab1")->label, "b");
    EXPECT_NE(ProbeAt(loaded, "canvas/slot2"), nullptr);
    EXPECT_EQ(ProbeAt(loaded, "canvas/slot2")->label, "empty");
    // A count of 3 gives slot0 to slot2.
    EXPECT_EQ(ProbeAt(loaded, "canvas/slot3"), nullptr);
}

TEST(ScreenLoader, BindingsCallTheirMethodsInOrderWithTheirArguments) {
    Loaded loaded;
    // Created before the build, because the bindings look up "game" by path while the files are
    // loaded and a missing target is a fault.
    GameObject* game = loaded.scene.CreateObject("game");
    Probe* controller = game->AddComponent<Probe>();
    // A binding without a target calls the component on the button's own object, so Hit lands on
    // start and the other three on game.
    Build(loaded, {{"ui/canvas.json", kCanvas},
                   {"ui/a.json", R"({"parent": "canvas", "nodes": [{"name": "start", "size": [10, 10],
        "components": {"Probe": {}, "Button": {"onClick": [
            {"component": "Probe", "method": "Hit"},
            {"target": "game", "component": "Probe", "method": "Say", "argument": "go"},
            {"target": "game", "component": "Probe", "method": "Scale", "argument": 2},
            {"target": "game", "component": "Probe", "method": "Add", "argument": 5}]}}}]})"}});
    Probe* own = ProbeAt(loaded, "canvas/start");
    // Click reports whether the click was accepted; the logs below would prove nothing if it had
    // been ignored.
    ASSERT_TRUE(engine::FindPath(loaded.scene, "canvas/start")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(own->calls, (std::vector<std::string>{"Hit"}));
    // The file gives the integer 2 to Scale, which takes a float: a whole number is accepted where
    // a number is needed, though a fraction is refused for an integer.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"Say go", "Scale 2.000000", "Add 5"}));
}

TEST(ScreenLoader, ValueEventsPassTheirValueOrTheBindingsArgument) {
    Loaded loaded;
    Probe* controller = loaded.scene.CreateObject("settings")->AddComponent<Probe>();
    // A binding without an argument passes on the event's value if the method takes one. An
    // argument in the file replaces the value, so Add may take an integer from a slider, whose own
    // value is a float. A method without parameters gets neither.
    Build(loaded, {{"ui/canvas.json", kCanvas}, {"ui/a.json", R"({"parent": "canvas", "nodes": [
        {"name": "music", "size": [300, 40], "components": {"Slider": {"onValueChanged": [
            {"target": "settings", "component": "Probe", "method": "Scale"},
            {"target": "settings", "component": "Probe", "method": "Add", "argument": 7},
            {"target": "settings", "component": "Probe", "method": "Hit"}]}}},
        {"name": "mute", "size": [40, 40], "components": {"Toggle": {"onValueChanged": [
            {"target": "settings", "component": "Probe", "method": "Switch"}]}}},
        {"name": "code", "size": [300, 40], "components": {"InputField": {
            "onValueChanged": [{"target": "settings", "component": "Probe", "method": "Say"}],
            "onSubmit": [{"target": "settings", "component": "Probe", "method": "Say", "argument": "submit"}],
            "onEndEdit": [{"target": "settings", "component": "Probe", "method": "Hit"}]}}}]})"}});
    // One change runs the three bindings in file order: Scale gets 0.5 from the slider, Add gets
    // its fixed 7 and Hit gets nothing.
    engine::FindPath(loaded.scene, "canvas/music")->GetComponent<engine::Slider>()->SetValue(0.5f);
    engine::FindPath(loaded.scene, "canvas/mute")->GetComponent<engine::Toggle>()->SetIsOn(true);
    auto* field = engine::FindPath(loaded.scene, "canvas/code")->GetComponent<engine::InputField>();
    // Setting the text fires onValueChanged alone, so the test invokes the other two events
    // itself.
    field->SetText("AB12");
    field->onSubmit.Invoke(field->text);
    field->onEndEdit.Invoke(field->text);
    // The submit entry reads "Say submit" and not "Say AB12", because the binding's argument wins
    // over the text passed to Invoke.
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"Scale 0.500000", "Add 7", "Hit", "Switch true",
                                                           "Say AB12", "Say submit", "Hit"}));
}

TEST(ScreenLoader, SetSectionsWriteFieldsOfObjectsBuiltInCode) {
    Loaded loaded;
    // Must exist before the build: "set" only writes to objects that it can find and never creates
    // one.
    Probe* controller = loaded.scene.CreateObject("game")->AddComponent<Probe>();
    Build(loaded, {{"ui/canvas.json", kCanvas},
                   {"ui/a.json", R"({"parent": "canvas", "nodes": [{"name": "startButton"}],
                     "set": {"game": {"Probe": {"target": "canvas/startButton", "count": 4}}}})"}});
    // The section goes through the same reference step as a node's components, so it may point to
    // a node that this very file adds.
    EXPECT_EQ(controller->target.Get(), engine::FindPath(loaded.scene, "canvas/startButton"));
    EXPECT_EQ(controller->count, 4);
}

// --- the registry on its own --------------------------------------------------------------------

TEST(ComponentRegistry, AFailedWriteLeavesTheFieldAsItWas) {
    engine::Scene scene;
    GameObject* object = scene.CreateObject("box");
    Probe* probe = object->AddComponent<Probe>();
    // Filled in beforehand so that a write stopped halfway would show, either as a cleared list or
    // as one holding the first new elements.
    probe->numbers = {1, 2, 3};
    probe->targets = {engine::Ref<GameObject>(object)};
    const engine::ComponentType* type = TestRegistry().Find("Probe");
    ASSERT_NE(type, nullptr);
    // Stands in for the path lookup that the loader would supply; reference fields need it to turn
    // a path into an object.
    auto resolve = [&](std::string_view path) { return engine::FindPath(scene, path); };
    struct Case {
        const char* field;
        const char* json;
        const char* error;
    };
    // In the first case three good elements come before the bad one, so the whole list has to be
    // converted before the field is touched. 1e40 is a valid double but exceeds the float maximum
    // of about 3.4e38, so it is refused instead of becoming infinity.
    const Case cases[] = {
        {"numbers", "[4, 5, 6, \"x\"]", "[3] needs an integer, not \"x\""},
        {"numbers", "{\"a\": 1}", "needs a list of an integer, not {\"a\":1}"},
        {"targets", "[\"box\", \"nowhere\"]", "[1] no object at path 'nowhere'"},
        {"count", "not json", "'not json' is not JSON"},
        {"speed", "1e40", "is out of range: 1e+40"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ComponentRegistry::SetFieldFromJson(*probe, *type->FindField(c.field), c.json,
                                                                 resolve, error))
            << c.json;
        // Only the fault itself, without file, node or field name: the loader puts those in front
        // of it.
        EXPECT_EQ(error, c.error);
    }
    // Checked once after the loop, so the old values have to survive all the failed writes
    // together.
    EXPECT_EQ(probe->numbers, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(probe->targets.size(), 1u);
    EXPECT_EQ(probe->targets[0].Get(), object);
    EXPECT_EQ(probe->speed, 0.0f);
}

TEST(ComponentRegistry, ANameOrATypeRegisteredTwiceIsAProgrammerError) {
    // A registry of its own, since the shared one already holds both types and the tests must not
    // alter it.
    engine::ComponentRegistry registry;
    registry.Add<Probe>("Probe");
    // First the type is repeated under a new name, then the name with a new type. Either would
    // make the lookup ambiguous, so both are refused, and as a logic_error, which is kept apart
    // from the runtime errors for bad files.
    EXPECT_THROW(registry.Add<Probe>("Other"), std::logic_error);
    EXPECT_THROW(registry.Add<engine::Text>("Probe"), std::logic_error);
}

TEST(ComponentRegistry, PropertiesGoThroughTheirSetters) {
    engine::Scene scene;
    auto* slider = scene.CreateObject("slider")->AddComponent<engine::Slider>();
    int notified = 0;
    slider->onValueChanged.AddListener([&](float) { ++notified; });
    const engine::ComponentType* type = TestRegistry().Find("Slider");
    std::string error;
    // No resolver is passed because value is a plain number; only references need one.
    ASSERT_TRUE(engine::ComponentRegistry::SetFieldFromJson(*slider, *type->FindField("value"), "0.25",
                                                            nullptr, error))
        << error;
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(notified, 0);  // data sets the value quietly, as a scene built in code does
}

// --- paths ----------------------------------------------------------------------------------------

TEST(ObjectPath, FindsTheFirstVisibleObjectOfEachStep) {
    engine::Scene scene;
    // The tree, in creation order: the first root a holds a hidden b with a child c, then group,
    // which holds a visible b, then deep, then c. A second root, also named a, holds only the
    // hidden ghost.
    GameObject* a1 = scene.CreateObject("a");
    GameObject* hiddenB = scene.CreateObject("b", a1);
    GameObject* hiddenC = scene.CreateObject("c", hiddenB);
    // Its child c stays active itself but is hidden through its parent, so visibility has to be
    // judged along the whole chain of parents.
    hiddenB->SetActive(false);
    GameObject* group = scene.CreateObject("group", a1);
    GameObject* b = scene.CreateObject("b", group);  // deeper than the hidden b, but visible
    GameObject* c = scene.CreateObject("c", scene.CreateObject("deep", b));
    // CreateObject accepts a second root of the same name, whereas two files or nodes doing this
    // would be refused by the loader.
    GameObject* a2 = scene.CreateObject("a");
    GameObject* onlyHidden = scene.CreateObject("ghost", a2);
    onlyHidden->SetActive(false);

    struct Case {
        const char* path;
        engine::PathMatch match;
        GameObject* expected;
    };
    const engine::PathMatch prefer = engine::PathMatch::PreferVisible;
    const engine::PathMatch visible = engine::PathMatch::VisibleOnly;
    // Each step searches the descendants of the object the previous step settled on, and a settled
    // step is not tried again: "a/ghost" stops at the first a, although the second one has a
    // ghost. The last three rows contain an empty step, which matches nothing.
    const Case cases[] = {
        {"a", prefer, a1},
        {"b", prefer, b},    // a bare name: the first visible one in the scene
        {"a/b", prefer, b},  // descendants, not only children
        {"a/b/c", prefer, c},
        {"a/c", prefer, c},  // the visible c wins over the earlier hidden one
        {"group/c", prefer, c},
        {"ghost", prefer, onlyHidden},  // no visible one: the first hidden one
        {"ghost", visible, nullptr},
        {"a/ghost", prefer, nullptr},  // the first visible a has no ghost
        {"a/b/nothing", prefer, nullptr},
        {"", prefer, nullptr},
        {"a/", prefer, nullptr},
        {"a//b", prefer, nullptr},
    };
    for (const Case& cs : cases) {
        EXPECT_EQ(engine::FindPath(scene, cs.path, cs.match), cs.expected) << cs.path;
    }
    EXPECT_EQ(engine::FindPathFrom(scene, b, "./deep/c"), c);
    // Each ".." goes up one real parent: from b to group, then to the first a.
    EXPECT_EQ(engine::FindPathFrom(scene, b, "../.."), a1);
    EXPECT_EQ(engine::FindPathFrom(scene, b, "."), b);
    // A root has no parent, so going up from it ends the search with nullptr.
    EXPECT_EQ(engine::FindPathFrom(scene, a1, "../x"), nullptr);
    EXPECT_EQ(engine::FindPathFrom(scene, b, "a/b/c"), c);  // not relative: from the roots
    // The full path names every ancestor, so it is longer than "a/b/c", which finds the same
    // object by skipping levels.
    EXPECT_EQ(engine::ObjectPath(*c), "a/group/b/deep/c");
    (void)hiddenC;
}

}  // namespace
