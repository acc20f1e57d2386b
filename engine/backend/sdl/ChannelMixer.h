#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::sdl {

// ChannelMixer adds up to a fixed number of channels of interleaved stereo int16 samples into one
// output buffer: the whole of the game's sound on the desktop, called from SDL's audio callback
// (SdlAudioOutput). A channel plays one span of samples, once or looping, at a volume of 0..128 and
// with a linear gain of 0..255 on each side; the sum is taken in 32 bits and saturated to int16 once,
// so a crowd of loud effects clips instead of wrapping. The mixer keeps pointers, never copies: the
// owner of the samples keeps them until the channel has let them go (Halt, or the end of a one-shot).
// It knows nothing of SDL; its owner takes the device's lock around every call but Mix, which runs
// under that lock already.
class ChannelMixer {
  public:
    static constexpr int kMaxVolume = 128;
    static constexpr int kMaxGain = 255;
    static constexpr int kAnyChannel = -1;

    // `reserved` channels at the start are never picked by Play(kAnyChannel, ...).
    ChannelMixer(int channels, int reserved);

    // What a channel plays: samples as interleaved stereo frames (an odd last sample is ignored).
    struct Voice {
        std::span<const int16_t> samples;
        bool loop = false;
        int volume = kMaxVolume;  // 0..128, clamped
        int left = kMaxGain;      // 0..255 each, clamped
        int right = kMaxGain;
    };
    // Starts the voice on `channel` (replacing what it played) or, with kAnyChannel, on the first
    // free channel past the reserved ones. The channel it took, or -1 when none was free or the
    // voice has no frames.
    int Play(int channel, const Voice& voice);
    // Changes the volume of what the channel plays, and of what it plays next on Play.
    void SetVolume(int channel, int volume);
    // Stops the channel (kAnyChannel: every channel); it lets go of its samples at once.
    void Halt(int channel);
    // Holds every channel where it is, those started meanwhile included; the output is silence.
    void SetPaused(bool paused);
    // Channels that have something to play (paused ones included); kAnyChannel counts them all.
    int Playing(int channel) const;
    // The samples the channel plays, empty when it plays none.
    std::span<const int16_t> Samples(int channel) const;

    // Fills `out` (interleaved stereo) with the sum of every channel and moves them on.
    void Mix(std::span<int16_t> out);

  private:
    struct Channel {
        const int16_t* data = nullptr;
        size_t frames = 0;  // 0: free
        size_t at = 0;      // the next frame
        bool loop = false;
        int volume = kMaxVolume;
        int left = kMaxGain;
        int right = kMaxGain;
        // volume x side gain, in 1/65536: 65536 passes the samples as they are.
        int32_t gainLeft = 65536;
        int32_t gainRight = 65536;
    };
    static void UpdateGains(Channel& channel);
    void Accumulate(Channel& channel, int32_t* sum, size_t frames);

    std::vector<Channel> channels_;
    int reserved_ = 0;
    bool paused_ = false;
};

}  // namespace engine::sdl
