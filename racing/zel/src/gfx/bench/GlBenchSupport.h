#pragma once
// Shared by the benchmarks that race the pipeline against raw OpenGL on the same EGL context:
// the pipeline started on the OpenGL driver at 640 x 480, a program linked from two sources,
// and the picture a frame leaves, for checking that both sides draw the same.

#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"
#include "platform/win32/Backend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// False when there is no OpenGL context (the OpenGL driver was not taken).
inline bool StartGlPipeline()
{
    SelectBackend("headless");
    d3dSelectDriver("gl");
    gfxSetDisplayOptions(640, 480, 32, 32);
    return PIPE.Init() && PIPE.Begin() && std::strcmp(d3dDriverName(), "gl") == 0;
}

inline GLuint LinkGlProgram(const char* vertex, const char* fragment)
{
    const GLuint program = glCreateProgram();
    for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// The frame buffer after clearing it and drawing one frame.
template <typename Draw>
std::vector<std::uint32_t> Picture(GLint frame, Draw draw)
{
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame));
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    std::vector<std::uint32_t> pixels(640 * 480);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(frame));
    glReadPixels(0, 0, 640, 480, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}
