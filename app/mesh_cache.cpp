/*
 * Turns engine meshes into vertex arrays ready for instanced drawing and remembers them by mesh
 * address. Get rebuilds an entry when its mesh or version differs, interleaving the vertex streams
 * and joining the sub-meshes into one index buffer. UploadInstances refills the buffer those
 * vertex arrays already point at, so it has to run before the draw that uses it. Collect erases
 * entries whose mesh has died, and pointers Get returned for them die too.
 */
#include "app/mesh_cache.hpp"

#include <cstddef>

#include "engine/render/mesh.hpp"

namespace frontend {

namespace {
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }
}  // namespace

MeshInstance MakeInstance(const glm::mat4& model) {
    // The inverse transpose keeps normals perpendicular under uneven scale: a model scale of (2,
    // 1, 1) scales normals by (0.5, 1, 1).
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
    return {model, glm::vec4(n[0], 0.f), glm::vec4(n[1], 0.f), glm::vec4(n[2], 0.f)};
}

MeshCache::MeshCache() : _instances(MakeBuffer()) {}

void MeshCache::UploadInstances(const MeshInstance* instances, std::size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, _instances.Get());
    // A fresh store each time, so the driver need not wait for earlier draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(MeshInstance)), instances, GL_STREAM_DRAW);
}

const GpuMesh* MeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh) {
    if (!mesh) return nullptr;
    GpuMesh& g = _meshes[mesh.get()];
    // A new mesh can reuse the address of a freed one, so the weak pointer must still lead to this
    // very mesh.
    const bool same = !g.source.expired() && g.source.lock() == mesh;
    if (same && g.version == mesh->Version() && g.vao) return g.subMeshes.empty() ? nullptr : &g;

    g = GpuMesh();
    g.source = mesh;
    g.version = mesh->Version();
    const std::size_t n = mesh->vertices.size();
    std::vector<Vertex> vertices(n);
    for (std::size_t i = 0; i < n; ++i) {
        vertices[i].position = mesh->vertices[i];
        // Streams shorter than the positions are filled up: normals point along +y, uv is zero and
        // colour is white.
        vertices[i].normal = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        vertices[i].uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.f);
        vertices[i].color = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.f);
    }
    std::vector<std::uint32_t> indices;
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        // Ranges count indices, not bytes: sub-meshes of 6 and 3 indices become {0, 6} and {6, 3}.
        g.subMeshes.push_back({static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(tris.size())});
        indices.insert(indices.end(), tris.begin(), tris.end());
    }
    if (indices.empty() || n == 0) {
        g.subMeshes.clear();
        return nullptr;
    }

    g.vao = MakeVertexArray();
    g.vertices = MakeBuffer();
    g.indices = MakeBuffer();
    glBindVertexArray(g.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the bound vertex array, so this must follow
    // glBindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));

    // glVertexAttribPointer records the buffer bound at that moment, so this bind must precede
    // attributes 4 to 10.
    glBindBuffer(GL_ARRAY_BUFFER, _instances.Get());
    const GLsizei istride = sizeof(MeshInstance);
    // A matrix takes one attribute per column, at byte offsets 0, 16, 32 and 48; divisor 1
    // advances them per instance instead of per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, istride, Offset(sizeof(glm::vec4) * c));
        glVertexAttribDivisor(4 + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(8 + c);
        glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, istride,
                              Offset(offsetof(MeshInstance, normal0) + sizeof(glm::vec4) * c));
        glVertexAttribDivisor(8 + c, 1);
    }
    glBindVertexArray(0);
    return &g;
}

void MeshCache::Collect() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.source.expired()) it = _meshes.erase(it);
        else ++it;
    }
}

}  // namespace frontend
