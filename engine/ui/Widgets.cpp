/*
 * Turns widget text into styled runs and applies value changes to controls, telling listeners only
 * when a value really changed. Labels and input fields rebuild their runs lazily: a read compares
 * the current properties with those of the last build and, on a difference, rebuilds and takes a
 * new number from one shared counter. Append and Backspace both end in SetText, where the length
 * limit and the change test sit. A cross-fade is set up by one call and then carried forward by
 * Update.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <charconv>

#include "engine/core/CharConv.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Names match exactly, case included; text starting with '#' goes to Color::Hex instead. On a
// false return `out` keeps its old value.
bool ParseColorName(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        const char* hex;
    };
    static constexpr Named kNamed[] = {
        {"red", "#e5484d"},   {"yellow", "#f5b700"},    {"white", "#ffffff"},  {"black", "#1d1d1f"},
        {"green", "#30a46c"}, {"blue", "#2f80ed"},      {"orange", "#f76b15"}, {"grey", "#6b6b73"},
        {"gray", "#6b6b73"},  {"lightblue", "#8ec5ff"},
    };
    if (!name.empty() && name.front() == '#') {
        std::string copy(name);
        Color parsed = Color::Hex(copy.c_str());
        // A result equal to Color{} counts as a failed parse, unless the text is one of the two
        // literals compared here.
        if (parsed == Color{} && copy != "#ffffff" && copy != "#ffffffff") return false;
        out = parsed;
        return true;
    }
    for (const auto& named : kNamed) {
        if (named.name == name) {
            out = Color::Hex(named.hex);
            return true;
        }
    }
    return false;
}

namespace {

std::string_view Unquote(std::string_view value) {
    // The size test keeps a single quote character from serving as both ends of a pair; a mixed
    // pair is returned unchanged.
    if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base, float sizeUnit) {
    std::vector<TextRun> runs;
    // A stack whose bottom entry is the base style. That entry is never popped, so styles.back()
    // stays valid even with surplus closing tags.
    std::vector<TextRun> styles{base};
    styles.back().text.clear();
    std::string current;

    // Ends the pending characters as a run in the top style, so it must be called before the stack
    // changes. Neighbours of equal style merge: an empty bold pair between "a" and "c" yields the
    // single run "ac".
    auto flush = [&] {
        if (current.empty()) return;
        TextRun run = styles.back();
        run.text = std::move(current);
        current.clear();
        if (!runs.empty() && runs.back().color == run.color && runs.back().fontSize == run.fontSize &&
            runs.back().bold == run.bold) {
            runs.back().text += run.text;
        } else {
            runs.push_back(std::move(run));
        }
    };

    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = false;
                // A closing tag pops the innermost style, whichever tag opened it; a surplus one
                // is swallowed without effect.
                if (tag == "/color" || tag == "/size" || tag == "/b") {
                    if (styles.size() > 1) {
                        flush();
                        styles.pop_back();
                    }
                    handled = true;
                } else if (tag == "b") {
                    flush();
                    TextRun style = styles.back();
                    style.bold = true;
                    styles.push_back(style);
                    handled = true;
                } else if (tag.starts_with("color=")) {
                    Color color;
                    if (ParseColorName(Unquote(tag.substr(6)), color)) {
                        flush();
                        TextRun style = styles.back();
                        style.color = color;
                        styles.push_back(style);
                        handled = true;
                    }
                } else if (tag.starts_with("size=")) {
                    std::string_view value = Unquote(tag.substr(5));
                    float size = 0.0f;
                    auto result = charconv::from_chars(value.data(), value.data() + value.size(), size);
                    if (result.ec == std::errc{} && size > 0.0f) {
                        flush();
                        TextRun style = styles.back();
                        // With a unit of 2, size=10 gives a run of 20 pixels.
                        style.fontSize = size * sizeUnit;
                        styles.push_back(style);
                        handled = true;
                    }
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A tag that was not handled arrives here with its '<' and then passes character by
        // character, which is how it stays visible in the text.
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

namespace {
// Revisions of every label and field come from here, so no two texts ever share one.
uint64_t NextTextRevision() {
    // The first number handed out is 1, which leaves 0 to mark a cache that has not been built
    // yet.
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

const std::vector<TextRun>& Text::Runs() const {
    // The compared fields are public and can be written without SetText, so a change is found here
    // by comparison. A new property that affects the runs must be added both to this test and to
    // the copies below.
    if (parsedText_ != text || parsedSize_ != fontSize || !(parsedColor_ == color) || parsedBold_ != bold ||
        parsedUnit_ != markupSizeUnit || revision_ == 0) {
        TextRun base;
        base.color = color;
        base.fontSize = fontSize;
        base.bold = bold;
        runs_ = ParseRichText(text, base, markupSizeUnit);
        parsedUnit_ = markupSizeUnit;
        parsedText_ = text;
        parsedSize_ = fontSize;
        parsedColor_ = color;
        parsedBold_ = bold;
        revision_ = NextTextRevision();
    }
    return runs_;
}

bool Button::Click() {
    if (!interactable || !gameObject().activeInHierarchy() || gameObject().IsDestroyed()) return false;
    onClick.Invoke();
    return true;
}

void Slider::SetValue(float v, Notify notify) {
    // std::clamp requires its low bound not to exceed its high one, so the ends are sorted and a
    // slider with swapped limits still works.
    const float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    // Compared after clamping: with limits 0 and 1 and a value of 1, setting 1.5 notifies nobody.
    if (clamped == value_) return;
    value_ = clamped;
    if (notify == Notify::Yes) onValueChanged.Invoke(value_);
}

void Toggle::SetIsOn(bool on, Notify notify) {
    if (on == isOn_) return;
    isOn_ = on;
    if (notify == Notify::Yes) onValueChanged.Invoke(isOn_);
}

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are skipped, so a two-byte
        // letter counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

size_t Utf8Prefix(std::string_view text, size_t characters) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // This is the first byte of the character after the prefix, so the cut never splits a
            // code point.
            if (seen == characters) return i;
            ++seen;
        }
    }
    return text.size();
}

void InputField::SetText(std::string value, Notify notify) {
    // Cut before the comparison, so typing into a full field is no change and calls no listener.
    if (characterLimit > 0) value.resize(Utf8Prefix(value, characterLimit));
    if (value == text) return;
    text = std::move(value);
    if (notify == Notify::Yes) onValueChanged.Invoke(text);
}

void InputField::Append(std::string_view typed, Notify notify) {
    if (typed.empty()) return;
    std::string value = text;
    value.append(typed.data(), typed.size());
    SetText(std::move(value), notify);
}

void InputField::Backspace(Notify notify) {
    if (text.empty()) return;
    // Steps back over continuation bytes to the lead byte, so a multi-byte character goes as a
    // whole.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    SetText(text.substr(0, cut), notify);
}

const InputField::RunCache& InputField::Cached(bool withCaret) const {
    // Two caches let a caret blink without rebuilding either variant or changing its revision.
    RunCache& cache = withCaret ? caret_ : plain_;
    if (cache.revision == 0 || cache.source != text || cache.size != fontSize ||
        !(cache.color == textColor)) {
        cache.source = text;
        cache.size = fontSize;
        cache.color = textColor;
        cache.runs.clear();
        TextRun run;
        run.color = textColor;
        run.fontSize = fontSize;
        run.text = text;
        if (!run.text.empty()) cache.runs.push_back(run);
        if (withCaret) {
            TextRun caret = run;
            caret.text = "|";
            caret.color = Color::Hex("#2f80ed");
            cache.runs.push_back(std::move(caret));
        }
        cache.revision = NextTextRevision();
    }
    return cache;
}

const std::vector<TextRun>& InputField::Runs(bool withCaret) const {
    return Cached(withCaret).runs;
}
uint64_t InputField::Revision(bool withCaret) const {
    return Cached(withCaret).revision;
}

void CanvasGroup::CrossFadeAlpha(float target, float seconds) {
    // Starting from the current alpha lets a new fade take over from a running one without a jump.
    from_ = alpha;
    target_ = target;
    fadeSeconds_ = seconds;
    fadeStart_ = scene().time().realtime;
    // A duration of zero or less applies the target at once and stops any running fade; Update
    // therefore never divides by zero.
    fading_ = seconds > 0.0f;
    if (!fading_) alpha = target;
}

void CanvasGroup::Update() {
    if (!fading_) return;
    const double elapsed = scene().time().realtime - fadeStart_;
    const float t = std::clamp(static_cast<float>(elapsed / fadeSeconds_), 0.0f, 1.0f);
    // Fading from 1 to 0 over 0.5 seconds, 0.25 seconds in, t is 0.5 and alpha 0.5.
    alpha = from_ + (target_ - from_) * t;
    if (t >= 1.0f) fading_ = false;
}

}  // namespace engine
