#include "platform/render/GpuMesh.h"

#include <vector>

namespace hoyo {
namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Normals or uvs that are missing take defaults; triangles naming a vertex that doesn't
// exist are dropped rather than handed to the GPU.
std::vector<Vertex> vertices(const MeshData& mesh) {
    std::vector<Vertex> out(mesh.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].position = mesh.positions[i];
        out[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        out[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    }
    return out;
}

std::vector<std::uint32_t> indices(const MeshData& mesh) {
    std::vector<std::uint32_t> out;
    const std::size_t count = mesh.positions.size();
    if (mesh.indices.empty()) {
        for (std::size_t i = 0; i + 2 < count; i += 3) out.insert(out.end(), {std::uint32_t(i), std::uint32_t(i + 1), std::uint32_t(i + 2)});
        return out;
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < count && b < count && c < count) out.insert(out.end(), {a, b, c});
    }
    return out;
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& mesh) {
    std::vector<Vertex> v = vertices(mesh);
    std::vector<std::uint32_t> i = indices(mesh);
    for (const Vertex& x : v) bounds_.add(x.position);
    indexCount_ = static_cast<GLsizei>(i.size());

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(std::uint32_t)), i.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

}  // namespace hoyo
