#pragma once
// GPU copies of the engine's textures: content images by name (loaded once),
// textures made at run time (re-uploaded when their version changes), and the
// GPU targets of render textures that cameras draw into.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/gl_objects.hpp"
#include "app/gl_target.hpp"

namespace engine {
class Content;
class Texture;
class RenderTexture;
}  // namespace engine

namespace frontend {

struct GpuTexture {
    GLuint name = 0;
    glm::ivec2 size{0};
};

class TextureCache {
public:
    TextureCache();

    /// A 1x1 white texture (untextured materials, plain UI rectangles).
    GpuTexture White() const { return {_white.Get(), {1, 1}}; }

    /// The texture as the GPU has it; white when it has no image (a missing content image
    /// is logged once per name). `content` resolves named textures.
    GpuTexture Get(const std::shared_ptr<engine::Texture>& texture, engine::Content& content);
    /// A content image by name from the first folder that has it (UI sprites); nothing
    /// (name 0, logged once) when none has it.
    GpuTexture ByName(const std::string& name, const std::vector<std::string>& folders, engine::Content& content);

    /// The GPU target a camera renders `texture` into, made or resized to its size.
    GlTarget* TargetFor(const std::shared_ptr<engine::RenderTexture>& texture);
    /// The existing GPU target of `texture`, or null.
    const GlTarget* FindTarget(const engine::RenderTexture* texture) const;

    /// Drops copies of textures nobody holds any more (call now and then).
    void Collect();
    /// Forgets every content image loaded by name (content changed).
    void ClearNamed() { _named.clear(); }

private:
    struct Owned {
        std::weak_ptr<engine::Texture> source;
        std::uint64_t version = 0;
        GlTexture texture;
        glm::ivec2 size{0};
    };
    struct Named {
        GlTexture texture;
        glm::ivec2 size{0};
        bool missing = false;
    };
    struct Target {
        std::weak_ptr<engine::RenderTexture> source;
        GlTarget target;
    };

    GlTexture _white;
    std::unordered_map<const engine::Texture*, Owned> _owned;
    std::map<std::string, Named, std::less<>> _named;
    std::unordered_map<const engine::RenderTexture*, Target> _targets;
};

/// Uploads RGBA8 pixels (bottom row first) into a new texture with the engine's filter
/// and wrap settings.
GlTexture UploadRgba(const std::uint8_t* rgba, glm::ivec2 size, int filterMode, int wrapMode, bool mipmaps);

}  // namespace frontend
