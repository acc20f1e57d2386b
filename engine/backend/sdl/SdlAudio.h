#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/backend/sdl/ChannelMixer.h"

namespace engine::sdl {

// The game's audio output on SDL's audio device: one-shot effects on free channels of our own mixer
// (ChannelMixer, run by the device's callback), panned a little by their world x, and the music
// looping on a channel of its own. The samples come from the sound library (44100 Hz stereo int16,
// synthesised from the recipes in content/sounds), handed to the mixer without a copy, so the
// libraries outlive every channel that plays from them.
//
// Effects are short and are synthesised on the main thread the first time they play (about a
// millisecond). A music loop takes a tenth of a second or more, which would stall the game, so
// loops are synthesised on a worker thread from a library of their own that no other thread
// touches; the music starts when its samples are ready (Poll, once a tick). Only the loop that plays
// is kept: once the next one has started (or the music stopped), the worker lets go of the others'
// samples, some megabytes each, and makes them again when they are asked for again. In the browser
// page (no threads) the loop is made on the frame after the one that asked for it and played by the
// browser itself, and the browser's sound is held while nothing can be heard.
class SdlAudioOutput final : public AudioOutput {
  public:
    // Opens the audio device and reads the recipes; none (with a log line) when there is no device.
    static std::unique_ptr<SdlAudioOutput> Open(const std::string& soundsDir);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void PlayOneShot(const AudioClip& clip, Vec3 position, float volume) override;
    void SetMusic(const AudioClip& clip, float volume) override;
    // Starts the music that was asked for once the worker has its samples (without threads: makes
    // them, on the frame after the one that asked). Once a tick.
    void Poll();
    // Holds every channel while the game is in the background, and lets them go on after.
    void SetPaused(bool paused);
    // The music channel is playing (in the page: the browser plays the loop).
    bool musicPlaying() const;
    // The music loops whose samples are made and kept, sorted (for tests).
    std::vector<std::string> loopsKept();

  private:
    SdlAudioOutput() = default;
    static constexpr int kChannels = 16;
    static constexpr int kMusicChannel = 0;  // reserved: effects never take it

    const Pcm* EffectSamples(const std::string& name, int semitones = 0);
    const Pcm* MusicSamples(const std::string& name);             // none while still being made
    static void MixInto(void* output, Uint8* stream, int bytes);  // SDL's audio callback
    void RequestMusic(const std::string& name);
    // Has the worker let go of every loop but `keep` (none: every loop).
    void ForgetLoopsBut(const std::string& keep);
    void StartMusic();
    void Work();
    // A job for the worker, done in the order asked for. A loop with a job still waiting is not used.
    struct Job {
        std::string name;
        bool forget = false;  // let go of the loop's samples instead of making them
    };
    // The worker's part of a job: makes or forgets the loop in loops_, outside the lock.
    const Pcm* RunJob(const Job& job);
    // Then, under the lock: the first job is done and rendered_ says so.
    void FinishJob(const Job& job, const Pcm* samples);
    const Job* LastJobFor(const std::string& name) const;  // under mutex_
    // The browser's sound pipeline costs its threads a share of a core for as long as it runs, even
    // for silence: it is held while nothing can be heard (no effect playing, the music silent or
    // away, or the game paused) and goes on with the next sound. Nothing to do on the desktop.
    void HoldWhileSilent();
    void Wake();
    // In the page: SDL's audio node is on the browser's output only while an effect plays.
    void ConnectMixer(bool connected);

    SoundLibrary library_;
    ChannelMixer mixer_{kChannels, 1};  // touched under the device's lock only
    SDL_AudioDeviceID device_ = 0;
    std::string musicClip_;  // what the game asked for
    float musicVolume_ = 0.0f;
    bool musicStarted_ = false;  // the asked-for music is on its channel
    bool subsystem_ = false;
    bool open_ = false;
    bool paused_ = false;
    bool held_ = false;           // the browser's sound pipeline is held (see HoldWhileSilent)
    bool musicInPage_ = false;    // the browser plays the music loop itself
    bool mixerConnected_ = true;  // SDL's audio node is on the browser's output

    // The worker and what it shares with the main thread (under mutex_): the jobs asked for, and the
    // loops made by those done.
    std::unique_ptr<SoundLibrary> loops_;  // used by the worker only, once it runs
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::map<std::string, const Pcm*> rendered_;
    bool stopping_ = false;
};

}  // namespace engine::sdl
