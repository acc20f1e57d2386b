// Layout containers of the interface: vertical and grid layout groups, the scroll view (wheel, drag,
// keys) and its clipping of drawing and hit-testing, and the Selectable base of the controls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameBuilder.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScreenLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

class UiLayoutTest : public ::testing::Test {
  protected:
    UiLayoutTest() {
        ui = scene.AddSystem<UiSystem>();
        canvas = scene.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectSize>(1920.0f, 1080.0f);
        scene.Awaken(canvas);
    }

    GameObject* Box(GameObject* parent, const std::string& name, Vec2 size, Vec2 at = {}) {
        GameObject* object = scene.CreateObject(name, parent);
        object->transform.position = {at.x, at.y, 0.0f};
        object->AddComponent<RectSize>(size.x, size.y);
        return object;
    }

    Button* MakeButton(GameObject* parent, const std::string& name, Vec2 size) {
        GameObject* object = Box(parent, name, size);
        object->AddComponent<Image>();
        Button* button = object->AddComponent<Button>();
        button->AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    // A 400 x 300 view at the canvas centre over a list of `rows` buttons 100 high, 20 apart, padded
    // 10 at the top and bottom: the list is 10 + rows * 100 + (rows - 1) * 20 + 10 tall.
    ScrollView* MakeList(int rows) {
        GameObject* view = Box(canvas, "view", {400.0f, 300.0f});
        view->AddComponent<Image>();  // the view's panel
        auto* scroll = view->AddComponent<ScrollView>();
        GameObject* content = Box(view, "content", {400.0f, 0.0f});
        auto* list = content->AddComponent<VerticalLayoutGroup>();
        list->spacing = 20.0f;
        list->paddingTop = 10.0f;
        list->paddingBottom = 10.0f;
        list->fitHeight = true;
        for (int i = 0; i < rows; ++i) MakeButton(content, "row" + std::to_string(i), {0.0f, 100.0f});
        scroll->content = Ref<GameObject>(content);
        scene.Awaken(view);
        scene.Tick();  // lays the list out and places it
        return scroll;
    }

    void Pointer(PointerPhase phase, Vec2 at) { scene.input().PushPointer({phase, at, 0}); }
    void PointAt(Vec2 at) {
        scene.input().SetPointerPosition(at);
        scene.input().SetPointerInside(true);
    }
    // The centre of an object on the canvas, as drawn and hit.
    Vec2 CenterOf(const GameObject* object) {
        Vec2 found{-99999.0f, -99999.0f};
        WalkCanvas(*canvas, [&](const CanvasNode& node, Vec2&, Vec2&) {
            if (node.object == object) found = node.center;
        });
        return found;
    }

    Scene scene;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(UiLayoutTest, VerticalGroupStacksShownChildrenTopDown) {
    struct Case {
        const char* name;
        float spacing;
        float padTop, padLeft, padRight;
        bool hideMiddle;
        bool fitHeight;
        std::vector<float> ys;  // of the shown children, relative to the group's centre
        float x;
        float groupHeight;  // after the layout
    };
    // Children 40, 60 and 80 high in a group 400 high: its top edge is at y = 200.
    const Case cases[] = {
        {"tight", 0.0f, 0.0f, 0.0f, 0.0f, false, false, {180.0f, 130.0f, 60.0f}, 0.0f, 400.0f},
        {"spaced and padded",
         10.0f,
         20.0f,
         30.0f,
         10.0f,
         false,
         false,
         {160.0f, 100.0f, 20.0f},
         10.0f,
         400.0f},
        {"a hidden child leaves no gap",
         10.0f,
         0.0f,
         0.0f,
         0.0f,
         true,
         false,
         {180.0f, 110.0f},
         0.0f,
         400.0f},
        // Fitted: 0 + 40 + 60 + 80 + 0 = 180 high, the top kept at 200 (centre at 110, so the
        // children sit relative to a centre 90 lower).
        {"fitted to its children", 0.0f, 0.0f, 0.0f, 0.0f, false, true, {70.0f, 20.0f, -50.0f}, 0.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* group = Box(canvas, "group", {300.0f, 400.0f});
        auto* layout = group->AddComponent<VerticalLayoutGroup>();
        layout->spacing = c.spacing;
        layout->paddingTop = c.padTop;
        layout->paddingLeft = c.padLeft;
        layout->paddingRight = c.padRight;
        layout->fitHeight = c.fitHeight;
        std::vector<GameObject*> children;
        for (float h : {40.0f, 60.0f, 80.0f}) children.push_back(Box(group, "child", {10.0f, h}));
        if (c.hideMiddle) children[1]->SetActive(false);
        scene.Awaken(group);
        layout->ApplyLayout();
        std::vector<float> ys;
        for (GameObject* child : children) {
            if (!child->activeSelf()) continue;
            ys.push_back(child->transform.position.y);
            EXPECT_FLOAT_EQ(child->transform.position.x, c.x);
            // Stretched to the inner width.
            EXPECT_FLOAT_EQ(child->GetComponent<RectSize>()->width, 300.0f - c.padLeft - c.padRight);
        }
        EXPECT_EQ(ys, c.ys);
        EXPECT_FLOAT_EQ(group->GetComponent<RectSize>()->height, c.groupHeight);
        EXPECT_FLOAT_EQ(group->transform.position.y + c.groupHeight * 0.5f, 200.0f);  // the top stays
        scene.Destroy(group);
        scene.Tick();
    }
}

TEST_F(UiLayoutTest, GridPlacesCellsInRowsAndSizesThem) {
    struct Case {
        const char* name;
        int columns;
        int children;
        int expectedColumns;
        Vec2 third;  // where the third child goes
        float fittedHeight;
    };
    // Cells 100 x 50, 10 apart, in a box 340 wide and 200 high (top at y = 100), padding 10 around.
    const Case cases[] = {
        // 320 inner: (320 + 10) / 110 = 3 columns; the block of 3 (320 wide) is centred.
        {"as many columns as fit", 0, 5, 3, {110.0f, 65.0f}, 10.0f + 50.0f + 10.0f + 50.0f + 10.0f},
        {"two columns", 2, 5, 2, {-55.0f, 5.0f}, 10.0f + 3 * 50.0f + 2 * 10.0f + 10.0f},
        {"one child in a wide grid", 3, 1, 3, {0.0f, 0.0f}, 10.0f + 50.0f + 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* group = Box(canvas, "grid", {340.0f, 200.0f});
        auto* grid = group->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100.0f, 50.0f};
        grid->spacing = {10.0f, 10.0f};
        grid->paddingLeft = grid->paddingRight = grid->paddingTop = grid->paddingBottom = 10.0f;
        grid->columns = c.columns;
        std::vector<GameObject*> children;
        for (int i = 0; i < c.children; ++i) children.push_back(Box(group, "cell", {1.0f, 1.0f}));
        scene.Awaken(group);
        grid->ApplyLayout();
        EXPECT_EQ(grid->ColumnCount(), c.expectedColumns);
        EXPECT_FLOAT_EQ(children[0]->GetComponent<RectSize>()->width, 100.0f);
        EXPECT_FLOAT_EQ(children[0]->GetComponent<RectSize>()->height, 50.0f);
        if (c.children >= 3) {
            EXPECT_FLOAT_EQ(children[2]->transform.position.x, c.third.x);
            EXPECT_FLOAT_EQ(children[2]->transform.position.y, c.third.y);
        }
        grid->fitHeight = true;
        grid->ApplyLayout();
        EXPECT_FLOAT_EQ(group->GetComponent<RectSize>()->height, c.fittedHeight);
        // The first cell sits just under the top padding whatever the height.
        EXPECT_FLOAT_EQ(children[0]->transform.position.y + group->transform.position.y,
                        100.0f - 10.0f - 25.0f);
        scene.Destroy(group);
        scene.Tick();
    }
}

TEST_F(UiLayoutTest, GridPlacesListedCellsInTheirOrderAndTrailingAfterTheLast) {
    // Cells 100 wide, 20 apart, in one row: each shown cell 120 from the next, the block centred.
    GameObject* group = Box(canvas, "row", {1000.0f, 100.0f});
    auto* grid = group->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100.0f, 100.0f};
    grid->spacing = {20.0f, 0.0f};
    GameObject* a = Box(group, "a", {1.0f, 1.0f});
    GameObject* b = Box(group, "b", {1.0f, 1.0f});
    GameObject* c = Box(group, "c", {1.0f, 1.0f});
    GameObject* loose = Box(group, "loose", {1.0f, 1.0f}, {300.0f, 200.0f});  // listed nowhere
    GameObject* offer = Box(group, "offer", {1.0f, 1.0f}, {-400.0f, 0.0f});
    GameObject* stranger = Box(canvas, "stranger", {1.0f, 1.0f}, {5.0f, 5.0f});  // not a child
    for (GameObject* cell : {c, stranger, a, b}) grid->cells.emplace_back(cell);
    grid->trailing.emplace_back(offer);
    grid->trailingOffset = {0.0f, 150.0f};
    scene.Awaken(group);
    auto x = [](GameObject* object) { return object->transform.position.x; };

    grid->ApplyLayout();  // c, a, b
    EXPECT_FLOAT_EQ(x(c), -120.0f);
    EXPECT_FLOAT_EQ(x(a), 0.0f);
    EXPECT_FLOAT_EQ(x(b), 120.0f);
    EXPECT_FLOAT_EQ(x(offer), 120.0f);
    EXPECT_FLOAT_EQ(offer->transform.position.y, 150.0f);
    EXPECT_FLOAT_EQ(x(loose), 300.0f);
    EXPECT_FLOAT_EQ(loose->transform.position.y, 200.0f);
    EXPECT_FLOAT_EQ(x(stranger), 5.0f);

    // A hidden cell leaves no gap, and a cell with a LayoutElement moves the others the moment it
    // comes or goes, before the group's next update.
    a->AddComponent<LayoutElement>();
    a->SetActive(false);
    EXPECT_FLOAT_EQ(x(c), -60.0f);
    EXPECT_FLOAT_EQ(x(b), 60.0f);
    EXPECT_FLOAT_EQ(x(offer), 60.0f);
    b->SetActive(false);
    c->SetActive(false);
    grid->ApplyLayout();  // no cell placed: the trailing object stays where it was
    EXPECT_FLOAT_EQ(x(offer), 60.0f);
    a->SetActive(true);
    EXPECT_FLOAT_EQ(x(a), 0.0f);
    EXPECT_FLOAT_EQ(x(offer), 0.0f);
    scene.Destroy(group);
    scene.Destroy(stranger);
    scene.Tick();
}

TEST_F(UiLayoutTest, ScrollOffsetStaysWithinTheContent) {
    ScrollView* scroll = MakeList(6);  // 10 + 600 + 100 + 10 = 720 tall in a 300 view
    EXPECT_FLOAT_EQ(scroll->MaxOffset().y, 420.0f);
    EXPECT_FLOAT_EQ(scroll->MaxOffset().x, 0.0f);  // not scrolled sideways
    std::vector<Vec2> seen;
    scroll->onValueChanged.AddListener([&](Vec2 offset) { seen.push_back(offset); });
    struct Case {
        Vec2 asked;
        float got;
    };
    for (const Case& c :
         {Case{{0.0f, 100.0f}, 100.0f}, Case{{50.0f, 1000.0f}, 420.0f}, Case{{0.0f, -5.0f}, 0.0f}}) {
        scroll->SetOffset(c.asked);
        EXPECT_FLOAT_EQ(scroll->offset().y, c.got);
        EXPECT_FLOAT_EQ(scroll->offset().x, 0.0f);
    }
    EXPECT_EQ(seen.size(), 3u);
    // At offset 0 the first row's top is 10 under the view's top (150).
    GameObject* first = scene.Find("row0");
    EXPECT_FLOAT_EQ(CenterOf(first).y, 150.0f - 10.0f - 50.0f);
    scroll->SetOffset({0.0f, 100.0f});
    EXPECT_FLOAT_EQ(CenterOf(first).y, 150.0f - 10.0f - 50.0f + 100.0f);
    // Rows hidden: the list shrinks and the offset follows it back into range.
    for (int i = 2; i < 6; ++i) scene.Find("row" + std::to_string(i))->SetActive(false);
    scene.Tick();
    EXPECT_FLOAT_EQ(scroll->MaxOffset().y, 0.0f);
    EXPECT_FLOAT_EQ(scroll->offset().y, 0.0f);
}

TEST_F(UiLayoutTest, WheelKeysAndDragScrollTheView) {
    ScrollView* scroll = MakeList(10);  // 10 + 1000 + 180 + 10 = 1200 tall: 900 of travel
    struct Step {
        const char* name;
        std::function<void()> act;
        float offset;
    };
    const Step steps[] = {
        {"wheel away from the view does nothing",
         [&] {
             PointAt({700.0f, 0.0f});
             scene.input().AddWheel({0.0f, -1.0f});
         },
         0.0f},
        {"wheel down over the view",
         [&] {
             PointAt({0.0f, 0.0f});
             scene.input().AddWheel({0.0f, -2.0f});
         },
         2.0f * scroll->wheelStep},
        {"wheel up",
         [&] {
             scene.input().AddWheel({0.0f, 1.0f});
         },
         scroll->wheelStep},
        {"arrow down", [&] { scene.input().PressKey(Key::Down); }, scroll->wheelStep + scroll->keyStep},
        {"page down", [&] { scene.input().PressKey(Key::PageDown); },
         scroll->wheelStep + scroll->keyStep + 300.0f - scroll->keyStep},
        {"end", [&] { scene.input().PressKey(Key::End); }, 900.0f},
        {"arrow down at the end stays", [&] { scene.input().PressKey(Key::Down); }, 900.0f},
        {"home", [&] { scene.input().PressKey(Key::Home); }, 0.0f},
        {"drag up by 100",
         [&] {
             Pointer(PointerPhase::Down, {0.0f, 0.0f});
             Pointer(PointerPhase::Move, {0.0f, 50.0f});
             Pointer(PointerPhase::Move, {0.0f, 100.0f});
             Pointer(PointerPhase::Up, {0.0f, 100.0f});
         },
         100.0f},
        {"a small wobble is not a drag",
         [&] {
             // Row 1 now spans 20 to 120.
             Pointer(PointerPhase::Down, {0.0f, 60.0f});
             Pointer(PointerPhase::Move, {0.0f, 60.0f + UiSystem::kDragThreshold - 2.0f});
             Pointer(PointerPhase::Up, {0.0f, 60.0f + UiSystem::kDragThreshold - 2.0f});
         },
         100.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        scene.Tick();
        EXPECT_FLOAT_EQ(scroll->offset().y, step.offset);
    }
    // The drag went down on a row and moved on: no click. The wobble was a tap on a row: a click.
    EXPECT_EQ(clicks, std::vector<std::string>{"row1"});
}

TEST_F(UiLayoutTest, TheViewClipsDrawingAndHitting) {
    ScrollView* scroll = MakeList(6);
    // Rows 0 and 1 are in view (their centres at 90 and -30); row 2 straddles the bottom edge
    // (-150) with its centre at -150; rows 3 to 5 lie wholly below it.
    DrawList frame;
    BuildDrawList(scene, frame);
    auto itemsOf = [&](const std::string& name) {
        std::vector<const DrawItem*> found;
        for (const DrawItem& item : frame.items) {
            if (item.object != nullptr && item.object->name == name) found.push_back(&item);
        }
        return found;
    };
    for (const char* name : {"row0", "row1", "row2"}) {
        SCOPED_TRACE(name);
        const auto items = itemsOf(name);
        ASSERT_FALSE(items.empty());
        EXPECT_TRUE(items.front()->clipped);
        EXPECT_FLOAT_EQ(items.front()->clipMin.y, -150.0f);
        EXPECT_FLOAT_EQ(items.front()->clipMax.y, 150.0f);
        EXPECT_FLOAT_EQ(items.front()->clipMin.x, -200.0f);
    }
    EXPECT_TRUE(itemsOf("row3").empty());
    EXPECT_TRUE(itemsOf("row5").empty());
    // The view's own panel is not clipped by itself.
    ASSERT_FALSE(itemsOf("view").empty());
    EXPECT_FALSE(itemsOf("view").front()->clipped);

    // Row 2's lower half hangs out of the view: a tap there reaches nothing under the view.
    const Vec2 hanging{0.0f, -180.0f};
    EXPECT_EQ(ui->HitTest(hanging).control, nullptr);
    EXPECT_EQ(ui->HitTest({0.0f, -140.0f}).control, scene.Find("row2"));
    EXPECT_EQ(ui->HitTest({0.0f, -140.0f}).scrollView, scroll);
    EXPECT_EQ(ui->HitTest(hanging).scrollView, nullptr);
    scroll->SetOffset({0.0f, 120.0f});
    EXPECT_EQ(ui->HitTest({0.0f, 90.0f}).control, scene.Find("row1"));
}

TEST(Selectable, InteractableIsOnePropertyOfEveryControl) {
    Scene scene;
    GameObject* canvas = scene.CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    struct Case {
        const char* name;
        std::function<Selectable*(GameObject*)> add;
    };
    const Case cases[] = {
        {"button", [](GameObject* o) { return o->AddComponent<Button>(); }},
        {"toggle", [](GameObject* o) { return o->AddComponent<Toggle>(); }},
        {"slider", [](GameObject* o) { return o->AddComponent<Slider>(); }},
        {"input field", [](GameObject* o) { return o->AddComponent<InputField>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = scene.CreateObject(c.name, canvas);
        object->AddComponent<RectSize>(100.0f, 50.0f);
        Selectable* control = c.add(object);
        const ObjectWidgets widgets = ClassifyWidgets(*object);
        EXPECT_EQ(widgets.control, control);
        EXPECT_TRUE(widgets.ControlInteractable());
        control->interactable = false;
        EXPECT_FALSE(ClassifyWidgets(*object).ControlInteractable());
        // Switched off, the control and everything under it is drawn dimmed.
        scene.Awaken(canvas);
        float opacity = -1.0f;
        WalkCanvas(*canvas, [&](const CanvasNode& node, Vec2&, Vec2&) {
            if (node.object == object) opacity = node.opacity;
        });
        EXPECT_FLOAT_EQ(opacity, kDisabledOpacity);
        object->SetActive(false);
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The layout containers written as data: a scroll view over a fitted list of rows repeated from
// entries, built by the screen loader through the registry.
TEST(LayoutAsData, AScrollingListBuildsFromJson) {
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    Scene scene;
    ScreenLoader loader(scene, registry, STICKGUARD_SOURCE_DIR "/content");
    loader.AddSource("list.json", R"({
      "nodes": [{
        "name": "canvas", "size": [1920, 1080], "components": { "Canvas": {} },
        "children": [{
          "name": "view", "size": [600, 300],
          "components": { "ScrollView": { "content": "./rows", "keyStep": 50, "wheelStep": 100 } },
          "children": [{
            "name": "rows", "size": [600, 0],
            "components": { "VerticalLayoutGroup": { "spacing": 10, "paddingTop": 5, "paddingBottom": 5,
                                                     "fitHeight": true } },
            "children": [
              { "repeat": { "template": "row", "count": 8, "name": "row{index}" } }
            ]
          }]
        }]
      }],
      "templates": { "row": { "size": [1, 80], "components": { "Image": {} } } }
    })");
    loader.Build();
    scene.Awaken(scene.Find("canvas"));
    scene.Tick();
    auto* view = scene.Find("view")->GetComponent<ScrollView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->content.Get(), scene.Find("rows"));
    EXPECT_FLOAT_EQ(view->keyStep, 50.0f);
    // 5 + 8 * 80 + 7 * 10 + 5 = 720 tall in a 300 view.
    EXPECT_FLOAT_EQ(scene.Find("rows")->GetComponent<RectSize>()->height, 720.0f);
    EXPECT_FLOAT_EQ(view->MaxOffset().y, 420.0f);
    EXPECT_FLOAT_EQ(scene.Find("row3")->GetComponent<RectSize>()->width, 600.0f);
    const ComponentType* type = registry.Find("GridLayoutGroup");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->FindField("cellSize"), nullptr);
    EXPECT_NE(registry.Find("ScrollView")->FindField("offset"), nullptr);
}

}  // namespace
}  // namespace engine
