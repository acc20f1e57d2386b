#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine {
namespace {

int Peak(const Pcm& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Sign changes of the left channel between two frames: twice the frequency per second of a tone.
int Crossings(const Pcm& samples, size_t fromFrame, size_t toFrame) {
    int count = 0;
    for (size_t f = fromFrame + 1; f < toFrame; ++f) {
        if ((samples[(f - 1) * 2] < 0) != (samples[f * 2] < 0)) ++count;
    }
    return count;
}

// The largest step between neighbouring samples of one channel inside the buffer.
int LargestStep(const Pcm& samples, int channel) {
    int largest = 0;
    for (size_t f = 1; f < samples.size() / 2; ++f) {
        largest = std::max(largest, std::abs(samples[f * 2 + channel] - samples[(f - 1) * 2 + channel]));
    }
    return largest;
}

ToneDef Plain(Waveform waveform) {
    ToneDef tone;
    tone.waveform = waveform;
    tone.envelope = {0.002f, 0.0f, 1.0f, 0.02f};
    return tone;
}

constexpr int kMinus3Dbfs = 23197;  // 10^(-3/20) x 32767

TEST(AudioSynth, RendersTheRequestedLengthAsStereo) {
    struct Case {
        double seconds;
        size_t frames;
    };
    for (const Case& c :
         {Case{0.0, 0}, Case{0.001, 44}, Case{0.25, 11025}, Case{1.0, 44100}, Case{2.5, 110250}}) {
        SCOPED_TRACE(c.seconds);
        Synth synth(c.seconds);
        synth.Play(Plain(Waveform::Sine), {0.0, 10.0, 440.0f, 1.0f});
        EXPECT_EQ(synth.Frames(), c.frames);
        EXPECT_EQ(synth.Render().size(), c.frames * 2);
    }
    EXPECT_EQ(Synth(-1.0).Frames(), 0u);
}

TEST(AudioSynth, NormalisesToThePeakAndNeverLeavesTheRange) {
    // Several loud notes on top of each other sum far past full scale before normalising.
    Synth synth(0.5);
    ToneDef loud = Plain(Waveform::Saw);
    loud.volume = 4.0f;
    for (float hz : {110.0f, 220.0f, 330.0f, 440.0f, 550.0f}) synth.Play(loud, {0.0, 0.4, hz, 4.0f});
    const Pcm minus3 = synth.Render(-3.0f);
    EXPECT_NEAR(Peak(minus3), kMinus3Dbfs, 1);
    const Pcm full = synth.Render(0.0f);
    EXPECT_LE(Peak(full), 32767);
    EXPECT_GE(Peak(full), 32766);
    // A peak above 0 dBFS is taken as 0 dBFS rather than wrapping round.
    EXPECT_LE(Peak(synth.Render(6.0f)), 32767);
    EXPECT_EQ(Peak(Synth(0.2).Render()), 0);
}

TEST(AudioSynth, EveryWaveformSoundsAtItsPitch) {
    struct Case {
        Waveform waveform;
        const char* name;
    };
    for (const Case& c : {Case{Waveform::Sine, "sine"}, Case{Waveform::Square, "square"},
                          Case{Waveform::Triangle, "triangle"}, Case{Waveform::Saw, "saw"}}) {
        SCOPED_TRACE(c.name);
        Synth synth(1.0);
        synth.Play(Plain(c.waveform), {0.0, 0.95, 440.0f, 1.0f});
        const Pcm samples = synth.Render();
        EXPECT_NEAR(Crossings(samples, 4410, 39690), 2 * 440 * 0.8, 8);
    }
    Synth noise(0.5);
    noise.Play(Plain(Waveform::Noise), {0.0, 0.45, 440.0f, 1.0f});
    const Pcm hiss = noise.Render();
    EXPECT_GT(Crossings(hiss, 0, hiss.size() / 2),
              5000);  // white noise changes sign about every other sample
}

TEST(AudioSynth, PitchSweepsGlideTheWayTheyAreAsked) {
    ToneDef falling = Plain(Waveform::Sine);
    falling.sweepSemitones = -12.0f;
    Synth synth(1.0);
    synth.Play(falling, {0.0, 0.98, 1000.0f, 1.0f});
    const Pcm samples = synth.Render();
    const int early = Crossings(samples, 0, 4410);
    const int late = Crossings(samples, 39690, 44100 - 900);
    EXPECT_NEAR(early, 2 * 1000 * 0.1 * std::exp2(-0.05), 20);
    EXPECT_NEAR(late, 2 * 500 * (0.1 - 900.0 / 44100) * 1.03, 20);
}

TEST(AudioSynth, NotesFadeOutInsteadOfStopping) {
    ToneDef tone = Plain(Waveform::Sine);
    tone.envelope.release = 0.05f;
    Synth synth(0.2);
    synth.Play(tone, {0.0, 0.1, 440.0f, 1.0f});
    const Pcm samples = synth.Render();
    EXPECT_EQ(samples.front(), 0);
    // The release ends at 0.15 s; everything after it is silence, and it tapers into it.
    for (size_t i = static_cast<size_t>(0.151 * 44100) * 2; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0);
    int nearEnd = 0;
    for (size_t f = static_cast<size_t>(0.147 * 44100); f < static_cast<size_t>(0.15 * 44100); ++f) {
        nearEnd = std::max(nearEnd, std::abs(static_cast<int>(samples[f * 2])));
    }
    EXPECT_LT(nearEnd, kMinus3Dbfs / 100);
}

TEST(AudioSynth, ALoopCarriesItsTailsRoundToTheStartWithoutAClick) {
    // A note that begins just before the end of a one-second loop and rings past it.
    ToneDef tone = Plain(Waveform::Triangle);
    tone.envelope = {0.01f, 0.1f, 0.5f, 0.3f};
    const NoteEvent late{0.8, 0.4, 347.0f, 1.0f};

    Synth loop(1.0, Wrap::Yes);
    loop.Play(tone, late);
    const Pcm looped = loop.Render();
    Synth cut(1.0, Wrap::No);
    cut.Play(tone, late);
    const Pcm plain = cut.Render();

    // The loop's start holds the tail; the plain buffer's start is silent.
    EXPECT_GT(Peak({looped.begin(), looped.begin() + 4410 * 2}), kMinus3Dbfs / 4);
    EXPECT_EQ(Peak({plain.begin(), plain.begin() + 4410 * 2}), 0);
    for (int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        const int seam = std::abs(looped[channel] - looped[looped.size() - 2 + channel]);
        EXPECT_LE(seam, LargestStep(looped, channel));
        const int plainSeam = std::abs(plain[channel] - plain[plain.size() - 2 + channel]);
        EXPECT_GT(plainSeam, LargestStep(looped, channel))
            << "the note is cut off mid-swing without wrapping";
    }
}

TEST(AudioSynth, EchoOfALoopWrapsToo) {
    ToneDef tone = Plain(Waveform::Sine);
    tone.envelope = {0.002f, 0.05f, 0.0f, 0.01f};
    EchoDef echo;
    echo.delaySeconds = 0.3f;
    echo.feedback = 0.5f;
    echo.mix = 0.5f;
    // The note plays at 0.8 s of a 1 s loop; its first echo lands at 0.1 s of the next pass.
    Synth loop(1.0, Wrap::Yes);
    loop.Play(tone, {0.8, 0.05, 600.0f, 1.0f});
    loop.ApplyEcho(echo);
    const Pcm samples = loop.Render();
    const auto window = [&samples](double from, double to) {
        return Peak({samples.begin() + static_cast<long>(from * 44100) * 2,
                     samples.begin() + static_cast<long>(to * 44100) * 2});
    };
    EXPECT_GT(window(0.1, 0.17), kMinus3Dbfs / 4);
    EXPECT_EQ(window(0.2, 0.37), 0);  // nothing between the repeats: each lands one delay later
    EXPECT_GT(window(0.4, 0.47), window(0.1, 0.17) / 4);  // the second repeat, quieter
}

TEST(AudioSynth, ReadsNoteNames) {
    struct Case {
        const char* text;
        std::optional<int> midi;
    };
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"F#3", 54}, Case{"Bb2", 46}, Case{"c5", 72},
                          Case{"C-1", 0}, Case{"G9", 127}, Case{"G#9", std::nullopt},
                          Case{"H4", std::nullopt}, Case{"C", std::nullopt}, Case{"C10", std::nullopt},
                          Case{"C#", std::nullopt}, Case{"", std::nullopt}, Case{"E4x", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Synth::ParseNoteName(c.text), c.midi);
    }
    EXPECT_FLOAT_EQ(Synth::MidiToHz(69), 440.0f);
    EXPECT_NEAR(Synth::MidiToHz(60), 261.63f, 0.01f);
}

TEST(AudioSynth, ReadsStepPatterns) {
    const auto notes = Synth::ParsePattern("C4 - . E4+G4 | - A4", 0.5);
    ASSERT_TRUE(notes.has_value());
    ASSERT_EQ(notes->size(), 4u);
    struct Expected {
        double beat, length;
        int midi;
    };
    const Expected expected[] = {{0.0, 1.0, 60}, {1.5, 1.0, 64}, {1.5, 1.0, 67}, {2.5, 0.5, 69}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ((*notes)[i].beat, expected[i].beat);
        EXPECT_DOUBLE_EQ((*notes)[i].lengthBeats, expected[i].length);
        EXPECT_EQ((*notes)[i].midiNote, expected[i].midi);
    }
    // A hold after a rest extends nothing.
    const auto rested = Synth::ParsePattern("C4 . - D4", 1.0);
    ASSERT_TRUE(rested.has_value());
    EXPECT_DOUBLE_EQ((*rested)[0].lengthBeats, 1.0);
    EXPECT_DOUBLE_EQ((*rested)[1].beat, 3.0);

    std::string error;
    EXPECT_FALSE(Synth::ParsePattern("C4 X4", 1.0, &error).has_value());
    EXPECT_NE(error.find("X4"), std::string::npos);
    EXPECT_FALSE(Synth::ParsePattern("C4+", 1.0).has_value());
}

TEST(AudioSynth, SequencesFollowTheTempo) {
    // Two beats at 120 beats per minute: the second note starts at 0.5 s.
    Synth synth(1.0);
    ToneDef tone = Plain(Waveform::Sine);
    tone.envelope.release = 0.0f;
    synth.PlaySequence(tone, {{0.0, 0.2, 69, 1.0f}, {1.0, 0.2, 81, 1.0f}}, 120.0f);
    const Pcm samples = synth.Render();
    EXPECT_NEAR(Crossings(samples, 0, 22050), 2 * 440 * 0.1, 4);
    EXPECT_NEAR(Crossings(samples, 22050, 44100), 2 * 880 * 0.1, 4);
    EXPECT_EQ(samples[static_cast<size_t>(0.3 * 44100) * 2], 0);
}

}  // namespace
}  // namespace engine
