// The interface's pointer handling: which control a pointer reaches, clicks, drags, focus and typing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// Drives the interface as a player would: pointer events, keys and typed text are queued on the
// scene's input, a tick lets UiSystem work through them, and the tests then read the controls and
// the system's own record of downs and focus. Button clicks gather by name in one shared list, in
// the order they happen, and that list is not cleared between taps, so later checks in a test
// count the earlier clicks too. Positions are measured from the canvas centre, and a box is
// centred on its position.
class UiPointerTest : public ::testing::Test {
  protected:
    UiPointerTest() {
        ui = scene.AddSystem<UiSystem>();
        canvas = MakeCanvas("canvas", 0);
    }

    GameObject* MakeCanvas(const std::string& name, int order) {
        GameObject* root = scene.CreateObject(name);
        root->AddComponent<Canvas>()->sortingOrder = order;
        root->AddComponent<RectSize>(1920.0f, 1080.0f);
        scene.Awaken(root);
        return root;
    }

    GameObject* Box(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject* object = scene.CreateObject(name, parent);
        object->transform.position = {at.x, at.y, 0.0f};
        object->AddComponent<RectSize>(size.x, size.y);
        scene.Awaken(object);
        return object;
    }

    // A button with a picture, counting its clicks under its name.
    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 at, Vec2 size = {200.0f, 100.0f}) {
        GameObject* object = Box(parent, name, at, size);
        object->AddComponent<Image>();
        Button* button = object->AddComponent<Button>();
        // The name is captured by copy because the parameter is only a reference, which may be
        // gone by the time the button is clicked.
        button->AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // Only queues the event. Nothing reacts before the next tick, so several calls in a row are
    // handled together in one tick, in the order they were pushed.
    void Pointer(PointerPhase phase, Vec2 at, uint8_t id = 0) { scene.input().PushPointer({phase, at, id}); }
    // Down and up go into the same tick, so a whole tap is over when this returns. A test that
    // looks at the state between press and release has to push the two phases itself and tick in
    // between.
    void Tap(Vec2 at, uint8_t id = 0) {
        Pointer(PointerPhase::Down, at, id);
        Pointer(PointerPhase::Up, at, id);
        scene.Tick();
    }

    Scene scene;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

// The button spans -100 to 100 across and -250 to -150 in height, so (90, -160) is inside and x =
// 120 is outside. The list of downs holds one entry after two taps because each tap has its own
// tick.
TEST_F(UiPointerTest, ATapClicksTheButtonUnderItOnceAndATapBesideItClicksNothing) {
    MakeButton(canvas, "start", {0.0f, -200.0f});
    Tap({90.0f, -160.0f});  // inside, near a corner
    EXPECT_EQ(clicks, std::vector<std::string>{"start"});
    Tap({120.0f, -200.0f});  // just outside the right edge
    EXPECT_EQ(clicks.size(), 1u);
    ASSERT_EQ(ui->pointerDowns().size(), 1u);
    EXPECT_FALSE(ui->pointerDowns().front().overUi);
}

// What a tap on the overlap of two buttons reaches, with the lower button `below` and the one drawn
// after it `above` in several states.
struct OverlapCase {
    const char* name;
    bool aboveHidden;
    bool aboveDisabled;
    bool aboveInLaterCanvas;
    bool belowInLaterCanvas;
    const char* expected;  // nullptr: nothing is clicked
};

// Joins the pointer fixture with the table of cases, so every case starts from a fresh scene and
// an empty click list.
class UiOverlapTest : public UiPointerTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(UiOverlapTest, TheTopmostVisibleInteractableButtonTakesTheTap) {
    const OverlapCase& c = GetParam();
    // Order 5 puts this canvas above the fixture's, which has order 0. It exists in every case,
    // even when neither button is placed in it.
    GameObject* later = MakeCanvas("later", 5);
    // Hierarchy order: `below` comes first in its canvas, so it is drawn first.
    MakeButton(c.belowInLaterCanvas ? later : canvas, "below", {0.0f, 0.0f}, {300.0f, 300.0f});
    // The lower button spans -150 to 150 across and this one -100 to 200, so they share -100 to
    // 150. The tap at (20, 10) is inside both, and only the state of the buttons decides which one
    // answers.
    Button* above =
        MakeButton(c.aboveInLaterCanvas ? later : canvas, "above", {50.0f, 0.0f}, {300.0f, 300.0f});
    if (c.aboveHidden) above->gameObject().SetActive(false);
    if (c.aboveDisabled) above->interactable = false;
    Tap({20.0f, 10.0f});
    if (c.expected == nullptr) {
        EXPECT_TRUE(clicks.empty());
    } else {
        EXPECT_EQ(clicks, std::vector<std::string>{c.expected});
    }
    // Holds in every case: hiding or disabling the upper button still leaves the lower one under
    // the tap.
    EXPECT_TRUE(ui->lastDownHitUi());
}

// The last argument turns each case's name into the test's name, so the names must be unique and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiOverlapTest,
    ::testing::Values(OverlapCase{"LaterInHierarchyIsOnTop", false, false, false, false, "above"},
                      OverlapCase{"HiddenButtonIsPassedBy", true, false, false, false, "below"},
                      OverlapCase{"DisabledButtonLetsTheTapThrough", false, true, false, false, "below"},
                      OverlapCase{"HigherCanvasIsOnTop", false, false, true, false, "above"},
                      OverlapCase{"HigherCanvasBeatsHierarchyOrder", false, false, false, true, "below"}),
    [](const ::testing::TestParamInfo<OverlapCase>& param) { return std::string(param.param.name); });

// The panel is created after the button in the same canvas, so it lies on top. It has an Image but
// no control: it takes the tap and does nothing with it until its raycastTarget is switched off.
TEST_F(UiPointerTest, APanelOverAButtonStopsTheTapUnlessItIsNoRaycastTarget) {
    MakeButton(canvas, "menu", {0.0f, 0.0f});
    GameObject* panel = Box(canvas, "panel", {0.0f, 0.0f}, {800.0f, 600.0f});
    Image* cover = panel->AddComponent<Image>();
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty()) << "a modal panel covers the menu";
    EXPECT_TRUE(ui->lastDownHitUi());
    cover->raycastTarget = false;
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"menu"});
}

// The button reaches only 70 up from its centre, while the icon covers 30 to 130. A tap at 120
// therefore touches the icon alone, and the click has to find its way from the child to the button
// above it in the hierarchy.
TEST_F(UiPointerTest, AButtonsIconAndCaptionCountAsTheButton) {
    Button* button = MakeButton(canvas, "shop", {0.0f, 0.0f}, {140.0f, 140.0f});
    // The icon is a raycast target of its own and reaches outside the button's box.
    GameObject* icon = Box(&button->gameObject(), "icon", {0.0f, 80.0f}, {100.0f, 100.0f});
    icon->AddComponent<Image>();
    Tap({0.0f, 120.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"shop"});
}

// The alpha sits on the parent panel, so this also shows that a group's fade reaches the controls
// below it. Zero removes them from hit-testing altogether, whereas 0.5 still counts as visible.
TEST_F(UiPointerTest, AFadedOutGroupIsNotHit) {
    GameObject* panel = Box(canvas, "panel", {0.0f, 0.0f}, {800.0f, 600.0f});
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    MakeButton(panel, "close", {0.0f, 0.0f});
    group->alpha = 0.0f;
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(ui->lastDownHitUi()) << "nothing visible is there";
    group->alpha = 0.5f;
    Tap({0.0f, 0.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"close"});
}

// The press stays bound to the button while the pointer is away, which is why coming back restores
// the pressed look without a new down. Only the position at release decides about the click.
TEST_F(UiPointerTest, PressedLookFollowsThePointerAndReleasingElsewhereDoesNotClick) {
    Button* button = MakeButton(canvas, "start", {0.0f, 0.0f});
    Pointer(PointerPhase::Down, {0.0f, 0.0f});
    scene.Tick();
    EXPECT_TRUE(button->pressed);
    Pointer(PointerPhase::Move, {500.0f, 0.0f});
    scene.Tick();
    EXPECT_FALSE(button->pressed) << "slid off";
    Pointer(PointerPhase::Move, {10.0f, 0.0f});
    scene.Tick();
    EXPECT_TRUE(button->pressed) << "back on";
    Pointer(PointerPhase::Move, {500.0f, 0.0f});
    Pointer(PointerPhase::Up, {500.0f, 0.0f});
    scene.Tick();
    EXPECT_FALSE(button->pressed);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiPointerTest, APressEndsWithoutAClickWhenTheButtonIsHiddenOrDisabledMeanwhile) {
    Button* button = MakeButton(canvas, "shield", {0.0f, 0.0f});
    Pointer(PointerPhase::Down, {0.0f, 0.0f});
    scene.Tick();
    // The tick after this line is what cancels the press. The control is switched on again before
    // the release, so the missing click proves that the cancelled press does not revive.
    button->interactable = false;
    scene.Tick();
    EXPECT_FALSE(button->pressed);
    button->interactable = true;
    Pointer(PointerPhase::Up, {0.0f, 0.0f});
    scene.Tick();
    EXPECT_TRUE(clicks.empty()) << "the press was cancelled, so its release clicks nothing";

    Pointer(PointerPhase::Down, {0.0f, 0.0f});
    scene.Tick();
    // Here no tick separates the hiding from the release, so the release itself must find the
    // button gone.
    button->gameObject().SetActive(false);
    Pointer(PointerPhase::Up, {0.0f, 0.0f});
    scene.Tick();
    EXPECT_TRUE(clicks.empty());
}

// With clickOnPress the click belongs to the down, yet the pressed look still lasts while the
// finger stays. The release must therefore end the press without adding a second click.
TEST_F(UiPointerTest, AButtonThatClicksOnPressAnswersTheDownAndNotTheRelease) {
    Button* shield = MakeButton(canvas, "shield", {700.0f, -350.0f});
    shield->clickOnPress = true;
    Pointer(PointerPhase::Down, {700.0f, -350.0f});
    scene.Tick();
    EXPECT_EQ(clicks, std::vector<std::string>{"shield"}) << "at once, while the finger is still down";
    EXPECT_TRUE(shield->pressed);
    Pointer(PointerPhase::Up, {700.0f, -350.0f});
    scene.Tick();
    EXPECT_EQ(clicks.size(), 1u) << "the release does not click again";
    shield->interactable = false;
    Pointer(PointerPhase::Down, {700.0f, -350.0f});
    scene.Tick();
    EXPECT_EQ(clicks.size(), 1u) << "a switched-off control does not answer";
}

// All three events fall into one tick, with the ids telling the fingers apart. The second finger
// makes a full tap on another button while the first is held, and that tap clicks nothing; the
// first finger's own release still clicks.
TEST_F(UiPointerTest, ASecondFingerNeitherStealsNorEndsTheFirstOnesPress) {
    Button* left = MakeButton(canvas, "left", {-400.0f, 0.0f});
    MakeButton(canvas, "right", {400.0f, 0.0f});
    Pointer(PointerPhase::Down, {-400.0f, 0.0f}, 1);
    Pointer(PointerPhase::Down, {400.0f, 0.0f}, 2);
    Pointer(PointerPhase::Up, {400.0f, 0.0f}, 2);
    scene.Tick();
    EXPECT_TRUE(left->pressed);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ui->pointerDowns().size(), 2u) << "both downs are reported to the game";
    Pointer(PointerPhase::Up, {-400.0f, 0.0f}, 1);
    scene.Tick();
    EXPECT_EQ(clicks, std::vector<std::string>{"left"});
}

// The downs are listed in the order they were pushed, each with its position, so a game can act on
// those that missed the interface. A tick without new input leaves the list empty.
TEST_F(UiPointerTest, PointerDownsTellTheGameWhetherTheyLandedOnTheInterface) {
    Button* shield = MakeButton(canvas, "shield", {700.0f, -350.0f});
    shield->interactable = false;
    Pointer(PointerPhase::Down, {500.0f, 200.0f});   // empty right half
    Pointer(PointerPhase::Down, {700.0f, -350.0f});  // the disabled shield control
    scene.Tick();
    ASSERT_EQ(ui->pointerDowns().size(), 2u);
    EXPECT_FALSE(ui->pointerDowns()[0].overUi);
    EXPECT_FLOAT_EQ(ui->pointerDowns()[0].position.x, 500.0f);
    EXPECT_TRUE(ui->pointerDowns()[1].overUi) << "a disabled control is still part of the interface";
    EXPECT_TRUE(ui->lastDownHitUi());
    scene.Tick();
    EXPECT_TRUE(ui->pointerDowns().empty()) << "downs belong to their tick";
}

TEST_F(UiPointerTest, HoverFollowsTheMouseAndLeavesWithIt) {
    Button* button = MakeButton(canvas, "start", {0.0f, 0.0f});
    scene.input().SetPointerInside(true);
    scene.input().SetPointerPosition({0.0f, 0.0f});
    scene.Tick();
    EXPECT_TRUE(button->hovered);
    scene.input().SetPointerPosition({600.0f, 0.0f});
    scene.Tick();
    EXPECT_FALSE(button->hovered);
    // Puts the pointer back over the button first, so that the hover can only end because the
    // pointer left the window and not because of its position.
    scene.input().SetPointerPosition({0.0f, 0.0f});
    scene.Tick();
    scene.input().SetPointerInside(false);
    scene.Tick();
    EXPECT_FALSE(button->hovered) << "the mouse left the window";
}

// The knob's centre runs from -202 to 202, half of 404 on either side. Pressing at -202 gives -80,
// x = 0 is halfway and gives -40, and x = 900 is held at 0. The move and the release at 900 report
// one change between them, which makes three values in all.
TEST_F(UiPointerTest, ASliderFollowsTheDragWithinItsRange) {
    GameObject* object = Box(canvas, "music", {0.0f, 0.0f}, {440.0f, 40.0f});
    Slider* slider = object->AddComponent<Slider>();
    slider->minValue = -80.0f;
    slider->maxValue = 0.0f;
    slider->SetValue(-40.0f, Notify::No);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The knob (36 px, 90 % of the height) travels over 440 - 36 = 404 px.
    Pointer(PointerPhase::Down, {-202.0f, 0.0f});
    scene.Tick();
    EXPECT_FLOAT_EQ(slider->value(), -80.0f);
    Pointer(PointerPhase::Move, {0.0f, 300.0f});  // off the slider vertically: the drag goes on
    scene.Tick();
    EXPECT_NEAR(slider->value(), -40.0f, 0.01f);
    Pointer(PointerPhase::Move, {900.0f, 0.0f});
    Pointer(PointerPhase::Up, {900.0f, 0.0f});
    scene.Tick();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "clamped at the end";
    Pointer(PointerPhase::Move, {-202.0f, 0.0f});
    scene.Tick();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "the drag ended with the release";
    EXPECT_EQ(values.size(), 3u);
}

// The object has no Image, so the toggle alone is enough to be hit. Two taps flip it on and off
// with one notification each; the third, with the toggle disabled, changes and reports nothing.
TEST_F(UiPointerTest, AToggleFlipsOnAClickAndNotWhenDisabled) {
    GameObject* object = Box(canvas, "particles", {0.0f, 0.0f}, {300.0f, 80.0f});
    Toggle* toggle = object->AddComponent<Toggle>();
    int notified = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++notified; });
    Tap({0.0f, 0.0f});
    EXPECT_TRUE(toggle->isOn());
    Tap({0.0f, 0.0f});
    EXPECT_FALSE(toggle->isOn());
    toggle->interactable = false;
    Tap({0.0f, 0.0f});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(notified, 2);
}

TEST_F(UiPointerTest, AFocusedFieldTakesTypingAndKeepsSpaceAndEnterFromTheGame) {
    GameObject* object = Box(canvas, "import", {0.0f, 0.0f}, {600.0f, 90.0f});
    InputField* field = object->AddComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });
    std::vector<std::string> submitted;
    field->onSubmit.AddListener([&](const std::string& text) { submitted.push_back(text); });
    // A component that reads the keys after the interface, as the game's shortcuts do.
    struct KeyProbe final : Component {
        int spaces = 0;
        void Update() override { spaces += scene().input().GetKeyDown(Key::Space) ? 1 : 0; }
    };
    GameObject* probeObject = scene.CreateObject("probe");
    KeyProbe* probe = probeObject->AddComponent<KeyProbe>();
    scene.Awaken(probeObject);

    Tap({0.0f, 0.0f});
    ASSERT_EQ(ui->focusedField(), field);
    EXPECT_TRUE(field->focused);
    // Typed characters and key presses arrive separately. The space in the text comes from here,
    // while the Space key pressed in the same tick must be hidden from the probe. Backspace then
    // shortens "ab c" to "ab ".
    scene.input().AddTypedText("ab c");
    scene.input().PressKey(Key::Space);
    scene.Tick();
    scene.input().PressKey(Key::Backspace);
    scene.Tick();
    EXPECT_EQ(field->text, "ab ");
    EXPECT_EQ(probe->spaces, 0) << "the space went into the field, not to the game";
    scene.input().AddTypedText("\t\n");  // control characters have no place in one line
    scene.input().PressKey(Key::Enter);
    scene.Tick();
    EXPECT_EQ(field->text, "ab ");
    EXPECT_EQ(ui->focusedField(), nullptr);
    EXPECT_FALSE(field->focused);
    EXPECT_EQ(ended, std::vector<std::string>{"ab "});
    EXPECT_EQ(submitted, std::vector<std::string>{"ab "});

    scene.input().PressKey(Key::Space);
    scene.Tick();
    EXPECT_EQ(probe->spaces, 1) << "without a focused field the game gets its keys";

    // The field is 90 high, so y = 400 is well outside it. Enter, the tap elsewhere and Escape
    // each end one edit, three in all, but only Enter submits, so that count stays at one.
    Tap({0.0f, 0.0f});
    Tap({0.0f, 400.0f});  // a tap anywhere else ends the edit, without a submit
    EXPECT_EQ(ui->focusedField(), nullptr);
    EXPECT_EQ(ended.size(), 2u);
    Tap({0.0f, 0.0f});
    scene.input().PressKey(Key::Escape);
    scene.Tick();
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(submitted.size(), 1u);
}

}  // namespace
}  // namespace engine
