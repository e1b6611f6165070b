#pragma once
// Post-processing profiles: a list of effect overrides (one per effect type).
// Content: content/volumes/<name>.json
//   {"components": [{"type": "ChromaticAberration", "active": true,
//                    "intensity": {"override": true, "value": 0.3}}]}
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/json.hpp"
#include "engine/render/volume_parameter.hpp"

namespace engine {

/// Base of every effect override (ChromaticAberration, LensDistortion, ...).
class VolumeComponent {
public:
    VolumeComponent() = default;
    VolumeComponent(const VolumeComponent&) = delete;
    VolumeComponent& operator=(const VolumeComponent&) = delete;
    virtual ~VolumeComponent() = default;

    /// An inactive override counts as absent when volumes are blended.
    bool active = true;

    /// The registered type name ("Bloom").
    virtual std::string_view TypeName() const = 0;
    /// Every parameter under its serialised name, in declaration order.
    const std::vector<std::pair<std::string, VolumeParameterBase*>>& Parameters() const { return _parameters; }
    VolumeParameterBase* FindParameter(std::string_view name) const;
    /// Turns every parameter's override on or off.
    void SetAllOverridesTo(bool state);

    std::unique_ptr<VolumeComponent> Clone() const;
    bool Read(const Json& json);
    Json Write() const;

    /// A new override of a registered type name; null when unknown.
    static std::unique_ptr<VolumeComponent> Create(std::string_view typeName);
    /// Adds a game-defined override type (type-level, like component registration).
    template <typename T>
    static void RegisterType(std::string name) {
        AddType(std::move(name), []() -> std::unique_ptr<VolumeComponent> { return std::make_unique<T>(); });
    }

protected:
    virtual std::unique_ptr<VolumeComponent> MakeEmpty() const = 0;
    void AddParameter(std::string name, VolumeParameterBase& parameter) { _parameters.emplace_back(std::move(name), &parameter); }

private:
    static void AddType(std::string name, std::unique_ptr<VolumeComponent> (*make)());
    // Point into the derived object's own members; never copied.
    std::vector<std::pair<std::string, VolumeParameterBase*>> _parameters;
};

/// Effect types derive from this with their name in `kTypeName`.
template <typename T>
class VolumeComponentOf : public VolumeComponent {
public:
    std::string_view TypeName() const override { return T::kTypeName; }

protected:
    std::unique_ptr<VolumeComponent> MakeEmpty() const override { return std::make_unique<T>(); }
};

class VolumeProfile {
public:
    std::string name;

    template <typename T>
    bool TryGet(T*& out) const {
        out = Get<T>();
        return out != nullptr;
    }
    template <typename T>
    T* Get() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool Has() const {
        return Get<T>() != nullptr;
    }
    /// A new override of T, or the existing one (a profile holds one per type).
    /// With overrides, every parameter's override is turned on.
    template <typename T>
    T* Add(bool overrides = false) {
        if (T* existing = Get<T>()) return existing;
        auto made = std::make_unique<T>();
        T* raw = made.get();
        if (overrides) raw->SetAllOverridesTo(true);
        _components.push_back(std::move(made));
        return raw;
    }
    template <typename T>
    void Remove() {
        for (auto it = _components.begin(); it != _components.end(); ++it)
            if (dynamic_cast<T*>(it->get())) {
                _components.erase(it);
                return;
            }
    }
    const std::vector<std::unique_ptr<VolumeComponent>>& Components() const { return _components; }

    /// Deep copy (its own overrides).
    std::shared_ptr<VolumeProfile> Clone() const;
    /// Unknown effect types are logged and skipped; null only when the JSON is not an object.
    static std::shared_ptr<VolumeProfile> FromJson(const Json& json, std::string name);
    Json ToJson() const;

private:
    std::vector<std::unique_ptr<VolumeComponent>> _components;
};

}  // namespace engine
