// The game's own mixer over plain sample spans: volume and pan as linear gains, the sum saturated to
// int16, loops wrapping, one-shots ending inside a buffer, pause holding every channel.
#include "engine/backend/sdl/ChannelMixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {
namespace {

using Samples = std::vector<int16_t>;

// `frames` frames of (left, right) repeated.
Samples Constant(int16_t left, int16_t right, size_t frames) {
    // Left and right samples alternate, so the result holds twice as many samples as frames:
    // Constant(7, 7, 4) gives eight sevens.
    Samples samples;
    for (size_t i = 0; i < frames; ++i) {
        samples.push_back(left);
        samples.push_back(right);
    }
    return samples;
}

// Each call moves the channels on by that many frames, so calls in a row hear successive stretches
// of the same sound. The buffer has two samples per frame, and its length is what tells Mix how
// far to go.
Samples MixFrames(ChannelMixer& mixer, size_t frames) {
    Samples out(frames * 2, int16_t{1234});  // not silence: Mix must write every sample
    mixer.Mix(out);
    return out;
}

// Volume and side gains are plain ints so that a case can go out of range, such as a volume of
// 500. The text in `what` only labels a failure.
struct GainCase {
    const char* what;
    int16_t sample;
    int volume;
    int left;
    int right;
    int16_t expectedLeft;
    int16_t expectedRight;
};

class ChannelMixerGain : public testing::TestWithParam<GainCase> {};

// Both sides of the chunk carry the same sample, so a difference between left and right in the
// output can come only from the side gains.
TEST_P(ChannelMixerGain, OneFrameComesOutAtVolumeTimesSideGain) {
    const GainCase& c = GetParam();
    ChannelMixer mixer(4, 1);
    const Samples chunk = Constant(c.sample, c.sample, 3);
    ASSERT_EQ(mixer.Play(ChannelMixer::kAnyChannel,
                         {.samples = chunk, .volume = c.volume, .left = c.left, .right = c.right}),
              1)
        << "the first free channel past the reserved one";
    // Worked through for the right pan: 10000 * 128/128 * 166/255 is 6509.8, which must come out
    // as 6510, so cutting the fraction off would fail. At half volume the same side gives 3254.9,
    // hence 3255.
    const Samples out = MixFrames(mixer, 3);
    for (size_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(out[2 * frame], c.expectedLeft) << c.what << " frame " << frame;
        EXPECT_EQ(out[2 * frame + 1], c.expectedRight) << c.what << " frame " << frame;
    }
}

// Volume is 0..128 and each side 0..255, both linear; the product is rounded to the nearest sample.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelMixerGain,
    testing::Values(
        GainCase{"full volume, centred: the samples as they are", 12345, 128, 255, 255, 12345, 12345},
        GainCase{"the loudest negative sample passes whole", -32768, 128, 255, 255, -32768, -32768},
        GainCase{"half volume", 1000, 64, 255, 255, 500, 500},
        GainCase{"half volume, negative", -1000, 64, 255, 255, -500, -500},
        GainCase{"silent", 30000, 0, 255, 255, 0, 0},
        GainCase{"volume past the top is the top", 1000, 500, 255, 255, 1000, 1000},
        // The game's furthest pan to the right (0.35): the left side at 166 of 255.
        GainCase{"panned right", 10000, 128, 166, 255, 6510, 10000},
        GainCase{"panned left at half volume", 10000, 64, 255, 166, 5000, 3255},
        GainCase{"one side off", 8000, 128, 0, 255, 0, 8000},
        GainCase{"a fifth on one side", 1000, 128, 51, 255, 200, 1000}),
    [](const testing::TestParamInfo<GainCase>& param) { return "Case" + std::to_string(param.index); });

TEST(ChannelMixer, TheSumSaturatesInsteadOfWrapping) {
    ChannelMixer mixer(4, 0);
    const Samples loud = Constant(30000, -30000, 2);
    const Samples quiet = Constant(100, -100, 2);
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = loud});
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = loud});
    // Two loud channels reach 60000 and -60000, which clamp to the ends of int16. Two frames also
    // use up both one-shots, which frees their channels: the four sounds started next need all
    // four.
    EXPECT_EQ(MixFrames(mixer, 2), (Samples{32767, -32768, 32767, -32768}));

    // Summed in 32 bits and saturated once: a loud pair and a quiet cancelling one add up exactly.
    const Samples cancel = Constant(-30000, 30000, 2);
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = loud});
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = loud});
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = cancel});
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = quiet});
    // 30000 + 30000 - 30000 + 100 is 30100. Clamping after each channel would instead give 32767 -
    // 30000 + 100, or 2867.
    EXPECT_EQ(MixFrames(mixer, 2), (Samples{30100, -30100, 30100, -30100}));
}

TEST(ChannelMixer, ALoopWrapsAndAOneShotEndsInsideTheBuffer) {
    ChannelMixer mixer(3, 1);
    const Samples loop = {1, -1, 2, -2, 3, -3};
    const Samples shot = {10, 20, 30, 40};
    ASSERT_EQ(mixer.Play(0, {.samples = loop, .loop = true}), 0);
    ASSERT_EQ(mixer.Play(ChannelMixer::kAnyChannel, {.samples = shot}), 1);
    EXPECT_EQ(mixer.Playing(ChannelMixer::kAnyChannel), 2);

    // The one-shot covers the first two frames: 1 + 10 and -1 + 20, then 2 + 30 and -2 + 40. The
    // loop goes on alone with its third frame, wraps, and stops after its second.
    EXPECT_EQ(MixFrames(mixer, 5), (Samples{11, 19, 32, 38, 3, -3, 1, -1, 2, -2}));
    EXPECT_EQ(mixer.Playing(1), 0) << "the one-shot ended in that buffer";
    EXPECT_TRUE(mixer.Samples(1).empty()) << "and let go of its samples";
    EXPECT_EQ(mixer.Playing(0), 1);
    // The loop goes on from where the last buffer left it, across several wraps.
    EXPECT_EQ(MixFrames(mixer, 7), (Samples{3, -3, 1, -1, 2, -2, 3, -3, 1, -1, 2, -2, 3, -3}));
}

// Each frame holds its own index, so a frame skipped, repeated or mixed twice shows up at the
// exact place. The ramp stops at 3000 of 4096 frames, and the rest must be silence.
TEST(ChannelMixer, ALongBufferIsMixedWholeAcrossBlocks) {
    ChannelMixer mixer(2, 0);
    Samples ramp;
    for (int i = 0; i < 3000; ++i) {
        ramp.push_back(static_cast<int16_t>(i));
        ramp.push_back(static_cast<int16_t>(-i));
    }
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = ramp});
    const Samples out = MixFrames(mixer, 4096);
    for (size_t frame = 0; frame < 4096; ++frame) {
        const int16_t expected = frame < 3000 ? static_cast<int16_t>(frame) : 0;
        ASSERT_EQ(out[2 * frame], expected) << frame;
        ASSERT_EQ(out[2 * frame + 1], static_cast<int16_t>(-expected)) << frame;
    }
}

TEST(ChannelMixer, PauseHoldsEveryChannelWhereItIs) {
    ChannelMixer mixer(3, 1);
    const Samples loop = {1, 1, 2, 2, 3, 3};
    const Samples shot = {100, 100, 200, 200};
    mixer.Play(0, {.samples = loop, .loop = true});
    // Leaves the loop at its second frame, so that a restart after the pause would be noticed.
    EXPECT_EQ(MixFrames(mixer, 1), (Samples{1, 1}));

    mixer.SetPaused(true);
    // Started while paused: held like the others, not heard in the background.
    mixer.Play(ChannelMixer::kAnyChannel, {.samples = shot});
    // Three frames are longer than the two-frame one-shot, which would be over by now if pausing
    // only muted the output.
    EXPECT_EQ(MixFrames(mixer, 3), Samples(6, 0));
    EXPECT_EQ(mixer.Playing(ChannelMixer::kAnyChannel), 2) << "a held channel still has its samples";

    mixer.SetPaused(false);
    // Both resume where they were held: the loop's second and third frames meet the one-shot's
    // two, 2 + 100 and 3 + 200, then the loop wraps to 1 by itself.
    EXPECT_EQ(MixFrames(mixer, 3), (Samples{102, 102, 203, 203, 1, 1}));
}

TEST(ChannelMixer, ChannelsAreTakenPastTheReservedOnesAndHaltLetsGo) {
    ChannelMixer mixer(3, 1);
    const Samples shot = Constant(7, 7, 4);
    EXPECT_EQ(mixer.Play(ChannelMixer::kAnyChannel, {.samples = shot}), 1);
    EXPECT_EQ(mixer.Play(ChannelMixer::kAnyChannel, {.samples = shot}), 2);
    EXPECT_EQ(mixer.Play(ChannelMixer::kAnyChannel, {.samples = shot}), -1) << "every free channel busy";
    EXPECT_EQ(mixer.Play(ChannelMixer::kAnyChannel, {.samples = {}}), -1) << "nothing to play";
    EXPECT_EQ(mixer.Play(5, {.samples = shot}), -1) << "no such channel";
    // Channel 0 stayed free even while requests for any channel were being refused.
    EXPECT_EQ(mixer.Playing(0), 0) << "the reserved channel is only taken by name";

    mixer.Halt(1);
    EXPECT_TRUE(mixer.Samples(1).empty());
    EXPECT_EQ(mixer.Play(ChannelMixer::kAnyChannel, {.samples = shot}), 1)
        << "a halted channel is free again";
    // For Halt, kAnyChannel means all channels at once, as it means the total for Playing.
    mixer.Halt(ChannelMixer::kAnyChannel);
    EXPECT_EQ(mixer.Playing(ChannelMixer::kAnyChannel), 0);
    EXPECT_EQ(MixFrames(mixer, 2), Samples(4, 0));
}

TEST(ChannelMixer, AVolumeChangeReachesWhatPlaysFromTheNextSampleOn) {
    // The only channel is reserved, so it has to be played by its number.
    ChannelMixer mixer(1, 1);
    const Samples loop = Constant(1000, -1000, 2);
    mixer.Play(0, {.samples = loop, .loop = true, .volume = 128});
    EXPECT_EQ(MixFrames(mixer, 1), (Samples{1000, -1000}));
    mixer.SetVolume(0, 32);
    // 1000 * 32/128 is 250. The loop was left in mid-course by the single frame above, so the new
    // volume applies to a sound already playing.
    EXPECT_EQ(MixFrames(mixer, 2), (Samples{250, -250, 250, -250}));
    mixer.SetVolume(0, -4);
    // A negative volume counts as 0; multiplied through, it would turn the wave upside down at
    // about -31.
    EXPECT_EQ(MixFrames(mixer, 1), (Samples{0, 0})) << "below nothing is nothing";
}

}  // namespace
}  // namespace engine::sdl
