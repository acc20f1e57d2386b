#include "platform/web/BrowserStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

namespace {

// The page's side lives in web/browser_store.js (the `StickguardStore` object of the module).
// clang-format off
EM_JS(int, KeepEntry, (const char* name, const unsigned char* bytes, int size),
      { return StickguardStore.keep(UTF8ToString(name), HEAPU8.subarray(bytes, bytes + size)) ? 1 : 0; });
// clang-format on

// clang-format off
EM_JS(char*, StoreProblemText, (), {
    const text = StickguardStore.problem || "";
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

// clang-format off
EM_JS(void, ShowPageNotice, (const char* text), { StickguardPage.notice(UTF8ToString(text)); });
// clang-format on

}  // namespace

namespace platform::web {

bool KeepFile(std::string_view name, const std::vector<unsigned char>& bytes) {
    const std::string key(name);
    return KeepEntry(key.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

std::string StoreProblem() {
    char* text = StoreProblemText();
    std::string problem(text);
    std::free(text);
    return problem;
}

void ShowNotice(std::string_view text) {
    const std::string line(text);
    ShowPageNotice(line.c_str());
}

}  // namespace platform::web
