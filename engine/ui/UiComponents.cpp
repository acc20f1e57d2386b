/*
 * Ties the names used in screen files to the members of the interface components. Each chain adds
 * one component type, then its plain fields by member pointer, its computed values as a getter and
 * setter pair, and its events. The strings are part of the file format: a member can be renamed in
 * C++ without touching the files, but changing a string breaks the files that use it. Registration
 * has to come before a ScreenLoader builds screens with these types.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/Registry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Add<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    registry.Add<RectSize>("RectSize").Field("width", &RectSize::width).Field("height", &RectSize::height);
    registry.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("bold", &Text::bold)
        .Field("align", &Text::align, {"left", "center", "right"})
        .Field("shadow", &Text::shadow)
        .Field("markupSizeUnit", &Text::markupSizeUnit)
        .Field("minPixelSize", &Text::minPixelSize);
    registry.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("shadow", &Image::shadow)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("raycastTarget", &Image::raycastTarget);
    // The hovered and pressed flags are left out: UiSystem sets them from the pointer while the
    // scene runs.
    registry.Add<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("clickOnPress", &Button::clickOnPress)
        .Field("disabledOpacity", &Button::disabledOpacity)
        .Event("onClick", &Button::onClick);
    registry.Add<CanvasGroup>("CanvasGroup").Field("alpha", &CanvasGroup::alpha);
    // The value goes through SetValue rather than a member pointer, and with Notify::No, so
    // writing it from data does not call the onValueChanged listeners.
    registry.Add<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("interactable", &Slider::interactable)
        .Property(
            "value", [](const Slider& slider) { return slider.value(); },
            [](Slider& slider, float value) { slider.SetValue(value, Notify::No); })
        .Event("onValueChanged", &Slider::onValueChanged);
    registry.Add<Toggle>("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Property(
            "isOn", [](const Toggle& toggle) { return toggle.isOn(); },
            [](Toggle& toggle, bool on) { toggle.SetIsOn(on, Notify::No); })
        .Event("onValueChanged", &Toggle::onValueChanged);
    // The focused flag is not offered to data, since UiSystem::SetFocus keeps it in step with the
    // one field that holds the focus.
    registry.Add<InputField>("InputField")
        .Field("text", &InputField::text)
        .Property(
            "characterLimit",
            [](const InputField& field) {
                // The member is a size_t but data sees an int32_t, so a larger limit reads back as
                // 2147483647 instead of wrapping to a negative number.
                return static_cast<int32_t>(std::min<size_t>(field.characterLimit, INT32_MAX));
            },
            [](InputField& field, int32_t limit) {
                // Negative limits become 0 before the cast; -1 cast directly would turn into the
                // largest size_t.
                field.characterLimit = static_cast<size_t>(std::max(0, limit));
            })
        .Field("interactable", &InputField::interactable)
        .Field("readOnly", &InputField::readOnly)
        .Field("fontSize", &InputField::fontSize)
        .Field("textColor", &InputField::textColor)
        .Event("onValueChanged", &InputField::onValueChanged)
        .Event("onSubmit", &InputField::onSubmit)
        .Event("onEndEdit", &InputField::onEndEdit);
    registry.Add<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("stretchWidth", &VerticalLayoutGroup::stretchWidth)
        .Field("paddingLeft", &VerticalLayoutGroup::paddingLeft)
        .Field("paddingRight", &VerticalLayoutGroup::paddingRight)
        .Field("paddingTop", &VerticalLayoutGroup::paddingTop)
        .Field("paddingBottom", &VerticalLayoutGroup::paddingBottom)
        .Field("fitHeight", &VerticalLayoutGroup::fitHeight);
    registry.Add<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("columns", &GridLayoutGroup::columns)
        .Field("cells", &GridLayoutGroup::cells)
        .Field("trailing", &GridLayoutGroup::trailing)
        .Field("trailingOffset", &GridLayoutGroup::trailingOffset)
        .Field("paddingLeft", &GridLayoutGroup::paddingLeft)
        .Field("paddingRight", &GridLayoutGroup::paddingRight)
        .Field("paddingTop", &GridLayoutGroup::paddingTop)
        .Field("paddingBottom", &GridLayoutGroup::paddingBottom)
        .Field("fitHeight", &GridLayoutGroup::fitHeight);
    // Has no fields here, so data can attach it but has nothing to set on it.
    registry.Add<LayoutElement>("LayoutElement");
    // SetOffset clamps against the content and box sizes of that moment. An offset written while
    // content is still unset, or no larger than the view, therefore ends up as 0, so content,
    // sizes and the two direction flags need to be in place first.
    registry.Add<ScrollView>("ScrollView")
        .Field("content", &ScrollView::content)
        .Field("vertical", &ScrollView::vertical)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("wheelStep", &ScrollView::wheelStep)
        .Field("keyStep", &ScrollView::keyStep)
        .Property(
            "offset", [](const ScrollView& view) { return view.offset(); },
            [](ScrollView& view, Vec2 offset) { view.SetOffset(offset, Notify::No); });
}

}  // namespace engine
