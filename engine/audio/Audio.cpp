/*
 * Routes the scene's sounds to the audio output its services provide. Effects go through
 * PlayClipAtPoint at once, while a looping source only sets a playing flag that Update turns into
 * SetMusic calls. Update remembers the volume, clip name and output it last sent, so the output
 * hears about the music only when one of them changes.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

// Only parameters added through Expose can be set; an unknown name creates nothing and returns
// false.
bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto found = parameters_.find(parameter);
    if (found == parameters_.end()) return false;
    found->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto found = parameters_.find(parameter);
    if (found == parameters_.end()) return false;
    value = found->second;
    return true;
}

void SilentAudioOutput::PlayOneShot(const AudioClip& clip, Vec3 position, float volume) {
    // Trimming before the push keeps the list within the 1024 entries the constructor reserved.
    if (played.size() >= 1024) played.erase(played.begin(), played.begin() + 512);
    played.push_back({clip.name, position, volume, clip.semitones});
}

namespace {
// Stands in when the host provided no output: plays nothing and keeps nothing.
class DroppingAudioOutput final : public AudioOutput {
  public:
    void PlayOneShot(const AudioClip&, Vec3, float) override {}
    void SetMusic(const AudioClip&, float) override {}
};
}  // namespace

AudioOutput& AudioOutputOf(const Scene& scene) {
    if (AudioOutput* provided = scene.services().Find<AudioOutput>()) return *provided;
    // One shared instance keeps its address, so AudioSource::Update does not take it for a new
    // output each frame.
    static DroppingAudioOutput dropping;
    return dropping;
}

void PlayClipAtPoint(const Scene& scene, const AudioClip& clip, Vec3 position, float volume) {
    if (clip.empty()) return;
    AudioOutputOf(scene).PlayOneShot(clip, position, std::clamp(volume, 0.0f, 1.0f));
}

void AudioSource::Play() {
    if (!loop) {
        PlayClipAtPoint(scene(), clip, gameObject().WorldPosition(), volume);
        return;
    }
    playing_ = true;
}

void AudioSource::Awake() {
    playing_ = false;
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    if (!loop) return;
    float mixerVolume = 1.0f;
    if (outputAudioMixerGroup) outputAudioMixerGroup->GetFloat("volume", mixerVolume);
    const float effective = playing_ ? std::clamp(volume * mixerVolume, 0.0f, 1.0f) : 0.0f;
    // A stopped source counts as an empty clip at volume 0, so stopping is sent once as well.
    const bool sameClip = playing_ ? sentClip_ == clip.name : sentClip_.empty();
    AudioOutput& output = AudioOutputOf(scene());
    if (effective == sentVolume_ && sameClip && sentOutput_ == &output) return;
    sentOutput_ = &output;
    sentVolume_ = effective;
    sentClip_ = playing_ ? clip.name : std::string();
    output.SetMusic(playing_ ? clip : AudioClip{}, effective);
}

void AudioSource::OnDisable() {
    if (!loop) return;
    // Effective volumes lie in 0..1, so -1 makes the next Update send again.
    sentVolume_ = -1.0f;
    sentClip_.clear();
    AudioOutputOf(scene()).SetMusic(AudioClip{}, 0.0f);
}

}  // namespace engine
