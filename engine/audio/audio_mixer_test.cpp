/*
 * Drives the mixer by hand and checks what comes out: tests start voices with Play or PlayOneShot,
 * move the clock with Update in chosen steps, then read back the voice queries, the play records
 * or the mixed samples. Clips hold constant or ramped values, so an expected sample can be worked
 * out as clip value times gains. Table tests build a local mixer per row, which keeps the voices
 * of one case out of the next.
 */
#include "engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// One sample per millisecond: a 0.1 s clip has 100 samples, and clip and output frames line up one
// to one at pitch 1.
constexpr int kRate = 1000;

// A mono clip holding one value, `seconds` long at kRate.
std::shared_ptr<const AudioClip> Constant(const char* name, float value, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.assign(static_cast<size_t>(seconds * kRate), value);
    return clip;
}

// Returns interleaved samples: in stereo, out[0] is left and out[1] right of the first frame. The
// buffer starts at 99, outside the clamped output range, so a sample that Mix leaves unwritten or
// adds onto fails the comparison.
std::vector<float> MixFrames(AudioMixer& mixer, int frames, int channels = 2, int rate = kRate) {
    std::vector<float> out(static_cast<size_t>(frames * channels), 99.0f);
    mixer.Mix(out.data(), frames, channels, rate);
    return out;
}

class AudioMixerTest : public ::testing::Test {
protected:
    std::shared_ptr<NullAudioBackend> backend = std::make_shared<NullAudioBackend>();
    AudioMixer mixer{backend, AudioFormat{kRate, 2}};
    std::shared_ptr<const AudioClip> second = Constant("second", 0.5f, 1.0f);
};

TEST_F(AudioMixerTest, PlaysAreRecordedInCallOrder) {
    mixer.PlayOneShot(Constant("click", 0.1f, 0.1f), 0.5f);
    mixer.Play(second, {.volume = 0.8f, .loop = true, .position = {1, 2, 3}});
    // The scale argument multiplies the volume in the params, 0.5 * 0.5 = 0.25. Loop is passed as
    // true, yet the record must say false.
    mixer.PlayOneShot(Constant("bolt", 0.1f, 0.1f), 0.5f, {.volume = 0.5f, .loop = true, .position = {4, 5, 6}});
    mixer.Play(nullptr);

    const std::vector<PlayRecord> played = mixer.Played();
    // Has to end the test on a mismatch, because the loop below indexes the three-row table by the
    // size of played.
    ASSERT_EQ(played.size(), 3u);
    struct Expected {
        const char* clip;
        float volume;
        bool oneShot;
        bool loop;
        glm::vec3 position;
    };
    const Expected expected[] = {
        {"click", 0.5f, true, false, {0, 0, 0}},
        {"second", 0.8f, false, true, {1, 2, 3}},
        {"bolt", 0.25f, true, false, {4, 5, 6}},  // one-shots never loop
    };
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i].clip, expected[i].clip) << i;
        EXPECT_FLOAT_EQ(played[i].volume, expected[i].volume) << i;
        EXPECT_EQ(played[i].oneShot, expected[i].oneShot) << i;
        EXPECT_EQ(played[i].loop, expected[i].loop) << i;
        EXPECT_EQ(played[i].position, expected[i].position) << i;
    }
    ASSERT_EQ(backend->Played().size(), 3u);
    EXPECT_EQ(backend->Played()[2].clip, "bolt");

    mixer.ClearPlayed();
    EXPECT_TRUE(mixer.Played().empty());
}

TEST_F(AudioMixerTest, MissingOrEmptyClipIsLoggedAndNotPlayed) {
    LogCapture cap;
    EXPECT_TRUE(mixer.Play(nullptr).IsNone());
    EXPECT_TRUE(mixer.PlayOneShot(std::make_shared<AudioClip>()).IsNone());
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_EQ(mixer.VoiceCount(), 0);
    EXPECT_TRUE(mixer.Played().empty());
}

TEST_F(AudioMixerTest, VoiceTimeAdvancesAndEnds) {
    struct Case {
        const char* name;
        VoiceParams params;
        float lastPlayingTime;  // after 0.25 s steps, the last time seen before it ends
        int stepsUntilEnd;
    };
    // The clip lasts 1 s and each step adds 0.25 s times the pitch. The late start is seen at 0.4,
    // 0.65 and 0.9, and its third step passes the end. A start of 5 is clamped to 1.0, where the
    // voice still counts as playing until the first update.
    const Case cases[] = {
        {"plain", {}, 0.75f, 4},
        {"double pitch", {.pitch = 2.0f}, 0.5f, 2},
        {"late start", {.startTime = 0.4f}, 0.9f, 3},
        {"start past the end", {.startTime = 5.0f}, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        const VoiceId v = m.Play(Constant("one second", 0.1f, 1.0f), c.params);
        ASSERT_TRUE(v);
        float last = m.Time(v);
        int steps = 0;
        // Time is read before each update because an ended voice reports 0. The limit of 100 makes
        // a voice that does not end fail the count instead of hanging the test.
        while (m.IsPlaying(v) && steps < 100) {
            last = m.Time(v);
            m.Update(0.25f);
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsUntilEnd);
        EXPECT_NEAR(last, c.lastPlayingTime, 1e-5f);
        EXPECT_EQ(m.Time(v), 0.0f);
        EXPECT_EQ(m.VoiceCount(), 0);
    }
}

TEST_F(AudioMixerTest, LoopWraps) {
    const VoiceId v = mixer.Play(second, {.loop = true, .startTime = 2.25f});
    EXPECT_NEAR(mixer.Time(v), 0.25f, 1e-5f);
    mixer.Update(0.5f);
    mixer.Update(0.5f);
    EXPECT_TRUE(mixer.IsPlaying(v));
    EXPECT_NEAR(mixer.Time(v), 0.25f, 1e-5f);
    // A single update may cross the end more than once: 0.25 + 3.5 = 3.75, which wraps to 0.75.
    mixer.Update(3.5f);
    EXPECT_NEAR(mixer.Time(v), 0.75f, 1e-5f);
}

TEST_F(AudioMixerTest, StaleIdDoesNotReachTheVoiceReusingItsSlot) {
    const VoiceId first = mixer.Play(Constant("short", 0.1f, 0.1f));
    // Ends the 0.1 s clip and frees its slot. The next voice gets the same slot number, so the ids
    // have to differ in something other than the slot.
    mixer.Update(0.2f);
    const VoiceId next = mixer.Play(second);
    EXPECT_EQ(next.slot, first.slot);
    mixer.Stop(first);
    mixer.Pause(first);
    mixer.SetVolume(first, 0.0f);
    EXPECT_TRUE(mixer.IsPlaying(next));
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.5f);
    mixer.Stop(next);
    EXPECT_FALSE(mixer.IsPlaying(next));
}

TEST_F(AudioMixerTest, PauseFreezesTime) {
    const VoiceId music = mixer.Play(second, {.loop = true});
    const VoiceId menu = mixer.Play(Constant("menu", 0.25f, 1.0f), {.ignorePause = true});
    mixer.Update(0.25f);

    // The mixer-wide pause holds music at 0.25 while menu goes on to 0.25 + 0.5 = 0.75. IsPlaying
    // stays true for a voice held this way, but turns false after Pause on the voice itself.
    mixer.SetPaused(true);
    mixer.Update(0.5f);
    EXPECT_NEAR(mixer.Time(music), 0.25f, 1e-5f);
    EXPECT_NEAR(mixer.Time(menu), 0.75f, 1e-5f);
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.25f);  // only the pause-menu sound is heard

    mixer.SetPaused(false);
    mixer.Pause(music);
    mixer.Update(0.1f);
    EXPECT_FALSE(mixer.IsPlaying(music));
    EXPECT_NEAR(mixer.Time(music), 0.25f, 1e-5f);
    mixer.Resume(music);
    mixer.Update(0.1f);
    EXPECT_NEAR(mixer.Time(music), 0.35f, 1e-5f);
}

TEST_F(AudioMixerTest, ListenerVolumeScalesTheMixAndOutputIsClamped) {
    mixer.Play(second, {.volume = 0.8f});
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[1], 0.4f);
    mixer.SetListenerVolume(0.5f);
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[1], 0.2f);
    mixer.SetListenerVolume(1.0f);
    mixer.Play(Constant("loud", 0.9f, 1.0f));
    mixer.Play(Constant("loud", 0.9f, 1.0f));
    // The three voices add up to 0.4 + 0.9 + 0.9 = 2.2, which must come out as exactly 1.
    const std::vector<float> out = MixFrames(mixer, 4, 1);
    for (float v : out) EXPECT_EQ(v, 1.0f);
}

TEST_F(AudioMixerTest, MixResamplesLinearlyAndStopsAtTheEnd) {
    auto ramp = std::make_shared<AudioClip>();
    ramp->name = "ramp";
    ramp->sampleRate = kRate / 2;
    ramp->samples = {0.0f, 0.5f, 1.0f};
    mixer.Play(ramp);
    // Twice the clip's rate: midpoints between samples, then the last sample
    // held, then silence once the clip is used up.
    const std::vector<float> out = MixFrames(mixer, 8, 1);
    // Each output frame moves half a clip sample. Frame 3 stands at 1.5 and gives 0.75, halfway
    // between 0.5 and 1.0. Frame 5 stands at 2.5 with no later neighbour, and frame 6 reaches 3,
    // the clip's length.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST_F(AudioMixerTest, StereoClipKeepsItsChannelsWhenFlat) {
    auto stereo = std::make_shared<AudioClip>();
    stereo->name = "stereo";
    stereo->channels = 2;
    stereo->sampleRate = kRate;
    stereo->samples = {0.2f, -0.6f, 0.2f, -0.6f};
    mixer.Play(stereo);
    const std::vector<float> out = MixFrames(mixer, 2);
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    EXPECT_FLOAT_EQ(out[1], -0.6f);
}

TEST_F(AudioMixerTest, SpatialVoicesPanAndFade) {
    // Gain per ear for a centred source. The squares of the two gains add up to 1, so each side
    // gets about 0.707 and not 0.5.
    const float c = std::sqrt(0.5f);
    // With the default distances the gain falls in a straight line from 1 at 1 m to 0 at 500 m, so
    // 10 m gives 490 / 499, about 0.982.
    const float fadeAt10 = (500.0f - 10.0f) / 499.0f;
    struct Case {
        const char* name;
        glm::vec3 position;
        float blend;
        float left, right;
    };
    // Listener at the origin facing +Z (left-handed: +X is right); the clip holds 1.0.
    const Case cases[] = {
        {"ahead, within the full-volume radius", {0, 0, 0.5f}, 1, c, c},
        {"right", {10, 0, 0}, 1, 0, fadeAt10},
        {"left", {-10, 0, 0}, 1, fadeAt10, 0},
        {"halfway out ahead", {0, 0, 250.5f}, 1, 0.5f * c, 0.5f * c},
        {"beyond the rolloff behind", {0, 0, -600}, 1, 0, 0},
        {"half spatial, right", {10, 0, 0}, 0.5f, 0.5f, 0.5f + 0.5f * fadeAt10},
        {"flat ignores position", {10, 0, 0}, 0, 1, 1},
    };
    // A blend of 0.5 averages the flat gain of 1 with the positioned one: left (1 + 0) / 2 = 0.5,
    // right (1 + 0.982) / 2 = 0.991.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AudioMixer m;
        m.SetListenerPose({0, 0, 0}, {0, 0, 1});
        m.Play(Constant("hum", 1.0f, 1.0f), {.spatialBlend = k.blend, .position = k.position});
        const std::vector<float> out = MixFrames(m, 1);
        EXPECT_NEAR(out[0], k.left, 1e-5f);
        EXPECT_NEAR(out[1], k.right, 1e-5f);
    }
}

TEST_F(AudioMixerTest, ListenerPoseTurnsThePan) {
    // Turned to face +X, a source at +X is straight ahead and one at -Z is on the right.
    mixer.SetListenerPose({5, 0, 0}, {1, 0, 0});
    const VoiceId v = mixer.Play(Constant("hum", 1.0f, 1.0f), {.spatialBlend = 1, .position = {5.5f, 0, 0}});
    std::vector<float> out = MixFrames(mixer, 1);
    EXPECT_NEAR(out[0], out[1], 1e-5f);
    mixer.SetPosition(v, {5, 0, -0.5f});
    out = MixFrames(mixer, 1);
    EXPECT_NEAR(out[0], 0.0f, 1e-5f);
    EXPECT_NEAR(out[1], 1.0f, 1e-5f);
}

TEST_F(AudioMixerTest, PlayRecordsKeepTheLatestOnly) {
    // A long session must not grow the records forever; the newest always stay.
    const auto click = Constant("click", 0.1f, 0.1f);
    const auto last = Constant("last", 0.1f, 0.1f);
    // Ten plays past the limit force old records out. Each voice is stopped at once so that only
    // the records pile up, not the voices.
    for (int i = 0; i < AudioMixer::kMaxPlayRecords + 10; ++i) {
        mixer.Stop(mixer.PlayOneShot(click));
    }
    mixer.PlayOneShot(last);
    for (const std::vector<PlayRecord>& played : {mixer.Played(), backend->Played()}) {
        EXPECT_LE(played.size(), static_cast<size_t>(AudioMixer::kMaxPlayRecords));
        EXPECT_GE(played.size(), static_cast<size_t>(AudioMixer::kMaxPlayRecords / 2));
        EXPECT_EQ(played.back().clip, "last");
    }
}

TEST_F(AudioMixerTest, EachVoiceHasItsOwnRolloff) {
    // Same spot 6 m ahead; only the rolloff differs. Flat voices would all read 1.
    const float c = std::sqrt(0.5f);
    struct Case {
        float minDistance, maxDistance, gain;
    };
    // At 6 m the first row is inside its minimum distance, the second gives (10 - 6) / (10 - 2) =
    // 0.5, and the third sits exactly at its maximum, which is already silent.
    const Case cases[] = {{10, 20, 1}, {2, 10, 0.5f}, {1, 6, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.maxDistance);
        AudioMixer m;
        m.SetListenerPose({0, 0, 0}, {0, 0, 1});
        m.Play(Constant("hum", 1.0f, 1.0f), {.spatialBlend = 1, .position = {0, 0, 6}, .minDistance = k.minDistance,
                                             .maxDistance = k.maxDistance});
        EXPECT_NEAR(MixFrames(m, 1)[0], k.gain * c, 1e-5f);
    }
    // Changed while playing.
    AudioMixer m;
    const VoiceId v = m.Play(Constant("hum", 1.0f, 1.0f), {.spatialBlend = 1, .position = {0, 0, 6}});
    m.SetSpatial(v, 1, 1, 6);
    EXPECT_NEAR(MixFrames(m, 1)[0], 0.0f, 1e-5f);
}

TEST_F(AudioMixerTest, SeekMovesBothClocks) {
    auto ramp = std::make_shared<AudioClip>();
    ramp->name = "ramp";
    ramp->sampleRate = kRate;
    // Sample i holds i / 1000 and lasts 1 ms, so a sample's value equals its time in seconds. The
    // mixed value thus shows where the mixer reads, independently of what Time reports.
    for (int i = 0; i < 1000; ++i) ramp->samples.push_back(static_cast<float>(i) / 1000.0f);
    const VoiceId v = mixer.Play(ramp);
    mixer.SetTime(v, 0.5f);
    EXPECT_FLOAT_EQ(mixer.Time(v), 0.5f);
    EXPECT_NEAR(MixFrames(mixer, 1, 1)[0], 0.5f, 1e-5f);
    mixer.SetTime(v, 7.0f);  // past the end of a one-shot: clamped, and it ends on the next update
    mixer.Update(0.0f);
    EXPECT_FALSE(mixer.Exists(v));
}

TEST_F(AudioMixerTest, BackendPullsTheMixUntilTheMixerIsGone) {
    auto device = std::make_shared<NullAudioBackend>();
    {
        // Scoped on its own because destroying the mixer is what must close the device; the outer
        // shared pointer keeps the device alive for the checks that follow.
        AudioMixer m(device, AudioFormat{kRate, 1});
        EXPECT_TRUE(device->IsOpen());
        m.Play(second);
        const std::vector<float> out = device->Pull(3);
        EXPECT_EQ(out, std::vector<float>(3, 0.5f));
    }
    EXPECT_FALSE(device->IsOpen());
    EXPECT_TRUE(device->Pull(3).empty());
}

}  // namespace
}  // namespace engine
