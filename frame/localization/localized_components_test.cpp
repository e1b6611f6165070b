// Localized labels, pictures, names and voices over the language manager.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "frame/localization/font_adapter.hpp"
#include "frame/localization/image_language.hpp"
#include "frame/localization/language_fonts.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/localization/name_tag.hpp"
#include "frame/localization/localization_components.hpp"
#include "frame/localization/text_language.hpp"
#include "frame/localization/translatable_audio_clip_so.hpp"
#include "frame/localization/voice_player.hpp"

namespace game {
namespace {

using Entries = std::vector<TranslatableString::TranslationEntry>;

// Both languages of the test asset have an entry here, so labels built from these lists find a
// text in either one.
const Entries kHello{{"en", "Hello"}, {"ru", "Привет"}};
const Entries kGarage{{"en", "Garage"}, {"ru", "Гараж"}};

// Builds a constant signal at 1000 samples per second, so the sample count is the length in
// milliseconds: 2.f gives 2000 samples, or two seconds of mono sound. The one-off voice test
// depends on these lengths.
std::shared_ptr<const engine::AudioClip> Clip(const char* name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000.f), 0.5f);
    return clip;
}

// Gives each test its own headless world with the languages "en" and "ru", English stored as the
// current one, and two voice clips of different length. No language manager exists until a test
// calls MakeManager, because several tests check what happens without one.
class Localized : public ::testing::Test {
protected:
    void SetUp() override {
        // Types must be known by name before a test instantiates a JSON template that lists
        // components such as "VoicePlayer".
        RegisterLocalizationComponents();
        engine::RegisterAudioComponents();
        // Clip assets are aligned against this list: languages outside it are dropped and missing
        // ones are added.
        hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
        hw.AddFile("resources/Greeting.json",
                   R"({"defaultClip":"greet_en","audioClipsList":[{"languageCode":"ru","clip":"greet_ru"}]})");
        // Fixes the starting language, so the tests do not depend on how a default would be
        // chosen.
        w.Prefs().SetString("Language", "en");
        engine::AudioSystem& audio = engine::EnsureAudioSystem(w);
        audio.AddClip(Clip("greet_en", 1.f));
        audio.AddClip(Clip("greet_ru", 2.f));
    }

    // Puts the fonts on the manager's own object, where labels and font adapters get them from.
    // Passing false leaves them out, for the case where labels must keep their own font.
    LanguageManager* MakeManager(bool withFonts = true) {
        engine::GameObject* go = w.CreateObject("LanguageManager");
        auto* manager = go->AddComponent<LanguageManager>();
        if (withFonts) {
            auto* fonts = go->AddComponent<LanguageFonts>();
            fonts->_Font = "NotoSans SDF";
            fonts->_Legacy_Font = "NotoSans";
        }
        return manager;
    }

    /// A label object made inactive, so its fields are set before it wakes.
    template <typename Label>
    engine::GameObject* MakeLabel(const char* name, const Entries& entries, bool activate = true) {
        engine::GameObject* go = w.CreateObject(name);
        go->SetActive(false);
        auto* label = go->AddComponent<Label>();
        // A recognizable starting font, so a test can tell whether the language font replaced it.
        label->font = "Default";
        go->AddComponent<TextLanguage>()->MutableText() = TranslatableString(entries);
        // With activate false the label stays asleep: neither OnEnable nor Start has run, and
        // nothing is written into it yet.
        if (activate) go->SetActive(true);
        return go;
    }

    // Reads whichever label kind the object has, the styled one first. The object must carry one
    // of the two, since the plain label is used without a null check.
    static std::string LabelOf(engine::GameObject* go) {
        if (auto* rich = go->GetComponent<engine::RichText>()) return rich->GetText();
        return go->GetComponent<engine::Text>()->GetText();
    }

    // Must stay declared above w, whose initializer reads it; members are initialized in
    // declaration order.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
};

// Walks one switch from "en" to "ru" through each kind of localized component, and checks a label
// that sleeps through it.
TEST_F(Localized, SwitchingTheLanguageRefreshesEveryLabelPictureAndVoice) {
    LanguageManager* manager = MakeManager();
    engine::GameObject* rich = MakeLabel<engine::RichText>("Title", kHello);
    engine::GameObject* plain = MakeLabel<engine::Text>("Caption", kGarage);
    engine::GameObject* hidden = MakeLabel<engine::Text>("Hidden", kGarage, false);

    engine::GameObject* flag = w.CreateObject("Flag");
    // A placeholder picture, so that finding "flag_en" later proves ImageLanguage wrote it.
    flag->AddComponent<engine::Image>()->sprite = "flag_none";
    // Inactive while the sprite list is filled in, as ImageLanguage would otherwise wake with an
    // empty list.
    flag->SetActive(false);
    flag->AddComponent<ImageLanguage>()->languageSprites = {{"en", "flag_en"}, {"ru", "flag_ru"}};
    flag->SetActive(true);

    engine::GameObject* voice = w.CreateObject("Voice");
    voice->SetActive(false);
    auto* source = voice->AddComponent<engine::AudioSource>();
    // Keeps the source from starting by itself, so any sound heard comes from the player.
    source->SetPlayOnAwake(false);
    auto* player = voice->AddComponent<VoicePlayer>();
    player->translatableAudioClipSO = "Greeting";
    voice->SetActive(true);
    // One frame lets the Start methods run before the first checks.
    w.RunFrames(1);

    EXPECT_EQ(LabelOf(rich), "Hello");
    EXPECT_EQ(LabelOf(plain), "Garage");
    // The two label kinds take different fonts: the styled label gets _Font and the plain one
    // _Legacy_Font.
    EXPECT_EQ(rich->GetComponent<engine::RichText>()->font, "NotoSans SDF");
    EXPECT_EQ(plain->GetComponent<engine::Text>()->font, "NotoSans");
    EXPECT_EQ(flag->GetComponent<engine::Image>()->sprite, "flag_en");
    // Played before the switch as well, so the same player has to pick another clip for the second
    // Play.
    player->Play(0.7f);
    EXPECT_EQ(source->ClipName(), "greet_en");

    // No frame runs between the switch and the checks, so the labels and the picture must be
    // refreshed inside SetLanguage itself.
    ASSERT_TRUE(manager->SetLanguage("ru"));
    EXPECT_EQ(LabelOf(rich), "Привет");
    EXPECT_EQ(LabelOf(plain), "Гараж");
    EXPECT_EQ(rich->GetComponent<TextLanguage>()->CurrentTextLanguage(), "ru");
    EXPECT_EQ(flag->GetComponent<engine::Image>()->sprite, "flag_ru");
    player->Play(0.7f);
    EXPECT_EQ(source->ClipName(), "greet_ru");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Volume(), 0.7f);

    // An inactive label is skipped by the switch and catches up when it is shown.
    EXPECT_EQ(LabelOf(hidden), "");
    // Waking calls OnEnable, which refreshes because a manager exists and curTextLang still holds
    // "-", which differs from "ru".
    hidden->SetActive(true);
    EXPECT_EQ(LabelOf(hidden), "Гараж");
}

// Covers the early return in RefreshText, which compares the current language with the one last
// written.
TEST_F(Localized, ALabelIsWrittenOnlyWhenItsLanguageChanged) {
    LanguageManager* manager = MakeManager();
    engine::GameObject* label = MakeLabel<engine::Text>("Caption", kGarage);
    w.RunFrames(1);
    auto* text = label->GetComponent<engine::Text>();
    ASSERT_EQ(text->GetText(), "Garage");

    // Another component wrote the label; showing it again does not undo that.
    text->SetText("Garage 2/5");
    // Each activation runs OnEnable and so RefreshText, but curTextLang is already "en", so the
    // foreign text survives. Two rounds show that the first did not reset that state.
    label->SetActive(false);
    label->SetActive(true);
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "Garage 2/5");

    // Now "ru" differs from the recorded "en", so the label is rewritten and the other component's
    // text is lost.
    manager->SetLanguage("ru");
    EXPECT_EQ(text->GetText(), "Гараж");
}

// Without a manager OnEnable does nothing, so the text comes from Start in the first frame, and
// the font step is skipped.
TEST_F(Localized, WithoutAManagerTheTextShowsAtStartInTheLabelsOwnFont) {
    engine::GameObject* label = MakeLabel<engine::Text>("Caption", kGarage);
    engine::GameObject* adapted = w.CreateObject("Counter");
    adapted->AddComponent<engine::Text>()->font = "Default";
    adapted->AddComponent<FontAdapter>();
    w.RunFrames(1);
    auto* text = label->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "Garage");
    EXPECT_EQ(text->font, "Default");
    EXPECT_EQ(adapted->GetComponent<engine::Text>()->font, "Default");

    // The preference changes behind the components' back. Showing the label again does not run
    // Start a second time, and OnEnable refreshes only with a manager, so the English text stays.
    w.Prefs().SetString("Language", "ru");
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "Garage");
}

// A manager without LanguageFonts still gets the text translated; only the font step has nothing
// to apply.
TEST_F(Localized, FontAdapterAndLabelsKeepTheirFontWhenTheManagerHasNone) {
    MakeManager(false);
    engine::GameObject* label = MakeLabel<engine::RichText>("Title", kHello);
    engine::GameObject* adapted = w.CreateObject("Counter");
    adapted->AddComponent<engine::RichText>()->font = "Digits";
    adapted->AddComponent<FontAdapter>();
    w.RunFrames(1);
    EXPECT_EQ(label->GetComponent<engine::RichText>()->GetText(), "Hello");
    EXPECT_EQ(label->GetComponent<engine::RichText>()->font, "Default");
    EXPECT_EQ(adapted->GetComponent<engine::RichText>()->font, "Digits");

    // Fonts put beside the manager later reach the adapter when it is shown again.
    auto* fonts = LanguageManager::Instance()->GetGameObject().AddComponent<LanguageFonts>();
    // Setting the font notifies nobody. The adapter picks it up through the deactivation and
    // activation below.
    fonts->_Font = "NotoSans SDF";
    adapted->SetActive(false);
    adapted->SetActive(true);
    EXPECT_EQ(adapted->GetComponent<engine::RichText>()->font, "NotoSans SDF");
}

// One row of the picture test: the sprite list, the current language, the sprite expected
// afterwards, and whether a missing-sprite warning must be logged.
struct PictureCase {
    const char* what;
    std::vector<LanguageSprite> sprites;
    const char* language;
    const char* expected;
    bool warns;
};
// GoogleTest finds this overload by argument lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.what; }

class LocalizedPicture : public Localized, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LocalizedPicture, FirstEntryOfTheLanguageIgnoringCase) {
    const PictureCase& c = GetParam();
    w.Prefs().SetString("Language", c.language);
    engine::GameObject* go = w.CreateObject("Banner");
    // Stands for the picture set in the scene, which must survive when no usable entry is found.
    go->AddComponent<engine::Image>()->sprite = "banner_old";
    go->SetActive(false);
    go->AddComponent<ImageLanguage>()->languageSprites = c.sprites;
    // Capturing starts before the activation, because waking is what looks up the sprite and logs
    // the warning.
    engine::LogCapture cap;
    go->SetActive(true);
    EXPECT_EQ(go->GetComponent<engine::Image>()->sprite, c.expected);
    // Compares both ways: a warning has to appear when a case expects it, and must be absent when
    // it does not.
    EXPECT_EQ(cap.ContainsWarning(std::string("No sprite found for language code: ") + c.language), c.warns);
}

// With "en", both "en" and "En" match in FirstMatchWins, and list order decides for "first". An
// entry with an empty sprite counts as no entry: the old picture stays and the warning is logged.
// The lambda turns each what into the test name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizedPicture,
    ::testing::Values(PictureCase{"UpperCaseCode", {{"RU", "banner_ru"}, {"EN", "banner_en"}}, "en", "banner_en", false},
                      PictureCase{"FirstMatchWins", {{"en", "first"}, {"En", "second"}}, "en", "first", false},
                      PictureCase{"NoEntryKeepsPicture", {{"en", "banner_en"}}, "ru", "banner_old", true},
                      PictureCase{"EmptyPictureKeepsPicture", {{"ru", ""}}, "ru", "banner_old", true}),
    [](const auto& param) { return param.param.what; });

// Neither component has a "ru" entry, so each logs a warning when refreshed, and the order of the
// warnings reveals the order of the refreshes. The banner is created before the label, so plain
// creation order would give "image" first and fail the test.
TEST_F(Localized, ASwitchRefreshesTheTextsBeforeThePictures) {
    LanguageManager* manager = MakeManager();
    engine::GameObject* banner = w.CreateObject("Banner");  // found first
    banner->AddComponent<engine::Image>();
    banner->AddComponent<ImageLanguage>()->languageSprites = {{"en", "banner_en"}};
    MakeLabel<engine::Text>("Label", Entries{{"en", "Hello"}});
    w.RunFrames(1);
    // Opened only after the first frame, so that nothing logged during startup gets into the
    // order.
    engine::LogCapture cap;
    ASSERT_TRUE(manager->SetLanguage("ru"));
    std::vector<std::string> order;
    for (const auto& e : cap.Entries()) {
        if (e.text.find("No translation found") != std::string::npos) order.push_back("text");
        if (e.text.find("No sprite found") != std::string::npos) order.push_back("image");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"text", "image"}));
}

TEST_F(Localized, PictureWithoutAnImageIsReported) {
    engine::LogCapture cap;
    engine::GameObject* go = w.CreateObject("Banner");
    // The object is active, so the component wakes inside AddComponent and reports the missing
    // Image there, before the sprite list is assigned.
    go->AddComponent<ImageLanguage>()->languageSprites = {{"en", "banner_en"}};
    EXPECT_TRUE(cap.ContainsError("ImageLanguage requires an Image component."));
}

// No manager, frame or refresh is involved: changing the stored language alone changes the next
// GetName, so the tag must not cache its text.
TEST_F(Localized, NameTagResolvesWhenRead) {
    engine::GameObject* go = w.CreateObject("Wrench");
    auto* tag = go->AddComponent<NameTag>();
    tag->Name = TranslatableString(Entries{{"en", "Wrench"}, {"ru", "Ключ"}});
    EXPECT_EQ(tag->GetName(), "Wrench");
    w.Prefs().SetString("Language", "ru");
    EXPECT_EQ(tag->GetName(), "Ключ");
}

// One row of the clip test: the asset as JSON, the current language, and the clip name that must
// come back.
struct ClipCase {
    const char* what;
    const char* asset;
    const char* language;
    const char* expected;
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.what; }

class LocalizedClip : public Localized, public ::testing::WithParamInterface<ClipCase> {};

// Loads each asset through the content system, so the JSON field names are covered along with the
// lookup.
TEST_P(LocalizedClip, CurrentLanguageElseDefault) {
    const ClipCase& c = GetParam();
    hw.AddFile("resources/Line.json", c.asset);
    w.Prefs().SetString("Language", c.language);
    auto asset = w.GetContent().Load<TranslatableAudioClipSO>("Line");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetAudioClip(), c.expected);
}

// In LaterEntryWins both entries write the same table key, so "new" replaces "old"; pictures do
// the opposite and take the first match. In LanguageNotShipped the "de" entry is dropped because
// the Languages asset does not list it, leaving "d". In Neither, "en" gets an empty slot and there
// is no default clip, so the answer is an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizedClip,
    ::testing::Values(
        ClipCase{"OwnClip", R"({"defaultClip":"d","audioClipsList":[{"languageCode":"ru","clip":"r"}]})", "ru", "r"},
        ClipCase{"NoClipForLanguage", R"({"defaultClip":"d","audioClipsList":[{"languageCode":"ru","clip":"r"}]})",
                 "en", "d"},
        ClipCase{"EmptyClipForLanguage", R"({"defaultClip":"d","audioClipsList":[{"languageCode":"ru","clip":""}]})",
                 "ru", "d"},
        ClipCase{"LaterEntryWins",
                 R"({"audioClipsList":[{"languageCode":"ru","clip":"old"},{"languageCode":"ru","clip":"new"}]})", "ru",
                 "new"},
        ClipCase{"LanguageNotShipped", R"({"defaultClip":"d","audioClipsList":[{"languageCode":"de","clip":"g"}]})",
                 "de", "d"},
        ClipCase{"Neither", R"({"audioClipsList":[{"languageCode":"ru","clip":"r"}]})", "en", ""}),
    [](const auto& param) { return param.param.what; });

TEST_F(Localized, ClipAssetWithoutLanguagesReportsOnceThenAnswersTheDefault) {
    // Replaces the fixture's language list with something that cannot be parsed, so loading it
    // fails.
    hw.AddFile("resources/Languages.json", "not json");
    w.Prefs().SetString("Language", "ru");
    TranslatableAudioClipSO asset;
    asset.defaultClip = "d";
    asset.audioClipsList = {{"ru", "r"}};
    engine::LogCapture cap;
    // The first read tries to build the table, logs the error and still marks the clips as loaded.
    // The table stays empty, so even the "ru" entry is not found and the default answers; the
    // second read skips the build.
    EXPECT_EQ(asset.GetAudioClip(), "d");
    EXPECT_EQ(asset.GetAudioClip(), "d");
    EXPECT_TRUE(asset.ClipsLoaded());
    int reported = 0;
    for (const auto& e : cap.Entries())
        reported += e.text.find("LanguageCollectionSO not found in Resources.") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

// Follows the list through LoadClips: {de, ru} gains an empty "en" at the end, then "de" is
// erased, leaving {ru, en}. Kept entries therefore come before the added ones, whatever order the
// Languages asset has.
TEST_F(Localized, LoadingClipsAlignsTheListWithTheLanguages) {
    TranslatableAudioClipSO asset;
    asset.audioClipsList = {{"de", "g"}, {"ru", "r"}};
    asset.LoadClips();
    ASSERT_EQ(asset.audioClipsList.size(), 2u);
    EXPECT_EQ(asset.audioClipsList[0].languageCode, "ru");
    EXPECT_EQ(asset.audioClipsList[0].clip, "r");
    EXPECT_EQ(asset.audioClipsList[1].languageCode, "en");
    EXPECT_EQ(asset.audioClipsList[1].clip, "");
}

// Same alignment without calling LoadClips: the first GetAudioClip does it, and the change is
// visible in the loaded asset because the list is mutable.
TEST_F(Localized, ReadingASharedClipAssetAlignsItsList) {
    hw.AddFile("resources/Old.json", R"({"audioClipsList":[{"languageCode":"de","clip":"g"},{"languageCode":"ru","clip":"r"}]})");
    auto asset = w.GetContent().Load<TranslatableAudioClipSO>("Old");
    ASSERT_NE(asset, nullptr);
    (void)asset->GetAudioClip();
    ASSERT_EQ(asset->audioClipsList.size(), 2u);
    EXPECT_EQ(asset->audioClipsList[0].languageCode, "ru");
    EXPECT_EQ(asset->audioClipsList[1].languageCode, "en");
}

TEST_F(Localized, VoicePlaysItsOwnLineFlatOnStartAndStaysSilentWithoutAClip) {
    // Has only a Russian clip and no default, so under the stored "en" it resolves to an empty
    // name.
    hw.AddFile("resources/Silent.json", R"({"audioClipsList":[{"languageCode":"ru","clip":"greet_ru"}]})");
    // Builds a speaker whose source starts fully spatial and at volume 0.4, values that differ
    // from what a flat voice at full volume would have. It stays inactive until the player's
    // fields are set, because PlayOnStart takes effect once the object is awake.
    auto make = [&](const char* name, const char* asset) {
        engine::GameObject* go = w.CreateObject(name);
        go->SetActive(false);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetSpatialBlend(1.f);
        source->SetVolume(0.4f);
        auto* player = go->AddComponent<VoicePlayer>();
        player->PlayOnStart = true;
        player->translatableAudioClipSO = asset;
        go->SetActive(true);
        return source;
    };
    engine::AudioSource* speaking = make("Mechanic", "Greeting");
    engine::AudioSource* silent = make("Customer", "Silent");
    w.RunFrames(1);

    EXPECT_TRUE(speaking->IsPlaying());
    EXPECT_EQ(speaking->ClipName(), "greet_en");
    // Playing on start turns the spatial blend from 1 to 0 but leaves the source's own volume
    // alone.
    EXPECT_FLOAT_EQ(speaking->SpatialBlend(), 0.f);
    EXPECT_FLOAT_EQ(speaking->Volume(), 0.4f);
    // With no clip to play, the source is neither started nor given a clip name.
    EXPECT_FALSE(silent->IsPlaying());
    EXPECT_EQ(silent->ClipName(), "");
}

// The Russian clip lasts two seconds, so the copy must still exist after 1.9 seconds and be gone
// after 2.1.
TEST_F(Localized, OneOffVoiceLivesAsLongAsItsClip) {
    // The template names no clip; PlayVoice has to supply it from the asset.
    hw.AddFile("templates/VoiceFX.json", R"({"objects":[{"id":1,"name":"VoiceFX","components":[
        {"id":2,"type":"AudioSource","fields":{"playOnAwake":false}},
        {"id":3,"type":"VoicePlayer","fields":{}}]}]})");
    w.Prefs().SetString("Language", "ru");
    auto asset = w.GetContent().Load<TranslatableAudioClipSO>("Greeting");
    ASSERT_NE(asset, nullptr);

    VoicePlayer::PlayVoice(w, *asset, {1.f, 2.f, 3.f}, 0.9f, 1.f);
    // The spawned copy is found by the template's name with "(Clone)" appended.
    engine::GameObject* copy = w.Find("VoiceFX(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(1.f, 2.f, 3.f));
    auto* source = copy->GetComponent<engine::AudioSource>();
    EXPECT_EQ(source->ClipName(), "greet_ru");
    // The last argument of PlayVoice arrives as the spatial blend, here 1 for a voice placed in
    // the world.
    EXPECT_FLOAT_EQ(source->SpatialBlend(), 1.f);
    EXPECT_TRUE(source->IsPlaying());

    w.Advance(1.9);
    EXPECT_NE(w.Find("VoiceFX(Clone)"), nullptr);
    w.Advance(0.2);
    EXPECT_EQ(w.Find("VoiceFX(Clone)"), nullptr);
}

// Covers two ways of having nothing to play: an asset that resolves to an empty name, and one that
// names a clip the audio system was never given.
TEST_F(Localized, AOneOffVoiceThatCannotPlayGoesAtOnce) {
    hw.AddFile("templates/VoiceFX.json", R"({"objects":[{"id":1,"name":"VoiceFX","components":[
        {"id":2,"type":"AudioSource","fields":{"playOnAwake":false}},
        {"id":3,"type":"VoicePlayer","fields":{}}]}]})");
    hw.AddFile("resources/Silent.json", R"({"audioClipsList":[{"languageCode":"ru","clip":"greet_ru"}]})");
    hw.AddFile("resources/Unknown.json", R"({"defaultClip":"no_such_clip"})");
    for (const char* name : {"Silent", "Unknown"}) {
        SCOPED_TRACE(name);
        auto asset = w.GetContent().Load<TranslatableAudioClipSO>(name);
        ASSERT_NE(asset, nullptr);
        VoicePlayer::PlayVoice(w, *asset, {}, 1.f, 0.f);
        // The copy is created even when it cannot play, and is removed by the next frame. This
        // check keeps the one after it from passing merely because nothing was spawned.
        ASSERT_NE(w.Find("VoiceFX(Clone)"), nullptr);
        w.Frame(0.01);
        EXPECT_EQ(w.Find("VoiceFX(Clone)"), nullptr) << "no clip to size its life by: the copy does not linger";
    }
}

// No VoiceFX template exists at first. The failed lookup must be remembered, so two calls log one
// error rather than two.
TEST_F(Localized, AMissingVoiceTemplateIsTriedOncePerRun) {
    auto asset = w.GetContent().Load<TranslatableAudioClipSO>("Greeting");
    engine::LogCapture cap;
    VoicePlayer::PlayVoice(w, *asset, {}, 1.f, 0.f);
    VoicePlayer::PlayVoice(w, *asset, {}, 1.f, 0.f);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(VoicePlayer::SFXPrefab(), nullptr);

    // A new run looks again.
    hw.AddFile("templates/VoiceFX.json", R"({"objects":[{"id":1,"name":"VoiceFX","components":[]}]})");
    hw.Restart();
    // Asks hw for its world again, because w was bound before the restart.
    VoicePlayer::CheckPrefabInit(hw.GetWorld());
    EXPECT_NE(VoicePlayer::SFXPrefab(), nullptr);
}

}  // namespace
}  // namespace game
