/*
 * Turns note descriptions into stereo samples by adding oscillators, shaped by filters and an
 * envelope, into one float buffer that every step shares. Pattern text becomes beat-based notes in
 * ParsePattern, PlaySequence converts those to seconds and Hz, and Play computes each note sample
 * by sample and mixes it in through Add. ApplyEcho rewrites the buffer in place, so a note played
 * after it stays dry. Render only reads the buffer and scales it to int16, which leaves the mix
 * available for another call.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// Smooths the jump of a square or saw wave over one sample on each side (polynomial band-limited
// step), which removes most of the aliasing that makes naive digital waves sound harsh.
double PolyBlep(double phase, double step) {
    // Just after the jump the correction climbs from -1 to 0: a saw at phase 0 becomes -1 - (-1) =
    // 0, the middle of its jump. With phase in [0, 1), a step of 0 enters neither branch, so
    // nothing is divided by zero.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    // Just before the jump the correction grows from 0 to 1, which pulls a saw's top value of 1
    // down towards the same midpoint.
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase and step are in periods, not radians: phase lies in [0, 1) and step is the advance per
// sample, needed here only to size the smoothing around a jump.
double Oscillator(Waveform waveform, double phase, double step, float duty) {
    switch (waveform) {
        case Waveform::Sine:
            return std::sin(2.0 * kPi * phase);
        case Waveform::Triangle: {
            // Starts at zero like the sine, so a note without attack does not begin with a step.
            double shifted = phase + 0.25;
            if (shifted >= 1.0) shifted -= 1.0;
            return 1.0 - 4.0 * std::abs(shifted - 0.5);
        }
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, step);
        case Waveform::Square: {
            const double d = std::clamp(static_cast<double>(duty), 0.05, 0.95);
            // The phase counted from the falling edge: with d = 0.25, phase 0.25 gives 1.0, which
            // wraps to 0. That edge jumps the opposite way from the one at phase 0, hence the
            // minus sign on its correction.
            double falling = phase + 1.0 - d;
            if (falling >= 1.0) falling -= 1.0;
            return (phase < d ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(falling, step);
        }
        case Waveform::Noise:
            return 0.0;  // drawn by the caller, which owns the noise state
    }
    return 0.0;
}

// The envelope of one note with its settings checked once, so that the per-sample call is only a
// few comparisons.
class EnvelopeShape {
  public:
    EnvelopeShape(const Envelope& env, double hold)
        : attack_(std::max(0.0, static_cast<double>(env.attack))),
          decay_(std::max(0.0, static_cast<double>(env.decay))),
          sustain_(std::clamp(static_cast<double>(env.sustain), 0.0, 1.0)),
          release_(std::max(0.0, static_cast<double>(env.release))),
          hold_(hold),
          atRelease_(Held(hold)) {}

    // The release fades from the level reached at note-off, not from the sustain level, so a note
    // let go early does not jump. With attack 0.1 and hold 0.05 it starts at 0.5, and halfway
    // through the release it is 0.5 * 0.25 = 0.125. A release of 0 returns before the division.
    double Level(double t) const {
        if (t < hold_) return Held(t);
        const double intoRelease = t - hold_;
        if (intoRelease >= release_) return 0.0;
        const double rest = 1.0 - intoRelease / release_;
        return atRelease_ * rest * rest;
    }

  private:
    // Ignores note-off, so the constructor can also ask it for the level there. An attack or decay
    // of 0 fails its comparison and is never a divisor. Halfway through the decay to a sustain of
    // 0.6 the level is 0.6 + 0.4 * 0.25 = 0.7.
    double Held(double t) const {
        if (t < attack_) return t / attack_;
        const double intoDecay = t - attack_;
        if (intoDecay < decay_) {
            const double rest = 1.0 - intoDecay / decay_;
            return sustain_ + (1.0 - sustain_) * rest * rest;
        }
        return sustain_;
    }

    // The declaration order matters: members are initialised in this order, and atRelease_ comes
    // from Held, which reads attack_, decay_ and sustain_.
    double attack_, decay_, sustain_, release_, hold_, atRelease_;
};

// Topology-preserving two-pole low-pass (a state-variable filter) whose cutoff may change every
// few samples without blowing up, as a swept filter needs.
class LowPass {
  public:
    void SetCutoff(double hz) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of it, 19845 Hz. Only the coefficients change here; the filter's state carries
        // on, which lets a sweep move the cutoff mid-note.
        const double clamped = std::clamp(hz, 20.0, 0.45 * Synth::kSampleRate);
        const double g = std::tan(kPi * clamped / Synth::kSampleRate);
        constexpr double k = std::numbers::sqrt2;  // Butterworth damping: no resonant peak
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    double Process(double in) {
        const double v3 = in - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v2;
    }

  private:
    // With these starting coefficients the output stays at zero, so SetCutoff has to be called
    // before the first Process.
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole high-pass: it passes on changes of the input and lets a constant level decay to zero.
// Play constructs one even for a tone with no high-pass, and the floor of 1 Hz keeps that case
// from dividing by zero.
class HighPass {
  public:
    explicit HighPass(double hz) {
        const double rc = 1.0 / (2.0 * kPi * std::max(hz, 1.0));
        const double dt = 1.0 / Synth::kSampleRate;
        alpha_ = rc / (rc + dt);
    }
    double Process(double in) {
        out_ = alpha_ * (out_ + in - last_);
        last_ = in;
        return out_;
    }

  private:
    double alpha_ = 1.0, out_ = 0.0, last_ = 0.0;
};

// Xorshift generator. A state of 0 would stay 0 for good, so the caller must start it with another
// value.
uint32_t NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

Synth::Synth(double seconds, Wrap wrap) : wrap_(wrap) {
    // Zero or negative seconds give an empty buffer, on which Play and ApplyEcho return at once.
    // Two seconds give 88200 frames and 176400 floats.
    const double clamped = std::clamp(seconds, 0.0, kMaxSeconds);
    frames_ = static_cast<size_t>(std::llround(clamped * kSampleRate));
    mix_.assign(frames_ * kChannels, 0.0f);
}

void Synth::Add(size_t frame, float left, float right) {
    if (frame >= frames_) {
        // The test for an empty buffer also protects the modulo below. The modulo, unlike a single
        // subtraction, lets a tail longer than the loop go round several times.
        if (wrap_ == Wrap::No || frames_ == 0) return;
        frame %= frames_;
    }
    mix_[frame * 2] += left;
    mix_[frame * 2 + 1] += right;
}

double Synth::NoteSeconds(const ToneDef& tone, const NoteEvent& note) {
    return std::max(0.0, note.holdSeconds) + std::max(0.0f, tone.envelope.release);
}

void Synth::Play(const ToneDef& tone, const NoteEvent& note) {
    // A note starting before zero is dropped whole, even if its end would be heard; its negative
    // start could not be converted to an unsigned frame index.
    if (frames_ == 0 || note.startSeconds < 0.0) return;
    const double hold = std::max(0.0, note.holdSeconds);
    const double total = NoteSeconds(tone, note);
    const size_t startFrame = static_cast<size_t>(std::llround(note.startSeconds * kSampleRate));
    if (wrap_ == Wrap::No && startFrame >= frames_) return;
    // A note without sustain is silent once its decay is over, however long it is held; stopping
    // there saves most of the work for plucked and struck sounds.
    const Envelope& env = tone.envelope;
    const double struck = std::max(0.0f, env.attack) + std::max(0.0f, env.decay);
    // The hold must outlast attack and decay for the shortcut: a note let go sooner still has an
    // audible release. With attack 0.005, decay 0.08, sustain 0, hold 1 and release 0.08, 0.085 s
    // are computed instead of 1.08 s.
    const double audible = env.sustain <= 0.0f && hold >= struck ? struck : total;
    const size_t length = std::min(static_cast<size_t>(std::ceil(audible * kSampleRate)),
                                   static_cast<size_t>(kMaxSeconds * kSampleRate));

    const double gain = static_cast<double>(tone.volume) * note.velocity;
    // Without a sweep length the glide ends at note-off and the release keeps the final pitch; a
    // note with no hold glides over its release. If both are 0 this is 0 too, but then length is 0
    // and the loop that divides by it does not run.
    const double sweepTime = tone.sweepSeconds > 0.0f ? tone.sweepSeconds : (hold > 0.0 ? hold : total);
    const float panned = std::clamp(tone.pan, -1.0f, 1.0f);
    // The angle runs from 0 (left) to a quarter turn (right). The factor of root two makes both
    // gains 1 at the centre; hard left gives about 1.414 and 0.
    const double panAngle = (panned + 1.0) * kPi / 4.0;
    const double leftGain = std::cos(panAngle) * std::numbers::sqrt2;
    const double rightGain = std::sin(panAngle) * std::numbers::sqrt2;
    const double detuneRatio = std::pow(2.0, tone.detuneCents / 1200.0);
    const bool detuned = tone.detuneCents > 0.0f;

    const bool lowPassOn = tone.lowPassHz > 0.0f;
    const double cutoffStart = tone.lowPassHz;
    const double cutoffEnd = tone.lowPassEndHz > 0.0f ? tone.lowPassEndHz : tone.lowPassHz;
    LowPass lowPass;
    if (lowPassOn) lowPass.SetCutoff(cutoffStart);
    HighPass highPass(tone.highPassHz);
    const bool highPassOn = tone.highPassHz > 0.0f;

    uint32_t noise = noiseSeed_;
    // The seed advances for tonal notes too, so a noise note's samples depend on how many notes
    // were played before it. The same calls in the same order give the same result.
    noiseSeed_ = noiseSeed_ * 1664525u + 1013904223u;
    if (noise == 0) noise = 1;

    const EnvelopeShape envelope(tone.envelope, hold);
    // Capping the step at half a period is what allows the phase to wrap with one subtraction. 441
    // Hz gives a step of 0.01.
    const double baseStep = std::min(std::max(0.0, static_cast<double>(note.frequencyHz)) / kSampleRate, 0.5);
    double phase = 0.0, phase2 = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = envelope.Level(t);
        double step = baseStep;
        if (tone.sweepSemitones != 0.0f) {
            // Twelve semitones double the step by the end of the glide, after which the factor
            // holds. The cap is applied again because a rising sweep can pass it.
            step *= std::exp2(std::min(t / sweepTime, 1.0) * tone.sweepSemitones / 12.0);
            step = std::min(step, 0.5);
        }

        double value;
        if (tone.waveform == Waveform::Noise) {
            value = static_cast<double>(NextNoise(noise)) / 2147483647.5 - 1.0;
        } else {
            value = Oscillator(tone.waveform, phase, step, tone.dutyCycle);
            if (detuned) {
                const double step2 = std::min(step * detuneRatio, 0.5);
                // Averaging the two oscillators keeps the level of a detuned tone in the range of
                // a single one.
                value = 0.5 * (value + Oscillator(tone.waveform, phase2, step2, tone.dutyCycle));
                phase2 += step2;
                if (phase2 >= 1.0) phase2 -= 1.0;
            }
        }
        phase += step;
        if (phase >= 1.0) phase -= 1.0;  // steps are at most half a period

        if (lowPassOn) {
            // Recomputing the cutoff takes a power and a tangent, so it happens once in 16 frames.
            // The sweep is exponential over the full note: from 8000 to 2000 Hz it passes 4000 Hz
            // halfway. A note cut short after its decay stops partway along it.
            if (cutoffEnd != cutoffStart && i % 16 == 0) {
                lowPass.SetCutoff(cutoffStart * std::pow(cutoffEnd / cutoffStart, t / total));
            }
            value = lowPass.Process(value);
        }
        if (highPassOn) value = highPass.Process(value);

        // The envelope comes after the filters, so whatever they still ring with fades out with
        // the note.
        const double sample = value * level * gain;
        Add(startFrame + i, static_cast<float>(sample * leftGain), static_cast<float>(sample * rightGain));
    }
}

void Synth::PlaySequence(const ToneDef& tone, const std::vector<SequenceNote>& notes, float tempoBpm,
                         double offsetSeconds) {
    if (tempoBpm <= 0.0f) return;
    // At 120 beats per minute a beat lasts 0.5 s, so a note on beat 3 with an offset of 1 s starts
    // at 2.5 s.
    const double secondsPerBeat = 60.0 / tempoBpm;
    for (const SequenceNote& n : notes) {
        NoteEvent event;
        event.startSeconds = offsetSeconds + n.beat * secondsPerBeat;
        event.holdSeconds = n.lengthBeats * secondsPerBeat;
        event.frequencyHz = MidiToHz(static_cast<float>(n.midiNote));
        event.velocity = n.velocity;
        Play(tone, event);
    }
}

void Synth::ApplyEcho(const EchoDef& echo) {
    const size_t delay = static_cast<size_t>(std::llround(std::max(0.0f, echo.delaySeconds) * kSampleRate));
    // Besides meaning no echo, a delay of 0 would leave the lines empty and make the modulo below
    // divide by zero.
    if (delay == 0 || frames_ == 0) return;
    // Keeping feedback below 1 makes the repeats die away instead of building up.
    const double feedback = std::clamp(static_cast<double>(echo.feedback), 0.0, 0.9);
    const double cross = std::clamp(static_cast<double>(echo.crossfeed), 0.0, 1.0);
    const MixBuffer dry = mix_;
    std::vector<double, PageAllocator<double>> lineL(delay, 0.0), lineR(delay, 0.0);
    // The position carries over from the first pass to the second; resetting it would change the
    // delay across the loop's seam.
    size_t at = 0;
    // A loop runs once to fill the delay line with its own end, so that the echoes heard at its
    // start are those of its end, as they will be when it repeats.
    const int passes = wrap_ == Wrap::Yes ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool write = pass == passes - 1;
        for (size_t f = 0; f < frames_; ++f) {
            // The slot is read before it is overwritten, so it still holds what went in exactly
            // delay frames ago.
            const double wetL = lineL[at], wetR = lineR[at];
            const double inL = dry[f * 2], inR = dry[f * 2 + 1];
            // The input enters its own channel's line and only the feedback crosses over. With
            // crossfeed 1 and feedback 0.5, a click on the left echoes first on the left, then on
            // the right at half the level.
            lineL[at] = inL + feedback * ((1.0 - cross) * wetL + cross * wetR);
            lineR[at] = inR + feedback * ((1.0 - cross) * wetR + cross * wetL);
            at = (at + 1) % delay;
            if (write) {
                mix_[f * 2] = static_cast<float>(inL + echo.mix * wetL);
                mix_[f * 2 + 1] = static_cast<float>(inR + echo.mix * wetR);
            }
        }
    }
}

Pcm Synth::Render(float peakDbfs) const {
    Pcm out(mix_.size(), 0);
    float peak = 0.0f;
    for (float s : mix_) peak = std::max(peak, std::abs(s));
    // A silent or nearly silent mix returns as zeros, which avoids dividing by a vanishing peak.
    if (peak < 1e-9f) return out;
    // Quiet mixes are raised as well as loud ones lowered. A peak of -3 gives about 0.708 * 32767
    // = 23197; values above 0 count as 0, full scale.
    const double target = std::pow(10.0, std::min(peakDbfs, 0.0f) / 20.0) * 32767.0;
    const double scale = target / peak;
    for (size_t i = 0; i < mix_.size(); ++i) {
        const long value = std::lround(mix_[i] * scale);
        out[i] = static_cast<int16_t>(std::clamp(value, -32767L, 32767L));
    }
    return out;
}

float Synth::MidiToHz(float midiNote) {
    // Each 12 notes double the frequency: 81 gives 880 Hz. Fractions are accepted and fall between
    // the keys.
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

// Takes a letter in either case, an optional '#' or lower-case 'b', an optional minus and exactly
// one octave digit. "Bb2" gives (2 + 1) * 12 + 11 - 1 = 46. The accidental may cross the octave:
// "Cb4" is 59, the same as "B3".
std::optional<int> Synth::ParseNoteName(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSteps[letter - 'A'];
    size_t at = 1;
    if (name[at] == '#') {
        ++semitone;
        ++at;
    } else if (name[at] == 'b') {
        --semitone;
        ++at;
    }
    if (at >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[at] == '-') {
        negative = true;
        ++at;
    }
    // The length is tested first, so the digit is not read past the end for a name such as "C-".
    // It also rejects trailing text and two-digit octaves.
    if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at]))) return std::nullopt;
    const int octave = (name[at] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;
    // "C-1" is the lowest name accepted (0) and "G9" the highest natural one (127).
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

// Walks the tokens with a running beat. With a step of 0.5, "C4 - . E4+G4" gives C4 at beat 0
// lasting 1 beat, a rest at beat 1, and E4 and G4 together at beat 1.5. An empty pattern is valid
// and gives no notes.
std::optional<std::vector<SequenceNote>> Synth::ParsePattern(std::string_view pattern, double stepBeats,
                                                             std::string* error) {
    std::vector<SequenceNote> notes;
    // Indices stay correct when the growing vector moves its notes, which pointers would not.
    std::vector<size_t> sounding;  // indices of the notes that a "-" extends
    double beat = 0.0;
    size_t at = 0;
    while (at < pattern.size()) {
        if (std::isspace(static_cast<unsigned char>(pattern[at]))) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < pattern.size() && !std::isspace(static_cast<unsigned char>(pattern[end]))) ++end;
        const std::string_view token = pattern.substr(at, end - at);
        at = end;
        // Skipped before the beat advances, so a bar mark takes no time.
        if (token == "|") continue;
        if (token == "-") {
            // Every note of a chord is lengthened. At the start or after a rest the list is empty,
            // and the step passes in silence.
            for (size_t index : sounding) notes[index].lengthBeats += stepBeats;
        } else if (token == ".") {
            sounding.clear();
        } else {
            sounding.clear();
            size_t from = 0;
            // The comparison includes the token's end so that a trailing '+', as in "C4+", yields
            // an empty name and is rejected.
            while (from <= token.size()) {
                size_t plus = token.find('+', from);
                if (plus == std::string_view::npos) plus = token.size();
                const std::optional<int> midi = ParseNoteName(token.substr(from, plus - from));
                if (!midi) {
                    if (error) *error = "unknown note '" + std::string(token) + "'";
                    return std::nullopt;
                }
                sounding.push_back(notes.size());
                notes.push_back({beat, stepBeats, *midi, 1.0f});
                from = plus + 1;
            }
        }
        beat += stepBeats;
    }
    return notes;
}

}  // namespace engine
