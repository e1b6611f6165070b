#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

/// Draws a mesh deformed by bones (the front end skins it).
class SkinnedMeshRenderer final : public Renderer {
public:
    /// By name, as MeshFilter takes it.
    std::string mesh;
    std::vector<Handle<Transform>> bones;
    Handle<Transform> rootBone;
    /// Keep animating while off screen.
    bool updateWhenOffscreen = false;

    RendererKind Kind() const override { return RendererKind::SkinnedMesh; }
    std::shared_ptr<Mesh> GetSharedMesh() const;
    /// The mesh's box around the root bone (or this object).
    BoundingBox Bounds() const override;

    static void Describe(TypeBuilder<SkinnedMeshRenderer>& t);
};

}  // namespace engine
