/*
 * Stores a material's colours, floats, textures and keywords by name, and builds materials from
 * JSON or by copying. Setters raise a version number that tells users to read the properties
 * again. Getters return a default for a missing name and never add an entry. The main colour and
 * main texture go through a name chosen from what the material already holds.
 */
#include "engine/render/material.hpp"

#include "engine/base/log.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {}

// A texture slot set to null still counts, since its entry stays. Keywords and texture scale or
// offset don't count.
bool Material::HasProperty(std::string_view p) const {
    return _colors.count(p) || _floats.count(p) || _textures.count(p);
}

glm::vec4 Material::GetColor(std::string_view p) const {
    auto it = _colors.find(p);
    return it == _colors.end() ? glm::vec4(0.f) : it->second;
}

// Looks up by view first, so a std::string key is built only for a new property. The version rises
// even if the value is the same.
void Material::SetColor(std::string_view p, const glm::vec4& c) {
    auto it = _colors.find(p);
    if (it == _colors.end()) _colors.emplace(std::string(p), c);
    else it->second = c;
    ++_version;
}

std::string_view Material::MainColorProperty() const { return _colors.count("_BaseColor") ? "_BaseColor" : "_Color"; }
std::string_view Material::MainTextureProperty() const { return _textures.count("_BaseMap") ? "_BaseMap" : "_MainTex"; }

// Falls back to white, unlike GetColor, which gives transparent black for a missing name.
glm::vec4 Material::Color() const {
    auto it = _colors.find(MainColorProperty());
    return it == _colors.end() ? glm::vec4(1.f) : it->second;
}
// With neither main colour present, this creates "_Color".
void Material::SetColor(const glm::vec4& c) { SetColor(MainColorProperty(), c); }

float Material::GetFloat(std::string_view p) const {
    auto it = _floats.find(p);
    return it == _floats.end() ? 0.f : it->second;
}

void Material::SetFloat(std::string_view p, float v) {
    auto it = _floats.find(p);
    if (it == _floats.end()) _floats.emplace(std::string(p), v);
    else it->second = v;
    ++_version;
}

// The cast drops the fraction, so 2.7 reads as 2. Integers beyond 2^24 may not survive storage as
// a float: 16777217 comes back as 16777216.
int Material::GetInt(std::string_view p) const { return static_cast<int>(GetFloat(p)); }
void Material::SetInt(std::string_view p, int v) { SetFloat(p, static_cast<float>(v)); }

std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    auto it = _textures.find(p);
    return it == _textures.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    auto it = _textures.find(p);
    if (it == _textures.end()) _textures.emplace(std::string(p), std::move(t));
    else it->second = std::move(t);
    ++_version;
}

void Material::SetTexture(std::string_view p, std::string textureName) {
    // An empty name clears the slot instead of making a texture reference.
    SetTexture(p, textureName.empty() ? nullptr : std::shared_ptr<Texture>(Texture2D::Named(std::move(textureName))));
}

glm::vec4 Material::GetTextureScaleOffset(std::string_view p) const {
    auto it = _textureST.find(p);
    return it == _textureST.end() ? glm::vec4(1, 1, 0, 0) : it->second;
}

void Material::SetTextureScale(std::string_view p, const glm::vec2& s) {
    // Starts from the current value so the offset half survives. On an unset slot, scale (2, 2)
    // gives (2, 2, 0, 0).
    glm::vec4 st = GetTextureScaleOffset(p);
    st.x = s.x;
    st.y = s.y;
    _textureST[std::string(p)] = st;
    ++_version;
}

void Material::SetTextureOffset(std::string_view p, const glm::vec2& o) {
    glm::vec4 st = GetTextureScaleOffset(p);
    st.z = o.x;
    st.w = o.y;
    _textureST[std::string(p)] = st;
    ++_version;
}

std::shared_ptr<Texture> Material::MainTexture() const { return GetTexture(MainTextureProperty()); }
void Material::SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTextureProperty(), std::move(t)); }

// Names come out in sorted order, as the map keeps them, and include slots holding null.
std::vector<std::string> Material::TexturePropertyNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : _textures) out.push_back(k);
    return out;
}

void Material::EnableKeyword(std::string_view k) {
    // Only a real change to the set raises the version; enabling a keyword twice counts once.
    if (_keywords.emplace(k).second) ++_version;
}
void Material::DisableKeyword(std::string_view k) {
    auto it = _keywords.find(k);
    if (it == _keywords.end()) return;
    _keywords.erase(it);
    ++_version;
}
bool Material::IsKeywordEnabled(std::string_view k) const { return _keywords.count(k) != 0; }

void Material::CopyPropertiesFrom(const Material& o) {
    shader = o.shader;
    renderQueue = o.renderQueue;
    _colors = o._colors;
    _floats = o._floats;
    _textures = o._textures;
    _textureST = o._textureST;
    _keywords = o._keywords;
    // The version moves on from this material's own count instead of being copied, so anyone
    // tracking it sees a change. The name and _assetKey also stay as they were.
    ++_version;
}

// Textures are shared with the source, as only the pointers are copied; changing a slot in the
// clone leaves the source alone.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(shader);
    m->CopyPropertiesFrom(*this);
    m->name = name + " (Instance)";
    return m;
}

namespace {
// Accepts an array of 3 or 4 numbers, or an object keyed r, g, b, a or x, y, z, w. The presence of
// "r" picks the key set, and absent components stay at opaque black, so {"r": 0.5} gives (0.5, 0,
// 0, 1). On false, out may be partly written, so callers must discard it.
bool ReadColor(const Json& j, glm::vec4& out) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[static_cast<int>(i)] = j[i].get<float>();
        }
        if (j.size() == 3) out.a = 1.f;
        return true;
    }
    if (j.is_object()) {
        const bool rgba = j.contains("r");
        const char* keys[4] = {rgba ? "r" : "x", rgba ? "g" : "y", rgba ? "b" : "z", rgba ? "a" : "w"};
        out = glm::vec4(0, 0, 0, 1);
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}
}  // namespace

// Only a non-object fails outright. A bad colour, float or texture entry is logged and skipped
// while the rest still load.
std::shared_ptr<Material> Material::FromJson(const Json& j, std::string matName) {
    if (!j.is_object()) {
        LogError("Material '{}': the file is not a JSON object", matName);
        return nullptr;
    }
    auto m = std::make_shared<Material>(j.contains("shader") && j["shader"].is_string() ? j["shader"].get<std::string>()
                                                                                         : std::string("Standard"));
    m->name = std::move(matName);
    // A value written as 2000.0 is not a JSON integer, so it is ignored and the queue stays at -1.
    if (auto it = j.find("renderQueue"); it != j.end() && it->is_number_integer()) m->renderQueue = it->get<int>();
    if (auto it = j.find("colors"); it != j.end() && it->is_object()) {
        for (auto c = it->begin(); c != it->end(); ++c) {
            glm::vec4 v(1.f);
            if (ReadColor(c.value(), v)) m->_colors[c.key()] = v;
            else LogError("Material '{}': colour '{}' is not [r, g, b, a]", m->name, c.key());
        }
    }
    if (auto it = j.find("floats"); it != j.end() && it->is_object()) {
        for (auto f = it->begin(); f != it->end(); ++f) {
            if (f.value().is_number()) m->_floats[f.key()] = f.value().get<float>();
            else LogError("Material '{}': float '{}' is not a number", m->name, f.key());
        }
    }
    if (auto it = j.find("textures"); it != j.end() && it->is_object()) {
        for (auto t = it->begin(); t != it->end(); ++t) {
            if (t.value().is_string()) m->SetTexture(t.key(), t.value().get<std::string>());
            else if (t.value().is_null()) m->SetTexture(t.key(), std::shared_ptr<Texture>());
            else LogError("Material '{}': texture '{}' is not a name", m->name, t.key());
        }
    }
    if (auto it = j.find("keywords"); it != j.end() && it->is_array()) {
        for (const Json& k : *it)
            if (k.is_string()) m->_keywords.insert(k.get<std::string>());
    }
    return m;
}

std::shared_ptr<Material> Material::Find(World& world, std::string_view n) {
    return RenderSystem::Of(world).Assets().FindMaterial(n);
}

}  // namespace engine
