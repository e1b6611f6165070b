/*
 * Checks the shared base templates and search helpers against a headless world: singletons, item
 * collections, the serialized dictionary and the hierarchy and scene searches. Small local types
 * stand for real game classes, and the fixture gives each test a fresh world. Expected errors are
 * read through a LogCapture, which has to exist before the call that logs.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/bases/component_helper.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/bases/scene_search_utility.hpp"
#include "frame/persistence/scriptable_collection.hpp"
#include "frame/bases/serialize_dictionary.hpp"
#include "frame/bases/singleton.hpp"
#include "monetization/currencies/consumable_so.hpp"

namespace game {
namespace {

class Jukebox final : public Singleton<Jukebox> {};

class Skin final : public ConsumableSO {
public:
    explicit Skin(std::string name) : ConsumableSO(std::move(name)) {}
    void Consume(int amount) override { _quantity -= amount; }
};

// The type passes itself to its base, which is how the log messages come to say "[Skins]", while
// kResourceName selects the asset "SKINS".
struct Skins final : ScriptableCollection<Skins, Skin> {
    static constexpr std::string_view kResourceName = "SKINS";
};

class GenericBasesTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    // Bound to the world of hw, so hw must be declared first. A test that calls Restart goes on
    // with the world it returns.
    engine::World& w = hw.GetWorld();
};

TEST_F(GenericBasesTest, SingletonKeepsTheFirstInstanceThroughSceneLoads) {
    hw.AddScene("Other", R"({"objects":[]})");
    Jukebox* first = w.CreateObject("first")->AddComponent<Jukebox>();
    w.CreateObject("second")->AddComponent<Jukebox>();
    // The frame gives the duplicate time to go: the second component loses to the first, and its
    // whole object is removed with it.
    w.Frame(0.1);
    EXPECT_EQ(Jukebox::instance(), first);
    EXPECT_EQ(w.Find("second"), nullptr);
    ASSERT_TRUE(w.LoadScene("Other"));
    w.RunFrames(2);
    EXPECT_EQ(Jukebox::instance(), first);
    EXPECT_TRUE(Jukebox::HasInstance());
}

TEST_F(GenericBasesTest, SingletonIsFoundInTheSceneAndAnswersNoneWhileQuitting) {
    engine::LogCapture cap;
    // With no instance anywhere, the lookup gives null and logs an error instead of creating one.
    EXPECT_EQ(Jukebox::instance(), nullptr);
    EXPECT_TRUE(cap.ContainsError("[Singleton] No instance of Jukebox found in the scene"));
    Jukebox* box = w.CreateObject("box")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::instance(), box);
    w.ApplicationQuit();
    // The box was never destroyed by the test, yet once the application quits the lookup answers
    // null.
    EXPECT_EQ(Jukebox::instance(), nullptr);
    EXPECT_FALSE(Jukebox::HasInstance());
    // The next run is not a quitting one.
    engine::World& next = hw.Restart();
    Jukebox* again = next.CreateObject("box")->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::instance(), again);
}

TEST_F(GenericBasesTest, CollectionLoadsOwnedItemsAndIgnoresEmptyPieces) {
    hw.AddFile("resources/SKINS.json", R"({"SaveKey": "Skins", "Customizers": ["Red", "Blue", "Gold"]})");
    // The saved text splits at "/" into Red, an empty piece, Gold, Unknown and a final empty
    // piece. Only Red and Gold match listed items, so ids 0 and 2 get quantity 1 and Blue, id 1,
    // stays at 0.
    w.Prefs().SetString("Skins", "Red//Gold/Unknown/");
    Skins* skins = Skins::Collection();
    ASSERT_NE(skins, nullptr);
    EXPECT_TRUE(skins->InitialLoadComplete);
    EXPECT_EQ(skins->GetByID(0)->Quantity(), 1);
    EXPECT_EQ(skins->GetByID(1)->Quantity(), 0);
    EXPECT_EQ(skins->GetByID(2)->Quantity(), 1);
    // Ids are positions in the list, valid from 0 to 2 here; one step outside on either side gives
    // null.
    EXPECT_EQ(skins->GetByID(-1), nullptr);
    EXPECT_EQ(skins->GetByID(3), nullptr);
    EXPECT_EQ(skins->GetIDByItem(*skins->GetByID(2)), 2);
    Skin stranger("Stranger");
    engine::LogCapture cap;
    EXPECT_EQ(skins->GetIDByItem(stranger), -1);
    EXPECT_TRUE(cap.ContainsError("[Skins] Item not in list"));
    // A second call returns the same object, so the quantities are not read into a new copy.
    EXPECT_EQ(Skins::Collection(), skins);
}

TEST_F(GenericBasesTest, CollectionWritesOnlyChangesAndNeverBeforeItLoaded) {
    auto unloaded = std::make_shared<Skins>();
    unloaded->SaveKey = "Skins";
    unloaded->Customizers.push_back(std::make_unique<Skin>("Red"));
    unloaded->Customizers[0]->SetOwned();
    w.Prefs().SetString("Skins", "Blue");
    w.Advance(40.0, 0.5);
    // The item is owned, but no save text has been read yet, so the stored "Blue" has to survive
    // this call.
    unloaded->SaveToString();
    EXPECT_EQ(w.Prefs().GetString("Skins"), "Blue") << "an unloaded collection must not wipe the saved state";

    // Reading a text is what makes the collection count as loaded. It now holds "Red", the same as
    // it would write, so the next save queues nothing.
    unloaded->LoadSaveFromString("Red");
    unloaded->SaveToString();
    EXPECT_TRUE(SaveLoad::SaveQue().empty()) << "no change against the last read text";
    unloaded->Customizers.push_back(std::make_unique<Skin>("Blue"));
    unloaded->Customizers[1]->SetOwned();
    unloaded->SaveToString();
    // Owned items are written in list order, joined by "/", with no separator at the end.
    EXPECT_EQ(w.Prefs().GetString("Skins"), "Red/Blue");
}

TEST_F(GenericBasesTest, MissingCollectionAssetIsLogged) {
    engine::LogCapture cap;
    EXPECT_EQ(Skins::Collection(), nullptr);
    EXPECT_TRUE(cap.ContainsError("[Skins] Failed to load Resources/SKINS"));
}

TEST(SerializeDictionary, LaterPairOfARepeatedKeyWins) {
    ListStringViewProperty::SD::SerializeDictionary<std::string, int> d;
    // The pairs are applied in order, so "a" first becomes 1 and then 3. The lookup stays empty
    // until Load builds it.
    d.dictionary = {{"a", 1}, {"b", 2}, {"a", 3}};
    EXPECT_TRUE(d.Dictionary().empty()) << "reading does not build the lookup";
    d.Load();
    EXPECT_EQ(d.Dictionary(), (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
}

struct Marker final : engine::Component {
    int id = 0;
};

TEST_F(GenericBasesTest, HierarchySearchesHonourTheirDepth) {
    // root(M1) / child(M2, M3) / grandchild(M4)
    engine::GameObject* root = w.CreateObject("root");
    engine::GameObject* child = w.CreateObject("child");
    engine::GameObject* grandchild = w.CreateObject("grandchild");
    child->GetTransform().SetParent(&root->GetTransform());
    grandchild->GetTransform().SetParent(&child->GetTransform());
    root->AddComponent<Marker>()->id = 1;
    child->AddComponent<Marker>()->id = 2;
    child->AddComponent<Marker>()->id = 3;
    grandchild->AddComponent<Marker>()->id = 4;
    const auto ids = [](const std::vector<Marker*>& found) {
        std::vector<int> out;
        for (Marker* m : found) out.push_back(m->id);
        return out;
    };
    const engine::Transform& top = root->GetTransform();
    // A depth of 1 reaches child but not grandchild. Each object yields just its first Marker, so
    // 3 is missing from the results, and the starting object's own 1 is not counted.
    EXPECT_EQ(ids(ComponentHelper::FindComponentsInChildren<Marker>(top, 1)), std::vector<int>{2});
    // A depth of -1 means no limit, whereas 0 searches no level at all.
    EXPECT_EQ(ids(ComponentHelper::FindComponentsInChildren<Marker>(top, -1)), (std::vector<int>{2, 4}));
    EXPECT_TRUE(ComponentHelper::FindComponentsInChildren<Marker>(top, 0).empty());

    const engine::Transform& low = grandchild->GetTransform();
    // The upward search counts levels in the same way: 0 looks at no parent, and 1 reaches child
    // with its first Marker, 2.
    EXPECT_EQ(ComponentHelper::FindComponentInParents<Marker>(low, 0), nullptr);
    EXPECT_EQ(ComponentHelper::FindComponentInParents<Marker>(low, 1)->id, 2);
    child->GetComponent<Marker>()->SetEnabled(false);
    EXPECT_EQ(ComponentHelper::FindComponentInParents<Marker>(low, -1)->id, 2) << "found whether enabled or not";
    // The root has no parent, and its own Marker does not count as one found above it.
    EXPECT_EQ(ComponentHelper::FindComponentInParents<Marker>(top, -1), nullptr);
}

TEST_F(GenericBasesTest, SceneSearchFindsActiveComponentsByShortClassName) {
    w.CreateObject("a")->AddComponent<Marker>();
    engine::GameObject* off = w.CreateObject("b");
    off->AddComponent<Marker>();
    off->SetActive(false);
    w.CreateObject("c")->AddComponent<Marker>()->SetEnabled(false);
    // Of three Markers, one sits on an inactive object and one is disabled, which leaves the one
    // on "a". The class name is matched with case and without its namespace.
    EXPECT_EQ(SceneSearchUtility::FindAllByScriptName("Marker").size(), 1u);
    EXPECT_TRUE(SceneSearchUtility::HasAnyByScriptName("Marker"));
    EXPECT_FALSE(SceneSearchUtility::HasAnyByScriptName("marker"));
    EXPECT_EQ(SceneSearchUtility::FindAllComponents<Marker>().size(), 1u);
    EXPECT_TRUE(SceneSearchUtility::HasAnyComponent<Marker>());
}

}  // namespace
}  // namespace game
