/*
 * Turns mesh data into one interleaved vertex buffer and one index buffer, recorded in a vertex
 * array. The constructor completes and filters the data first, regroups the triangles if there are
 * too many for one range, and uploads last, so the chunk ranges match the index buffer on the GPU.
 * Regrouping reorders indices only; the vertices stay where they are.
 */
#include "platform/render/GpuMesh.h"

#include <algorithm>
#include <numeric>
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

// Without indices, each three positions in a row make a triangle and leftovers are ignored: 7
// positions give 0-1-2 and 3-4-5. An incomplete last triple of given indices is ignored too.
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

// Splits the triangles first..last (by number) at the median of their centres along the
// longer side of their box until each part is small, writing each part's indices in turn.
void chunk(const std::vector<Vertex>& v, const std::vector<std::uint32_t>& in, std::vector<std::size_t>& triangles,
           std::size_t first, std::size_t last, std::vector<std::uint32_t>& out, std::vector<GpuMesh::Chunk>& chunks) {
    auto centre = [&](std::size_t t) {
        return (v[in[t * 3]].position + v[in[t * 3 + 1]].position + v[in[t * 3 + 2]].position) / 3.0f;
    };
    if (last - first <= GpuMesh::kChunkTriangles) {
        // Each part keeps the mesh's own order of its triangles.
        std::sort(triangles.begin() + static_cast<std::ptrdiff_t>(first), triangles.begin() + static_cast<std::ptrdiff_t>(last));
        // The range starts where the output ends now, so it has to be taken before this part's
        // indices are appended.
        GpuMesh::Chunk c{static_cast<GLsizei>(out.size()), static_cast<GLsizei>((last - first) * 3), {}};
        for (std::size_t k = first; k < last; ++k)
            for (int corner = 0; corner < 3; ++corner) {
                std::uint32_t index = in[triangles[k] * 3 + static_cast<std::size_t>(corner)];
                out.push_back(index);
                c.bounds.add(v[index].position);
            }
        chunks.push_back(c);
        return;
    }
    // Boxes the centres, not the corners, since the centres are what the split compares. Height is
    // ignored: the cut is across x or z, and x wins a tie.
    Bounds box;
    for (std::size_t k = first; k < last; ++k) box.add(centre(triangles[k]));
    const int axis = box.size().x >= box.size().z ? 0 : 2;
    // Halving by count bounds the depth however the triangles lie: 3000 become 1500 and 1500, then
    // four chunks of 750.
    const std::size_t middle = first + (last - first) / 2;
    std::nth_element(triangles.begin() + static_cast<std::ptrdiff_t>(first), triangles.begin() + static_cast<std::ptrdiff_t>(middle),
                     triangles.begin() + static_cast<std::ptrdiff_t>(last), [&](std::size_t a, std::size_t b) {
                         float ca = centre(a)[axis], cb = centre(b)[axis];
                         // Equal centres fall back to the triangle number, so which triangles go
                         // to each half doesn't depend on how nth_element orders ties.
                         return ca < cb || (ca == cb && a < b);
                     });
    chunk(v, in, triangles, first, middle, out, chunks);
    chunk(v, in, triangles, middle, last, out, chunks);
}

}  // namespace

// Keeps coarser as a plain pointer and never deletes it, so it must outlive this mesh. Without one
// the pixel threshold is 0.
GpuMesh::GpuMesh(const MeshData& mesh, const GpuMesh* coarser)
    : coarser_(coarser), coarserBelowPixels_(coarser ? mesh.coarserBelowPixels : 0.0f), closed_(mesh.closed) {
    std::vector<Vertex> v = vertices(mesh);
    std::vector<std::uint32_t> i = indices(mesh);
    // Covers every vertex, including those that no triangle uses.
    for (const Vertex& x : v) bounds_.add(x.position);
    indexCount_ = static_cast<GLsizei>(i.size());
    if (i.size() / 3 > kChunkTriangles) {
        std::vector<std::size_t> triangles(i.size() / 3);
        // chunk shuffles these triangle numbers and reads the corners through them, leaving the
        // index list itself untouched.
        std::iota(triangles.begin(), triangles.end(), std::size_t{0});
        std::vector<std::uint32_t> grouped;
        grouped.reserve(i.size());
        chunk(v, i, triangles, 0, triangles.size(), grouped, chunks_);
        // Same length as before, so indexCount_ still holds and the mesh can also be drawn whole,
        // as the shadow pass does.
        i = std::move(grouped);
    }

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound here and unbound before another
    // index buffer is bound.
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
