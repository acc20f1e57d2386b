// The main scene built from a scene.json the fuzzer writes, with the rest of the content as shipped.
// Content that cannot be used must be refused with the std::runtime_error that names the file and
// field; any other exception or a crash is a finding.
#include <filesystem>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "game/scene/MainScene.h"
#include "platform/l10n/Localization.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A copy of the shipped content folder, but for scene.json (a copy, not links: a path the screens
// name must lie inside the folder once links are resolved).
const std::filesystem::path& ContentDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path made = fuzzing::ScratchDir() / "content";
        std::filesystem::create_directories(made);
        for (const auto& entry : std::filesystem::directory_iterator(STICKGUARD_SOURCE_DIR "/content")) {
            if (entry.path().filename() == "scene.json") continue;
            std::filesystem::copy(entry.path(), made / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
        return made;
    }();
    return dir;
}

// The shipped texts, which the builder's caption check measures against the screens.
platform::Localization& ShippedTexts() {
    static platform::Localization texts;
    static const bool loaded = texts.Load(STICKGUARD_SOURCE_DIR "/content/locales");
    fuzzing::Check(loaded, "the shipped locales cannot be read");
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    fuzzing::WriteFile(ContentDir() / "scene.json", fuzzing::AsText(data, size));
    engine::Scene scene;
    scene.services().Provide<platform::Localization>(&ShippedTexts());
    try {
        stickguard::BuildMainScene(scene, ContentDir().string());
    } catch (const std::runtime_error&) {
        // Refused with a message: what the game shows the player.
    }
    return 0;
}
