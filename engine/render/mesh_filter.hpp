#pragma once
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

/// Which mesh the object's MeshRenderer draws: a built-in primitive ("Cube") or a
/// content mesh, by name.
class MeshFilter final : public Component {
public:
    /// The shared asset; null when none is set or the name names nothing.
    std::shared_ptr<Mesh> GetSharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This filter's own copy, made on first use, to edit without touching the shared asset.
    std::shared_ptr<Mesh> GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

    /// The name as written in scene data (a mesh made at run time gets a name of its own).
    std::string MeshName() const;
    void SetMeshName(std::string name);

    static void Describe(TypeBuilder<MeshFilter>& t);

private:
    mutable std::string _name;
    mutable std::shared_ptr<Mesh> _mesh;
    mutable bool _resolved = true;
    bool _instanced = false;
};

}  // namespace engine
