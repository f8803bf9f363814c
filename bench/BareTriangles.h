#pragma once

#include <string>
#include <vector>

#include "engine/render/GlApi.h"
#include "engine/render/GlslDialect.h"

// The least a frame of `count` triangles can cost: one clear and one draw call of flat-coloured
// triangles from one buffer, laid out in a grid that covers the whole target once, no depth, no
// blending, no lighting. Needs a current GL context; its objects die with it.
class BareTriangles {
public:
    BareTriangles(engine::GlslDialect dialect, int count) : _count(count) {
        const std::string version = dialect == engine::GlslDialect::Es300
                                        ? "#version 300 es\nprecision mediump float;\n"
                                        : "#version 330 core\n";
        const std::string vertex = version +
                                   "layout(location = 0) in vec2 position;\n"
                                   "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
        const std::string fragment = version +
                                     "out vec4 color;\n"
                                     "void main() { color = vec4(0.55, 0.8, 0.37, 1.0); }\n";
        _program = glCreateProgram();
        for (auto [type, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = glCreateShader(type);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(_program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(_program);
        const std::vector<float> vertices = Grid(count);
        glGenVertexArrays(1, &_vertexArray);
        glBindVertexArray(_vertexArray);
        glGenBuffers(1, &_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                     vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
    }
    ~BareTriangles() {
        glDeleteBuffers(1, &_buffer);
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteProgram(_program);
    }
    BareTriangles(const BareTriangles&) = delete;
    BareTriangles& operator=(const BareTriangles&) = delete;

    // Into the framebuffer bound now, over a viewport of `size` pixels.
    void Draw(int width, int height) const {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glClearColor(0.35f, 0.66f, 0.94f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(_program);
        glBindVertexArray(_vertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3 * _count);
        glBindVertexArray(0);
    }

private:
    // Two triangles per cell of a near-square grid over clip space [-1, 1]^2.
    static std::vector<float> Grid(int count) {
        int columns = 1;
        while (2 * columns * columns < count) ++columns;
        std::vector<float> vertices;
        for (int i = 0; i < count; ++i) {
            const int cell = i / 2, column = cell % columns, row = cell / columns;
            const float x0 = -1.0f + 2.0f * column / columns, x1 = x0 + 2.0f / columns;
            const float y0 = -1.0f + 2.0f * row / columns, y1 = y0 + 2.0f / columns;
            if (i % 2 == 0)
                vertices.insert(vertices.end(), {x0, y0, x1, y0, x1, y1});
            else
                vertices.insert(vertices.end(), {x0, y0, x1, y1, x0, y1});
        }
        return vertices;
    }

    int _count;
    GLuint _program = 0;
    GLuint _vertexArray = 0;
    GLuint _buffer = 0;
};
