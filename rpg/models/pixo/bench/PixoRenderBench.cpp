// A lit, textured 3,000-vertex model drawn into a 400 x 700 frame by the software renderer
// (transform, lighting and rasterising with depth) against Mesa's llvmpipe on one thread (EGL,
// no display) drawing the same screen triangles with the same texture and depth test, each
// finishing its frame.
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/pixo/PixoRenderer.h"

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 400, kHeight = 700, kAround = 59, kRings = 49;  // 60 x 50 = 3,000 vertices

struct Model {
    std::vector<PNT332Vertex>  vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> texture;

    Model()
    {
        for (int ring = 0; ring <= kRings; ++ring)
            for (int step = 0; step <= kAround; ++step) {
                const float a = 6.2831855f * static_cast<float>(step) / kAround;
                const float b = 3.1415927f * static_cast<float>(ring) / kRings;
                const float n[3] = {std::sin(b) * std::cos(a), std::cos(b), std::sin(b) * std::sin(a)};
                vertices.push_back({{180.0f * n[0], 300.0f * n[1], 180.0f * n[2]},
                                    {n[0], n[1], n[2]},
                                    {static_cast<float>(step) / kAround, static_cast<float>(ring) / kRings}});
            }
        for (int ring = 0; ring < kRings; ++ring)
            for (int step = 0; step < kAround; ++step) {
                const auto at = [](int r, int s) { return static_cast<std::uint32_t>(r * (kAround + 1) + s); };
                indices.insert(indices.end(), {at(ring, step), at(ring + 1, step), at(ring + 1, step + 1)});
                indices.insert(indices.end(), {at(ring, step), at(ring + 1, step + 1), at(ring, step + 1)});
            }
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture.push_back(((x / 8 + y / 8) & 1) ? 0xFFC08040u : 0xFF3060A0u);
    }
};

// Mesa's software renderer on one thread, drawing into a 400 x 700 colour and depth target.
class Llvmpipe {
public:
    Llvmpipe()
    {
        setenv("LP_NUM_THREADS", "1", 1);
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        m_display = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
            return;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        m_ready = m_context != EGL_NO_CONTEXT &&
                  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }
    ~Llvmpipe()
    {
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        if (m_display != EGL_NO_DISPLAY) eglTerminate(m_display);
    }
    bool Ready() const { return m_ready; }

    void Prepare(const Model& model, std::size_t vertexCount)
    {
        GLuint buffers[2], targets[2], framebuffer, texture, array;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, targets);
        glBindRenderbuffer(GL_RENDERBUFFER, targets[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targets[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, targets[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targets[1]);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        glGenVertexArrays(1, &array);
        glBindVertexArray(array);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * sizeof(PixoScreenVertex)), nullptr,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * 4), model.indices.data(),
                     GL_STATIC_DRAW);
        constexpr GLsizei stride = sizeof(PixoScreenVertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(20));
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);

        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, model.texture.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        const char* vertexText = "#version 330 core\n"
                                 "layout(location=0) in vec3 p; layout(location=1) in vec2 t; layout(location=2) in vec4 c;\n"
                                 "out vec2 uv; out vec4 colour;\n"
                                 "void main() { uv = t; colour = c;\n"
                                 "  gl_Position = vec4(p.x / 200.0 - 1.0, 1.0 - p.y / 350.0, p.z * 2.0 - 1.0, 1.0); }\n";
        const char* fragmentText = "#version 330 core\nuniform sampler2D image; in vec2 uv; in vec4 colour; out vec4 o;\n"
                                   "void main() { o = texture(image, uv) * colour; }\n";
        const GLuint program = glCreateProgram();
        for (const auto& [kind, text] : {std::pair{GL_VERTEX_SHADER, vertexText}, std::pair{GL_FRAGMENT_SHADER, fragmentText}}) {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
        }
        glLinkProgram(program);
        glUseProgram(program);
    }

    void Draw(const PixoScreenVertex* vertices, std::size_t vertexCount, std::size_t indexCount)
    {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount * sizeof(PixoScreenVertex)), vertices);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
        glFinish();
    }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool       m_ready = false;
};

void BM_LitModelVersusLlvmpipe(benchmark::State& state)
{
    const Model model;
    CFrame frame;
    frame.Create(kWidth, kHeight, 32);
    CPixoRenderer& renderer = *GetPixoRenderer();
    renderer.SetView(&frame, kWidth, kHeight, kWidth / 2, kHeight / 2, 1.0f);
    renderer.SaveTransform();  // the identity: the model is given in view space
    const std::uint32_t texture = renderer.UploadTexture(64, 64, model.texture.data());
    renderer.SetLightDirection(0.3f, 0.5f, 0.8f);
    const auto triangles = static_cast<std::uint32_t>(model.indices.size() / 3);
    const auto count = static_cast<std::uint32_t>(model.vertices.size());

    Llvmpipe gl;
    if (!gl.Ready()) {
        state.SkipWithError("no EGL context on Mesa's surfaceless platform");
        return;
    }
    gl.Prepare(model, count);
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, mesaSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        std::memset(frame.GetPixels(), 0, static_cast<std::size_t>(frame.GetPitch()) * 4 * kHeight);
        renderer.SetupZBuffer();
        renderer.m_pScreenVertexOutput = renderer.GetScreenVertices();
        renderer.TransformLit(model.vertices.data(), count);
        renderer.SetTexture(texture);
        renderer.DrawTriangles(model.indices.data(), triangles);
        benchmark::DoNotOptimize(frame.GetPixels());
        oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        gl.Draw(renderer.GetScreenVertices(), count, model.indices.size());
        mesaSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["llvmpipe_time_over_ours"] = oursSeconds > 0 ? mesaSeconds / oursSeconds : 0.0;
    std::uint32_t drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, frame.GetPixels() + (static_cast<std::size_t>(y) * frame.GetPitch() + x) * 4, 4);
            drawn += pixel != 0;
        }
    state.counters["pixels_drawn"] = drawn;
}
BENCHMARK(BM_LitModelVersusLlvmpipe)->Unit(benchmark::kMillisecond);

}  // namespace
