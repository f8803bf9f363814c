/*
 * Puts the four corners into a buffer once, records them in a vertex array and draws that strip
 * once per instance. Bind has to come before Draw, which binds nothing itself.
 */
#include "engine/render/InstancedQuad.h"

#include <cstdint>

#include "engine/render/GlApi.h"

namespace engine {

InstancedQuad::InstancedQuad() {
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(0);
}

InstancedQuad::~InstancedQuad() {
    glDeleteBuffers(1, &_instanceBuffer);
    glDeleteBuffers(1, &_cornerBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void InstancedQuad::Bind() const {
    glBindVertexArray(_vertexArray);
    // The array buffer binding is not part of vertex array state, so it has to be set separately.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
}

void InstancedQuad::Draw(int count, FrameStats& stats) const {
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    stats.drawCalls++;
    // Four strip corners make two triangles; widening before the multiplication keeps a large
    // count from overflowing int.
    stats.triangles += 2 * static_cast<std::int64_t>(count);
    stats.instances += count;
}

}  // namespace engine
