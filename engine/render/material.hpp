#pragma once
// Materials: a shader name and its named properties. Shared assets come from
// content/materials/<name>.json:
//   {"shader": "Standard", "renderQueue": 2000,
//    "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Glossiness": 0.5},
//    "textures": {"_MainTex": "wood"}, "keywords": ["_EMISSION"]}
// A renderer's GetMaterial() hands out a per-renderer copy so that writing to
// it leaves every other user of the shared asset unchanged.
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/json.hpp"
#include "engine/render/texture.hpp"

namespace engine {

class World;

class Material {
public:
    explicit Material(std::string shader = "Standard");

    std::string name;
    std::string shader;
    /// Draw order group; -1 takes the shader's (2000 opaque, 3000 transparent).
    int renderQueue = -1;

    bool HasProperty(std::string_view property) const;

    /// A missing colour reads as (0, 0, 0, 0).
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    /// The main colour: "_BaseColor" when the material has it, else "_Color"; white when neither.
    glm::vec4 Color() const;
    void SetColor(const glm::vec4& color);

    /// A missing float reads as 0. Ints are stored as floats, as shaders see them.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    int GetInt(std::string_view property) const;
    void SetInt(std::string_view property, int value);

    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    /// Null clears the slot (the property stays, empty).
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    /// A reference to the content image `textureName`.
    void SetTexture(std::string_view property, std::string textureName);
    /// Scale (xy) and offset (zw) of a texture slot; (1, 1, 0, 0) when never set.
    glm::vec4 GetTextureScaleOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, const glm::vec2& scale);
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    /// "_BaseMap" when the material has it, else "_MainTex".
    std::shared_ptr<Texture> MainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);
    std::vector<std::string> TexturePropertyNames() const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& Keywords() const { return _keywords; }

    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return _colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return _floats; }

    /// Copy of every property, named name + " (Instance)"; a new asset of its own.
    std::shared_ptr<Material> Clone() const;
    /// Copies every property of `other` (not the name).
    void CopyPropertiesFrom(const Material& other);
    /// Bumped on every property change, so a front end knows to upload again.
    std::uint64_t Version() const { return _version; }

    /// Null (logged) when the JSON is not a material.
    static std::shared_ptr<Material> FromJson(const Json& json, std::string name);
    /// The shared asset of that name (content/materials/<name>.json, or a run-time material
    /// still in use); null and one logged error per missing name.
    static std::shared_ptr<Material> Find(World& world, std::string_view name);

private:
    friend class RenderAssets;
    std::string_view MainColorProperty() const;
    std::string_view MainTextureProperty() const;

    std::map<std::string, glm::vec4, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, glm::vec4, std::less<>> _textureST;
    std::set<std::string, std::less<>> _keywords;
    std::uint64_t _version = 0;
    std::string _assetKey;  // how renderers name it in copies and scene data (see RenderAssets)
};

}  // namespace engine
