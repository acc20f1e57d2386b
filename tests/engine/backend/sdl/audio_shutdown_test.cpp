// Closing the window at once after asking for music: the audio output's worker may be in the middle
// of making the loop, and the output must wait for it before taking apart what the worker shares.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(SdlAudioShutdown, TheBackendClosesWhileTheMusicIsStillBeingMade) {
    SdlBackendOptions options;
    options.windowWidth = 320;
    options.windowHeight = 180;
    options.contentDir = STICKGUARD_SOURCE_DIR "/content";
    // From at once to well into the making of a loop (a tenth of a second or more).
    for (int delayMs : {0, 0, 1, 2, 5, 10, 20, 40, 80}) {
        std::string error;
        auto backend = SdlBackend::Create(options, error);
        ASSERT_NE(backend, nullptr) << error;
        Scene scene;
        const AudioOutput* mixer = backend->audio();
        scene.services().Provide<AudioOutput>(backend->audio());
        AudioOutputOf(scene).SetMusic({"music_main"}, 0.5f);
        AudioOutputOf(scene).SetMusic({"music_fight"}, 0.5f);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // The host takes the mixer back, then the backend ends.
        scene.services().Provide<AudioOutput>(nullptr);
        backend.reset();
        EXPECT_NE(&AudioOutputOf(scene), mixer) << delayMs;
    }
}

}  // namespace
}  // namespace engine
