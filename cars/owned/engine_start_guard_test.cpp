/*
 * Tests the guard against a hand-written table of parts instead of a car model. The table
 * component sits on the guard's object, and since no selector is set there, the guard falls back
 * to it through IEngineParts. Parts and required ids are put in place before the guard is enabled,
 * because enabling already runs a check that can lock the car and show a message. The cases cover
 * the reported reason, the filling of an empty list, the stopping of a running engine with its log
 * lines, and what the player sees.
 */
#include "cars/owned/engine_start_guard.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "driving/vehicle/test_car.hpp"
#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/interface/floating_text_spawner.hpp"

namespace game {
namespace {

// The car's parts by id, as the car model will report them.
class TableParts final : public engine::Component, public IEngineParts {
public:
    bool layer = true;
    std::vector<std::pair<std::string, EnginePartState>> parts;
    bool HasEngineLayer() const override { return layer; }
    // A linear search in table order, so the first entry wins if an id occurs twice.
    std::optional<EnginePartState> FindPart(std::string_view id) const override {
        for (const auto& [key, state] : parts)
            if (key == id) return state;
        return std::nullopt;
    }
    // Passes on empty and repeated ids as they stand, which leaves the filtering to the guard
    // under test.
    std::vector<std::string> EngineLayerPartIds() const override {
        std::vector<std::string> ids;
        for (const auto& [key, state] : parts)
            if (state.underEngineLayer) ids.push_back(key);
        return ids;
    }
};

// The defaults describe a fitted, unbroken part under the engine layer, so a case names only what
// differs: Part(true, false) is inactive, and Part(true, true, false, true) is active and recorded
// but broken.
EnginePartState Part(bool underLayer = true, bool active = true, bool missing = false, bool broken = false) {
    EnginePartState s;
    s.underEngineLayer = underLayer;
    s.active = active;
    s.missing = missing;
    s.broken = broken;
    return s;
}

using PartTable = std::vector<std::pair<std::string, EnginePartState>>;

// A car whose parts read as the table says, its guard requiring `required`; switched on
// (and so checked once) before it is returned.
EngineStartGuard* GuardedCar(engine::World& w, const PartTable& table, bool layer, std::vector<std::string> required,
                             TranslatableString message = {}) {
    engine::GameObject* carObject = w.CreateObject("Car");
    // Kept off until the table, the required ids and the message are set; the guard would
    // otherwise make its first check without them.
    carObject->SetActive(false);
    auto* parts = carObject->AddComponent<TableParts>();
    parts->parts = table;
    parts->layer = layer;
    auto* guard = carObject->AddComponent<EngineStartGuard>();
    guard->requiredEngineDetailIds = std::move(required);
    guard->EngineBroke = std::move(message);
    carObject->SetActive(true);
    return guard;
}

TEST(EngineStartGuard, AnswersWithTheFirstFailingRequiredPart) {
    struct Case {
        const char* what;
        PartTable parts;
        bool layer;
        bool ready;
        std::string reason;
    };
    // Each failing table has one fault, so the expected reason is unambiguous. In the case outside
    // the layer, "head" is both inactive and broken, yet passes because its layer flag is false
    // and the guard skips it before reading the rest.
    const std::vector<Case> cases = {
        {"all fitted", {{"block", Part()}, {"head", Part()}}, true, true, ""},
        {"no view of a required id", {{"block", Part()}}, true, false, "missing slot head"},
        {"inactive part", {{"block", Part(true, false)}, {"head", Part()}}, true, false, "detail not set: block"},
        {"record missing", {{"block", Part(true, true, true)}, {"head", Part()}}, true, false, "detail not set: block"},
        {"broken part",
         {{"block", Part()}, {"head", Part(true, true, false, true)}},
         true,
         false,
         "detail broken: head"},
        {"outside the engine layer is skipped",
         {{"block", Part()}, {"head", Part(false, false, false, true)}},
         true,
         true,
         ""},
        {"no engine layer", {{"block", Part()}, {"head", Part()}}, false, false, "no selector/layerEnd"},
    };
    for (const Case& c : cases) {
        engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
        // The leading empty id has no entry in any table. If the guard did not skip it, the cases
        // with a layer would fail with "missing slot " before reaching "block".
        EngineStartGuard* guard = GuardedCar(hw.GetWorld(), c.parts, c.layer, {"", "block", "head"});
        EXPECT_EQ(guard->IsEngineReady(), c.ready) << c.what;
        EXPECT_EQ(guard->LastReason(), c.reason) << c.what;
        // The flag comes from the check made on enabling, as IsEngineReady itself does not touch
        // it.
        EXPECT_EQ(guard->EngineLocked(), !c.ready) << c.what << ": checked when enabled";
    }
}

TEST(EngineStartGuard, TakesTheRequiredPartsFromTheEngineLayerWhenNoneAreSet) {
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::GameObject* carObject = hw->CreateObject("Car");
    carObject->SetActive(false);
    // Only two of the four entries may be taken over: "hood" lies outside the layer, so the table
    // does not list it, and the guard drops the empty id.
    carObject->AddComponent<TableParts>()->parts = {
        {"block", Part()}, {"hood", Part(false)}, {"head", Part()}, {"", Part()}};
    auto* guard = carObject->AddComponent<EngineStartGuard>();
    carObject->SetActive(true);
    EXPECT_EQ(guard->requiredEngineDetailIds, (std::vector<std::string>{"block", "head"}));
}

TEST(EngineStartGuard, EnablingALockedCarStopsItsRunningEngineAndLogsTheLock) {
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    Torqa_CarController* car = testing::MakeCar(hw.GetWorld(), {0, 0.6f, 0});
    // The table goes in before the guard, which takes its required ids from it on waking; here
    // that gives the single id "block".
    car->GetGameObject().AddComponent<TableParts>()->parts = {{"block", Part(true, true, false, true)}};
    auto* guard = car->GetGameObject().AddComponent<EngineStartGuard>();
    guard->SetEnabled(false);
    // Set directly on the engine, because a normal start would ask the guard and be refused over
    // the broken block.
    car->Engine()->engineRunning = true;
    engine::LogCapture log;
    // Enabling again repeats the forced check, so the lock line is logged even if the car was
    // locked already.
    guard->SetEnabled(true);
    EXPECT_FALSE(car->EngineRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[EngineStartGuard] lock engine: detail broken: block"));

    log.Clear();
    // The block is still broken and the car already locked, so an unforced check has no change to
    // report. The text searched for is also part of "unlock engine", so neither line may appear.
    guard->EvaluateAndApply(false);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "lock engine")) << "no change, no line";
    // Replaces the table but not the guard's required ids, so "block" is looked up again and now
    // passes. The flag goes from true to false, which logs the unlock without force.
    car->GetGameObject().GetComponent<TableParts>()->parts = {{"block", Part()}};
    guard->EvaluateAndApply(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[EngineStartGuard] unlock engine"));
    EXPECT_FALSE(guard->EngineLocked());
}

TEST(EngineStartGuard, ARefusalTellsThePlayerWhyAndABrokenPartShowsTheEnginePanel) {
    struct Case {
        const char* what;
        PartTable parts;
        bool layer;
        int toasts;
        bool panel;
    };
    // A missing or unfitted part gives one floating text and no panel, a broken part the panel and
    // no text. Without an engine layer the guard fails without calling Refuse, so nothing is shown
    // even though the car is locked.
    const std::vector<Case> cases = {
        {"no view of the id", {}, true, 1, false},
        {"not fitted", {{"block", Part(true, false)}}, true, 1, false},
        {"broken", {{"block", Part(true, true, false, true)}}, true, 0, true},
        {"no engine layer: nothing shown", {{"block", Part()}}, false, 0, false},
        {"ready", {{"block", Part()}}, true, 0, false},
    };
    for (const Case& c : cases) {
        engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
        engine::GameObject* canvasObject = hw->CreateObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        auto* canvas = canvasObject->ReplaceTransform<engine::RectTransform>();
        engine::GameObject* toast = hw->CreateObject("Toast");
        toast->SetActive(false);
        toast->ReplaceTransform<engine::RectTransform>();
        toast->AddComponent<engine::Text>();
        engine::GameObject* panel = hw->CreateObject("Engine Panel");
        panel->SetActive(false);
        // The spawner must exist and be wired up before the guarded car is built, since the
        // message is shown while the car is being switched on.
        auto* spawner = hw->CreateObject("Toasts")->AddComponent<FloatingTextSpawner>();
        spawner->floatingTextPrefab = toast;
        spawner->parentCanvas = canvas;
        spawner->EngineCrahed = panel;
        spawner->EngineCrahedLabel = hw->CreateObject("Panel Label")->AddComponent<engine::Text>();

        EngineStartGuard* guard =
            GuardedCar(hw.GetWorld(), c.parts, c.layer, {"block"},
                       TranslatableString({{"en", "The engine is broken"}, {"ru", "Двигатель сломан"}}));

        // Floating texts are counted as children of the canvas. The guard has checked once, on
        // enabling; another IsEngineReady call before this line would add a second text in the
        // refused cases.
        EXPECT_EQ(static_cast<int>(canvas->Children().size()), c.toasts) << c.what;
        EXPECT_EQ(panel->ActiveSelf(), c.panel) << c.what;
        if (c.panel) {
            // Compared with the guard's own GetString result, so the test does not depend on which
            // language is active.
            EXPECT_EQ(spawner->EngineCrahedLabel->GetText(), guard->EngineBroke.GetString()) << c.what;
        }
    }
}

}  // namespace
}  // namespace game
