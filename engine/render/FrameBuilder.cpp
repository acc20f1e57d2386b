/*
 * Fills a draw list from a scene in two passes that share one Builder. The world pass walks the
 * object tree, composes each transform from its parent's, drops what lies outside the camera's
 * view and then sorts the items. The canvas pass appends interface items behind them, breaking
 * each widget down into rects, sprites and texts. Both passes number their items from one running
 * sequence. Items keep pointers to sprite names and text runs instead of copies, so the list
 * depends on the scene's components staying in place.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasLayout.h"

namespace engine {
namespace {

// The canvas is 16:9 and the camera shows 2 × orthographicSize of height, so the view's half width
// is this many times its half height.
constexpr float kViewAspect = 16.0f / 9.0f;

const Color kSliderTrack = Color::Hex("#d9d3c5");
const Color kAccent = Color::Hex("#2f80ed");
const Color kKnob = Color::Hex("#ffffff");
const Color kToggleOff = Color::Hex("#c9c3b6");
const Color kFieldBorder = Color::Hex("#d0cabd");
const Color kFieldFill = Color::Hex("#ffffff");

// Moves the three colour channels part of the way and keeps the alpha of the first colour, so a
// tint cannot change transparency. A channel of 0.5 mixed toward 1 by 0.12 becomes 0.56.
Color Mix(Color color, Color toward, float amount) {
    return {color.r + (toward.r - color.r) * amount, color.g + (toward.g - color.g) * amount,
            color.b + (toward.b - color.b) * amount, color.a};
}

// The transform composed from the root down to one object. Roots are given the default one, which
// moves, turns and scales nothing.
struct WorldFrame {
    Vec2 position{};
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
};

// Lives for one frame: the view rectangle and the caret's blink phase are taken once in the
// constructor, so all items of the frame are judged by the same camera and clock.
class Builder {
  public:
    Builder(Scene& scene, DrawList& list) : scene_(scene), list_(list) {
        const Camera& camera = scene.camera();
        viewCenter_ = {camera.position.x, camera.position.y};
        // An orthographic size of 5 gives half extents of about 8.89 by 5 world units.
        viewHalf_ = {camera.orthographicSize * kViewAspect, camera.orthographicSize};
        // On for the first half of each second: a realtime of 3.2 shows the caret, 3.7 hides it.
        blinkOn_ = std::fmod(scene.time().realtime, 1.0) < 0.5;
    }

    // Has to run before Canvases(): the sort spans the whole item list and would mix interface
    // items in among the world's. The upcoming list is left in hierarchy order.
    void World() {
        for (const auto& root : scene_.roots()) WorldNode(*root, WorldFrame{});
        // Sorting order, then hierarchy order: the sequence makes the order total, so the in-place
        // (allocation-free) sort gives the same result as a stable one.
        std::sort(list_.items.begin(), list_.items.end(), [](const DrawItem& a, const DrawItem& b) {
            return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                    : a.sequence < b.sequence;
        });
    }

    void Canvases(std::vector<GameObject*>& canvases) {
        CollectCanvases(scene_, canvases);
        for (GameObject* canvas : canvases) {
            // The result is used without a check, so each collected object must carry a Canvas.
            // The order is remembered here because CanvasItem stamps it on the items that the walk
            // below creates.
            canvasOrder_ = canvas->GetComponent<Canvas>()->sortingOrder;
            WalkCanvas(*canvas, [this](const CanvasNode& node, Vec2& childCenter, Vec2& childScale) {
                CanvasObject(node, childCenter, childScale);
            });
        }
    }

  private:
    // Visits an object before its children, so the sequence numbers handed out on the way follow
    // the hierarchy. An inactive or destroyed object cuts off its whole subtree.
    void WorldNode(GameObject& object, const WorldFrame& parent) {
        if (!object.activeSelf() || object.IsDestroyed()) return;
        WorldFrame frame;
        const float radians = parent.rotation * std::numbers::pi_v<float> / 180.0f;
        // The local position is scaled by the parent, then turned by the parent's rotation, then
        // added to the parent's position. With a parent at (10, 0), turned 90 degrees and scaled
        // by 2, a child at (1, 0) gets lx = 2 and ends up at (10, 2).
        const float lx = object.transform.position.x * parent.scale.x;
        const float ly = object.transform.position.y * parent.scale.y;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        frame.position = {parent.position.x + lx * c - ly * s, parent.position.y + lx * s + ly * c};
        frame.rotation = parent.rotation + object.transform.rotation;
        frame.scale = {parent.scale.x * object.transform.scale.x, parent.scale.y * object.transform.scale.y};

        bool isCanvas = false;
        for (const auto& component : object.components()) {
            Component* c2 = component.get();
            // The exact dynamic type is compared, so a class derived from one of these renderers
            // would not be drawn by this loop.
            const std::type_info& type = typeid(*c2);
            if (type == typeid(Canvas)) {
                // Only noted here, not acted on, so that renderers on the canvas object itself are
                // still drawn whatever the component order.
                isCanvas = true;
            } else if (type == typeid(SpriteRenderer)) {
                Sprite(object, *static_cast<SpriteRenderer*>(c2), frame);
            } else if (type == typeid(RectRenderer)) {
                FlatRect(object, *static_cast<RectRenderer*>(c2), frame);
            }
        }
        // Interface trees are drawn after the world, by Canvases().
        if (isCanvas) return;
        for (const auto& child : object.children()) WorldNode(*child, frame);
    }

    // False (and the sequence still advances) when a box of this size at `center` lies outside the
    // view whichever way it is turned.
    bool InView(Vec2 center, Vec2 size) {
        // A box rotated any way fits in the circle through its corners.
        const float reach = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
        // A 6 by 8 box has a reach of 5; with a half width of 8.89 it is dropped once its centre
        // is more than 13.89 to either side of the view's centre.
        if (std::abs(center.x - viewCenter_.x) > viewHalf_.x + reach ||
            std::abs(center.y - viewCenter_.y) > viewHalf_.y + reach) {
            // A culled item uses up its number too, so the items after it keep theirs when it
            // enters or leaves the view.
            ++sequence_;
            return false;
        }
        return true;
    }

    // Adds one picture to the items, or to the upcoming list when the renderer is hidden but
    // flagged as upcoming. The parallax factor is the share of the camera's position added to the
    // object's: with 0 it stays put in the world, with 1 it keeps its place on screen.
    void Sprite(const GameObject& object, const SpriteRenderer& renderer, const WorldFrame& frame) {
        const bool upcoming = !renderer.visible && renderer.upcoming;
        if ((!renderer.visible && !upcoming) || renderer.sprite.empty() || renderer.color.a <= 0.0f) return;
        // Sizes are made positive here; the sign of the horizontal one is recovered below as a
        // flip.
        const Vec2 size{std::abs(renderer.size.x * frame.scale.x), std::abs(renderer.size.y * frame.scale.y)};
        if (size.x <= 0.0f || size.y <= 0.0f) return;
        // A parallax layer is placed with this frame's camera.
        const Vec2 base{frame.position.x + viewCenter_.x * renderer.parallax.x,
                        frame.position.y + viewCenter_.y * renderer.parallax.y};
        // Tested before the view check, because a marker matters just when its object is out of
        // view.
        if (renderer.edgeMarker && !upcoming) {
            EdgeMarker(object, renderer, frame, size);
            return;
        }
        // Upcoming pictures skip the view check, since they are listed for preparation and not for
        // this frame.
        if (!upcoming && !InView(base, size)) return;
        DrawItem& item = upcoming ? list_.upcoming.emplace_back() : list_.items.emplace_back();
        item.kind = DrawKind::Sprite;
        item.space = DrawSpace::World;
        item.center = base;
        item.size = size;
        item.rotation = frame.rotation;
        // Two mirrorings cancel out: flipX set together with a negative horizontal scale gives an
        // unflipped picture.
        item.flipX = renderer.flipX != (renderer.size.x * frame.scale.x < 0.0f);
        item.color = renderer.color;
        item.sprite = &renderer.sprite;
        item.sortingOrder = renderer.sortingOrder;
        item.sequence = sequence_++;
        item.object = &object;
    }

    // Draws a sprite at the border of the view in place of an object whose centre is outside it.
    // While the centre is inside, nothing is added and only the sequence advances.
    void EdgeMarker(const GameObject& object, const SpriteRenderer& renderer, const WorldFrame& frame,
                    Vec2 size) {
        const Vec2 offset{frame.position.x - viewCenter_.x, frame.position.y - viewCenter_.y};
        if (std::abs(offset.x) <= viewHalf_.x && std::abs(offset.y) <= viewHalf_.y) {
            ++sequence_;
            return;
        }
        // Along the line from the view's centre to the object, as far as the inset edge allows.
        const float reachX = std::max(0.0f, viewHalf_.x - renderer.edgeInset);
        const float reachY = std::max(0.0f, viewHalf_.y - renderer.edgeInset);
        // Each scale is the fraction of the offset at which that axis meets the inset edge. With
        // reaches of 7.89 and 4 and an offset of (20, 5) they are about 0.39 and 0.8; the smaller
        // one wins and puts the marker at about (7.89, 1.97) from the centre. An offset of zero
        // never meets its edge, so the large constant avoids a division by zero and leaves the
        // choice to the other axis.
        const float scaleX = offset.x != 0.0f ? reachX / std::abs(offset.x) : 1e9f;
        const float scaleY = offset.y != 0.0f ? reachY / std::abs(offset.y) : 1e9f;
        // The limit of 1 keeps the marker from going past the object, which a negative inset would
        // otherwise allow.
        const float along = std::min({1.0f, scaleX, scaleY});
        DrawItem& item = list_.items.emplace_back();
        item.kind = DrawKind::Sprite;
        item.space = DrawSpace::World;
        item.center = {viewCenter_.x + offset.x * along, viewCenter_.y + offset.y * along};
        item.size = size;
        // Pointing markers turn their x axis toward the object: one straight above the view's
        // centre gives 90 degrees.
        item.rotation = renderer.edgePointing
                            ? std::atan2(offset.y, offset.x) * 180.0f / std::numbers::pi_v<float>
                            : frame.rotation;
        item.flipX = renderer.flipX;
        item.color = renderer.color;
        item.sprite = &renderer.sprite;
        item.sortingOrder = renderer.sortingOrder;
        item.sequence = sequence_++;
        item.object = &object;
    }

    void FlatRect(const GameObject& object, const RectRenderer& renderer, const WorldFrame& frame) {
        if (!renderer.visible || renderer.color.a <= 0.0f) return;
        const Vec2 size{std::abs(renderer.size.x * frame.scale.x), std::abs(renderer.size.y * frame.scale.y)};
        // The view check comes last, so a rect without area returns before it can use up a
        // sequence number.
        if (size.x <= 0.0f || size.y <= 0.0f || !InView(frame.position, size)) return;
        DrawItem& item = list_.items.emplace_back();
        item.kind = DrawKind::Rect;
        item.space = DrawSpace::World;
        item.center = frame.position;
        item.size = size;
        item.color = renderer.color;
        item.sortingOrder = renderer.sortingOrder;
        item.sequence = sequence_++;
        item.object = &object;
    }

    // Appends an item with the fields that all canvas kinds share; the caller fills in the rest.
    // The reference holds only until the next item is appended, since the vector may then move its
    // contents.
    DrawItem& CanvasItem(DrawKind kind, const CanvasNode& node) {
        DrawItem& item = list_.items.emplace_back();
        item.kind = kind;
        item.space = DrawSpace::Canvas;
        item.opacity = node.opacity;
        item.sortingOrder = canvasOrder_;
        item.sequence = sequence_++;
        item.object = node.object;
        item.clipped = node.clipped;
        item.clipMin = node.clipMin;
        item.clipMax = node.clipMax;
        return item;
    }

    // Adds nothing for an empty or fully transparent panel, so callers may pass computed sizes
    // that have shrunk to zero or below.
    void Panel(const CanvasNode& node, Vec2 center, Vec2 size, Color color, float radius, bool shadow) {
        if (size.x <= 0.0f || size.y <= 0.0f || color.a <= 0.0f) return;
        DrawItem& item = CanvasItem(DrawKind::Rect, node);
        item.center = center;
        item.size = size;
        item.color = color;
        // A radius above half the shorter side is cut back: a 200 by 40 panel asked for 30 gets
        // 20, which makes its ends half circles.
        item.cornerRadius = std::min(radius, 0.5f * std::min(size.x, size.y));
        // The lowest quality level draws panels without their shadows.
        item.shadow = shadow && scene_.qualityLevel > 0;
    }

    // Keeps the address of the runs, so they must belong to a component and not be a temporary.
    // Without runs no item is added, and callers that go on to change the last item have to test
    // for that first.
    void Label(const CanvasNode& node, Vec2 center, Vec2 size, const std::vector<TextRun>& runs,
               uint64_t revision, Color color, TextAlign align, float fontScale, bool shadow) {
        if (runs.empty()) return;
        DrawItem& item = CanvasItem(DrawKind::Text, node);
        item.center = center;
        item.size = size;
        item.color = color;
        item.runs = &runs;
        item.textRevision = revision;
        item.align = align;
        item.fontScale = fontScale;
        item.shadow = shadow;
    }

    // Draws the widgets of one object from back to front: image, slider, toggle, input field, then
    // text on top. A button's state is worked out first because it changes the size and tint of
    // what follows.
    void CanvasObject(const CanvasNode& node, Vec2& /*childCenter*/, Vec2& childScale) {
        const ObjectWidgets& w = node.widgets;
        float look = 1.0f;
        Color tint{1.0f, 1.0f, 1.0f, 1.0f};
        float tintAmount = 0.0f;
        if (w.button != nullptr && w.button->interactable && node.controlInteractable) {
            // Pressed is tested before hovered, so a button that is both gets the pressed look.
            if (w.button->pressed) {
                look = kPressedScale;
                tint = Color{0.0f, 0.0f, 0.0f, 1.0f};
                tintAmount = kPressedDarken;
            } else if (w.button->hovered) {
                tint = Color{1.0f, 1.0f, 1.0f, 1.0f};
                tintAmount = kHoverLighten;
            }
            // Passing the shrink on to the children makes a label inside a pressed button shrink
            // along with it.
            childScale = {childScale.x * look, childScale.y * look};
        }
        const Vec2 size{node.size.x * look, node.size.y * look};
        // Corner radii and border widths are single numbers, so under uneven scaling they follow
        // the smaller axis.
        const float scale = std::min(std::abs(node.scale.x), std::abs(node.scale.y)) * look;

        if (w.image != nullptr && size.x > 0.0f && size.y > 0.0f) {
            const Image& image = *w.image;
            const Color color = tintAmount > 0.0f ? Mix(image.color, tint, tintAmount) : image.color;
            if (image.sprite.empty()) {
                Panel(node, node.center, size, color, image.cornerRadius * scale, image.shadow);
            } else if (color.a > 0.0f) {
                DrawItem& item = CanvasItem(DrawKind::Sprite, node);
                item.center = node.center;
                item.size = size;
                item.color = color;
                item.sprite = &image.sprite;
                item.preserveAspect = image.preserveAspect;
            }
        }
        if (w.slider != nullptr) SliderShapes(node, *w.slider, scale);
        if (w.toggle != nullptr) ToggleShapes(node, *w.toggle);
        if (w.inputField != nullptr) FieldShapes(node, *w.inputField, scale);
        if (w.text != nullptr) {
            const Text& text = *w.text;
            Label(node, node.center, size, text.Runs(), text.Revision(), text.color, text.align,
                  std::abs(node.scale.y) * look, text.shadow);
            // The same test as in Label, so the last item is sure to be the text just added and
            // not an earlier shape.
            if (!text.Runs().empty()) list_.items.back().minPixelSize = text.minPixelSize;
        }
    }

    // Builds a slider from a track, a filled part and a knob. In a 200 by 40 box at scale 1 the
    // knob is 36 wide and the track 164 by 8.8. At a quarter of the range the fill is 41 long and
    // the knob's centre lies 41 left of the middle.
    void SliderShapes(const CanvasNode& node, const Slider& slider, float scale) {
        const Vec2 box = node.size;
        if (box.x <= 0.0f || box.y <= 0.0f) return;
        const float knob = std::min(box.y * 0.9f, box.x * 0.5f);
        // The track is shorter than the box by one knob, so at either end of the range the knob's
        // edge meets the box's edge and does not stick out.
        const float trackWidth = std::max(0.0f, box.x - knob);
        const float trackHeight = std::max(6.0f * scale, box.y * 0.22f);
        const float span = slider.maxValue - slider.minValue;
        // An empty range shows the knob at the left end instead of dividing by zero. A value
        // outside the range is held at the nearer end.
        const float fraction =
            span != 0.0f ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
        const float left = node.center.x - trackWidth * 0.5f;
        Panel(node, node.center, {trackWidth, trackHeight}, kSliderTrack, trackHeight * 0.5f, false);
        const float filled = trackWidth * fraction;
        // A fill of half a unit or less is left out; the knob covers that spot anyway.
        if (filled > 0.5f) {
            Panel(node, {left + filled * 0.5f, node.center.y}, {filled, trackHeight}, kAccent,
                  trackHeight * 0.5f, false);
        }
        Panel(node, {left + filled, node.center.y}, {knob, knob}, kKnob, knob * 0.5f, true);
    }

    void ToggleShapes(const CanvasNode& node, const Toggle& toggle) {
        const Vec2 box = node.size;
        if (box.x <= 0.0f || box.y <= 0.0f) return;
        // A switch at the right end of the box; a label beside it is the toggle's own child.
        const float height = box.y * 0.8f;
        const float width = std::min(box.x, height * 1.8f);
        // In a 300 by 50 box the switch is 72 by 40, and its centre lies 150 - 36 = 114 right of
        // the box's centre.
        const Vec2 center{node.center.x + box.x * 0.5f - width * 0.5f, node.center.y};
        Panel(node, center, {width, height}, toggle.isOn() ? kAccent : kToggleOff, height * 0.5f, false);
        const float knob = height * 0.8f;
        // Half the difference between width and height leaves the same gap beside the knob as
        // above it: for a 72 by 40 switch the travel is 16 and the 32 wide knob stops 4 short of
        // the end.
        const float travel = (width - height) * 0.5f;
        Panel(node, {center.x + (toggle.isOn() ? travel : -travel), center.y}, {knob, knob}, kKnob,
              knob * 0.5f, true);
    }

    void FieldShapes(const CanvasNode& node, const InputField& field, float scale) {
        const Vec2 box = node.size;
        if (box.x <= 0.0f || box.y <= 0.0f) return;
        const float border = 3.0f * scale;
        const float radius = std::min(14.0f * scale, box.y * 0.5f);
        // The border is a full panel with the fill laid over it, inset on each side. At scale 1 a
        // 400 by 60 field gets a 394 by 54 fill, and its radius of 14 drops to 11 so that both
        // curves share a centre.
        Panel(node, node.center, box, field.focused ? kAccent : kFieldBorder, radius, false);
        Panel(node, node.center, {box.x - 2.0f * border, box.y - 2.0f * border}, kFieldFill,
              std::max(0.0f, radius - border), false);
        // The runs and the revision have to be asked for with the same flag; otherwise the digest
        // could miss the caret appearing or vanishing.
        const bool caret = field.focused && blinkOn_;
        const float padding = 20.0f * scale;
        Label(node, node.center, {std::max(0.0f, box.x - 2.0f * padding), box.y}, field.Runs(caret),
              field.Revision(caret), field.textColor, TextAlign::Left, std::abs(node.scale.y), false);
        // A text longer than the field (an export of the whole game) stays inside its box.
        if (!field.Runs(caret).empty()) {
            DrawItem& label = list_.items.back();
            const Vec2 low{node.center.x - box.x * 0.5f + border, node.center.y - box.y * 0.5f + border};
            const Vec2 high{node.center.x + box.x * 0.5f - border, node.center.y + box.y * 0.5f - border};
            // Inside a scroll view the field's box is intersected with the clip already set, so
            // the text cannot show beyond either one.
            if (label.clipped) {
                label.clipMin = {std::max(label.clipMin.x, low.x), std::max(label.clipMin.y, low.y)};
                label.clipMax = {std::min(label.clipMax.x, high.x), std::min(label.clipMax.y, high.y)};
            } else {
                label.clipped = true;
                label.clipMin = low;
                label.clipMax = high;
            }
        }
    }

    Scene& scene_;
    DrawList& list_;
    Vec2 viewCenter_{};
    Vec2 viewHalf_{};
    bool blinkOn_ = true;
    uint32_t sequence_ = 0;
    int32_t canvasOrder_ = 0;
};

}  // namespace

void BuildDrawList(Scene& scene, DrawList& list) {
    // Reused between frames so that the canvas list costs nothing once it has its size.
    thread_local std::vector<GameObject*> canvases;
    // Empties the list but keeps the vectors' capacity, and drops last frame's pointers into the
    // scene before new ones are added.
    list.Clear();
    const Camera& camera = scene.camera();
    list.cameraPosition = camera.position;
    list.cameraOrthographicSize = camera.orthographicSize;
    list.clearColor = camera.backgroundColor;
    list.letterboxColor = camera.letterboxColor;
    list.letterboxFloorColor = camera.letterboxFloorColor;
    Builder builder(scene, list);
    builder.World();
    builder.Canvases(canvases);
}

}  // namespace engine
