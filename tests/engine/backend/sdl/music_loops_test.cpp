// The audio output keeps only the music loop that plays: once the next loop has started, the worker
// lets go of the one before (some megabytes), and makes it again when the game switches back. Runs
// on SDL's dummy audio driver, which opens without a sound card and runs the mixer like a device.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlAudio.h"

namespace engine::sdl {
namespace {

using Names = std::vector<std::string>;

// Polls as the backend does once a tick until `done` holds; false after five seconds.
template <class Done>
bool PollUntil(SdlAudioOutput& output, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        output.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::unique_ptr<SdlAudioOutput> OpenOutput() {
    return SdlAudioOutput::Open(STICKGUARD_SOURCE_DIR "/content/sounds");
}

TEST(SdlAudioMusicLoops, TheLoopSwitchedFromGoesOnceTheNextPlaysAndIsMadeAgainOnTheWayBack) {
    auto output = OpenOutput();
    ASSERT_NE(output, nullptr);
    output->SetMusic({"music_main"}, 0.5f);
    ASSERT_TRUE(PollUntil(*output, [&] { return output->musicPlaying(); }));
    EXPECT_EQ(output->loopsKept(), Names{"music_main"});

    output->SetMusic({"music_fight"}, 0.5f);
    EXPECT_FALSE(output->musicPlaying()) << "the main loop stops at once";
    EXPECT_EQ(output->loopsKept(), Names{"music_main"}) << "and is kept until the fight's loop has started";
    ASSERT_TRUE(PollUntil(*output, [&] { return output->musicPlaying(); }));
    ASSERT_TRUE(PollUntil(*output, [&] { return output->loopsKept() == Names{"music_fight"}; }))
        << "the main loop's samples went";

    output->SetMusic({"music_main"}, 0.5f);
    ASSERT_TRUE(PollUntil(*output, [&] { return output->musicPlaying(); })) << "made again, it plays";
    ASSERT_TRUE(PollUntil(*output, [&] { return output->loopsKept() == Names{"music_main"}; }));

    // No music at all: no loop is kept.
    output->SetMusic({}, 0.0f);
    EXPECT_FALSE(output->musicPlaying());
    ASSERT_TRUE(PollUntil(*output, [&] { return output->loopsKept().empty(); }));
}

TEST(SdlAudioMusicLoops, SwitchingBackBeforeTheNextLoopIsReadyPlaysTheKeptOneAtOnce) {
    auto output = OpenOutput();
    ASSERT_NE(output, nullptr);
    output->SetMusic({"music_main"}, 0.5f);
    ASSERT_TRUE(PollUntil(*output, [&] { return output->musicPlaying(); }));

    // The fight's loop is asked for and, while the worker makes it, the main loop again.
    output->SetMusic({"music_fight"}, 0.5f);
    output->SetMusic({"music_main"}, 0.5f);
    EXPECT_TRUE(output->musicPlaying()) << "the main loop was still there and plays without a wait";
    // The fight's loop, made for nothing, goes as soon as the worker is done with it.
    ASSERT_TRUE(PollUntil(*output, [&] { return output->loopsKept() == Names{"music_main"}; }));

    // And is made again when a fight asks for it again.
    output->SetMusic({"music_fight"}, 0.5f);
    ASSERT_TRUE(PollUntil(*output, [&] { return output->musicPlaying(); }));
    ASSERT_TRUE(PollUntil(*output, [&] { return output->loopsKept() == Names{"music_fight"}; }));
}

}  // namespace
}  // namespace engine::sdl
