#include "engine/backend/sdl/SdlAudio.h"

#include <dlfcn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace {

// Effects are panned by their world x, at most this far to one side: enough to place a sound,
// never enough to lose it in one ear.
constexpr float kMaxPan = 0.35f;
constexpr float kHalfViewWidth = 8.9f;
// Sample frames the device asks for at a time. The browser mixes on the page's own thread, once per
// buffer: a larger one there halves the calls for some 20 ms more delay.
#ifdef __EMSCRIPTEN__
constexpr int kBufferFrames = 2048;
#else
constexpr int kBufferFrames = 1024;
#endif

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * ChannelMixer::kMaxVolume));
}

const Pcm* NoneIfEmpty(const Pcm* samples) {
    return samples == nullptr || samples->empty() ? nullptr : samples;
}

// The mixer is shared with SDL's audio thread, which runs the callback under the device's lock.
class DeviceLock {
  public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card, ALSA's library prints a dozen lines of its own to the standard
// error while SDL looks for a device. While one of these lives, those lines are dropped: the game
// says in one line of its own that it runs silent. ALSA is reached through the dynamic loader (SDL
// loads it the same way), so a system without it needs nothing.
class QuietAlsa {
  public:
    QuietAlsa() {
#ifdef __EMSCRIPTEN__
        return;  // the browser has no ALSA and no dynamic loader
#endif
        library_ = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (library_ != nullptr)
            setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_ != nullptr) setHandler_(&IgnoreAlsaMessage);
    }
    ~QuietAlsa() {
        if (setHandler_ != nullptr) setHandler_(nullptr);  // ALSA's own messages again from here on
        if (library_ != nullptr) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* library_ = nullptr;
    SetHandler setHandler_ = nullptr;
};

void LogSilent(const std::string& why) {
    LogWarning("no audio device could be opened, so the game runs silent (" + why + ")");
}

#ifdef __EMSCRIPTEN__
// In the page the music loop is played by the browser itself (a looping buffer source, a buffer for
// the loop that plays), not mixed on the page's thread: the mixer runs on the page's thread for every
// buffer it fills, so with the music alone on it a resting page paid for that twenty times a second.
// The effects keep the mixer on SDL's audio node, which is taken off the output while no effect plays.
// clang-format off
EM_JS(void, PageMusicPlay, (const char* name, const int16_t* samples, int frames, int rate, float volume), {
    var audio = Module["SDL2"];
    if (!audio || !audio.audioContext) return;
    var context = audio.audioContext;
    var music = audio.music || (audio.music = {});
    if (music.source) { music.source.stop(); music.source.disconnect(); music.source = null; }
    // One buffer, the loop's that plays: the one before goes with it, as its samples do in the game.
    var key = UTF8ToString(name);
    var buffer = music.key === key ? music.buffer : null;
    if (!buffer) {
        buffer = context.createBuffer(2, frames, rate);
        var left = buffer.getChannelData(0);
        var right = buffer.getChannelData(1);
        var at = samples >> 1;
        for (var i = 0; i < frames; ++i) {
            left[i] = HEAP16[at + 2 * i] / 32768;
            right[i] = HEAP16[at + 2 * i + 1] / 32768;
        }
        music.buffer = buffer;
        music.key = key;
    }
    if (!music.gain) { music.gain = context.createGain(); music.gain.connect(context.destination); }
    music.gain.gain.value = volume;
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    source.connect(music.gain);
    source.start();
    music.source = source;
});
EM_JS(void, PageMusicVolume, (float volume), {
    var audio = Module["SDL2"];
    if (audio && audio.music && audio.music.gain) audio.music.gain.gain.value = volume;
});
EM_JS(void, PageMusicStop, (), {
    var audio = Module["SDL2"];
    if (!audio || !audio.music || !audio.music.source) return;
    audio.music.source.stop();
    audio.music.source.disconnect();
    audio.music.source = null;
});
EM_JS(void, PageMixerConnected, (int connected), {
    var audio = Module["SDL2"];
    if (!audio || !audio.audio || !audio.audio.scriptProcessorNode) return;
    var node = audio.audio.scriptProcessorNode;
    if (connected) node.connect(audio.audioContext.destination);
    else node.disconnect();
});
// clang-format on
#endif

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(const std::string& soundsDir) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogSilent(SDL_GetError());
        return nullptr;
    }
    output->subsystem_ = true;
    // No format changes allowed: SDL converts to the device, so the library's samples fit as they are.
    SDL_AudioSpec wanted{};
    wanted.freq = SoundLibrary::kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = SoundLibrary::kChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioOutput::MixInto;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->device_ == 0) {
        LogSilent(SDL_GetError());
        return nullptr;
    }
    output->open_ = true;
    SDL_PauseAudioDevice(output->device_, 0);
    if (!output->library_.Load(soundsDir)) LogWarning("some sounds in " + soundsDir + " could not be read");
    // The loops' recipes again, in a library for the worker alone. They were read and checked just
    // above, so reading them again here logs nothing new.
    output->loops_ = std::make_unique<SoundLibrary>();
    for (const std::string& name : output->library_.ClipNames()) {
        if (!output->library_.IsLoop(name)) continue;
        const std::string path = soundsDir + "/" + name + ".json";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        output->loops_->AddRecipe(name, text.str(), path);
    }
    return output;
}

SdlAudioOutput::~SdlAudioOutput() {
    // The worker is stopped and joined before anything it shares goes away: it may be in the middle
    // of a loop (outside the lock) and pops its request when it is done.
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        worker_.join();
    }
    jobs_.clear();
    // Closing waits for a callback under way: after it nothing reads the libraries' samples.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        const Job job = jobs_.front();
        lock.unlock();
        const Pcm* samples = RunJob(job);
        lock.lock();
        if (stopping_) return;
        FinishJob(job, samples);
    }
}

const Pcm* SdlAudioOutput::RunJob(const Job& job) {
    if (!job.forget) return loops_->Samples(job.name);
    // Nothing plays these samples: the music channel let go of them when the music changed, and
    // nobody takes a loop's samples while a job for it waits.
    loops_->Forget(job.name);
    return nullptr;
}

void SdlAudioOutput::FinishJob(const Job& job, const Pcm* samples) {
    jobs_.pop_front();
    if (job.forget) {
        rendered_.erase(job.name);
    } else {
        rendered_[job.name] = samples;
    }
}

const SdlAudioOutput::Job* SdlAudioOutput::LastJobFor(const std::string& name) const {
    auto found = std::find_if(jobs_.rbegin(), jobs_.rend(), [&](const Job& job) { return job.name == name; });
    return found == jobs_.rend() ? nullptr : &*found;
}

void SdlAudioOutput::RequestMusic(const std::string& name) {
    {
        std::lock_guard lock(mutex_);
        const Job* last = LastJobFor(name);
        if (last != nullptr ? !last->forget : rendered_.count(name) != 0) return;  // made or being made
        jobs_.push_back({name});
    }
#ifdef STICKGUARD_NO_THREADS
    // No threads (the browser build): the next Poll makes the loop, a frame after it was asked for.
#else
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    wake_.notify_one();
#endif
}

void SdlAudioOutput::ForgetLoopsBut(const std::string& keep) {
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [name, samples] : rendered_) names.push_back(name);
        for (const Job& job : jobs_) names.push_back(job.name);
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const std::string& name : names) {
            const Job* last = LastJobFor(name);
            if (name != keep && (last == nullptr || !last->forget)) jobs_.push_back({name, true});
        }
    }
    // Without threads the next Poll lets them go; with them the worker runs since the first loop.
    wake_.notify_one();
}

std::vector<std::string> SdlAudioOutput::loopsKept() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, samples] : rendered_) names.push_back(name);
    return names;
}

void SdlAudioOutput::MixInto(void* output, Uint8* stream, int bytes) {
    auto* self = static_cast<SdlAudioOutput*>(output);
    self->mixer_.Mix({reinterpret_cast<int16_t*>(stream), static_cast<size_t>(bytes) / sizeof(int16_t)});
}

const Pcm* SdlAudioOutput::EffectSamples(const std::string& name, int semitones) {
    // A transposed clip is rendered on first use and kept by the library like the others.
    return NoneIfEmpty(semitones == 0 ? library_.Samples(name) : library_.Samples(name, semitones));
}

const Pcm* SdlAudioOutput::MusicSamples(const std::string& name) {
    if (!library_.IsLoop(name)) return EffectSamples(name);  // a short clip as music: made at once
    std::lock_guard lock(mutex_);
    if (LastJobFor(name) != nullptr) return nullptr;  // being made, or made and about to go
    auto found = rendered_.find(name);
    return found == rendered_.end() ? nullptr : NoneIfEmpty(found->second);
}

bool SdlAudioOutput::musicPlaying() const {
    if (!open_) return false;
    if (musicInPage_) return true;
    DeviceLock lock(device_);
    return mixer_.Playing(kMusicChannel) != 0;
}

void SdlAudioOutput::PlayOneShot(const AudioClip& clip, Vec3 position, float volume) {
    if (clip.empty() || volume <= 0.0f) return;
    if (!open_) return;
    const Pcm* samples = EffectSamples(clip.name, clip.semitones);
    if (samples == nullptr) return;
    Wake();
    ConnectMixer(true);
    // The far side is turned down linearly with the pan, the near one stays whole.
    const float pan = std::clamp(position.x / kHalfViewWidth, -1.0f, 1.0f) * kMaxPan;
    ChannelMixer::Voice voice{.samples = *samples, .volume = MixerVolume(volume)};
    voice.left = static_cast<int>(std::lround(ChannelMixer::kMaxGain * std::min(1.0f, 1.0f - pan)));
    voice.right = static_cast<int>(std::lround(ChannelMixer::kMaxGain * std::min(1.0f, 1.0f + pan)));
    DeviceLock lock(device_);
    // Every channel busy (-1): a crowd of effects, one fewer is not missed.
    mixer_.Play(ChannelMixer::kAnyChannel, voice);
}

void SdlAudioOutput::SetMusic(const AudioClip& clip, float volume) {
    musicVolume_ = volume;
    if (clip.name != musicClip_) {
        if (open_) {
            DeviceLock lock(device_);
            mixer_.Halt(kMusicChannel);
        }
#ifdef __EMSCRIPTEN__
        if (musicInPage_) PageMusicStop();
        musicInPage_ = false;
#endif
        musicClip_ = clip.name;
        musicStarted_ = false;
        if (!clip.empty() && library_.IsLoop(clip.name)) RequestMusic(clip.name);
        if (clip.empty()) ForgetLoopsBut({});  // no music: no loop is kept
    }
    if (open_) {
        DeviceLock lock(device_);
        mixer_.SetVolume(kMusicChannel, MixerVolume(volume));
    }
#ifdef __EMSCRIPTEN__
    if (musicInPage_) PageMusicVolume(std::clamp(volume, 0.0f, 1.0f));
#endif
    StartMusic();
    HoldWhileSilent();
}

void SdlAudioOutput::SetPaused(bool paused) {
    if (!open_) return;
    paused_ = paused;
    {
        DeviceLock lock(device_);
        mixer_.SetPaused(paused);
    }
    HoldWhileSilent();
}

void SdlAudioOutput::Poll() {
#ifdef STICKGUARD_NO_THREADS
    // Letting a loop go is quick and done at once. A loop is made at most one a frame, and not in
    // SetMusic, which runs inside a tick: the first frame is not held up by it. One asked for and no
    // longer wanted (the music changed again before this frame) is not made at all.
    while (!jobs_.empty()) {
        const Job job = jobs_.front();
        if (!job.forget && job.name != musicClip_) {
            jobs_.pop_front();
            continue;
        }
        FinishJob(job, RunJob(job));
        if (!job.forget) break;
    }
#endif
    StartMusic();
    HoldWhileSilent();
}

void SdlAudioOutput::HoldWhileSilent() {
#ifdef __EMSCRIPTEN__
    if (!open_) return;
    // No lock: the page has no audio thread, its callback runs between the page's own calls.
    const bool effects = mixer_.Playing(ChannelMixer::kAnyChannel) > mixer_.Playing(kMusicChannel);
    ConnectMixer(effects);
    bool audible = false;
    if (!paused_) {
        const bool musicOn = !musicClip_.empty() && musicVolume_ > 0.0f;
        audible =
            (musicOn && (!musicStarted_ || musicInPage_ || mixer_.Playing(kMusicChannel) != 0)) || effects;
    }
    if (audible) {
        Wake();
    } else if (!held_) {
        held_ = true;
        // clang-format off
        EM_ASM({
            var audio = Module["SDL2"];
            if (!audio || !audio.audioContext) return;
            audio.held = true;
            if (audio.audioContext.state === "running") audio.audioContext.suspend();
        });
        // clang-format on
    }
#endif
}

void SdlAudioOutput::Wake() {
#ifdef __EMSCRIPTEN__
    if (!held_ || paused_) return;
    held_ = false;
    // clang-format off
    EM_ASM({
        var audio = Module["SDL2"];
        if (!audio || !audio.audioContext) return;
        audio.held = false;
        if (audio.audioContext.state === "suspended") audio.audioContext.resume();
    });
    // clang-format on
#endif
}

void SdlAudioOutput::ConnectMixer(bool connected) {
#ifdef __EMSCRIPTEN__
    if (!open_ || connected == mixerConnected_) return;
    mixerConnected_ = connected;
    PageMixerConnected(connected ? 1 : 0);
#else
    (void)connected;
#endif
}

void SdlAudioOutput::StartMusic() {
    if (musicStarted_ || musicClip_.empty() || !open_) return;
    const Pcm* samples = MusicSamples(musicClip_);
    if (samples == nullptr && library_.IsLoop(musicClip_)) return;  // still being made
    musicStarted_ = true;
    // The loop that played before, if any, is not heard again soon: its samples go.
    ForgetLoopsBut(musicClip_);
    if (samples == nullptr) return;  // no samples at all (the library said so once)
#ifdef __EMSCRIPTEN__
    const int frames = static_cast<int>(samples->size() / SoundLibrary::kChannels);
    PageMusicPlay(musicClip_.c_str(), samples->data(), frames, SoundLibrary::kSampleRate,
                  std::clamp(musicVolume_, 0.0f, 1.0f));
    musicInPage_ = true;
#else
    {
        DeviceLock lock(device_);
        mixer_.Play(kMusicChannel, {.samples = *samples, .loop = true, .volume = MixerVolume(musicVolume_)});
    }
#endif
}

}  // namespace engine::sdl
