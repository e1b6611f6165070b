/*
 * Loads a tuning order from JSON and checks how its translated texts adapt to the languages the
 * game lists. The listed codes are en and ru, while the description has en and de, and the place
 * has ru alone, so entries have to be both added and removed.
 */
#include "frame/scene_flow/tuning_order_data.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

TEST(TuningOrderTexts, ReadingATextOfASharedAssetAlignsItsEntries) {
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
    hw.AddFile("resources/TuningOrderSample.json", R"({"OrderKey":"t1","LevelOrder":3,
        "DescriptionOrder":{"translationsList":[{"languageCode":"en","text":"Fit the spoiler"},
                                                {"languageCode":"de","text":"Spoiler"}]},
        "Orders":[{"NameDetail":"spoiler_1","DetailType":1,
                   "PlaceDetail":{"translationsList":[{"languageCode":"ru","text":"Багажник"}]}}]})");
    w.Prefs().SetString("Language", "ru");
    auto order = w.GetContent().Load<TuningOrderData>("TuningOrderSample");
    ASSERT_NE(order, nullptr);

    // Russian is selected but the description has no Russian text, so the English one comes back.
    // This read comes before the checks of the entries, which it brings into line.
    EXPECT_EQ(order->DescriptionOrder.GetString(), "Fit the spoiler");
    ASSERT_EQ(order->Orders.size(), 1u);
    EXPECT_EQ(order->Orders[0].PlaceDetail.GetString(), "Багажник");
    EXPECT_EQ(order->Orders[0].DetailType, TuningDetailType::Body);
    const auto& entries = order->DescriptionOrder.TranslationsList();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].languageCode, "en");
    EXPECT_EQ(entries[1].languageCode, "ru") << "a language the asset lists is added, one it lacks removed";
    EXPECT_EQ(order->DescriptionOrder.GetTranslation("de"), std::nullopt);
    // Only ru was authored; en is added, which makes two.
    EXPECT_EQ(order->Orders[0].PlaceDetail.TranslationsList().size(), 2u);
}

}  // namespace
}  // namespace game
