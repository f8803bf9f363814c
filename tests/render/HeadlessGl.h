/*
 * Turns lists of draw items into images that render tests can probe. The context and device are
 * made once for the suite; before each test the context is made current, and Draw then renders one
 * frame and reads it back. The helpers for camera, environment and items share one set of
 * assumptions, so a pixel computed by PixelOf is the one Draw fills when it uses its default
 * camera.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <span>
#include <string>

#include "engine/render/CameraMath.h"
#include "engine/render/GlContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screenshot.h"

namespace engine {

// One offscreen desktop-GL context and render device per test suite, drawing a small portrait frame
// without multisampling so edges stay where the projection puts them. Tests are skipped, not failed,
// on a machine where no GL context can be made.
class HeadlessGlTest : public testing::Test {
protected:
    static constexpr glm::ivec2 FrameSize{90, 160};

    // A failure is only recorded here; SetUp turns it into a skip for each test of the suite.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        GlContextDesc desc;
        desc.headless = true;
        desc.size = FrameSize;
        desc.samples = 1;
        Result<std::unique_ptr<GlContext>> created = GlContext::Create(desc);
        if (created) {
            _context = std::move(*created);
        } else {
            _whyNoContext = created.Error();
        }
        if (_context) _device = std::make_unique<RenderDevice>(_context->Dialect());
    }

    static void TearDownTestSuite() {
        // The device was built for this context, so it is destroyed first, while the context still
        // exists.
        _device.reset();
        _context.reset();
    }

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so bodies and helpers can use the
        // context and device without null checks.
        if (!_context) GTEST_SKIP() << "no offscreen GL context: " << _whyNoContext;
        // Another context may have become current since the suite was set up.
        _context->MakeCurrent();
    }

    // At (0, 0, 5) looking at the origin down -Z.
    static RenderCamera FrontCamera() {
        RenderCamera camera;
        camera.position = {0.0f, 0.0f, 5.0f};
        camera.view = glm::lookAt(camera.position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
        camera.projection =
            CameraMath::Perspective(50.0f, float(FrameSize.x) / float(FrameSize.y), 0.1f, 100.0f);
        return camera;
    }

    // A one-colour sky, dim grey ambient and a white sun shining straight along the camera's view.
    static RenderEnvironment PlainEnvironment(glm::vec3 sky) {
        RenderEnvironment environment;
        environment.skyTop = environment.skyBottom = environment.fogColor = sky;
        environment.skyAmbient = environment.groundAmbient = glm::vec3(0.1f);
        environment.lightColor = glm::vec3(0.8f);
        environment.lightDirection = {0.0f, 0.0f, -1.0f};
        // Fog starts ten times farther out than the origin is from the front camera, so objects
        // near the origin keep their own colour.
        environment.fogStart = 50.0f;
        environment.fogEnd = 100.0f;
        return environment;
    }

    // Needs the suite's context and device. The frame's statistics stay in _stats for the test to
    // examine after the call.
    Image Draw(std::span<const DrawItem> items, const RenderEnvironment& environment,
               std::span<const ParticleBatch> particles = {}, const RenderCamera& camera = FrontCamera()) {
        _context->BeginFrame();
        _stats = _device->Render(FrameSize, camera, environment, items, particles);
        _context->EndFrame();
        return Screenshot::Capture(FrameSize);
    }

    // Holds only for frames drawn with FrontCamera. The conversion drops the fraction, giving the
    // pixel that contains the point: the origin projects to the frame's centre, (45, 80).
    static glm::ivec2 PixelOf(glm::vec3 world) {
        RenderCamera camera = FrontCamera();
        ScreenPoint p =
            CameraMath::WorldToScreen(world, camera.view, camera.projection, glm::vec2(FrameSize));
        return glm::ivec2(p.position);
    }

    static DrawItem Item(MeshId mesh, glm::vec3 position, glm::vec4 color,
                         glm::vec3 emission = glm::vec3(0.0f)) {
        return {mesh, glm::translate(glm::mat4(1.0f), position), color, emission};
    }

    // Only the size is set, so the shape is whatever MeshDesc starts with.
    static MeshId Box(float size = 1.0f) {
        MeshDesc desc;
        desc.size = glm::vec3(size);
        return _device->Mesh(desc);
    }

    // Static because the suite-level functions that fill and release them have no fixture object.
    // Fixtures derived from this class share them, each suite making its own and resetting it at
    // the end.
    static inline std::unique_ptr<GlContext> _context;
    static inline std::unique_ptr<RenderDevice> _device;
    static inline std::string _whyNoContext;
    // Belongs to the fixture object, so each test starts with a fresh one.
    FrameStats _stats;
};

// Expected channels run from 0 to 1 and are rounded to bytes before comparing: 0.5 becomes 127.5 +
// 0.5 = 128. Alpha is ignored, and the tolerance is in byte levels per channel.
inline testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::vec3 expected, int tolerance) {
    for (int c = 0; c < 3; ++c) {
        int want = static_cast<int>(expected[c] * 255.0f + 0.5f);
        if (std::abs(int(actual[c]) - want) > tolerance) {
            return testing::AssertionFailure() << "pixel (" << int(actual.r) << "," << int(actual.g) << ","
                                               << int(actual.b) << ") expected (" << expected.r * 255 << ","
                                               << expected.g * 255 << "," << expected.b * 255 << ")";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace engine
