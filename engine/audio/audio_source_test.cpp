// AudioSource, AudioListener and the world's AudioSystem, through objects and frames.
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

constexpr int kRate = 1000;

std::shared_ptr<const AudioClip> Constant(const char* name, float value, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples.assign(static_cast<size_t>(seconds * kRate), value);
    return clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioComponents();
        // The clips are added in memory under these names, so sources and scene text can refer to
        // them without sound files.
        audio.AddClip(Constant("hum", 1.0f, 1.0f));
        audio.AddClip(Constant("click", 1.0f, 0.1f));
        audio.AddClip(Constant("bolt", 1.0f, 0.1f));
    }
    AudioSource* MakeSource(const char* name, glm::vec3 position = {}) {
        GameObject* go = w.CreateObject(name);
        // Placed before the source is added, so the component finds the object at its final
        // position from the start.
        go->GetTransform().SetPosition(position);
        auto* s = go->AddComponent<AudioSource>();
        return s;
    }
    // Works only while the system's backend is a NullAudioBackend; for another type the cast gives
    // null and the dereference is invalid.
    NullAudioBackend& Device() { return *std::dynamic_pointer_cast<NullAudioBackend>(audio.Backend()); }
    /// One frame as the device hears it: {left, right}.
    std::vector<float> Hear() { return Device().Pull(1); }

    // Declared before the world so that capturing begins before the world is built and lasts until
    // it is torn down. The two references below likewise depend on hw coming first.
    LogCapture cap;
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    AudioSystem& audio = EnsureAudioSystem(w);
};

TEST_F(AudioSourceTest, PlaysAndOneShotsAreRecordedInOrderWithTheirVolumes) {
    AudioSource* source = MakeSource("wrench", {1, 2, 3});
    source->SetVolume(0.5f);
    source->SetClip("hum");
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot("click");
    source->PlayOneShot("bolt", 0.5f);
    // 0.5 * 4 would be 2, so the record must show 1. The clip is passed directly and does not have
    // to be known to the system.
    source->PlayOneShot(Constant("ratchet", 1.0f, 0.1f), 4.0f);  // clamped to full volume
    struct Expected {
        const char* clip;
        float volume;
        bool oneShot;
        bool loop;
    };
    const Expected expected[] = {
        {"hum", 0.5f, false, true}, {"click", 0.5f, true, false}, {"bolt", 0.25f, true, false},
        {"ratchet", 1.0f, true, false}};
    // The mixer and the device each keep a list of plays, and both must give the same account.
    for (const std::vector<PlayRecord>& played : {audio.Mixer().Played(), Device().Played()}) {
        ASSERT_EQ(played.size(), std::size(expected));
        for (size_t i = 0; i < played.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(played[i].clip, expected[i].clip);
            EXPECT_FLOAT_EQ(played[i].volume, expected[i].volume);
            EXPECT_EQ(played[i].oneShot, expected[i].oneShot);
            EXPECT_EQ(played[i].loop, expected[i].loop);
            EXPECT_EQ(played[i].position, glm::vec3(1, 2, 3));
        }
    }
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio.Mixer().VoiceCount(), 4);
    // Longer than the 0.1 s one-shots, so their three voices end while the looping one wraps on.
    w.Advance(0.25);
    EXPECT_EQ(audio.Mixer().VoiceCount(), 1) << "the one-shots ended; the looping clip goes on";
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysAtTheFirstEnableOnly) {
    // Radio leaves out playOnAwake and relies on its default of true, while Spare turns it off.
    // One play record in total shows that only Radio started.
    w.LoadSceneFromText(R"({ "objects": [
        { "id": 1, "name": "Radio", "components": [
            { "id": 2, "type": "AudioSource", "fields": { "clip": "hum", "loop": true, "volume": 0.8 } } ] },
        { "id": 3, "name": "Spare", "components": [
            { "id": 4, "type": "AudioSource", "fields": { "clip": "hum", "playOnAwake": false } } ] } ] })",
                        "Garage");
    auto* radio = w.Find("Radio")->GetComponent<AudioSource>();
    auto* spare = w.Find("Spare")->GetComponent<AudioSource>();
    EXPECT_TRUE(radio->IsPlaying());
    EXPECT_FALSE(spare->IsPlaying());
    ASSERT_EQ(audio.Mixer().Played().size(), 1u);
    EXPECT_FLOAT_EQ(audio.Mixer().Played()[0].volume, 0.8f);

    // Disabling stops the looping clip, and the second enable finds that the first has already
    // been used up.
    radio->SetEnabled(false);
    radio->SetEnabled(true);
    EXPECT_FALSE(radio->IsPlaying()) << "enabled again, it does not start by itself";

    // Set up in code on an inactive object: plays when the object first comes alive.
    GameObject* go = w.CreateObject("Later");
    // Made inactive before the component is added, so the clip name is in place at the first
    // enable. OnEnable passes over a source without a name and does not try again.
    go->SetActive(false);
    auto* later = go->AddComponent<AudioSource>();
    later->SetClip("click");
    go->SetActive(true);
    EXPECT_TRUE(later->IsPlaying());
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourceStopsAndRefusesToPlay) {
    AudioSource* source = MakeSource("compressor");
    source->SetClip("hum");
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot("click");
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio.Mixer().VoiceCount(), 0);

    source->Play();
    EXPECT_TRUE(cap.ContainsWarning("Play refused while the source is disabled"));
    EXPECT_EQ(audio.Mixer().VoiceCount(), 0);

    // Enabling lifts the refusal but does not bring the sound back, so Play is called again.
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    w.Destroy(&source->GetGameObject());
    // A frame runs before the check, which gives the world the chance to carry out the destruction
    // and call the source's Stop.
    w.Frame(0.01);
    EXPECT_EQ(audio.Mixer().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseAreWorldWide) {
    AudioSource* radio = MakeSource("radio");
    radio->SetClip("hum");
    radio->SetLoop(true);
    radio->Play();
    AudioSource* menu = MakeSource("menu");
    menu->SetClip("hum");
    menu->SetLoop(true);
    menu->SetIgnoreListenerPause(true);
    // A silent menu voice leaves the radio alone in the mix, so the samples below measure only the
    // radio, while the menu's clock can still be read.
    menu->SetVolume(0.0f);
    menu->Play();

    AudioListener::SetVolume(w, 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(w), 0.25f);
    EXPECT_NEAR(Hear()[0], 0.25f, 1e-5f);
    AudioListener::SetVolume(w, 3.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(w), 1.0f);

    AudioListener::SetPause(w, true);
    EXPECT_TRUE(AudioListener::IsPaused(w));
    // The radio is held by the pause and the menu has volume 0, so nothing is left to hear.
    EXPECT_NEAR(Hear()[0], 0.0f, 1e-6f);
    w.Advance(0.5);
    EXPECT_NEAR(radio->Time(), 0.0f, 1e-4f) << "paused voices keep their place";
    EXPECT_NEAR(menu->Time(), 0.5f, 1e-4f) << "menu sounds ignore the pause";
    AudioListener::SetPause(w, false);
    // The radio had not moved from 0, so 0.25 s after the pause it stands at 0.25.
    w.Advance(0.25);
    EXPECT_NEAR(radio->Time(), 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, SourceTimeRunsOnRealTimeAndCanBeSet) {
    AudioSource* source = MakeSource("lift");
    source->SetClip("hum");
    source->SetTime(0.5f);
    EXPECT_FLOAT_EQ(source->Time(), 0.5f) << "where the next Play starts";
    source->Play();
    // Stops game time, yet the voice must still go from 0.5 to 0.75, because sound follows real
    // time.
    w.Time().timeScale = 0.0f;
    w.Advance(0.25);
    EXPECT_NEAR(source->Time(), 0.75f, 1e-4f);
    // The voice exists now, so this moves it directly instead of setting the start of the next
    // Play. From 0.1, one more second passes the end of the 1 s clip.
    source->SetTime(0.1f);
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4f);
    w.Advance(1.0);
    EXPECT_FALSE(source->IsPlaying()) << "a one-shot clip ends";
}

// The engine is left-handed: +Z forward, +X right.
TEST_F(AudioSourceTest, ListenerFollowsItsObjectAndHearsPlusXOnTheRightFacingPlusZ) {
    GameObject* head = w.CreateObject("Head");
    head->AddComponent<AudioListener>();
    AudioSource* engineBay = MakeSource("Engine", {10, 0, 0});
    engineBay->SetClip("hum");
    engineBay->SetLoop(true);
    engineBay->SetSpatialBlend(1.0f);
    engineBay->Play();
    // The listener's pose and the sources' positions reach the mixer during a frame, so each move
    // in this test needs a frame before Hear.
    w.Frame(0.01);
    std::vector<float> heard = Hear();
    EXPECT_NEAR(heard[0], 0.0f, 1e-5f);
    // At 10 m the default rolloff still leaves 490 / 499, about 0.98, all of it in the right ear.
    EXPECT_GT(heard[1], 0.9f);

    // Turned around, the same source is on the left.
    head->GetTransform().SetEulerAngles({0, 180, 0});
    w.Frame(0.01);
    heard = Hear();
    EXPECT_GT(heard[0], 0.9f);
    EXPECT_NEAR(heard[1], 0.0f, 1e-5f);

    // And a source that moves is heard where it went: now straight ahead (at -Z).
    engineBay->GetTransform().SetPosition({0, 0, -10});
    w.Frame(0.01);
    heard = Hear();
    // Only equality is checked: a centred source splits evenly between the ears, whatever the
    // distance gain is.
    EXPECT_NEAR(heard[0], heard[1], 1e-5f);
}

TEST_F(AudioSourceTest, PlayClipAtPointIsAPositionedSoundWithoutAnObject) {
    w.CreateObject("Head")->AddComponent<AudioListener>();
    const VoiceId voice = AudioSource::PlayClipAtPoint(w, "hum", {20, 0, 0}, 0.5f);
    ASSERT_TRUE(voice);
    ASSERT_EQ(audio.Mixer().Played().size(), 1u);
    const PlayRecord record = audio.Mixer().Played()[0];
    EXPECT_EQ(record.clip, "hum");
    EXPECT_FLOAT_EQ(record.volume, 0.5f);
    EXPECT_EQ(record.position, glm::vec3(20, 0, 0));
    w.Frame(0.01);
    const std::vector<float> heard = Hear();
    EXPECT_NEAR(heard[0], 0.0f, 1e-5f);
    // At 20 m the gain is 480 / 499, so the right ear gets about 0.5 * 0.96 = 0.48.
    EXPECT_GT(heard[1], 0.4f);
    w.Advance(1.0);
    EXPECT_FALSE(audio.Mixer().Exists(voice));

    // An unknown name gives the none id, which tests as false, and the logged error names the
    // clip.
    EXPECT_FALSE(AudioSource::PlayClipAtPoint(w, "no_such_clip", {}, 1.0f));
    EXPECT_TRUE(cap.ContainsError("no_such_clip"));
}

TEST_F(AudioSourceTest, ANewBackendTakesOverWithoutStoppingVoices) {
    AudioSource* source = MakeSource("radio");
    source->SetClip("hum");
    source->SetLoop(true);
    source->Play();
    auto old = std::dynamic_pointer_cast<NullAudioBackend>(audio.Backend());
    auto device = std::make_shared<NullAudioBackend>();
    // The voices belong to the mixer and not to the device, so changing the backend closes the old
    // one and leaves the sound running.
    audio.SetBackend(device, AudioFormat{kRate, 1});
    EXPECT_FALSE(old->IsOpen());
    EXPECT_TRUE(device->IsOpen());
    EXPECT_TRUE(source->IsPlaying());
    // The new format has one channel, so two frames are two values, both from the hum that was
    // already playing.
    EXPECT_EQ(device->Pull(2), std::vector<float>(2, 1.0f));
    source->PlayOneShot("click");
    // Only plays made after the switch reach the new device's list, so the earlier hum is not in
    // it.
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(device->Played()[0].clip, "click");
}

}  // namespace
}  // namespace engine
