// Screen files the loader must refuse with its own message: a field value that still holds a template
// placeholder (the message is built from the value's own text, which must still be alive then), and
// keys of the wrong kind in places the loader reads before it checks the rest.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScreenLoader.h"
#include "engine/ui/UiComponents.h"

namespace {

const engine::ComponentRegistry& UiRegistry() {
    static const engine::ComponentRegistry* registry = [] {
        auto* r = new engine::ComponentRegistry();
        engine::RegisterUiComponents(*r);
        return r;
    }();
    return *registry;
}

TEST(ScreenLoaderPlaceholders, AFieldValueWithAnUnfilledPlaceholderIsNamedInTheMessage) {
    // Short names sit in the string itself, long ones on the heap: both must come out whole.
    for (const std::string name : {"nm", "aPlaceholderNameLongerThanAShortString"}) {
        const std::string file = R"({"templates": {"t": {"children": [{"name": "label", "components":
                {"Text": {"text": "before {)" +
                                 name + R"(} after"}}}]}},
            "nodes": [{"name": "x", "template": "t"}]})";
        engine::Scene scene;
        engine::ScreenLoader loader(scene, UiRegistry(), ".");
        std::string error;
        try {
            loader.AddSource("ui/a.json", file);
            loader.Build();
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        EXPECT_NE(error.find("no value for {" + name + "}"), std::string::npos) << error;
        EXPECT_EQ(error.rfind("ui/a.json: x/label: ", 0), 0u) << error;
    }
}

TEST(ScreenLoaderPlaceholders, KeysOfTheWrongKindAreRefusedByTheLoaderNotTheJsonLibrary) {
    struct Case {
        const char* file;
        const char* expected;  // the message's beginning
    };
    const Case cases[] = {
        {R"({"templates": {"t": {"name": "x"}}, "nodes": [{"name": {}, "template": "t"}]})", "ui/a.json: "},
        {R"({"templates": {"t": {"name": "x"}}, "nodes": [{"name": 5, "template": 7}]})",
         "ui/a.json: /?: template: needs a template name"},
        {R"({"nodes": [{"name": "b", "components": {"Button": {"onClick": [{"target": 5, "component": "Button",
            "method": "Click"}]}}}]})",
         "ui/a.json: b: "},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        engine::ScreenLoader loader(scene, UiRegistry(), ".");
        std::string error;
        try {
            loader.AddSource("ui/a.json", c.file);
            loader.Build();
        } catch (const std::runtime_error& failure) {
            error = failure.what();
        }
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.file << "\n" << error;
    }
}

}  // namespace
