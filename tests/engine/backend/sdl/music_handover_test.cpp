// The music keeps playing when the host provides its audio output after the scene has started,
// which is how the windowed game starts: the scene first, then the window and its mixer.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(MusicHandover, ANewAudioOutputIsToldWhatMusicPlays) {
    Scene scene;
    GameObject* object = scene.CreateObject("music");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = {"music_main"};
    source->volume = 0.6f;
    SilentAudioOutput first;
    scene.services().Provide<AudioOutput>(&first);
    scene.Awaken(object);
    scene.Tick();
    EXPECT_EQ(first.musicClip, "music_main");

    SilentAudioOutput second;
    scene.services().Provide<AudioOutput>(&second);
    scene.Tick();
    EXPECT_EQ(second.musicClip, "music_main");
    EXPECT_FLOAT_EQ(second.musicVolume, 0.6f);
    scene.Tick();
    scene.services().Provide<AudioOutput>(nullptr);
}

}  // namespace
}  // namespace engine
