#pragma once

#include <string>
#include <string_view>

namespace engine {

class Scene;

// The system clipboard's text, through the backend: SDL's clipboard in a window, one kept in memory
// headless, so that a copy and a paste can be checked in tests. One of the scene's services.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // The text on the clipboard (empty when it holds none).
    virtual std::string GetText() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

class MemoryClipboard final : public Clipboard {
  public:
    std::string GetText() const override { return text_; }
    void SetText(std::string_view text) override { text_.assign(text.data(), text.size()); }

  private:
    std::string text_;
};

// The scene's clipboard, or none when the host provided none.
Clipboard* ClipboardOf(const Scene& scene);

}  // namespace engine
