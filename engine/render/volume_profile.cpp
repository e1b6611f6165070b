/*
 * Turns post-processing profiles into JSON and back, and makes deep copies of them. A profile
 * reads its list of effects, creates each by type name from a registry of maker functions, and
 * lets the effect read its own parameters through the ReadValue overloads. Bad entries are logged
 * and passed over so that the rest of the profile still loads. Cloning follows the same path
 * without JSON: a fresh object of the same type is made and its parameters are copied across.
 */
#include "engine/render/volume_profile.hpp"

#include <map>

#include "engine/base/log.hpp"
#include "engine/render/post_effects.hpp"

namespace engine {

namespace render_detail {

bool ReadValue(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}
bool ReadValue(const Json& j, int& out) {
    // Only JSON integers pass, so 2.0 is refused rather than truncated.
    if (!j.is_number_integer()) return false;
    out = j.get<int>();
    return true;
}
bool ReadValue(const Json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
// Accepts an array of exactly N numbers or an object with named components. In an object, a
// missing component leaves that part of `out` as it was, so {"g": 0.5} changes only green. A
// failure can leave `out` partly written, which is why VolumeParameter::Read parses into a copy.
template <int N>
bool ReadVec(const Json& j, glm::vec<N, float>& out, const char* const* keys) {
    if (j.is_array() && j.size() == static_cast<std::size_t>(N)) {
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) return false;
            out[i] = j[static_cast<std::size_t>(i)].get<float>();
        }
        return true;
    }
    if (!j.is_object()) return false;
    static const char* const kXyzw[4] = {"x", "y", "z", "w"};
    for (int i = 0; i < N; ++i) {
        auto it = j.find(keys[i]);
        // The caller's key wins, with x, y, z, w as the fallback, so a colour may be written with
        // either set of names.
        if (it == j.end()) it = j.find(kXyzw[i]);
        if (it == j.end()) continue;
        if (!it->is_number()) return false;
        out[i] = it->get<float>();
    }
    return true;
}
bool ReadValue(const Json& j, glm::vec2& out) {
    static const char* const k[2] = {"x", "y"};
    return ReadVec<2>(j, out, k);
}
bool ReadValue(const Json& j, glm::vec4& out) {
    static const char* const k[4] = {"r", "g", "b", "a"};
    return ReadVec<4>(j, out, k);
}
Json WriteValue(float v) { return v; }
Json WriteValue(int v) { return v; }
Json WriteValue(bool v) { return v; }
Json WriteValue(const glm::vec2& v) { return Json::array({v.x, v.y}); }
Json WriteValue(const glm::vec4& v) { return Json::array({v.r, v.g, v.b, v.a}); }

}  // namespace render_detail

namespace {
using Maker = std::unique_ptr<VolumeComponent> (*)();
// Being a function-local static, the map is built on first use, so types can be registered during
// static initialisation. The transparent comparator lets Create search with a string_view without
// building a string.
std::map<std::string, Maker, std::less<>>& Types() {
    // Type-level configuration: filled once, never reset.
    static std::map<std::string, Maker, std::less<>> types = [] {
        std::map<std::string, Maker, std::less<>> t;
        t.emplace(ChromaticAberration::kTypeName, []() -> std::unique_ptr<VolumeComponent> {
            return std::make_unique<ChromaticAberration>();
        });
        t.emplace(LensDistortion::kTypeName,
                  []() -> std::unique_ptr<VolumeComponent> { return std::make_unique<LensDistortion>(); });
        t.emplace(Vignette::kTypeName, []() -> std::unique_ptr<VolumeComponent> { return std::make_unique<Vignette>(); });
        t.emplace(Bloom::kTypeName, []() -> std::unique_ptr<VolumeComponent> { return std::make_unique<Bloom>(); });
        t.emplace(ColorAdjustments::kTypeName,
                  []() -> std::unique_ptr<VolumeComponent> { return std::make_unique<ColorAdjustments>(); });
        t.emplace(DepthOfField::kTypeName,
                  []() -> std::unique_ptr<VolumeComponent> { return std::make_unique<DepthOfField>(); });
        return t;
    }();
    return types;
}
}  // namespace

// Registering a name that is already present replaces its maker, built-in effects included.
void VolumeComponent::AddType(std::string name, Maker make) { Types()[std::move(name)] = make; }

std::unique_ptr<VolumeComponent> VolumeComponent::Create(std::string_view typeName) {
    auto it = Types().find(typeName);
    return it == Types().end() ? nullptr : it->second();
}

VolumeParameterBase* VolumeComponent::FindParameter(std::string_view n) const {
    for (const auto& [k, p] : _parameters)
        if (k == n) return p;
    return nullptr;
}

// Only the flags change; values set earlier stay as they are.
void VolumeComponent::SetAllOverridesTo(bool state) {
    for (auto& [k, p] : _parameters) p->overrideState = state;
}

std::unique_ptr<VolumeComponent> VolumeComponent::Clone() const {
    auto copy = MakeEmpty();
    copy->active = active;
    // Parameters are paired by position, not by name. This relies on a type's constructor adding
    // its parameters in the same order every time. The copy's pointers already refer to its own
    // members, so only values and flags are carried over.
    for (std::size_t i = 0; i < _parameters.size() && i < copy->_parameters.size(); ++i)
        copy->_parameters[i].second->CopyFrom(*_parameters[i].second);
    return copy;
}

// Parameters that the JSON does not mention keep their present values. The result is false only
// when the JSON is not an object; unknown or malformed parameters are logged and still give true.
bool VolumeComponent::Read(const Json& j) {
    if (!j.is_object()) return false;
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) active = it->get<bool>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        // These keys describe the effect itself and would otherwise be logged as unknown
        // parameters.
        if (it.key() == "type" || it.key() == "active") continue;
        VolumeParameterBase* p = FindParameter(it.key());
        if (!p) {
            LogError("Volume effect {}: no parameter '{}'", TypeName(), it.key());
            continue;
        }
        if (!p->Read(it.value())) LogError("Volume effect {}: parameter '{}' has a value of the wrong kind", TypeName(), it.key());
    }
    return true;
}

Json VolumeComponent::Write() const {
    Json j = Json::object();
    j["type"] = std::string(TypeName());
    j["active"] = active;
    for (const auto& [k, p] : _parameters) j[k] = p->Write();
    return j;
}

std::shared_ptr<VolumeProfile> VolumeProfile::Clone() const {
    auto copy = std::make_shared<VolumeProfile>();
    copy->name = name;
    for (const auto& c : _components) copy->_components.push_back(c->Clone());
    return copy;
}

// A missing or malformed "components" entry gives an empty profile, not null, so callers need the
// null check only for a file whose top level is not an object.
std::shared_ptr<VolumeProfile> VolumeProfile::FromJson(const Json& j, std::string profileName) {
    if (!j.is_object()) {
        LogError("Volume profile '{}': the file is not a JSON object", profileName);
        return nullptr;
    }
    auto profile = std::make_shared<VolumeProfile>();
    profile->name = std::move(profileName);
    auto list = j.find("components");
    if (list == j.end()) return profile;
    if (!list->is_array()) {
        LogError("Volume profile '{}': \"components\" must be a list", profile->name);
        return profile;
    }
    for (const Json& e : *list) {
        const std::string type = e.is_object() ? e.value("type", std::string()) : std::string();
        auto c = VolumeComponent::Create(type);
        if (!c) {
            LogError("Volume profile '{}': unknown effect type '{}'", profile->name, type);
            continue;
        }
        bool duplicate = false;
        // Checked before the entry is read, so a repeated effect neither changes the first one nor
        // logs errors about its own parameters.
        for (const auto& existing : profile->_components)
            if (existing->TypeName() == c->TypeName()) duplicate = true;
        if (duplicate) {
            LogError("Volume profile '{}': effect {} is listed twice (the first is kept)", profile->name, type);
            continue;
        }
        c->Read(e);
        profile->_components.push_back(std::move(c));
    }
    return profile;
}

// The name is not written; whoever reads the JSON back passes it to FromJson.
Json VolumeProfile::ToJson() const {
    Json list = Json::array();
    for (const auto& c : _components) list.push_back(c->Write());
    return Json{{"components", list}};
}

}  // namespace engine
