#pragma once

#include <vector>

#include <GLES3/gl3.h>

#include "platform/engine/MeshData.h"
#include "platform/render/Bounds.h"

namespace hoyo {

// A mesh's vertices and indices on the GPU, in a vertex array whose attributes 0..2 are
// position, normal and uv. The instanced attributes are pointed at by whoever draws it.
// A big mesh (a scenery's ground or water sheet) has its triangles grouped into chunks
// of neighbours, each a range of the indices with its own box, so a camera draws only the
// chunks it sees and the shadow lookup runs only on chunks where the shadow map reaches.
class GpuMesh {
public:
    static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2;
    // Meshes with more triangles than this are split into chunks of at most this many.
    static constexpr std::size_t kChunkTriangles = 1024;
    struct Chunk {
        GLsizei firstIndex, indexCount;
        Bounds bounds;
    };

    // coarser: the GPU copy of mesh.coarser, or null.
    explicit GpuMesh(const MeshData& mesh, const GpuMesh* coarser = nullptr);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void bind() const { glBindVertexArray(vao_); }
    GLsizei indexCount() const { return indexCount_; }
    const Bounds& bounds() const { return bounds_; }
    // Empty for a mesh drawn whole.
    const std::vector<Chunk>& chunks() const { return chunks_; }
    // The stand-in drawn where this mesh is less than coarserBelowPixels() tall on screen.
    const GpuMesh* coarser() const { return coarser_; }
    bool closed() const { return closed_; }  // MeshData::closed
    float coarserBelowPixels() const { return coarserBelowPixels_; }

private:
    std::vector<Chunk> chunks_;
    const GpuMesh* coarser_;
    float coarserBelowPixels_;
    bool closed_;
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei indexCount_ = 0;
    Bounds bounds_;
};

}  // namespace hoyo
