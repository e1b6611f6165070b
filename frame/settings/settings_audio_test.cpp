// The settings screen and the game's sound state, across frames and runs.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/settings/cursor_lock_toggle.hpp"
#include "frame/settings/cursor_locker.hpp"
#include "frame/settings/cursor_locker_listener.hpp"
#include "frame/settings/global_volume_manager.hpp"
#include "frame/settings/music_controller.hpp"
#include "frame/settings/rotate_on_cursor_press.hpp"
#include "frame/settings/sensetive_settings.hpp"
#include "frame/settings/setting_toggle.hpp"
#include "frame/settings/settings_components.hpp"
#include "frame/settings/volume_settings.hpp"

namespace game {
namespace {

// The sound part of the settings screen: the mute arbiter, the volume slider
// wired to VolumeSettings.SetVolume, its label and the mute switch.
const char* kSettingsScene = R"({"objects":[
  {"id":1,"name":"Audio","components":[{"id":10,"type":"GlobalVolumeManager"}]},
  {"id":2,"name":"VolumeSlider","components":[
    {"id":20,"type":"Slider","fields":{"value":0,
      "onValueChanged":[{"target":{"ref":30},"method":"SetVolume","dynamic":true}]}},
    {"id":30,"type":"VolumeSettings","fields":{"volumeSlider":{"ref":20},"VolumeText":{"ref":40}}}]},
  {"id":4,"name":"VolumeLabel","components":[{"id":40,"type":"Text"}]},
  {"id":5,"name":"SoundToggle","components":[{"id":50,"type":"Toggle","fields":{"isOn":false}},
    {"id":51,"type":"VolumeTgl"}]}
]})";

// Fixture around a headless world. SetUp only makes the scene known under its name; tests that
// need the sound widgets load it through OpenSettings, and the others build their own objects in
// the empty world.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types and bound methods are registered before any scene loads, because the
        // scene text refers to them by name, such as "VolumeSettings" and its "SetVolume".
        RegisterSettingsComponents();
        engine::RegisterUiComponents();
        engine::RegisterAudioComponents();
        hw.AddScene("Settings", kSettingsScene);
    }

    engine::World& W() { return hw.GetWorld(); }
    /// Opens the settings screen and lets its start-up finish (the mute switch binds after 1 s).
    void OpenSettings() {
        W().LoadScene("Settings", engine::LoadSceneMode::Additive);
        // VolumeSettings loads after one frame and the end of a frame, VolumeTgl after 1.0 s, so
        // 1.2 s covers both with a margin.
        W().Advance(1.2);
    }
    engine::Slider* VolumeSlider() { return W().Find("VolumeSlider")->GetComponent<engine::Slider>(); }
    engine::Toggle* SoundToggle() { return W().Find("SoundToggle")->GetComponent<engine::Toggle>(); }
    std::string VolumeLabel() { return W().Find("VolumeLabel")->GetComponent<engine::Text>()->GetText(); }
    float Heard() { return engine::AudioListener::Volume(W()); }
    bool Paused() { return engine::AudioListener::IsPaused(W()); }

    engine::testing::HeadlessWorld hw;
};

enum class Act {
    Slider,
    MutePlayer,
    UnMutePlayer,
    MuteAd,
    UnMuteAd,
    MuteFocus,
    UnMuteFocus,
    MutePause,
    UnMutePause
};

// One row of the mute table: an action, then the listener state expected after it. The slider
// field is read just for Act::Slider; the other rows leave it at 0.
struct MuteStep {
    const char* what;
    Act act;
    float slider;  // for Act::Slider
    float heard;
    bool paused;
};

TEST_F(Settings, MuteReasonsCombineAndTheLastOneEndsAtTheSlidersVolume) {
    OpenSettings();
    const MuteStep steps[] = {
        {"slider sets the volume", Act::Slider, 0.6f, 0.6f, false},
        {"an ad mutes", Act::MuteAd, 0, 0.f, true},
        {"the player mutes too", Act::MutePlayer, 0, 0.f, true},
        {"the ad ends, the player mute stays", Act::UnMuteAd, 0, 0.f, true},
        {"the slider moves while muted: still silent", Act::Slider, 0.3f, 0.f, true},
        {"the last reason ends at the slider's value", Act::UnMutePlayer, 0, 0.3f, false},
        {"ad muted twice", Act::MuteAd, 0, 0.f, true},
        {"  (second time)", Act::MuteAd, 0, 0.f, true},
        {"one end is enough: reasons are flags", Act::UnMuteAd, 0, 0.3f, false},
        {"focus lost", Act::MuteFocus, 0, 0.f, true},
        {"paused as well", Act::MutePause, 0, 0.f, true},
        {"focus back, still paused", Act::UnMuteFocus, 0, 0.f, true},
        {"slider to zero while paused", Act::Slider, 0.f, 0.f, true},
        {"unpaused at zero: the slider's zero, not an older volume", Act::UnMutePause, 0, 0.f, false},
        {"slider up again", Act::Slider, 0.9f, 0.9f, false},
        {"ending a reason that was never set changes nothing", Act::UnMuteFocus, 0, 0.9f, false},
    };
    for (const MuteStep& s : steps) {
        switch (s.act) {
            // SetValue notifies, so the scene's binding runs VolumeSettings::SetVolume, which
            // stores the value and hands it to the arbiter.
            case Act::Slider: VolumeSlider()->SetValue(s.slider); break;
            case Act::MutePlayer: GlobalVolumeManager::MuteSoundPlayer(); break;
            case Act::UnMutePlayer: GlobalVolumeManager::UnMuteSoundPlayer(); break;
            case Act::MuteAd: GlobalVolumeManager::MuteSoundAd(); break;
            case Act::UnMuteAd: GlobalVolumeManager::UnMuteSoundAd(); break;
            case Act::MuteFocus: GlobalVolumeManager::MuteSoundFocus(); break;
            case Act::UnMuteFocus: GlobalVolumeManager::UnMuteSoundFocus(); break;
            case Act::MutePause: GlobalVolumeManager::MuteSoundPause(); break;
            case Act::UnMutePause: GlobalVolumeManager::UnMuteSoundPause(); break;
        }
        W().RunFrames(1);
        EXPECT_FLOAT_EQ(Heard(), s.heard) << s.what;
        EXPECT_EQ(Paused(), s.paused) << s.what;
        // The paused column also serves as the expected mute state, since the listener must be
        // paused exactly while at least one reason is set.
        EXPECT_EQ(GlobalVolumeManager::IsMutedAnyType(), s.paused) << s.what;
    }
    // 0.9 is the last value the slider sent. The values heard as 0 during mutes must not have
    // replaced the stored one.
    EXPECT_FLOAT_EQ(W().Prefs().GetFloat("VolumeSound"), 0.9f);
}

// The listener is set to 0 directly, past the arbiter, so the mute finds no audible volume to
// remember. Ending the mute must then give 0.8 rather than lasting silence.
TEST_F(Settings, ASilentListenerAtTheFirstMuteKeepsTheEarlierVolume) {
    engine::AudioListener::SetVolume(W(), 0.f);
    GlobalVolumeManager::MuteSoundAd();
    GlobalVolumeManager::UnMuteSoundAd();
    EXPECT_FLOAT_EQ(Heard(), 0.8f);
}

TEST_F(Settings, AReductionLowersTheChosenVolumeAndEndsAtItEvenDuringAMute) {
    GlobalVolumeManager::SetNewVolume(0.65f);
    GlobalVolumeManager::ReduceSound();
    EXPECT_FLOAT_EQ(Heard(), 0.65f / GlobalVolumeManager::kReduceDivisor);
    // A volume chosen during a reduction is reduced as well: 0.325 is heard as 0.1, yet 0.325
    // remains the value to return to.
    GlobalVolumeManager::SetNewVolume(0.325f);
    EXPECT_FLOAT_EQ(Heard(), 0.1f);

    GlobalVolumeManager::MuteSoundAd();
    // Ending the reduction during a mute must not break the silence. It still takes effect, so the
    // later unmute gives the full 0.325 and not the reduced 0.1.
    GlobalVolumeManager::UnReduceSound();
    EXPECT_FLOAT_EQ(Heard(), 0.f);
    GlobalVolumeManager::UnMuteSoundAd();
    EXPECT_FLOAT_EQ(Heard(), 0.325f);
    EXPECT_FALSE(GlobalVolumeManager::Current().ReducedVol);

    // Nothing to reduce while muted.
    GlobalVolumeManager::MuteSoundFocus();
    GlobalVolumeManager::ReduceSound();
    EXPECT_FALSE(GlobalVolumeManager::Current().ReducedVol);
}

// Whether the slider moves in the first run, and the value and label expected in the second. The
// what field also becomes the test's name, so it may hold only letters, digits and underscores.
struct RestartCase {
    const char* what;
    bool moveSlider;
    float secondRun;
    const char* secondLabel;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.what; }

class SettingsRestart : public Settings, public ::testing::WithParamInterface<RestartCase> {};

// The label tells which branch of VolumeSettings::LoadAfterStartUp ran: the default is formatted
// with "{}" and reads "0.8", while a stored volume is formatted with "{:.2f}" and reads "0.80".
TEST_P(SettingsRestart, TheVolumeSurvivesARestart) {
    const RestartCase& c = GetParam();
    OpenSettings();
    EXPECT_FLOAT_EQ(Heard(), 0.8f);
    EXPECT_FLOAT_EQ(VolumeSlider()->Value(), 0.8f);
    EXPECT_EQ(VolumeLabel(), "0.8");
    if (c.moveSlider) VolumeSlider()->SetValue(0.35f);

    // The restart begins a new run in which the stored preferences remain. The widgets belong to
    // the old run, so the helpers look them up again by name after OpenSettings.
    hw.Restart();
    OpenSettings();
    EXPECT_FLOAT_EQ(Heard(), c.secondRun);
    EXPECT_FLOAT_EQ(VolumeSlider()->Value(), c.secondRun);
    EXPECT_EQ(VolumeLabel(), c.secondLabel);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRestart,
                         ::testing::Values(RestartCase{"DefaultIsKept", false, 0.8f, "0.80"},
                                           RestartCase{"SliderValueIsKept", true, 0.35f, "0.35"}),
                         [](const auto& param) { return param.param.what; });

TEST_F(Settings, AStoreThatLostTheDefaultVolumeIsNotSilent) {
    // Written by a build that marked the first load without storing the volume.
    W().Prefs().SetInt("isFirstLoad", 1);
    // Loading asks for both the first-load mark and the volume key. With the mark alone it takes
    // the default branch, which applies 0.8 and also stores it for the next start.
    OpenSettings();
    EXPECT_FLOAT_EQ(Heard(), 0.8f);
    EXPECT_FLOAT_EQ(W().Prefs().GetFloat("VolumeSound"), 0.8f);
}

TEST_F(Settings, ThePlayersMuteIsStoredAndAppliedOncePerRun) {
    OpenSettings();
    VolumeSlider()->SetValue(0.5f);
    // SetIsOn notifies, and VolumeTgl has bound its listener by now, so SetNewValue stores
    // "SoundMute" and mutes for the player.
    SoundToggle()->SetIsOn(true);
    EXPECT_TRUE(W().Prefs().HasKey("SoundMute"));
    EXPECT_FLOAT_EQ(Heard(), 0.f);

    hw.Restart();
    OpenSettings();
    // After the restart the key feeds two readers: the arbiter's player mute and the switch's
    // look, which LoadState sets without notifying.
    EXPECT_TRUE(GlobalVolumeManager::Current().PlayerMuted);
    EXPECT_FLOAT_EQ(Heard(), 0.f);
    EXPECT_TRUE(SoundToggle()->IsOn());

    SoundToggle()->SetIsOn(false);
    EXPECT_FALSE(W().Prefs().HasKey("SoundMute"));
    // The 0.5 comes from the first run's store: the volume loaded while the mute was on, and it
    // becomes audible only when the mute ends.
    EXPECT_FLOAT_EQ(Heard(), 0.5f);

    // Another manager in the same run does not apply the saved mute again.
    W().Prefs().SetString("SoundMute", "");
    W().CreateObject("Audio2")->AddComponent<GlobalVolumeManager>();
    EXPECT_FALSE(GlobalVolumeManager::IsMutedAnyType());
}

// The two advances lie on either side of kBindDelaySeconds: at 0.5 s the switch still has the
// scene's off state, and at 1.2 s LoadState has turned it on.
TEST_F(Settings, TheMuteSwitchShowsTheStoredStateOnlyAfterASecond) {
    W().Prefs().SetString("SoundMute", "");
    W().LoadScene("Settings", engine::LoadSceneMode::Additive);
    W().Advance(0.5);
    EXPECT_FALSE(SoundToggle()->IsOn());
    W().Advance(0.7);
    EXPECT_TRUE(SoundToggle()->IsOn());
}

// The first four flags set up the store and the component; the last three are the value and the
// keys expected after loading.
struct ToggleCase {
    const char* what;
    bool storedKey;
    bool storedEverSave;
    bool sceneDefault;
    bool saveValue;
    bool expected;
    bool keyAfter;
    bool everSaveAfter;
};
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.what; }

class SettingToggles : public Settings, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(SettingToggles, LoadsFromTheStoreOnceTheDefaultWasStored) {
    const ToggleCase& c = GetParam();
    engine::PrefStore& prefs = W().Prefs();
    if (c.storedKey) prefs.SetString("Shadows", "");
    if (c.storedEverSave) prefs.SetString("ShadowsEverSave", "");

    engine::GameObject* go = W().CreateObject("Shadows");
    // The object stays inactive while it is put together, so start-up sees the finished fields and
    // the listener is already attached when the load reports. Its name, "Shadows", is the key in
    // the store.
    go->SetActive(false);
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(c.sceneDefault);
    auto* setting = go->AddComponent<SettingToggle>();
    setting->value = c.sceneDefault;
    setting->saveValue = c.saveValue;
    std::vector<bool> reported;
    setting->onChange.AddListener([&](bool v) { reported.push_back(v); });
    go->SetActive(true);
    W().RunFrames(1);

    EXPECT_EQ(setting->Value(), c.expected);
    EXPECT_EQ(toggle->IsOn(), c.expected);
    // Loading must report exactly once, even when the value equals the scene's default.
    EXPECT_EQ(reported, std::vector<bool>{c.expected});
    EXPECT_EQ(prefs.HasKey("Shadows"), c.keyAfter);
    EXPECT_EQ(prefs.HasKey("ShadowsEverSave"), c.everSaveAfter);
}

// In StoredOffBeatsSceneDefault the marker exists without the key, so HasKey gives false and wins
// over the scene's true. In NotPersisted saveValue is false, so the default stands and neither key
// is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingToggles,
    ::testing::Values(ToggleCase{"FirstRunDefaultOnStoresBoth", false, false, true, true, true, true, true},
                      ToggleCase{"FirstRunDefaultOffStoresTheMarker", false, false, false, true, false, false, true},
                      ToggleCase{"StoredOnBeatsSceneDefault", true, true, false, true, true, true, true},
                      ToggleCase{"StoredOffBeatsSceneDefault", false, true, true, true, false, false, true},
                      ToggleCase{"NotPersisted", false, false, true, false, true, false, false}),
    [](const auto& param) { return param.param.what; });

TEST_F(Settings, TogglesOfOneSettingMirrorEachOtherWithoutReRaising) {
    auto make = [&](std::vector<bool>& reported) {
        engine::GameObject* go = W().CreateObject("Vibration");
        go->SetActive(false);
        go->AddComponent<engine::Toggle>()->SetIsOnWithoutNotify(true);
        auto* setting = go->AddComponent<SettingToggle>();
        // The common saveKey makes the two objects twins for UpdateSimilar. Both are also named
        // "Vibration", so they use the same key in the store.
        setting->saveKey = "vibration";
        setting->value = true;
        setting->onChange.AddListener([&reported](bool v) { reported.push_back(v); });
        go->SetActive(true);
        return go;
    };
    std::vector<bool> menu, pause;
    engine::GameObject* a = make(menu);
    engine::GameObject* b = make(pause);
    W().RunFrames(1);
    // The loads have already reported into both lists; clearing them leaves only what the flip
    // below causes.
    menu.clear();
    pause.clear();

    // The flip runs the first object's listener and ProceedNewValue, which sets the twin through
    // UpdateFromOutside. The twin's value and look change but its onChange stays quiet, so pause
    // remains empty.
    a->GetComponent<engine::Toggle>()->SetIsOn(false);
    EXPECT_EQ(menu, std::vector<bool>{false});
    EXPECT_TRUE(pause.empty());
    EXPECT_FALSE(b->GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(b->GetComponent<SettingToggle>()->Value());
    // Off is stored by deleting the key that the default of true had written during the load.
    EXPECT_FALSE(W().Prefs().HasKey("Vibration"));
}

TEST_F(Settings, AToggleSettingWithoutASwitchIsReportedAndStillLoads) {
    engine::GameObject* go = W().CreateObject("Hints");
    go->SetActive(false);
    auto* setting = go->AddComponent<SettingToggle>();
    setting->value = true;
    std::vector<bool> reported;
    setting->onChange.AddListener([&](bool v) { reported.push_back(v); });
    go->SetActive(true);
    // The capture opens before the frame in which InitializeConfig looks for the toggle and logs
    // the error. LoadValue still runs after that, so the default is reported and stored.
    engine::LogCapture cap;
    W().RunFrames(1);
    EXPECT_TRUE(cap.ContainsError("Not toggle component found on this object"));
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_TRUE(W().Prefs().HasKey("Hints"));
}

TEST_F(Settings, TheCursorSwitchDecidesWhetherTheRightButtonHoldsTheCursor) {
    engine::World& w = W();
    engine::GameObject* sw = w.CreateObject("CursorLock");
    sw->SetActive(false);
    auto* toggle = sw->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    auto* setting = sw->AddComponent<SettingToggle>();
    setting->value = false;
    auto* lock = sw->AddComponent<CursorLockToggle>();
    // Stands in for a binding made in a scene: the method is found by its registered name, and
    // Dynamic passes on the bool that onChange raises.
    engine::PersistentCall call;
    call.target = engine::Handle<engine::Object>(lock);
    call.method = "SwitchLockState";
    call.argument = engine::PersistentCall::Argument::Dynamic;
    setting->onChange.AddPersistentListener(call);
    sw->SetActive(true);

    engine::GameObject* view = w.CreateObject("PlayerView");
    auto* rotate = view->AddComponent<RotateOnCursorPress>();
    view->AddComponent<CursorLockerListener>();
    w.RunFrames(1);
    // The switch and the preference are opposites: switch off means the cursor is free during
    // play, and RotateOnCursorPress is then enabled.
    EXPECT_TRUE(CursorLocker::UnlockCursorDuringGameplay());
    EXPECT_TRUE(rotate->Enabled());

    engine::ScriptedInput input(w.Input());
    // Button 1 is the right button. The cursor is locked only while it is held, so each change
    // gets a frame to be noticed.
    input.PressMouse(1);
    w.RunFrames(1);
    EXPECT_TRUE(CursorLocker::CursorIsLockedNow());
    EXPECT_TRUE(w.Input().CursorLocked());
    input.ReleaseMouse(1);
    w.RunFrames(1);
    EXPECT_FALSE(CursorLocker::CursorIsLockedNow());

    toggle->SetIsOn(true);  // the cursor is held during play: no right-button look
    EXPECT_FALSE(CursorLocker::UnlockCursorDuringGameplay());
    EXPECT_FALSE(rotate->Enabled());
    EXPECT_TRUE(w.Prefs().HasKey("CursorLock"));

    // Now the change goes the other way: setting the preference turns the switch off and enables
    // the rotation again, without a frame in between.
    CursorLocker::SetNewPreference(true);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_TRUE(rotate->Enabled());

    // The preference itself belongs to the run; the switch's store brings it back.
    hw.Restart();
    // Nothing has been created in the new run yet, so this reads the preference's starting value,
    // not the stored switch.
    EXPECT_TRUE(CursorLocker::UnlockCursorDuringGameplay());
}

// Counted as one channel, 10000 samples at 1000 per second last 10 s, so the positions near 2 s
// and 3 s stay clear of the loop point.
std::shared_ptr<const engine::AudioClip> Theme() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "theme";
    clip->sampleRate = 1000;
    clip->samples.assign(10000, 0.2f);
    return clip;
}

class Music : public Settings {
protected:
    engine::AudioSource* MakeMusic() {
        engine::World& w = W();
        engine::EnsureAudioSystem(w).AddClip(Theme());
        engine::GameObject* go = w.CreateObject("Music");
        go->SetActive(false);
        auto* source = go->AddComponent<engine::AudioSource>();
        // With play-on-awake off, playback has to come from MusicController and not from the
        // source itself.
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        source->SetClip("theme");
        go->AddComponent<MusicController>()->musicSource = source;
        go->SetActive(true);
        return source;
    }
};

TEST_F(Music, PlaybackResumesInTheNextRunFromWhereItWas) {
    engine::AudioSource* source = MakeMusic();
    EXPECT_TRUE(source->IsPlaying());
    W().Advance(2.0);
    const float at = source->Time();
    // The tolerance allows for time moving in whole frames. After the restart the position is
    // compared with the measured one, so 0.001 is enough there.
    EXPECT_NEAR(at, 2.f, 0.05f);

    hw.Restart();
    // The test never calls SavePlaybackPosition itself: ending the run has to leave the position
    // in "MusicTime".
    EXPECT_NEAR(W().Prefs().GetFloat("MusicTime"), at, 0.001f);
    source = MakeMusic();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), at, 0.001f);
}

TEST_F(Music, SwitchedOffMusicStaysOffAndKeepsItsPlace) {
    engine::AudioSource* source = MakeMusic();
    W().Advance(3.0);
    auto* music = W().Find("Music")->GetComponent<MusicController>();
    music->ToggleMusic();
    EXPECT_FALSE(source->IsPlaying());
    // The fallback of 1 makes a missing key fail the check, so the 0 must really have been stored.
    EXPECT_EQ(W().Prefs().GetInt("MusicEnabled", 1), 0);

    hw.Restart();
    source = MakeMusic();
    EXPECT_FALSE(source->IsPlaying());
    // Switching on in the second run must continue near 3 s, which shows that the place was kept
    // although the music never played in that run.
    W().Find("Music")->GetComponent<MusicController>()->ToggleMusic();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 3.f, 0.05f);
}

// The first run shows "5" for the default and the next one "5.00" for the same value read from the
// store, as with the volume label. The maximum of 10 is kMobileMax, since isMobile stays true.
TEST_F(Settings, SensitivityDefaultIsStoredAndSurvivesARestart) {
    auto open = [&] {
        engine::GameObject* go = W().CreateObject("Sensitivity");
        go->SetActive(false);
        auto* slider = go->AddComponent<engine::Slider>();
        auto* label = go->AddComponent<engine::Text>();
        auto* settings = go->AddComponent<SensetiveSettings>();
        settings->SensetiveSlider = slider;
        settings->VolumeText = label;
        go->SetActive(true);
        // Three frames leave room for the delayed load before the caller reads the slider and
        // label.
        W().RunFrames(3);
        return settings;
    };
    SensetiveSettings* first = open();
    EXPECT_FLOAT_EQ(first->SensetiveSlider.Get()->MaxValue(), 10.f);
    EXPECT_FLOAT_EQ(first->SensetiveSlider.Get()->Value(), 5.f);
    EXPECT_EQ(first->VolumeText.Get()->GetText(), "5");

    hw.Restart();
    SensetiveSettings* second = open();
    EXPECT_FLOAT_EQ(second->SensetiveSlider.Get()->Value(), 5.f);
    EXPECT_EQ(second->VolumeText.Get()->GetText(), "5.00");
    second->SensetiveSlider.Get()->SetValue(7.25f);
    // No scene binding joins this slider to the component, so the test calls SetVolume itself to
    // store 7.25 and refresh the label.
    second->SetVolume();
    EXPECT_EQ(second->VolumeText.Get()->GetText(), "7.25");

    hw.Restart();
    EXPECT_FLOAT_EQ(open()->SensetiveSlider.Get()->Value(), 7.25f);
}

}  // namespace
}  // namespace game
