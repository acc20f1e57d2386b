// Rich-text tags of labels: how a text becomes runs, and when a label's runs change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// One run as the table spells it out. The test turns color into a Color before comparing, and
// nullptr stands for kBase, so a row only names a colour when a tag is meant to change it.
struct ExpectedRun {
    std::string text;
    const char* color;  // hex, or nullptr for the base colour
    float size;
    bool bold;
};

struct RichTextCase {
    const char* name;
    std::string text;
    std::vector<ExpectedRun> runs;
};

// Differs from the colours the table's tags produce, so a run that wrongly kept or lost its colour
// cannot match by accident.
const char* const kBase = "#2b2b2e";

// The 32.0f in the rows is the base size that ParsesIntoRuns sets, so the two must change
// together. A tag that cannot be read stays in the text as written and leaves the style alone:
// "<size='0'>x" gives one run of the whole string at size 32.
std::vector<RichTextCase> Cases() {
    return {
        {"Plain", "Hello", {{"Hello", nullptr, 32.0f, false}}},
        {"Empty", "", {}},
        {"QuotedColour",
         "<color='red'>A</color>B",
         {{"A", "#e5484d", 32.0f, false}, {"B", nullptr, 32.0f, false}}},
        {"UnquotedColour", "<color=yellow>A</color>", {{"A", "#f5b700", 32.0f, false}}},
        {"HexColour", "<color=#123456>x</color>", {{"x", "#123456", 32.0f, false}}},
        {"GainUnit",
         "$0.00<size='10'>/s </size>",
         {{"$0.00", nullptr, 32.0f, false}, {"/s ", nullptr, 10.0f, false}}},
        {"UnquotedSize", "<size=20>big</size>", {{"big", nullptr, 20.0f, false}}},
        {"Bold", "a<b>b</b>", {{"a", nullptr, 32.0f, false}, {"b", nullptr, 32.0f, true}}},
        {"Nested",
         "<color=white>a<size=12>b</size>c</color>",
         {{"a", "#ffffff", 32.0f, false}, {"b", "#ffffff", 12.0f, false}, {"c", "#ffffff", 32.0f, false}}},
        {"SameStyleRunsMerge", "<color=red>a</color><color=red>b</color>", {{"ab", "#e5484d", 32.0f, false}}},
        {"UnknownTagStaysText", "<i>x</i>", {{"<i>x</i>", nullptr, 32.0f, false}}},
        {"UnknownColourStaysText", "<color=mauve>x", {{"<color=mauve>x", nullptr, 32.0f, false}}},
        {"BadSizeStaysText", "<size='0'>x", {{"<size='0'>x", nullptr, 32.0f, false}}},
        {"UnclosedTagStaysText", "a<color=red", {{"a<color=red", nullptr, 32.0f, false}}},
        {"StrayClosingTagIsDropped", "</color>x", {{"x", nullptr, 32.0f, false}}},
        {"UnclosedOpenTagRunsToTheEnd", "<color=red>x", {{"x", "#e5484d", 32.0f, false}}},
        {"LessThanInText", "1 < 2", {{"1 < 2", nullptr, 32.0f, false}}},
    };
}

class RichTextTable : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(RichTextTable, ParsesIntoRuns) {
    const RichTextCase& c = GetParam();
    TextRun base;
    base.color = Color::Hex(kBase);
    base.fontSize = 32.0f;
    const std::vector<TextRun> runs = ParseRichText(c.text, base);
    // Has to be fatal: the loop below indexes c.runs with the same i and would read past its end
    // if the parser returned more runs than expected.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        EXPECT_EQ(runs[i].text, c.runs[i].text);
        EXPECT_EQ(runs[i].color, Color::Hex(c.runs[i].color != nullptr ? c.runs[i].color : kBase));
        EXPECT_FLOAT_EQ(runs[i].fontSize, c.runs[i].size);
        EXPECT_EQ(runs[i].bold, c.runs[i].bold);
    }
}

// The names become part of the test names, so each row's name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tags, RichTextTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<RichTextCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(TextRevision, ChangesOnlyWithTheTextAndIsNeverSharedBetweenLabels) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    Text* first = a->AddComponent<Text>();
    Text* second = b->AddComponent<Text>();
    first->SetText("same");
    second->SetText("same");
    const uint64_t one = first->Revision();
    EXPECT_NE(one, second->Revision()) << "two labels with the same text must not share a cache key";
    EXPECT_EQ(first->Revision(), one) << "an unchanged label keeps its revision";
    first->SetText("same");
    EXPECT_EQ(first->Revision(), one);
    first->SetText("other");
    const uint64_t two = first->Revision();
    EXPECT_NE(two, one);
    // A plain field write with no setter involved, so Revision has to notice the new size by
    // itself when it is next asked.
    first->fontSize = 50.0f;
    EXPECT_NE(first->Revision(), two) << "a new size changes the runs";
    EXPECT_FLOAT_EQ(first->Runs().front().fontSize, 50.0f);
}

TEST(InputFieldText, CountsCharactersNotBytesAndKeepsItsLimit) {
    Scene scene;
    InputField* field = scene.CreateObject("field")->AddComponent<InputField>();
    // Set before the first Append, because the limit is applied while text is being added.
    field->characterLimit = 4;
    std::vector<std::string> changes;
    field->onValueChanged.AddListener([&](const std::string& value) { changes.push_back(value); });
    // Two characters but three bytes in UTF-8, so a limit counted in bytes would already leave
    // room for only one more byte.
    field->Append("zä");
    // The field holds 2 of 4 characters, so "öü" goes in and "ß" is dropped. The append is
    // shortened rather than refused, and listeners hear of it once, with the shortened text.
    field->Append("öüß");  // only two more characters fit
    EXPECT_EQ(field->text, "zäöü");
    EXPECT_EQ(Utf8Length(field->text), 4u);
    field->Backspace();
    EXPECT_EQ(field->text, "zäö") << "Backspace removes a whole character";
    field->Backspace();
    field->Backspace();
    field->Backspace();
    field->Backspace();  // nothing left: no change, no notification
    EXPECT_EQ(field->text, "");
    // Two appends and four effective Backspaces make six entries; the fifth Backspace finds an
    // empty field and adds none.
    EXPECT_EQ(changes, (std::vector<std::string>{"zä", "zäöü", "zäö", "zä", "z", ""}));
    EXPECT_TRUE(field->Runs(false).empty());
    // The size check is fatal because front() on an empty list is undefined. The argument decides
    // whether the caret is drawn, which gives an empty field its only run.
    ASSERT_EQ(field->Runs(true).size(), 1u) << "the caret alone";
    EXPECT_EQ(field->Runs(true).front().text, "|");
}

}  // namespace
}  // namespace engine
