// The shipped content as the game reads it: the texts of every scene, template
// and resource in both languages, the configuration assets by name, and the
// garage world started as a player starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cars/owned/owned_car_component.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/quality_settings.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/text.hpp"
#include "frame/game_components.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/persistence/saveable_item.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/settings/quality/camera_quality_settings.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"
#include "orders/stats/stats_data.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {
namespace {

using Json = nlohmann::json;

// The root is read anew on each call. A GARAGE_CONTENT_DIR that is set but blank still counts as
// set, so the "content" default, relative to the working directory, applies only when the variable
// is absent.
std::filesystem::path ContentDir() {
    const char* dir = std::getenv("GARAGE_CONTENT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("content");
}

// Parsing runs with exceptions off: a malformed or unopened file gives a discarded value rather
// than a throw, so a caller that must notice this has to ask is_discarded().
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// All three folders must exist, because the directory iterator throws when its start folder is
// missing.
std::vector<std::filesystem::path> ContentFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"scenes", "templates", "resources"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ContentDir() / folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified; sorting gives failures the same order on each machine and
    // fixes which file is named first for a sprite used in several.
    std::sort(files.begin(), files.end());
    return files;
}

// Takes the first entry with the given code. A missing list, a missing language and a blank text
// all come back as an empty string, so callers need a single check.
std::string TextOf(const Json& translatable, const std::string& code) {
    if (!translatable.contains("translationsList")) return {};
    for (const Json& e : translatable["translationsList"])
        if (e.value("languageCode", "") == code) return e.value("text", "");
    return {};
}

/// Every translatable text below `node`, with where it was found.
void CollectTranslatables(const Json& node, const std::string& where, std::vector<std::pair<std::string, Json>>& out) {
    if (node.is_object()) {
        // A recorded node is still descended into, so a translatable nested inside another is
        // found as well. `where` grows by one key or index per level, as in
        // "Garage.json/objects/3/components".
        if (node.contains("translationsList")) out.emplace_back(where, node);
        for (auto it = node.begin(); it != node.end(); ++it) CollectTranslatables(*it, where + "/" + it.key(), out);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) CollectTranslatables(node[i], where + "/" + std::to_string(i), out);
    }
}

/// Latin or Cyrillic letters: words a player reads (icons such as "⚙" or "×" are not).
bool HasLetters(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters: bytes from 0x80 up may be negative as plain char, and isalpha is
        // undefined for such values.
        const auto u = static_cast<unsigned char>(text[i]);
        // Going byte by byte works because UTF-8 continuation bytes lie in 0x80 to 0xBF and so
        // cannot pass for a lead byte in 0xD0 to 0xD3. "×" is 0xC3 0x97: neither byte is an ASCII
        // letter or in that range, so the result is false.
        if (std::isalpha(u)) return true;
        // Two-byte sequences from 0xD0 0x80 to 0xD3 0xBF are U+0400..U+04FF, the Cyrillic block.
        if (u >= 0xD0 && u <= 0xD3 && i + 1 < text.size()) return true;
    }
    return false;
}

TEST(ShippedContent, EveryTranslatableTextHasAnEnglishAndARussianText) {
    // Counts what was checked, so that a scan finding no translatable text fails at the end
    // instead of passing with nothing tested.
    int seen = 0;
    for (const auto& file : ContentFiles()) {
        const Json doc = ReadJson(file);
        // A discarded document holds no nodes to collect and would otherwise pass unnoticed.
        ASSERT_FALSE(doc.is_discarded()) << file;
        std::vector<std::pair<std::string, Json>> texts;
        CollectTranslatables(doc, file.filename().string(), texts);
        for (const auto& [where, text] : texts) {
            ++seen;
            EXPECT_FALSE(TextOf(text, "en").empty()) << where << " has no English text";
            EXPECT_FALSE(TextOf(text, "ru").empty()) << where << " has no Russian text";
        }
    }
    EXPECT_GT(seen, 0);
    const Json languages = ReadJson(ContentDir() / "resources/Languages.json");
    // Array equality includes order, so "en" has to come first.
    EXPECT_EQ(languages["languagesCodes"], Json::array({"en", "ru"}));
}

// Gathers three facts from an object's components, whatever their order, and judges them only
// after the whole list is read: the label, whether it is marked DoNotTranslate, and where its
// translations are.
TEST(ShippedContent, EveryLabelWithWordsFollowsTheLanguageOrSaysWhyNot) {
    for (const auto& file : ContentFiles()) {
        const Json doc = ReadJson(file);
        // Files without a top-level "objects" list have no scene objects to examine and are passed
        // over.
        if (!doc.is_object() || !doc.contains("objects")) continue;
        for (const Json& object : doc["objects"]) {
            if (!object.contains("components")) continue;
            std::string label;
            bool fixed = false;
            // Points into `doc`, so it may be used only within this turn of the file loop.
            const Json* localized = nullptr;
            for (const Json& c : object["components"]) {
                const std::string type = c.value("type", "");
                if (type == "Text" && c.contains("fields")) label = c["fields"].value("text", "");
                if (type == "DoNotTranslate") fixed = true;
                if (type == "TextLanguage" && c.contains("fields") && c["fields"].contains("_text"))
                    localized = &c["fields"]["_text"];
            }
            // Objects without a Text component keep an empty label and leave here too, as do
            // labels made only of digits or icons.
            if (!HasLetters(label) || fixed) continue;
            const std::string where = file.filename().string() + ": " + object.value("name", "?");
            EXPECT_NE(localized, nullptr) << where << " shows \"" << label << "\" in one language only";
            // EXPECT_NE reports but does not stop, so the null pointer has to be stepped over
            // before it is dereferenced below.
            if (!localized) continue;
            // The comparison is exact: changing the label in a scene means changing its "en" entry
            // with it, down to blanks and punctuation.
            EXPECT_EQ(TextOf(*localized, "en"), label) << where << ": the label starts with its English text";
        }
    }
}

/// The content fields that name a sprite (a picture in content/sprites or content/textures).
bool NamesASprite(const std::string& field) {
    // Matching is exact and case-sensitive, which is why both "icon" and "Icon" are listed. A
    // sprite field under a new name escapes the scan until it is added here.
    static const std::set<std::string> kFields = {"sprite", "Sprite", "icon",      "Icon",
                                                  "Image",  "IconCar", "IconClient", "CarIcon"};
    return kFields.count(field) > 0;
}

void CollectSprites(const Json& node, const std::string& where, std::vector<std::pair<std::string, std::string>>& out) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            // An empty string means no picture is set and is not collected; values that are not
            // strings are left to the recursion.
            if (NamesASprite(it.key()) && it->is_string() && !it->get<std::string>().empty())
                out.emplace_back(where + "/" + it.key(), it->get<std::string>());
            // Called for plain values too; they are neither object nor array, so the call ends at
            // once.
            CollectSprites(*it, where + "/" + it.key(), out);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i) CollectSprites(node[i], where + "/" + std::to_string(i), out);
    }
}

/// The picture file of a sprite name as the window looks it up; empty when there is none.
std::filesystem::path SpriteFile(const std::string& name) {
    // "sprites" is tried in full before "textures", so a name present in both resolves to the
    // first.
    for (const char* folder : {"sprites", "textures"}) {
        const std::filesystem::path base = ContentDir() / folder / name;
        // A dot in the name is enough to count as an extension. When no such file exists, the
        // search goes on with the endings below.
        if (base.has_extension() && std::filesystem::exists(base)) return base;
        for (const char* ext : {".png", ".jpg", ".jpeg", ".tga", ".bmp"}) {
            std::filesystem::path file = base;
            // Appends instead of replacing: "wheel.v2" becomes "wheel.v2.png", where
            // replace_extension would give "wheel.png".
            file += ext;
            if (std::filesystem::exists(file)) return file;
        }
    }
    return {};
}

TEST(ShippedContent, EverySpriteTheContentNamesHasAPictureFile) {
    std::set<std::string> checked;
    for (const auto& file : ContentFiles()) {
        const Json doc = ReadJson(file);
        std::vector<std::pair<std::string, std::string>> sprites;
        CollectSprites(doc, file.filename().string(), sprites);
        for (const auto& [where, name] : sprites) {
            // A name is looked up once, so a missing picture is reported for the first place that
            // uses it and not for the later ones.
            if (!checked.insert(name).second) continue;
            const std::filesystem::path picture = SpriteFile(name);
            EXPECT_FALSE(picture.empty()) << where << " names the sprite '" << name
                                          << "', which has no picture (scripts/gen-icons draws the icons)";
            // Only PNG headers are read below; for the other formats it is enough that the file
            // exists.
            if (picture.empty() || picture.extension() != ".png") continue;
            std::ifstream in(picture, std::ios::binary);
            // A PNG opens with 8 signature bytes, then the header chunk's 4-byte length and 4-byte
            // type, then the width at bytes 16 to 19 and the height at 20 to 23. In a shorter file
            // the unread bytes stay zero, so a cut-off header gives width 0 and fails.
            std::string head(24, '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << picture;
            // Without the cast a byte of 0x80 or more could be sign-extended and spoil the bits
            // joined to it.
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
            // PNG numbers are big-endian: bytes 0, 0, 1, 0 give 1 << 8, a width of 256.
            const unsigned width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
            EXPECT_GT(width, 0u) << picture;
        }
    }
    // The parts, cars and clients at least; a scan that finds nothing checks nothing.
    EXPECT_TRUE(checked.count("icon_part_hood") && checked.count("icon_car_bmw") && checked.count("icon_client_1"));
}

TEST(ShippedContent, ConfigurationAssetsHoldWhatTheGameReadsByName) {
    engine::testing::HeadlessWorld hw({.realContent = true, .inMemoryPrefs = true});
    engine::World& world = hw.GetWorld();

    const Json keys = ReadJson(ContentDir() / "resources/GameKeys.json");
    EXPECT_EQ(keys["Keys"], Json::array({"Sessions", "Currencies", "IAPsAds"}));

    // Opened before the statistics are fetched, so errors logged by that call and by the lookups
    // below reach the count at the end of the block.
    engine::LogCapture log;
    StatsCollectionSO* stats = StatsCollection();
    ASSERT_NE(stats, nullptr);
    // The spellings are keys and are compared letter for letter, order included. Correcting one
    // such as "Deliviries" here alone makes the test fail; the asset has to agree.
    const std::vector<std::string> names = {"DriveDistance",      "CarAirTime",       "CarJumpsCount",
                                            "CriminalScore",      "CarSwitches",      "TurboCount",
                                            "TuningTime",         "Deliviries",       "DriftScore",
                                            "DesctructedObjects", "DestructedMass",   "DestructedScore",
                                            "CarDestructionScore", "CarCompletelyDestructedCount"};
    EXPECT_EQ(stats->AllStats, names);
    // Compares the list of statistics with the list of names by size; the loop below then resolves
    // the names one by one.
    EXPECT_EQ(stats->AllStatsList().size(), names.size());
    for (const std::string& name : names) {
        StatsData* stat = stats->Find(name);
        // Stops the test at the first name that cannot be found, since the checks after it read
        // through the pointer.
        ASSERT_NE(stat, nullptr) << name;
        EXPECT_EQ(stat->statName, name) << "the total is stored under the statistic's own name";
        EXPECT_GE(stat->StorageMult, 1) << name;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // A result below zero is taken as "no such layer"; zero itself is accepted as an index.
    EXPECT_EQ(engine::LayerMask::NameToLayer(world, "ElevatorLayer") >= 0, true);
    EXPECT_FALSE(engine::LayerMask::LayerToName(world, 8).empty()) << "layer 8 is a named layer";
    EXPECT_EQ(engine::QualitySettings::Of(world).Count(), 2);
}

// The garage world of the build list as a first-time player meets it.
class GarageScene : public ::testing::Test {
protected:
    // The test framework constructs the fixture, and `hw` with it, before SetUp runs. The
    // component types are thus registered after the world is made but before a test body loads a
    // scene.
    void SetUp() override {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
    }
    engine::testing::HeadlessWorld hw{{.realContent = true}};
};

TEST_F(GarageScene, StartsCleanlyWithItsPlayerCarsServicesAndTutorial) {
    engine::World& world = hw.GetWorld();
    world.Input().SetScreenSize({1280, 720});
    // Capturing starts before LoadScene so that errors raised while objects are loaded count as
    // well as those from the updates that follow.
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadScene("Garage"));
    world.Advance(2.0, 0.02);
    // Goes through the entries instead of counting errors, so a failure shows the text of each
    // one.
    for (const auto& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;

    ASSERT_NE(world.FindWithTag("Player"), nullptr);
    engine::Camera* main = engine::Camera::Main(world);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetGameObject().Tag(), "MainCamera");

    // Saved objects: every id given once.
    std::set<std::string> ids;
    for (SaveableItem* item : world.FindObjectsOfType<SaveableItem>(true)) {
        auto* id = item->GetGameObject().GetComponent<UniqueID>();
        ASSERT_NE(id, nullptr) << item->GetGameObject().Name();
        EXPECT_FALSE(id->ID().empty());
        // The insertion reports false when the id is already in the set, which exposes a
        // duplicate.
        EXPECT_TRUE(ids.insert(id->ID()).second) << "id " << id->ID() << " is used twice";
    }
    EXPECT_GE(ids.size(), 3u) << "the player's cars";

    // The templates of cars made at run time: one per model, in a fixed order, without ids.
    auto* save = world.FindObjectOfType<UnifiedSaveLoadManager>();
    ASSERT_NE(save, nullptr);
    std::vector<std::string> models;
    // A template must be inactive and carry both a car controller and an owned-car component, but
    // no UniqueID.
    for (const auto& handle : save->prefabList) {
        engine::GameObject* prefab = handle.Get();
        ASSERT_NE(prefab, nullptr);
        EXPECT_FALSE(prefab->ActiveInHierarchy()) << "a template never drives about";
        EXPECT_EQ(prefab->GetComponent<UniqueID>(), nullptr) << "a copy gets its own id";
        ASSERT_NE(prefab->GetComponent<Torqa_CarController>(), nullptr);
        auto* owned = prefab->GetComponent<OwnedCarComponent>();
        ASSERT_NE(owned, nullptr);
        // Keys are gathered in list order and compared as a sequence afterwards, so reordering
        // prefabList fails just as a missing car does.
        models.push_back(owned->CarKey_OwnedCar);
    }
    EXPECT_EQ(models, (std::vector<std::string>{"bmw", "volga", "gazel"}));
    EXPECT_NE(save->Character.Get(), nullptr);

    // Wallet, level, quests.
    ASSERT_NE(Coins::Instance(), nullptr);
    Level* level = Level::Instance();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->maxLevel, 25);
    // 25 levels need 26 entries because index 0 is a spare slot. The size is asserted first, as
    // the lines below index up to 25.
    ASSERT_EQ(level->expOnLevel.size(), 26u) << "indexed by the level itself, 1 to 25";
    // Compares levels 2 to 24 with the one before. Level 25 is left out because its entry is 0,
    // which would break the rising order.
    for (int l = 2; l < 25; ++l) EXPECT_GT(level->expOnLevel[l], level->expOnLevel[l - 1]) << "level " << l;
    EXPECT_EQ(level->expOnLevel[25], 0) << "the last level needs nothing";
    QuestManager* quests = QuestManager::Instance();
    ASSERT_NE(quests, nullptr);
    // Between three and five quests must be on offer once the scene has started.
    EXPECT_GE(quests->Quests().size(), 3u);
    EXPECT_LE(quests->Quests().size(), 5u);
    for (const auto& q : quests->Quests()) {
        // Kinds that gameplay code reports; the others never advance.
        EXPECT_TRUE(q->taskType == QuestTaskType::RepairCar || q->taskType == QuestTaskType::BuyCar ||
                    q->taskType == QuestTaskType::SellCar)
            << q->questId;
        // A quest requiring nothing would have no progress to make, so at least one is demanded.
        EXPECT_GE(q->requiredCount, 1);
    }

    // The tutorial's stage numbers that gameplay code compares with.
    auto* tutorial = world.FindObjectOfType<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    // Twelve stages make index 11, the highest one read below, valid.
    ASSERT_GE(tutorial->StageCount(), 12);
    for (int stage : {1, 4, 9, 10, 11})
        EXPECT_TRUE(tutorial->stages[static_cast<std::size_t>(stage)].waitForExternalTrigger) << "stage " << stage;
    // Covers all stages, including those that wait for an external trigger.
    for (const TutorialStage& stage : tutorial->stages)
        EXPECT_NE(stage.interactionButton.Get(), nullptr) << stage.stageName << " can always be moved on";

    // A toast rises from the HUD.
    ASSERT_NE(FloatingTextSpawner::Instance(), nullptr);
    engine::GameObject* toast = FloatingTextSpawner::Instance()->SpawnFloatingText("+250");
    ASSERT_NE(toast, nullptr);
    // Asserted rather than expected, because the next line reads through the same pointer.
    ASSERT_NE(toast->GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(toast->GetComponent<engine::Text>()->GetText(), "+250");

    // Both cameras adapt to each quality level.
    const int levels = engine::QualitySettings::Of(world).Count();
    std::vector<CameraQualitySettings*> cameras = world.FindObjectsOfType<CameraQualitySettings>(true);
    EXPECT_GE(cameras.size(), 2u);
    // The expected size comes from the quality settings, so adding a quality level requires one
    // more configuration on each of these cameras.
    for (CameraQualitySettings* c : cameras)
        EXPECT_EQ(static_cast<int>(c->qualityConfigs.size()), levels) << c->GetGameObject().Name();
}

}  // namespace
}  // namespace game
