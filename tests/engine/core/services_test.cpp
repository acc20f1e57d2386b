// The scene's service set: each scene holds its own, and a service provided to one scene is never seen
// by another.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Counter {
    int value = 0;
};

TEST(Services, EachTypeHasOneSlotThatCanBeReplacedAndRemoved) {
    Services services;
    Counter first;
    Counter second;
    EXPECT_EQ(services.Find<Counter>(), nullptr);
    EXPECT_THROW(services.Get<Counter>(), std::logic_error);
    EXPECT_EQ(services.Provide(&first), nullptr);
    EXPECT_EQ(&services.Get<Counter>(), &first);
    EXPECT_EQ(services.Provide(&second), &first) << "the one provided before is handed back";
    EXPECT_EQ(services.Find<Counter>(), &second);
    // Another type has its own slot.
    SilentAudioOutput audio;
    services.Provide<AudioOutput>(&audio);
    EXPECT_EQ(services.Find<Counter>(), &second);
    EXPECT_EQ(services.Find<AudioOutput>(), &audio);
    EXPECT_EQ(services.Provide<Counter>(nullptr), &second);
    EXPECT_EQ(services.Find<Counter>(), nullptr);
}

TEST(Services, TwoScenesPlayOnTheirOwnAudioOutputs) {
    Scene left;
    Scene right;
    SilentAudioOutput leftAudio;
    SilentAudioOutput rightAudio;
    left.services().Provide<AudioOutput>(&leftAudio);
    right.services().Provide<AudioOutput>(&rightAudio);
    PlayClipAtPoint(left, {"click"}, {}, 0.5f);
    PlayClipAtPoint(right, {"tick"}, {}, 2.0f);
    ASSERT_EQ(leftAudio.played.size(), 1u);
    ASSERT_EQ(rightAudio.played.size(), 1u);
    EXPECT_EQ(leftAudio.played[0].clip, "click");
    EXPECT_EQ(rightAudio.played[0].clip, "tick");
    EXPECT_FLOAT_EQ(rightAudio.played[0].volume, 1.0f) << "volumes are clamped to 0..1";

    // A scene without an output drops its sounds rather than playing them somewhere else.
    Scene silent;
    PlayClipAtPoint(silent, {"click"}, {}, 1.0f);
    EXPECT_EQ(leftAudio.played.size(), 1u);
    EXPECT_EQ(rightAudio.played.size(), 1u);
}

}  // namespace
}  // namespace engine
