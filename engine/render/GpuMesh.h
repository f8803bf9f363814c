#pragma once

#include <cstddef>

#include "engine/render/MeshData.h"

namespace engine {

// Vertex attribute slots shared by the mesh shader and the VAOs that feed it.
enum class MeshAttribute : unsigned int {
    Position = 0,
    Normal = 1,
    ModelColumn0 = 2,  // four consecutive slots for the instance's model matrix
    Color = 6,
    Emission = 7,
};

// One mesh uploaded to the GPU: its triangles in a vertex buffer and a vertex array that also reads
// per-instance data from whatever buffer BindInstances names. Move-only; needs a current context.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(GpuMesh&& other) noexcept;
    GpuMesh& operator=(GpuMesh&& other) noexcept;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    int VertexCount() const { return _vertexCount; }
    int TriangleCount() const { return _vertexCount / 3; }
    // Binds the vertex array with its instance attributes reading MeshInstance records from
    // `instanceBuffer`, the first one at `firstInstanceByte`. GLES 3.0 has no base-instance draw, so
    // each group of instances is reached by moving the attribute pointers instead.
    void BindInstances(unsigned int instanceBuffer, size_t firstInstanceByte) const;
    void DrawInstanced(int instanceCount) const;

private:
    void Release();

    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    int _vertexCount = 0;
};

}  // namespace engine
