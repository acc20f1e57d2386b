// The unit of the rich text's <size=N>: N times the label's markupSizeUnit reference pixels.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// The unit multiplies only the number inside a size tag: over a base of 32, the 10 comes out as
// 10, 20 and 15 for units 1, 2 and 1.5, while the untagged run keeps 32.
TEST(MarkupSizeUnit, ScalesOnlyTheSizesOfTags) {
    struct Case {
        float unit;
        float number;
        float tagged;
    };
    const Case cases[] = {{1.0f, 32.0f, 10.0f}, {2.0f, 32.0f, 20.0f}, {1.5f, 32.0f, 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        TextRun base;
        base.fontSize = 32.0f;
        const auto runs = ParseRichText("$2.00<size='10'>/s </size>", base, c.unit);
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].text, "$2.00");
        EXPECT_EQ(runs[0].fontSize, c.number);
        EXPECT_EQ(runs[1].text, "/s ");
        EXPECT_EQ(runs[1].fontSize, c.tagged);
    }
}

// The unit is a plain field and no SetText follows its change, so reading the runs and the
// revision must be enough to show it: the tagged 10 becomes 20 and the revision differs.
TEST(MarkupSizeUnit, ALabelParsesAgainWhenItsUnitChanges) {
    Scene scene;
    GameObject* object = scene.CreateObject("label");
    auto* text = object->AddComponent<Text>();
    text->SetText("$0.00<size=10>/c</size>");
    const uint64_t first = text->Revision();
    EXPECT_EQ(text->Runs()[1].fontSize, 10.0f);
    text->markupSizeUnit = 2.0f;
    EXPECT_EQ(text->Runs()[1].fontSize, 20.0f);
    EXPECT_NE(text->Revision(), first);
}

}  // namespace
}  // namespace engine
