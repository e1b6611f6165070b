#pragma once
#include "engine/render/renderer.hpp"

namespace engine {

/// Draws the mesh of the object's MeshFilter, one material per sub-mesh.
class MeshRenderer final : public Renderer {
public:
    RendererKind Kind() const override { return RendererKind::Mesh; }
    /// The mesh's box moved by the transform; the position alone without a mesh.
    BoundingBox Bounds() const override;

    static void Describe(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }
};

}  // namespace engine
