#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;

// A sound by name. The samples come from the sound library (synthesised from content/sounds), so a
// clip is only a name the output resolves.
struct AudioClip {
    std::string name;
    int semitones = 0;  // played transposed by this many semitones (an output may clamp it)
    bool empty() const { return name.empty(); }
};

// A clip as a component field (Registry.h): written by its name, null for none.
template <>
struct FieldTraits<AudioClip> {
    static constexpr FieldKind kind = FieldKind::Name;
    static constexpr const char* what = "a sound name";
    static FieldValue Read(const AudioClip& clip) { return clip.name; }
    static bool Write(AudioClip& clip, const FieldValue& in) {
        clip.name = std::get<std::string>(in);
        return true;
    }
};

// A mixer with exposed float parameters; the music mixer exposes "volume" (0..1, handed on as is).
class AudioMixer {
  public:
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;
    void Expose(const std::string& parameter, float initial) { parameters_[parameter] = initial; }

  private:
    std::map<std::string, float, std::less<>> parameters_;
};

// Where sounds end up: the SDL mixer in a window, nothing (but a record) headless.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void PlayOneShot(const AudioClip& clip, Vec3 position, float volume) = 0;
    // The looping music: which clip plays and at which volume (0..1); an empty clip stops it.
    virtual void SetMusic(const AudioClip& clip, float volume) = 0;
};

// Plays nothing; keeps what was asked so that tests can read it.
class SilentAudioOutput final : public AudioOutput {
  public:
    SilentAudioOutput() { played.reserve(1024); }  // a steady game adds no allocation
    struct Played {
        std::string clip;
        Vec3 position;
        float volume;
        int semitones = 0;
    };
    void PlayOneShot(const AudioClip& clip, Vec3 position, float volume) override;
    void SetMusic(const AudioClip& clip, float volume) override {
        musicClip = clip.name;
        musicVolume = volume;
    }
    std::vector<Played> played;  // bounded: the oldest half is dropped past 1024 entries
    std::string musicClip;
    float musicVolume = 0.0f;
};

// The scene's audio output: the AudioOutput of its service set (the host provides the window's mixer
// or a silent one), or an output that drops every sound when none is provided.
AudioOutput& AudioOutputOf(const Scene& scene);

// Plays a clip once at a world position with a volume (0..1) on the scene's audio output.
void PlayClipAtPoint(const Scene& scene, const AudioClip& clip, Vec3 position, float volume);

// A sound source. One that loops is the music: it plays its clip at `volume` times the mixer's
// "volume" parameter for as long as it plays. One that does not loop is an effect source: Play() plays
// its clip once from the start at `volume`, at the object's place, and it never touches the music.
class AudioSource final : public Component {
  public:
    AudioClip clip;
    bool loop = true;
    bool playOnAwake = true;
    float volume = 1.0f;
    std::shared_ptr<AudioMixer> outputAudioMixerGroup;

    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    bool playing_ = false;
    float sentVolume_ = -1.0f;
    std::string sentClip_;
    // The output last told what to play: a new one (the window's mixer usually opens after the scene
    // has started its music on the silent output) is told again.
    const AudioOutput* sentOutput_ = nullptr;
};

}  // namespace engine
