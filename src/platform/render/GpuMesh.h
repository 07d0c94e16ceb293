#pragma once

#include <GLES3/gl3.h>

#include "platform/engine/MeshData.h"
#include "platform/render/Bounds.h"

namespace hoyo {

// A mesh's vertices and indices on the GPU, in a vertex array whose attributes 0..2 are
// position, normal and uv. The instanced attributes are pointed at by whoever draws it.
class GpuMesh {
public:
    static constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2;

    explicit GpuMesh(const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void bind() const { glBindVertexArray(vao_); }
    GLsizei indexCount() const { return indexCount_; }
    const Bounds& bounds() const { return bounds_; }

private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei indexCount_ = 0;
    Bounds bounds_;
};

}  // namespace hoyo
