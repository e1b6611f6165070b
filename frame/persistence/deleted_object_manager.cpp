/*
 * Keeps one list of object ids per scene as a single joined text in the preference store. No copy
 * is cached: Load, Contains, Save and AddAll each parse the text afresh through Ids and Split, and
 * changes go back whole through Write, which also saves the store. Both Add overloads end in
 * AddAll, so blank and repeated ids are refused in one place. The separator is not escaped, so an
 * id must not contain "|", or it would be read back as two.
 */
#include "frame/persistence/deleted_object_manager.hpp"

#include <algorithm>
#include <cctype>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"

namespace game {
namespace {

// An empty text counts as blank, because all_of holds over no characters. The unsigned char
// parameter keeps isspace defined for bytes above 127.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The piece after a trailing separator is visited too, and the loop ends once start reaches
    // size + 1. For example "a||b|a" gives a, b: the empty piece and the second a are dropped, and
    // first appearances keep their order.
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(start, end - start);
        if (!IsBlank(part) && std::find(out.begin(), out.end(), part) == out.end()) out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

}  // namespace

std::string DeletedObjectManager::KeyFor(std::string_view sceneKey) {
    std::string key(Key);
    if (!sceneKey.empty()) key.append("_").append(sceneKey);
    return key;
}

void DeletedObjectManager::Load(engine::World& world, std::string_view sceneKey) {
    std::string joined;
    for (const std::string& id : Ids(world, sceneKey)) joined.append(joined.empty() ? "" : ", ").append(id);
    engine::LogInfo("_ids = {}", joined);
}

namespace {
void Write(engine::World& world, std::string_view sceneKey, const std::vector<std::string>& ids) {
    std::string joined;
    for (const std::string& id : ids) joined.append(joined.empty() ? "" : "|").append(id);
    world.Prefs().SetString(DeletedObjectManager::KeyFor(sceneKey), joined);
    world.Prefs().Save();
}
}  // namespace

void DeletedObjectManager::Save(engine::World& world, std::string_view sceneKey) {
    // Rewrites the stored text in its cleaned form, so "a||a" becomes "a".
    Write(world, sceneKey, Ids(world, sceneKey));
}

void DeletedObjectManager::Add(engine::World& world, std::string_view sceneKey, const std::string& id) {
    AddAll(world, sceneKey, {id});
}

void DeletedObjectManager::Add(const engine::GameObject& object, const std::string& id) {
    engine::World& world = object.GetWorld();
    Add(world, UnifiedSaveLoadManager::SceneKeyOf(world, object.GetScene()), id);
}

void DeletedObjectManager::AddAll(engine::World& world, std::string_view sceneKey,
                                  const std::vector<std::string>& ids) {
    // The stored text is the one list: read it, extend it, write it whole, so
    // neither the world save nor Add can overwrite what the other added.
    std::vector<std::string> list = Ids(world, sceneKey);
    bool changed = false;
    for (const std::string& id : ids) {
        // The search runs over the growing list, so an id repeated within ids is added once.
        if (IsBlank(id) || std::find(list.begin(), list.end(), id) != list.end()) continue;
        list.push_back(id);
        changed = true;
    }
    // With nothing new, neither the text nor the disk is touched.
    if (changed) Write(world, sceneKey, list);
}

bool DeletedObjectManager::Contains(engine::World& world, std::string_view sceneKey, std::string_view id) {
    const std::vector<std::string> list = Ids(world, sceneKey);
    return std::find(list.begin(), list.end(), id) != list.end();
}

void DeletedObjectManager::Clear(engine::World& world, std::string_view sceneKey) {
    world.Prefs().DeleteKey(KeyFor(sceneKey));
    world.Prefs().Save();
}

std::vector<std::string> DeletedObjectManager::Ids(engine::World& world, std::string_view sceneKey) {
    return Split(world.Prefs().GetString(KeyFor(sceneKey), ""));
}

}  // namespace game
