#pragma once
// The ids of a scene's static objects that are gone for good, so that they are
// removed again at the next start. One list per scene key, held only in the
// preference store ("DeletedIDs" of that scene, the ids joined by "|"): the
// world save and Add both read it, extend it and write it whole.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

class DeletedObjectManager final : public engine::Component {
public:
    static constexpr std::string_view Key = "DeletedIDs";

    /// The preference key of a scene's list: "DeletedIDs" for an empty scene key,
    /// else "DeletedIDs_<sceneKey>".
    static std::string KeyFor(std::string_view sceneKey);

    /// Reads the stored list, dropping empty and blank entries.
    static void Load(engine::World& world, std::string_view sceneKey);
    /// Writes the list and asks the store to write to disk.
    static void Save(engine::World& world, std::string_view sceneKey);
    /// Adds an id not yet listed and saves.
    static void Add(engine::World& world, std::string_view sceneKey, const std::string& id);
    /// The same, for the scene the object belongs to.
    static void Add(const engine::GameObject& object, const std::string& id);
    static bool Contains(engine::World& world, std::string_view sceneKey, std::string_view id);
    /// Empties the list and deletes the key.
    static void Clear(engine::World& world, std::string_view sceneKey);
    /// The stored list, without empty, blank or repeated entries.
    static std::vector<std::string> Ids(engine::World& world, std::string_view sceneKey);
    /// Adds every id not yet listed, then saves once.
    static void AddAll(engine::World& world, std::string_view sceneKey, const std::vector<std::string>& ids);

    static void Describe(engine::TypeBuilder<DeletedObjectManager>&) {}
};

}  // namespace game
