/*
 * Checks how quality levels are loaded, selected and announced, using headless worlds. Tests
 * without a settings file get the six built-in levels. The fixture supplies a file with three
 * levels, starting at index 1, and records each level that levelChanged reports.
 */
#include "engine/render/quality_settings.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

TEST(QualitySettings, BuiltInLevelsWhenTheProjectHasNone) {
    testing::HeadlessWorld hw;
    QualitySettings& q = QualitySettings::Of(hw.GetWorld());
    EXPECT_EQ(q.Names(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    // No default is given, so the last of the six levels is current.
    EXPECT_EQ(q.GetQualityLevel(), 5);
}

class QualityFromContent : public ::testing::Test {
protected:
    testing::HeadlessWorld hw;
    QualitySettings* q = nullptr;
    std::vector<int> raised;
    void SetUp() override {
        // Added before anything asks for a level, because the levels are read only once, on first
        // use.
        hw.AddFile("resources/QualitySettings.json", R"({"levels": [
            {"name": "Low", "shadowDistance": 20, "antiAliasing": 0, "vSyncCount": 0},
            {"name": "High", "shadowDistance": 80, "antiAliasing": 4},
            {"name": "Max", "shadowDistance": 150, "antiAliasing": 8}], "defaultLevel": 1})");
        q = &QualitySettings::Of(hw.GetWorld());
        q->levelChanged.Add([this](int level) { raised.push_back(level); });
    }
};

TEST_F(QualityFromContent, LevelsAndTheirValuesComeFromTheProjectFile) {
    EXPECT_EQ(q->Names(), (std::vector<std::string>{"Low", "High", "Max"}));
    EXPECT_EQ(q->GetQualityLevel(), 1);
    EXPECT_EQ(q->Settings().shadowDistance, 80.f);
    q->SetQualityLevel(0);
    EXPECT_EQ(q->Settings().shadowDistance, 20.f);
    // The file's 0 differs from the member default of 1, so this value must have come from the
    // file.
    EXPECT_EQ(q->Settings().vSyncCount, 0);
    EXPECT_EQ(q->Settings().vSyncCount, q->Level(0).vSyncCount);
}

TEST_F(QualityFromContent, ChangeNoticeIsRaisedOncePerActualChange) {
    struct Step {
        const char* what;
        int level;
        std::vector<int> raised;
        bool error;
    };
    // The steps share one object and depend on their order: the level goes from 1 to 1, 2, 2, 0, 2
    // and 2.
    const Step steps[] = {
        {"same level", 1, {}, false},
        {"a new level", 2, {2}, false},
        {"the same again", 2, {}, false},
        {"below range is clamped to 0", -3, {0}, true},
        {"above range while at 0", 7, {2}, true},
        {"above range while at the top", 9, {}, true},
    };
    for (const Step& s : steps) {
        // A new capture for each step, so an earlier step's error is not counted again.
        LogCapture cap;
        raised.clear();
        q->SetQualityLevel(s.level, false);
        EXPECT_EQ(raised, s.raised) << s.what;
        EXPECT_EQ(cap.ContainsError("out of range"), s.error) << s.what;
    }
    // The flag starts as true, so false shows that the argument was stored.
    EXPECT_FALSE(q->LastChangeWasExpensive());
}

TEST_F(QualityFromContent, SteppingStopsQuietlyAtEitherEnd) {
    q->IncreaseLevel();
    q->IncreaseLevel();
    q->DecreaseLevel();
    q->DecreaseLevel();
    q->DecreaseLevel();
    // From 1 the five calls go to 2, stay, then go to 1, to 0 and stay: three notices.
    EXPECT_EQ(raised, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(q->GetQualityLevel(), 0);
}

TEST(QualitySettings, EachWorldHasItsOwn) {
    testing::HeadlessWorld a, b;
    QualitySettings::Of(a.GetWorld()).SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::Of(b.GetWorld()).GetQualityLevel(), 5);
    // With both worlds alive, the current one is b, which was created last.
    EXPECT_EQ(&QualitySettings::Current(), &QualitySettings::Of(b.GetWorld()));
}

}  // namespace
}  // namespace engine
