#pragma once
// Component types by name, so scene and template files can name them. Each
// type registers once at start-up (see RegisterEngineComponents and the game's
// own registration); the field description comes from the type's Describe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::uint8_t updateMask = 0;
    /// A Transform subclass (a rect transform): adding one replaces the object's transform.
    bool replacesTransform = false;
    /// Fields read from scene data and copied by Instantiate; null: none.
    const TypeDescription* description = nullptr;
    /// Reads the fields of a component of this type (the pointer is the component itself).
    std::function<void*(Component&)> toDescribed;
};

namespace core_detail {
template <typename T, typename = void>
struct HasDescribe : std::false_type {};
template <typename T>
struct HasDescribe<T, std::void_t<decltype(T::Describe(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};
}  // namespace core_detail

class ComponentTypes {
public:
    /// Registers T under `name` (idempotent). Type-level configuration: never reset.
    template <typename T>
    static const ComponentType& Register(std::string name) {
        if (const ComponentType* existing = Find(std::type_index(typeid(T)))) return *existing;
        ComponentType t;
        t.name = std::move(name);
        t.type = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        t.updateMask = core_detail::UpdateMaskOf<T>();
        t.replacesTransform = std::is_base_of_v<Transform, T> && !std::is_same_v<T, Transform>;
        if constexpr (core_detail::HasDescribe<T>::value) t.description = &DescribeType<T>();
        t.toDescribed = [](Component& c) -> void* { return static_cast<T*>(&c); };
        return Add(std::move(t));
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    /// The registered type of a live component (its most-derived class).
    static const ComponentType* Of(const Component& c) { return Find(std::type_index(typeid(c))); }

private:
    static const ComponentType& Add(ComponentType t);
};

}  // namespace engine
