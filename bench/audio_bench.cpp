// Mixer cost per device buffer, and WAV decode speed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"

namespace {

// Builds a quiet sine clip that voices can share read-only. Samples are interleaved, and the phase
// advances per sample, not per frame, so the two stereo channels differ by one step. Two seconds
// at 44100 Hz give 88200 mono or 176400 stereo samples.
std::shared_ptr<const engine::AudioClip> Tone(int channels, int sampleRate, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "tone";
    clip->channels = channels;
    clip->sampleRate = sampleRate;
    const int frames = static_cast<int>(seconds * static_cast<float>(sampleRate));
    clip->samples.resize(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = 0.1f * std::sin(0.01f * static_cast<float>(i));
    return clip;
}

// One 512-frame stereo 48 kHz buffer (~10.7 ms of sound) with N looping voices
// from 44.1 kHz clips, half of them spatial.
void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    engine::AudioMixer mixer;
    const auto mono = Tone(1, 44100, 2.0f);
    const auto stereo = Tone(2, 44100, 2.0f);
    for (int i = 0; i < voices; ++i) {
        engine::VoiceParams p;
        p.loop = true;
        p.volume = 0.5f;
        // Odd voices are spatial, so the run with a single voice has none.
        p.spatialBlend = (i % 2) ? 1.0f : 0.0f;
        p.position = {static_cast<float>(i), 0.0f, -5.0f};
        // Every third voice is stereo: 0, 3 and 6 out of eight.
        mixer.Play(i % 3 ? mono : stereo, p);
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512, 2, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512 * voices);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(128);

// Appends the low bytes of v, least significant first, as WAV requires: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One second of 44.1 kHz stereo 16-bit.
void BM_DecodeWav16(benchmark::State& state) {
    const std::uint32_t frames = 44100;
    std::vector<std::uint8_t> wav;
    const auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus 4 bytes per frame.
    Put(wav, 36 + frames * 4, 4);
    tag("WAVE");
    tag("fmt ");
    Put(wav, 16, 4);
    // The fmt fields must keep this order: PCM format, channels, sample rate, bytes per second,
    // bytes per frame, bits per sample.
    Put(wav, 1, 2);
    Put(wav, 2, 2);
    Put(wav, 44100, 4);
    Put(wav, 44100 * 4, 4);
    Put(wav, 4, 2);
    Put(wav, 16, 2);
    tag("data");
    Put(wav, frames * 4, 4);
    // The mask wraps the ramp to 16 bits: i = 1772 gives 65564, stored as 28.
    for (std::uint32_t i = 0; i < frames * 2; ++i) Put(wav, (i * 37) & 0xFFFF, 2);
    for (auto _ : state) {
        auto clip = engine::DecodeWav(wav, "bench");
        benchmark::DoNotOptimize(clip.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(wav.size()));
}
BENCHMARK(BM_DecodeWav16);

}  // namespace
