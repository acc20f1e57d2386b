#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Listeners.h"
#include "engine/core/Math.h"

namespace engine {

// Interface widgets. Interface objects live under an object carrying a Canvas; their transform
// position is in canvas reference pixels relative to the parent's centre (the canvas is 1920x1080,
// origin at its centre, y up), and a RectSize gives their box. Every widget event is a list of
// listeners (Listeners.h) that code adds to and content/ui files bind; a widget with a value passes
// it to its listeners.

// Marks the root of the interface tree. `sortingOrder` orders several canvases (higher on top).
class Canvas final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    int sortingOrder = 0;
};

// The box of an interface object, centred on its position.
class RectSize final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    RectSize() = default;
    RectSize(float w, float h) : width(w), height(h) {}
    float width = 100.0f;
    float height = 100.0f;
};

enum class TextAlign { Left, Center, Right };

// One piece of a label after its rich-text tags are applied.
struct TextRun {
    std::string text;
    Color color;
    float fontSize = 32.0f;
    bool bold = false;
};

// A label. Its text may carry the rich-text tags <color=name>, <color='name'>, <color=#rrggbb>,
// <size=N>, <size='N'>, <b> and their closing tags; the runs are parsed again only when the text
// changes, so a label whose text stays the same costs nothing per frame.
//
// Sizes are in canvas reference pixels (the 1920x1080 canvas; a window scales them with it), both
// `fontSize` and a `<size=N>` tag, which sets N times `markupSizeUnit` pixels: a label whose texts
// come with small sizes written for a smaller unit (a gain's "<size='10'>/s") reads well with a
// unit of 2. `minPixelSize` is the smallest size in output pixels a renderer draws any run of the
// label at, so that a small window keeps it legible (0: none).
class Text final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    std::string text;
    float fontSize = 32.0f;
    Color color = Color::Hex("#2b2b2e");
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool shadow = false;
    float markupSizeUnit = 1.0f;
    float minPixelSize = 0.0f;

    // Sets the text; a no-op when it is unchanged.
    void SetText(std::string_view value) {
        if (text != value) text.assign(value.data(), value.size());
    }
    // The runs of the current text (cached until text, size, colour or weight change).
    const std::vector<TextRun>& Runs() const;
    // Changes whenever the runs change, and is never shared by two labels (the numbers come from one
    // process-wide counter), so renderers can key their caches on it alone.
    uint64_t Revision() const {
        Runs();
        return revision_;
    }

  private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable float parsedSize_ = -1.0f;
    mutable Color parsedColor_{};
    mutable bool parsedBold_ = false;
    mutable float parsedUnit_ = 1.0f;
    mutable uint64_t revision_ = 0;
};

// Parses rich text into runs starting from the given base style. Unknown tags are kept as text.
// `sizeUnit` multiplies the sizes of <size=N> tags (see Text::markupSizeUnit).
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base, float sizeUnit = 1.0f);
// A named colour of the rich-text tags ("red", "yellow", "white", ...) or #rrggbb.
bool ParseColorName(std::string_view name, Color& out);

// A picture from content/sprites by name, or a flat rounded panel when `sprite` is empty.
class Image final : public Component {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    std::string sprite;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;
    bool shadow = false;
    bool preserveAspect = true;
    bool raycastTarget = true;
};

// The base of every control the pointer can work (Button, Toggle, Slider, InputField): whether it
// takes input is this one property. A control that is not interactable lets the pointer through
// and is drawn dimmed, with everything under it.
class Selectable : public Component {
  public:
    bool interactable = true;
    // The opacity the control and everything under it are drawn with while it is not interactable.
    // A control that shows why it cannot be used in a look of its own (a shop card's lock and price
    // colour) keeps 1, so that its texts stay as readable as ever.
    float disabledOpacity = 0.4f;

  protected:
    Selectable() = default;
};

// A clickable control. Clicks reach the topmost visible, interactable button under the pointer.
class Button final : public Selectable {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    // Clicks when the pointer goes down on it rather than when it is released there: for controls
    // whose moment matters, such as a shield raised against a weapon in flight.
    bool clickOnPress = false;
    Listeners<> onClick;

    void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
    // Runs the listeners, as a click does; ignored while not interactable or hidden.
    bool Click();

    // The look the renderer picks; set by the interface's pointer handling.
    bool hovered = false;
    bool pressed = false;
};

enum class Notify { No, Yes };

// A horizontal slider between minValue and maxValue.
class Slider final : public Selectable {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Listeners<float> onValueChanged;  // the new value, after every change (a drag changes it often)

    float value() const { return value_; }
    void SetValue(float v, Notify notify = Notify::Yes);

  private:
    float value_ = 0.0f;
};

// An on/off switch.
class Toggle final : public Selectable {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    Listeners<bool> onValueChanged;                        // the new state

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, Notify notify = Notify::Yes);
    void Flip() { SetIsOn(!isOn_); }

  private:
    bool isOn_ = false;
};

// A one-line text entry. A pointer-down on it gives it the focus (UiSystem); while focused it takes
// the typed text, Backspace removes the last character and Enter ends the edit. The listeners receive
// the field's text: onValueChanged after every change, onSubmit when Enter ends the edit, onEndEdit
// whenever the edit ends (Enter, Escape, or the focus going elsewhere), after onSubmit.
class InputField final : public Selectable {
  public:
    bool HasFrameHooks() const override { return false; }  // no Start, FixedUpdate or Update
    std::string text;
    size_t characterLimit = 0;  // in characters (UTF-8 code points); 0: no limit
    bool focused = false;
    // The player can focus the field and copy its text, but not change it (an export to copy out).
    bool readOnly = false;
    float fontSize = 36.0f;
    Color textColor = Color::Hex("#2b2b2e");
    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onSubmit;
    Listeners<const std::string&> onEndEdit;

    // Replaces the text, cut to characterLimit characters.
    void SetText(std::string value, Notify notify = Notify::Yes);
    // Appends typed text within characterLimit; removes the last character.
    void Append(std::string_view typed, Notify notify = Notify::Yes);
    void Backspace(Notify notify = Notify::Yes);

    // The text as one plain run (no rich-text tags: a player may type '<'), with a caret at its end
    // when asked; each variant is cached and keyed like Text::Revision.
    const std::vector<TextRun>& Runs(bool withCaret) const;
    uint64_t Revision(bool withCaret) const;

  private:
    struct RunCache {
        std::vector<TextRun> runs;
        std::string source;
        float size = -1.0f;
        Color color{};
        uint64_t revision = 0;
    };
    const RunCache& Cached(bool withCaret) const;
    mutable RunCache plain_;
    mutable RunCache caret_;
};

// The number of characters (UTF-8 code points) in a text.
size_t Utf8Length(std::string_view text);
// The byte length of the first `characters` code points of a text.
size_t Utf8Prefix(std::string_view text, size_t characters);

// Opacity of an object and everything under it, with a cross-fade that runs in real time, so it is
// not slowed or stopped by the time scale.
class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;
    void CrossFadeAlpha(float target, float seconds);
    void Update() override;

  private:
    float from_ = 1.0f;
    float target_ = 1.0f;
    double fadeStart_ = 0.0;
    float fadeSeconds_ = 0.0f;
    bool fading_ = false;
};

}  // namespace engine
