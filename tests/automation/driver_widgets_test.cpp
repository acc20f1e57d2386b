// The driver's `slide`, `toggle` and `type`: they work a slider, a toggle and an input field as a
// player does, so the widgets' listeners hear them, and refuse what a player could not do.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/automation/Driver.h"
#include "support/GameFixture.h"

namespace stickguard::testing {
namespace {

// Puts a slider, a toggle and an input field of its own under the game's canvas and has their
// listeners write what they hear into one shared log. The tests then run driver commands and
// compare the printed text, the failure count, the widgets' state and the log. The log keeps the
// order of the calls, so it also shows which event came first.
class DriverWidgets : public GameFixture {
  protected:
    std::vector<std::string> heard;
    engine::Slider* slider = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::InputField* field = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject* canvas = Find("canvas");
        // A fatal failure in SetUp keeps the test body from running, so the tests never use the
        // null widget pointers.
        ASSERT_NE(canvas, nullptr);
        auto widget = [&](const char* name) {
            engine::GameObject* object = scene().CreateObject(name, canvas);
            object->AddComponent<engine::RectSize>(300.0f, 40.0f);
            return object;
        };
        slider = widget("testSlider")->AddComponent<engine::Slider>();
        // Puts 1.5 inside the range and 3 outside it; the refusal prints this limit as "from 0 to
        // 2".
        slider->maxValue = 2.0f;
        // std::to_string writes six decimals, so 1.5 is logged as "slider 1.500000".
        slider->onValueChanged.AddListener(
            [this](float v) { heard.push_back("slider " + std::to_string(v)); });
        toggle = widget("testToggle")->AddComponent<engine::Toggle>();
        toggle->onValueChanged.AddListener([this](bool on) { heard.push_back(on ? "on" : "off"); });
        field = widget("testField")->AddComponent<engine::InputField>();
        field->characterLimit = 8;
        field->onValueChanged.AddListener([this](const std::string& t) { heard.push_back("changed " + t); });
        field->onSubmit.AddListener([this](const std::string& t) { heard.push_back("submit " + t); });
        field->onEndEdit.AddListener([this](const std::string& t) { heard.push_back("end " + t); });
    }
};

TEST_F(DriverWidgets, WidgetsMoveAndTheirListenersHear) {
    int failures = 0;
    // The slider is named by its path, the other two by bare name. The second "toggle testToggle
    // true" finds the toggle already on: it is no failure, and the log holds a single "on".
    EXPECT_EQ(Run("slide canvas/testSlider 1.5\ntoggle testToggle true\ntoggle testToggle true\n"
                  "type testField hello world\n",
                  failures),
              "");
    EXPECT_EQ(failures, 0);
    EXPECT_FLOAT_EQ(slider->value(), 1.5f);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(field->text, "hello wo");  // cut to the field's limit, as typing is
    EXPECT_FALSE(field->focused);
    // The whole text arrives as one change, not one for each letter, followed by the submit and
    // then the end of the edit.
    EXPECT_EQ(heard, (std::vector<std::string>{"slider 1.500000", "on", "changed hello wo", "submit hello wo",
                                               "end hello wo"}));
}

TEST_F(DriverWidgets, WhatAPlayerCouldNotDoIsRefused) {
    toggle->interactable = false;
    field->gameObject().SetActive(false);
    struct Case {
        const char* script;
        const char* printed;
    };
    // The messages also fix which complaint wins: "toggle testSlider yes" is refused for its
    // value, although testSlider has no toggle either.
    const Case cases[] = {
        {"slide testSlider 3\n", "error: slide needs a value from 0 to 2, not '3'\n"},
        {"slide testSlider loud\n", "error: slide needs a path and a number, not 'loud'\n"},
        {"slide\n", "error: slide needs an object path\n"},
        {"slide testToggle 1\n", "error: 'testToggle' has no slider\n"},
        {"toggle testToggle true\n", "error: 'testToggle' is not interactable\n"},
        {"toggle testSlider yes\n", "error: toggle needs a path and true or false, not 'yes'\n"},
        {"type testField secret\n", "error: no visible object named 'testField'\n"},
        {"type startButton hi\n", "error: 'startButton' has no input field\n"},
    };
    for (const Case& c : cases) {
        int failures = 0;
        EXPECT_EQ(Run(c.script, failures), c.printed) << c.script;
        EXPECT_EQ(failures, 1) << c.script;
    }
    // A refused command must leave no trace: no listener ran and the slider still has its starting
    // value.
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

}  // namespace
}  // namespace stickguard::testing
