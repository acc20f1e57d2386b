// A screen file (content/ui/*.json) the fuzzer writes, built by the screen loader into a scene with
// the game's component registry. A file that cannot be built must be refused with the one
// std::runtime_error that names the file, the node and the field; any other exception or a crash is
// a finding.
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/ScreenLoader.h"
#include "game/scene/GameComponents.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    if (size > 16384) return 0;
    engine::Scene scene;
    engine::ScreenLoader loader(scene, stickguard::GameComponents(), STICKGUARD_SOURCE_DIR "/content");
    try {
        loader.AddSource("ui/fuzz.json", fuzzing::AsText(data, size));
        loader.Build();
        loader.CheckTemplateFields();
    } catch (const std::runtime_error&) {
        // Refused with a message: what the game shows at start-up.
    }
    return 0;
}
