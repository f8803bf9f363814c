/*
 * Owns a mesh's vertex array and vertex buffer and draws it in instances. The constructor uploads
 * the vertices once and fixes the per-vertex layout; the instance slots are only switched on there
 * and get their source from BindInstances. Each group is therefore drawn by calling BindInstances
 * and then DrawInstanced, which uses whatever vertex array is bound. A vertex array name of 0
 * marks an object that owns nothing.
 */
#include "engine/render/GpuMesh.h"

#include <cstdint>
#include <utility>

#include "engine/render/GlApi.h"
#include "engine/render/MeshInstance.h"

namespace engine {

namespace {

GLuint Slot(MeshAttribute attribute) {
    return static_cast<GLuint>(attribute);
}

const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& data) : _vertexCount(static_cast<int>(data.vertices.size())) {
    glGenVertexArrays(1, &_vertexArray);
    // Bound before the attribute calls below, because the vertex array is what records them.
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(Slot(MeshAttribute::Position));
    glVertexAttribPointer(Slot(MeshAttribute::Position), 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          ByteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(Slot(MeshAttribute::Normal));
    glVertexAttribPointer(Slot(MeshAttribute::Normal), 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          ByteOffset(offsetof(MeshVertex, normal)));
    // Covers slots 2 to 7: four matrix columns, colour and emission. Their pointers stay unset
    // until BindInstances.
    for (GLuint slot = Slot(MeshAttribute::ModelColumn0); slot <= Slot(MeshAttribute::Emission); ++slot) {
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    Release();
}

// Zeroing the source keeps its destructor from deleting the names that moved here.
GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : _vertexArray(std::exchange(other._vertexArray, 0)),
      _vertexBuffer(std::exchange(other._vertexBuffer, 0)),
      _vertexCount(std::exchange(other._vertexCount, 0)) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
    // Without this test, a self-move would delete the mesh's own buffers.
    if (this != &other) {
        Release();
        _vertexArray = std::exchange(other._vertexArray, 0);
        _vertexBuffer = std::exchange(other._vertexBuffer, 0);
        _vertexCount = std::exchange(other._vertexCount, 0);
    }
    return *this;
}

void GpuMesh::BindInstances(unsigned int instanceBuffer, size_t firstInstanceByte) const {
    glBindVertexArray(_vertexArray);
    // Must precede the pointer calls, each of which captures the buffer bound at that time.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    GLsizei stride = sizeof(MeshInstance);
    for (GLuint column = 0; column < 4; ++column) {
        // A mat4 attribute takes one slot per column: column 2 goes to slot 4, 32 bytes into the
        // model matrix.
        glVertexAttribPointer(
            Slot(MeshAttribute::ModelColumn0) + column, 4, GL_FLOAT, GL_FALSE, stride,
            ByteOffset(firstInstanceByte + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(Slot(MeshAttribute::Color), 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(firstInstanceByte + offsetof(MeshInstance, color)));
    glVertexAttribPointer(Slot(MeshAttribute::Emission), 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(firstInstanceByte + offsetof(MeshInstance, emission)));
}

void GpuMesh::DrawInstanced(int instanceCount) const {
    glDrawArraysInstanced(GL_TRIANGLES, 0, _vertexCount, instanceCount);
}

void GpuMesh::Release() {
    // Makes release harmless for moved-from objects, and needs the owning context current
    // otherwise.
    if (_vertexArray == 0) return;
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
    _vertexBuffer = 0;
    _vertexArray = 0;
}

}  // namespace engine
