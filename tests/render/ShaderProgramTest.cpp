/*
 * Builds shader programs from good and broken sources and checks what they report. A failed build
 * shows in the program's own result, which names the stage that failed and is followed by the
 * driver's text. The device's own shaders are checked first, then a table of cases in which one
 * stage at a time is spoiled.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HeadlessGl.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {
namespace {

class ShaderProgramTest : public HeadlessGlTest {};

TEST_F(ShaderProgramTest, TheEnginesShadersBuildAndOnesTheDriverRefusesFailWithTheDriversLog) {
    EXPECT_EQ(_device->Built().Error(), "");
    const std::string_view vertex = ShaderSources::SkyVertex();
    const std::string_view fragment = ShaderSources::SkyFragment();
    struct Case {
        const char* name;
        std::string_view vertex;
        std::string_view fragment;
        const char* says;  // empty: builds
    };
    const Case cases[] = {
        {"the sky's own", vertex, fragment, ""},
        {"a vertex stage that names nothing known", "void main() { gl_Position = nowhere; }", fragment,
         "vertex shader failed to compile: "},
        {"a fragment stage that does not parse", vertex, "out vec4 color; void main() { color = ; }",
         "fragment shader failed to compile: "},
        {"a fragment stage without a main", vertex, "out vec4 color;", "shader program failed to link: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShaderProgram program(_context->Dialect(), c.vertex, c.fragment);
        if (*c.says == '\0') {
            EXPECT_EQ(program.Built().Error(), "");
            EXPECT_NE(program.Uniform("uTop"), -1);
        } else {
            EXPECT_FALSE(program.Built());
            // Compares the beginning alone, because the rest of the message is worded by the
            // driver.
            EXPECT_THAT(program.Built().Error(), testing::StartsWith(c.says));
            // A program that failed to build can still be asked for a uniform and answers -1, GL's
            // value for none.
            EXPECT_EQ(program.Uniform("uTop"), -1);
        }
    }
}

}  // namespace
}  // namespace engine
