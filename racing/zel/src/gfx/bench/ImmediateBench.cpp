// Drawing 10,000 immediate-mode triangles a frame through the pipeline (vgl rings, the
// render-state cache, the Direct3D stand-in and its OpenGL driver) against the same triangles
// drawn with raw OpenGL calls on the same EGL context and frame buffer: the overhead of our
// layers over OpenGL itself.
//
// Both sides draw the same 24-byte vertices in the same 100 batches of 300, with the same
// depth test, blending and orthographic transform, stream them the same way (sub-data into a
// 4 MB buffer that is orphaned when full), and wait for the frame with glFinish. Before timing,
// both pictures are drawn from a cleared frame and compared. Counters (see PairTimer.h): ours_ns and ref_ns
// per frame, ours_over_ref our time over raw OpenGL's.

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/bench/GlBenchSupport.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kTriangles = 10000;
constexpr int kBatchVertices = 300;
constexpr int kBatches = kTriangles * 3 / kBatchVertices;
constexpr GLsizeiptr kStreamBytes = 4 << 20;

struct Vertex {
    float         x, y, z;
    std::uint32_t colour;
    float         u, v;
};

std::vector<Vertex> Triangles()
{
    std::vector<Vertex> vertices;
    for (int i = 0; i < kTriangles; ++i) {
        const float x = float((i * 7) % 620), y = float((i * 13) % 460);
        const std::uint32_t colour = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
        vertices.push_back({x, y, -0.5f, colour, 0, 0});   // depth 0.5 in the default viewport
        vertices.push_back({x + 6, y, -0.5f, colour, 0, 0});
        vertices.push_back({x, y + 6, -0.5f, colour, 0, 0});
    }
    return vertices;
}

void OurFrame(const Vertex* vertices)
{
    gfxBeginDraw(false);
    vglUseDefaultViewport(true);
    for (int batch = 0; batch < kBatches; ++batch) {
        vglBegin(D3DPT_TRIANGLELIST, kBatchVertices);
        std::memcpy(vglWritePosition(), vertices + batch * kBatchVertices, kBatchVertices * sizeof(Vertex));
        vglEnd();
    }
    vglUseDefaultViewport(false);
    gfxEndDraw();
    glFinish();
}

// Raw OpenGL: one program, one vertex array and one streamed buffer of our own.
class RawGl {
public:
    explicit RawGl(GLuint frame) : m_frame(frame)
    {
        const char* vertex = "#version 330 core\n"
                             "layout(location = 0) in vec3 aPos;\nlayout(location = 2) in vec4 aColour;\n"
                             "uniform mat4 uMatrix;\nout vec4 vColour;\n"
                             "void main() { gl_Position = uMatrix * vec4(aPos, 1.0); vColour = aColour; }\n";
        const char* fragment = "#version 330 core\nin vec4 vColour;\nout vec4 colour;\n"
                               "void main() { if (vColour.a == 0.0) discard; colour = vColour; }\n";
        m_program = LinkGlProgram(vertex, fragment);
        m_matrix = glGetUniformLocation(m_program, "uMatrix");
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(1, &m_buffer);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    }

    void Frame(const Vertex* vertices)
    {
        // Pixels to clip space as the default viewport and our frame buffer do: rows top first,
        // pixel centres half a pixel in, depth -z.
        static const float matrix[16] = {2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, -2, 0,
                                         -1 + 1.0f / 640, -1 + 1.0f / 480, -1, 1};
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glViewport(0, 0, 640, 480);
        glUseProgram(m_program);
        glUniformMatrix4fv(m_matrix, 1, GL_FALSE, matrix);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (int batch = 0; batch < kBatches; ++batch) {
            constexpr GLsizeiptr bytes = kBatchVertices * sizeof(Vertex);
            if (m_used + bytes > kStreamBytes) {
                glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
                m_used = 0;
            }
            glBufferSubData(GL_ARRAY_BUFFER, m_used, bytes, vertices + batch * kBatchVertices);
            glDrawArrays(GL_TRIANGLES, GLint(m_used / GLsizeiptr(sizeof(Vertex))), kBatchVertices);
            m_used += bytes;
        }
        glFlush();
        glFinish();
    }

private:
    GLuint     m_frame, m_program = 0, m_vertexArray = 0, m_buffer = 0;
    GLint      m_matrix = -1;
    GLsizeiptr m_used = 0;
};

void BM_TenThousandImmediateTriangles(benchmark::State& state)
{
    if (!StartGlPipeline()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    std::vector<Vertex> vertices = Triangles();
    OurFrame(vertices.data());   // compiles our programs; leaves our frame buffer bound
    GLint frame = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    RawGl reference{GLuint(frame)};
    if (Picture(frame, [&] { OurFrame(vertices.data()); }) != Picture(frame, [&] { reference.Frame(vertices.data()); })) {
        state.SkipWithError("the two sides draw different pictures");
        return;
    }
    Vertex* data = vertices.data();
    ComparePair(
        state, 1,
        [&] {
            bench::Hide(data);
            OurFrame(data);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(data);
            reference.Frame(data);
            benchmark::ClobberMemory();
        });
    PIPE.End();
    PIPE.Shutdown();
}
BENCHMARK(BM_TenThousandImmediateTriangles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
