// A field value that still holds a template placeholder is refused with a message that names the
// placeholder (the message is built from the value's own text, which must still be alive then).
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

}  // namespace
