// The frame builder: what the scene turns into, in which order, with which opacity, and the digest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Widgets.h"
#include "support/AllocationCounter.h"

namespace engine {
namespace {

// Holds one scene and one draw list for the tests below. They build objects with the helpers, call
// BuildDrawList and look at the items it left in the list. Nothing is awakened or ticked here: a
// changed field shows up only after the next BuildDrawList, so each change is followed by a
// rebuild before the list is read again.
class FrameTest : public ::testing::Test {
  protected:
    GameObject* Sprite(const std::string& name, const std::string& picture, int order,
                       GameObject* parent = nullptr) {
        GameObject* object = scene.CreateObject(name, parent);
        object->AddComponent<SpriteRenderer>(picture, Vec2{1.0f, 1.0f}, order);
        return object;
    }
    GameObject* Canvas(const std::string& name, int order = 0) {
        GameObject* root = scene.CreateObject(name);
        root->AddComponent<engine::Canvas>()->sortingOrder = order;
        return root;
    }
    // The position is relative to the parent's centre, so {0, 0} puts the panel in the middle of
    // its parent. The Image is what gives the panel its Rect item in the list.
    GameObject* Panel(GameObject* parent, const std::string& name, Vec2 at, Vec2 size,
                      const char* color = "#fbf7ef") {
        GameObject* object = scene.CreateObject(name, parent);
        object->transform.position = {at.x, at.y, 0.0f};
        object->AddComponent<RectSize>(size.x, size.y);
        Image* image = object->AddComponent<Image>();
        image->color = Color::Hex(color);
        image->cornerRadius = 16.0f;
        return object;
    }
    // Returns the first item of that kind for the object, or null if it has none. The pointer goes
    // into list.items, so it must not be kept across another BuildDrawList; tests that compare two
    // builds copy the value they need first.
    const DrawItem* ItemOf(const GameObject* object, DrawKind kind) const {
        for (const DrawItem& item : list.items) {
            if (item.object == object && item.kind == kind) return &item;
        }
        return nullptr;
    }
    // Gives the picture names in draw order, leaving out rectangles and text. The names are
    // copied, so the result stays good when the list is rebuilt.
    std::vector<std::string> Sprites() const {
        std::vector<std::string> names;
        for (const DrawItem& item : list.items) {
            if (item.kind == DrawKind::Sprite && item.sprite != nullptr) names.push_back(*item.sprite);
        }
        return names;
    }

    Scene scene;
    // Reused by every build of a test, so storage grown by an earlier build can serve a later one;
    // the allocation test depends on that.
    DrawList list;
};

// The weapon is created before the stickman but has the higher order, 10 against 5, so it must
// come out later. Ground and tree tie at -10 and fall back to the hierarchy. The last four sprites
// each test another way to be left out: inactive itself, under an inactive parent, not visible,
// and fully transparent.
TEST_F(FrameTest, WorldSpritesGoBySortingOrderThenHierarchyAndOnlyVisibleOnesAreDrawn) {
    Sprite("sky", "sky", -100);
    GameObject* group = scene.CreateObject("group");
    Sprite("weapon", "weapon", 10, group);
    Sprite("stickman", "stickman", 5, group);
    Sprite("ground", "ground", -10);
    Sprite("tree", "tree", -10);  // same order as the ground, later in the hierarchy
    Sprite("hidden", "hidden", 0)->SetActive(false);
    GameObject* hiddenGroup = scene.CreateObject("hiddenGroup");
    Sprite("insideHidden", "insideHidden", 0, hiddenGroup);
    hiddenGroup->SetActive(false);
    Sprite("switchedOff", "switchedOff", 0)->GetComponent<SpriteRenderer>()->visible = false;
    Sprite("transparent", "transparent", 0)->GetComponent<SpriteRenderer>()->color.a = 0.0f;

    BuildDrawList(scene, list);
    EXPECT_EQ(Sprites(), (std::vector<std::string>{"sky", "ground", "tree", "stickman", "weapon"}));
}

TEST_F(FrameTest, WorldTransformsComposeThroughTheParents) {
    GameObject* parent = scene.CreateObject("parent");
    parent->transform.position = {1.0f, 2.0f, 0.0f};
    parent->transform.rotation = 90.0f;
    parent->transform.scale = {2.0f, 2.0f};
    GameObject* child = Sprite("child", "child", 0, parent);
    child->transform.position = {1.0f, 0.0f, 0.0f};
    child->transform.rotation = 10.0f;
    // The negative x scale must end up as a mirrored picture and not as a negative size. The width
    // is 1 * 1.5 * 2 = 3, the height 0.5 * 1 * 2 = 1, and the rotations add up to 90 + 10 = 100.
    child->transform.scale = {-1.5f, 1.0f};
    child->GetComponent<SpriteRenderer>()->size = {1.0f, 0.5f};

    BuildDrawList(scene, list);
    const DrawItem* item = ItemOf(child, DrawKind::Sprite);
    ASSERT_NE(item, nullptr);
    const Vec3 expected = child->WorldPosition();
    EXPECT_NEAR(item->center.x, expected.x, 1e-5f);
    EXPECT_NEAR(item->center.y, expected.y, 1e-5f);
    EXPECT_NEAR(item->center.x, 1.0f, 1e-5f);  // (1, 0) scaled by 2 and turned a quarter: (0, 2)
    EXPECT_NEAR(item->center.y, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(item->rotation, 100.0f);
    EXPECT_FLOAT_EQ(item->size.x, 3.0f);
    EXPECT_FLOAT_EQ(item->size.y, 1.0f);
    EXPECT_TRUE(item->flipX) << "a negative x scale mirrors the picture";
    child->GetComponent<SpriteRenderer>()->flipX = true;
    BuildDrawList(scene, list);
    EXPECT_FALSE(ItemOf(child, DrawKind::Sprite)->flipX) << "flipX and a negative scale cancel out";
}

// A sprite is kept or dropped by its edges, not its centre. The weapon is one unit wide: at x =
// 10.5 its left edge is at 10 and still outside, at 9.3 it is at 8.8 and inside. Since dropped
// sprites never enter the list, the digest stays the same while the weapon moves off-screen.
TEST_F(FrameTest, SpritesOutsideTheViewAreLeftOutSoTheirMovesDoNotChangeTheFrame) {
    Sprite("stickman", "stickman", 0)->transform.position = {-8.3f, -3.4f, 0.0f};
    GameObject* weapon = Sprite("weapon", "weapon", 0);
    weapon->transform.position = {10.7f, -3.4f, 0.0f};  // where weapons appear, off-screen at the right
    BuildDrawList(scene, list);
    EXPECT_EQ(Sprites(), std::vector<std::string>{"stickman"});
    const uint64_t before = list.Digest();
    weapon->transform.position.x = 10.5f;
    BuildDrawList(scene, list);
    EXPECT_EQ(list.Digest(), before);
    weapon->transform.position.x = 9.3f;  // its left half is in view now
    BuildDrawList(scene, list);
    EXPECT_EQ(Sprites().size(), 2u);
    // A camera that follows a weapon brings it into view.
    weapon->transform.position.x = -25.0f;
    // The view moves with the camera: the stickman at -8.3 is now 16.7 units from its centre and
    // drops out.
    scene.camera().position.x = -25.0f;
    BuildDrawList(scene, list);
    EXPECT_EQ(Sprites(), std::vector<std::string>{"weapon"});
    EXPECT_FLOAT_EQ(list.cameraPosition.x, -25.0f);
}

// The canvas with order 10 is created first and still has to come last, and the sprite's order of
// 1000 must not lift it above a canvas, because world and canvas items are not sorted against each
// other.
TEST_F(FrameTest, CanvasesComeAfterTheWorldInSortingOrderThenHierarchyOrder) {
    GameObject* top = Canvas("top", 10);
    GameObject* base = Canvas("base", 0);
    Sprite("late world sprite", "world", 1000);
    GameObject* topPanel = Panel(top, "topPanel", {0.0f, 0.0f}, {100.0f, 100.0f});
    GameObject* first = Panel(base, "first", {0.0f, 0.0f}, {100.0f, 100.0f});
    GameObject* second = Panel(base, "second", {0.0f, 0.0f}, {100.0f, 100.0f});
    GameObject* nested = Panel(first, "nested", {0.0f, 0.0f}, {50.0f, 50.0f});

    BuildDrawList(scene, list);
    std::vector<const GameObject*> order;
    for (const DrawItem& item : list.items) order.push_back(item.object);
    // One sprite and four panels: the two canvas roots add no items of their own.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(list.items[0].space, DrawSpace::World);
    // order[0] is compared with itself, so this line checks the four canvas items; the world item
    // is covered by the space check above.
    EXPECT_EQ(order, (std::vector<const GameObject*>{order[0], first, nested, second, topPanel}))
        << "an object before its children, children before the next sibling";
}

// Each group multiplies into what lies below it: 0.5 for the panel, 0.5 * 0.5 = 0.25 for the inner
// panel and the button inside it. A button that is not interactable adds a factor of 0.4, which
// gives 0.1 for its own rectangle and its caption alike.
TEST_F(FrameTest, OpacityMultipliesThroughGroupsAndADisabledButtonDimsItsWholeLook) {
    GameObject* canvas = Canvas("canvas");
    GameObject* panel = Panel(canvas, "panel", {100.0f, 50.0f}, {800.0f, 600.0f});
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* inner = Panel(panel, "inner", {10.0f, 20.0f}, {400.0f, 300.0f});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* buttonObject = Panel(inner, "button", {0.0f, -100.0f}, {200.0f, 100.0f});
    Button* button = buttonObject->AddComponent<Button>();
    GameObject* caption = scene.CreateObject("caption", buttonObject);
    caption->AddComponent<RectSize>(200.0f, 40.0f);
    caption->AddComponent<Text>()->SetText("Buy");

    BuildDrawList(scene, list);
    EXPECT_FLOAT_EQ(ItemOf(panel, DrawKind::Rect)->opacity, 0.5f);
    EXPECT_FLOAT_EQ(ItemOf(inner, DrawKind::Rect)->opacity, 0.25f);
    EXPECT_FLOAT_EQ(ItemOf(buttonObject, DrawKind::Rect)->opacity, 0.25f);
    const DrawItem* innerRect = ItemOf(inner, DrawKind::Rect);
    // The panel sits at (100, 50) and the inner one at (10, 20) from there, which makes (110, 70)
    // on the canvas.
    EXPECT_FLOAT_EQ(innerRect->center.x, 110.0f) << "positions are relative to the parent's centre";
    EXPECT_FLOAT_EQ(innerRect->center.y, 70.0f);
    EXPECT_EQ(innerRect->space, DrawSpace::Canvas);

    button->interactable = false;
    BuildDrawList(scene, list);
    EXPECT_FLOAT_EQ(ItemOf(buttonObject, DrawKind::Rect)->opacity, 0.25f * 0.4f);
    EXPECT_FLOAT_EQ(ItemOf(caption, DrawKind::Text)->opacity, 0.25f * 0.4f)
        << "the caption dims with its button";

    // Zero at the outer group makes every product below it zero, and such items are left out
    // rather than listed with opacity 0.
    panel->GetComponent<CanvasGroup>()->alpha = 0.0f;
    BuildDrawList(scene, list);
    EXPECT_TRUE(list.items.empty()) << "a faded-out group draws nothing";
}

TEST_F(FrameTest, APressedButtonShrinksWithItsChildrenAndAHoveredOneLightens) {
    GameObject* canvas = Canvas("canvas");
    GameObject* buttonObject = Panel(canvas, "button", {0.0f, 0.0f}, {200.0f, 100.0f}, "#2f80ed");
    Button* button = buttonObject->AddComponent<Button>();
    GameObject* icon = Panel(buttonObject, "icon", {50.0f, 0.0f}, {40.0f, 40.0f});

    BuildDrawList(scene, list);
    // Copied, not held by reference, because the rebuilds below replace the items.
    const Color normal = ItemOf(buttonObject, DrawKind::Rect)->color;
    button->hovered = true;
    BuildDrawList(scene, list);
    const Color hovered = ItemOf(buttonObject, DrawKind::Rect)->color;
    EXPECT_GT(hovered.r, normal.r);
    EXPECT_GT(hovered.g, normal.g);
    // The button is still hovered here, so the pressed look has to win: its blue falls below the
    // normal one.
    button->pressed = true;
    BuildDrawList(scene, list);
    const DrawItem* face = ItemOf(buttonObject, DrawKind::Rect);
    EXPECT_LT(face->color.b, normal.b);
    EXPECT_FLOAT_EQ(face->size.x, 200.0f * kPressedScale);
    const DrawItem* iconItem = ItemOf(icon, DrawKind::Rect);
    // The icon's offset shrinks as well as its size; if only the size did, the icon would drift
    // outwards relative to the button's face.
    EXPECT_FLOAT_EQ(iconItem->center.x, 50.0f * kPressedScale)
        << "children shrink towards the button's centre";
    EXPECT_FLOAT_EQ(iconItem->size.x, 40.0f * kPressedScale);
}

// Each step changes one thing and compares with the digest before it. The two texts have the same
// length, as do the two picture names, so a digest built from lengths alone would miss both
// changes.
TEST_F(FrameTest, TheDigestFollowsTheLookAndNothingElse) {
    GameObject* canvas = Canvas("canvas");
    GameObject* label = scene.CreateObject("label", canvas);
    label->AddComponent<RectSize>(400.0f, 80.0f);
    Text* text = label->AddComponent<Text>();
    text->SetText("$1.00");
    GameObject* world = Sprite("stickman", "stickman_0_fall", 0);

    BuildDrawList(scene, list);
    const uint64_t first = list.Digest();
    BuildDrawList(scene, list);
    EXPECT_EQ(list.Digest(), first) << "an unchanged scene gives the same digest";

    text->SetText("$2.00");
    BuildDrawList(scene, list);
    const uint64_t second = list.Digest();
    EXPECT_NE(second, first);

    // Same length, other picture: names are hashed by their content.
    world->GetComponent<SpriteRenderer>()->sprite = "stickman_0_land";
    BuildDrawList(scene, list);
    const uint64_t third = list.Digest();
    EXPECT_NE(third, second);

    // Even a hundredth of a unit has to change the digest, as the sprite is in view; the same kind
    // of move off-screen does not.
    world->transform.position.x += 0.01f;
    BuildDrawList(scene, list);
    EXPECT_NE(list.Digest(), third);
}

// The scene mixes sprites in three sorting orders, buttons, coloured text, an input field and a
// slider, so that sorting and the different widgets all run while allocations are counted.
TEST_F(FrameTest, ASteadyFrameAllocatesNothing) {
    for (int i = 0; i < 40; ++i) Sprite("s" + std::to_string(i), "weapon_0", i % 3);
    GameObject* canvas = Canvas("canvas");
    for (int i = 0; i < 20; ++i) {
        GameObject* panel = Panel(canvas, "p" + std::to_string(i), {0.0f, 0.0f}, {100.0f, 100.0f});
        panel->AddComponent<Button>();
        GameObject* label = scene.CreateObject("l", panel);
        label->AddComponent<RectSize>(100.0f, 40.0f);
        label->AddComponent<Text>()->SetText("<color=red>$</color>" + std::to_string(i));
    }
    GameObject* field = scene.CreateObject("field", canvas);
    field->AddComponent<RectSize>(300.0f, 80.0f);
    field->AddComponent<InputField>()->SetText("name");
    field->AddComponent<Slider>();
    // The builds before counting starts let reused storage grow to the size this scene needs; only
    // the steady state has to be free of allocations.
    BuildDrawList(scene, list);
    BuildDrawList(scene, list);
    const size_t items = list.items.size();
    testsupport::StartCountingAllocations();
    BuildDrawList(scene, list);
    const uint64_t digest = list.Digest();
    // Counting stops before the other checks, so it covers just the third build and its digest.
    EXPECT_EQ(testsupport::StopCountingAllocations(), 0u);
    // The same number of items shows that the build did not get by without allocating by leaving
    // something out.
    EXPECT_EQ(list.items.size(), items);
    EXPECT_NE(digest, 0u);
}

TEST(Letterbox, FitsTheCanvasAndMapsPointsBothWays) {
    // An output size in pixels, then the box expected inside it: its left and top edges, width and
    // height.
    struct Case {
        int width, height;
        float x, y, w, h;
    };
    // The canvas is 16:9. For 1000 x 1000 the height is 1000 * 9 / 16 = 562.5, rounded to 563, and
    // the bar above is (1000 - 563) / 2 = 218.5, cut to 218. For 2560 x 1080 the width is 1920,
    // leaving 320 on each side.
    const Case cases[] = {
        {1920, 1080, 0, 0, 1920, 1080},
        {1280, 720, 0, 0, 1280, 720},
        {1000, 1000, 0, 218, 1000, 563},   // bars above and below
        {2560, 1080, 320, 0, 1920, 1080},  // bars on the sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Letterbox box = Letterbox::Fit(c.width, c.height);
        EXPECT_FLOAT_EQ(box.x, c.x);
        EXPECT_FLOAT_EQ(box.y, c.y);
        EXPECT_FLOAT_EQ(box.width, c.w);
        EXPECT_FLOAT_EQ(box.height, c.h);
        // The canvas has its origin in the middle, so the centre of the box maps to (0, 0)
        // whatever bars surround it.
        const Vec2 centre = box.ToCanvas({box.x + box.width * 0.5f, box.y + box.height * 0.5f});
        EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
        const Vec2 topRight = box.ToCanvas({box.x + box.width, box.y});
        // Within a pixel: the box is rounded to whole pixels.
        EXPECT_NEAR(topRight.x, 960.0f, 2.0f);
        EXPECT_NEAR(topRight.y, 540.0f, 2.0f) << "y points up on the canvas";
        // In the last two cases this point lies in a bar, above y = 218 or left of x = 320, so the
        // mapping must carry on outside the box without clamping for the way back to match.
        const Vec2 back = box.ToOutput(box.ToCanvas({123.0f, 77.0f}));
        EXPECT_NEAR(back.x, 123.0f, 1e-3f);
        EXPECT_NEAR(back.y, 77.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace engine
