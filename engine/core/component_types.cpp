#include "engine/core/component_types.hpp"

#include <map>
#include <unordered_map>

namespace engine {
namespace {
struct Table {
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, const ComponentType*, std::less<>> byName;
    // Hashed: every copied component is looked up by its type, and ordering
    // type_index compares the mangled names character by character.
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
// Type-level configuration made at start-up, the same for every world: not reset between tests.
Table& Types() {
    static Table t;
    return t;
}
}  // namespace

const ComponentType* ComponentTypes::Find(std::string_view name) {
    auto& t = Types();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::Find(std::type_index type) {
    auto& t = Types();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

const ComponentType& ComponentTypes::Add(ComponentType type) {
    auto& t = Types();
    auto owned = std::make_unique<ComponentType>(std::move(type));
    const ComponentType* raw = owned.get();
    t.byName[raw->name] = raw;
    t.byType[raw->type] = raw;
    t.types.push_back(std::move(owned));
    return *raw;
}

}  // namespace engine
