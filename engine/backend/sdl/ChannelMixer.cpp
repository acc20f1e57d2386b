/*
 * Plays several sounds at once into one stereo stream. Play checks a voice and parks its pointer,
 * length, position and gains in a channel; Mix then has Accumulate add the next frames of each
 * channel into 32-bit sums and clamps those to 16 bits. A frame count of zero marks a channel as
 * free, and both Halt and the end of a one-shot bring it back to that. Volume and side are folded
 * into one gain per side beforehand, so mixing costs a single multiplication per sample.
 */
#include "engine/backend/sdl/ChannelMixer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine::sdl {
namespace {

// Frames summed at a time: the sums live on the stack, so the audio callback allocates nothing.
constexpr size_t kBlockFrames = 512;

}  // namespace

ChannelMixer::ChannelMixer(int channels, int reserved)
    : channels_(static_cast<size_t>(std::max(channels, 1))), reserved_(std::clamp(reserved, 0, channels)) {}

void ChannelMixer::UpdateGains(Channel& channel) {
    // Linear in both: volume / 128 times side / 255, rounded to the nearest 1/65536.
    constexpr int64_t kFull = int64_t{kMaxVolume} * kMaxGain;
    const auto gain = [&](int side) {
        // Volume 64 with side 255 gives 64 * 255 * 65536 / 32640 = 32768, half the level.
        return static_cast<int32_t>((int64_t{channel.volume} * side * 65536 + kFull / 2) / kFull);
    };
    channel.gainLeft = gain(channel.left);
    channel.gainRight = gain(channel.right);
}

int ChannelMixer::Play(int channel, const Voice& voice) {
    const size_t frames = voice.samples.size() / 2;
    // Refused before a channel is touched, so a channel named by the caller goes on with what it
    // had. A lone sample ends here too, since 1 / 2 is no frame.
    if (frames == 0) return -1;
    if (channel == kAnyChannel) {
        for (int i = reserved_; i < static_cast<int>(channels_.size()); ++i) {
            if (channels_[static_cast<size_t>(i)].frames == 0) {
                channel = i;
                break;
            }
        }
    }
    // When the search found nothing free, the number is still kAnyChannel (-1) and fails here as
    // well.
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return -1;
    Channel& playing = channels_[static_cast<size_t>(channel)];
    playing.data = voice.samples.data();
    playing.frames = frames;
    playing.at = 0;
    playing.loop = voice.loop;
    playing.volume = std::clamp(voice.volume, 0, kMaxVolume);
    playing.left = std::clamp(voice.left, 0, kMaxGain);
    playing.right = std::clamp(voice.right, 0, kMaxGain);
    UpdateGains(playing);
    return channel;
}

void ChannelMixer::SetVolume(int channel, int volume) {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;
    Channel& playing = channels_[static_cast<size_t>(channel)];
    playing.volume = std::clamp(volume, 0, kMaxVolume);
    UpdateGains(playing);
}

void ChannelMixer::Halt(int channel) {
    for (size_t i = 0; i < channels_.size(); ++i) {
        // A number outside the range matches no channel, so such a call does nothing. Volume and
        // gains stay behind, but Play sets them afresh.
        if (channel != kAnyChannel && static_cast<int>(i) != channel) continue;
        channels_[i].data = nullptr;
        channels_[i].frames = 0;
        channels_[i].at = 0;
    }
}

void ChannelMixer::SetPaused(bool paused) {
    paused_ = paused;
}

int ChannelMixer::Playing(int channel) const {
    int count = 0;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if ((channel == kAnyChannel || static_cast<int>(i) == channel) && channels_[i].frames != 0) ++count;
    }
    return count;
}

std::span<const int16_t> ChannelMixer::Samples(int channel) const {
    if (channel < 0 || channel >= static_cast<int>(channels_.size())) return {};
    const Channel& playing = channels_[static_cast<size_t>(channel)];
    // The whole span, not just the part still to come. A free channel has a null pointer and no
    // frames, which makes this empty.
    return {playing.data, playing.frames * 2};
}

void ChannelMixer::Accumulate(Channel& channel, int32_t* sum, size_t frames) {
    size_t done = 0;
    // The position is below the frame count whenever a channel is busy, so each pass moves at
    // least one frame. A loop of 100 frames fills a block of 512 in five full runs and one of 12.
    while (done < frames && channel.frames != 0) {
        const size_t run = std::min(frames - done, channel.frames - channel.at);
        const int16_t* from = channel.data + channel.at * 2;
        int32_t* to = sum + done * 2;
        for (size_t i = 0; i < run; ++i) {
            // Rounded to the nearest: (s * g + 1/2) / 65536, the shift flooring after the half is added.
            to[2 * i] += static_cast<int32_t>((int64_t{from[2 * i]} * channel.gainLeft + 32768) >> 16);
            to[2 * i + 1] +=
                static_cast<int32_t>((int64_t{from[2 * i + 1]} * channel.gainRight + 32768) >> 16);
        }
        done += run;
        channel.at += run;
        if (channel.at == channel.frames) {
            if (channel.loop) {
                channel.at = 0;  // a loop's last frame leads straight into its first
            } else {
                channel.data = nullptr;  // a one-shot lets go of its samples as it ends
                channel.frames = 0;
                channel.at = 0;
            }
        }
    }
}

void ChannelMixer::Mix(std::span<int16_t> out) {
    std::array<int32_t, kBlockFrames * 2> sum;
    for (size_t start = 0; start < out.size(); start += kBlockFrames * 2) {
        const size_t samples = std::min(out.size() - start, kBlockFrames * 2);
        // The array starts uninitialised and is used again for each block, so it is cleared even
        // when paused, which is what makes the pause silent.
        std::fill_n(sum.begin(), samples, 0);
        if (!paused_) {
            for (Channel& channel : channels_) Accumulate(channel, sum.data(), samples / 2);
        }
        for (size_t i = 0; i < samples; ++i) {
            // Clamped only after all channels are in: 30000 + 30000 becomes 32767, while 30000 +
            // 30000 - 40000 keeps its true 20000.
            out[start + i] = static_cast<int16_t>(std::clamp<int32_t>(
                sum[i], std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
        }
    }
}

}  // namespace engine::sdl
