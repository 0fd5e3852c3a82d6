// A lit, textured 3,000-vertex model drawn into a 400 x 700 frame by the software renderer
// (transform, lighting and rasterising with depth) against Mesa's llvmpipe rendering on the
// calling thread (EGL, no display) drawing the same model with the same work: the same view
// transform and lighting in its vertex shader, the same texture and depth test, each finishing
// its frame. Both run in every iteration in rotating order, timed by thread CPU time
// (PairTimer.h): `llvmpipe_time_over_ours` and the control beside it.
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/pixo/PixoRenderer.h"

#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>

// Has to come before the GL headers: glext.h declares the framebuffer, buffer and shader functions
// as callable prototypes when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The extra ring and step close the surface: the first and last step share a position but have u =
// 0 and u = 1. The resulting 3,000 vertices are exactly kMaxScreenVertices, so a larger grid would
// make TransformLit refuse the model.
constexpr int kWidth = 400, kHeight = 700, kAround = 59, kRings = 49;  // 60 x 50 = 3,000 vertices

// An ellipsoid built from a unit sphere, with a checkered texture; both renderers read the same
// arrays.
struct Model {
    std::vector<PNT332Vertex>  vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> texture;

    Model()
    {
        for (int ring = 0; ring <= kRings; ++ring)
            for (int step = 0; step <= kAround; ++step) {
                // a runs once round the vertical axis and b runs from pole to pole, so ring 0 and
                // the last ring each collapse to a single point.
                const float a = 6.2831855f * static_cast<float>(step) / kAround;
                const float b = 3.1415927f * static_cast<float>(ring) / kRings;
                const float n[3] = {std::sin(b) * std::cos(a), std::cos(b), std::sin(b) * std::sin(a)};
                // Radii of 180, 300 and 180 around the frame's middle cover x from 20 to 380 and y
                // from 50 to 650, so nothing is cut off at the edges of 400 x 700.
                vertices.push_back({{180.0f * n[0], 300.0f * n[1], 180.0f * n[2]},
                                    {n[0], n[1], n[2]},
                                    {static_cast<float>(step) / kAround, static_cast<float>(ring) / kRings}});
            }
        for (int ring = 0; ring < kRings; ++ring)
            for (int step = 0; step < kAround; ++step) {
                // Each ring holds kAround + 1 = 60 vertices. The first cell gives the triangles 0,
                // 60, 61 and 0, 61, 1, which share a diagonal and wind the same way, so culling
                // treats both alike. In total there are 59 x 49 x 2 = 5,782 triangles.
                const auto at = [](int r, int s) { return static_cast<std::uint32_t>(r * (kAround + 1) + s); };
                indices.insert(indices.end(), {at(ring, step), at(ring + 1, step), at(ring + 1, step + 1)});
                indices.insert(indices.end(), {at(ring, step), at(ring + 1, step + 1), at(ring, step + 1)});
            }
        // Squares of 8 x 8 texels in two opaque colours: at x = 8, y = 0 the sum is 1, which picks
        // the first. No texel is zero, so UploadTexture adds a real entry instead of answering 0.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture.push_back(((x / 8 + y / 8) & 1) ? 0xFFC08040u : 0xFF3060A0u);
    }
};

// Mesa's software renderer with no threads of its own (it rasterises in the calling thread, so
// that thread's CPU time holds all its work), drawing into a 400 x 700 colour and depth target.
class Llvmpipe {
public:
    // Each step depends on the one before, and any failure leaves m_ready false for the caller to
    // test through Ready().
    Llvmpipe()
    {
        // Set before EGL loads the driver, which reads the variable when it starts up.
        setenv("LP_NUM_THREADS", "0", 1);
        // An extension function, so it is looked up at run time and may be null; that case is
        // treated like having no display.
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        m_display = getDisplay ? getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr) : EGL_NO_DISPLAY;
        // EGL assumes OpenGL ES unless told otherwise, so desktop OpenGL is bound before the
        // context is created.
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_API))
            return;
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        m_context = eglCreateContext(m_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        // Made current without any surface; drawing goes to the framebuffer object that Prepare
        // creates.
        m_ready = m_context != EGL_NO_CONTEXT &&
                  eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
    }
    ~Llvmpipe()
    {
        // Handles every stage at which the constructor can stop, and releases the context before
        // the display it belongs to. The GL objects from Prepare go with the context.
        if (m_context != EGL_NO_CONTEXT) eglDestroyContext(m_display, m_context);
        if (m_display != EGL_NO_DISPLAY) eglTerminate(m_display);
    }
    bool Ready() const { return m_ready; }

    // The model's vertices go to a buffer once; each frame transforms and lights them again.
    void Prepare(const Model& model, const float light[3])
    {
        // These names are not kept, because Draw relies on everything staying bound in the
        // context. Call this once, after Ready() is true and before the first Draw.
        GLuint buffers[2], targets[2], framebuffer, texture, array;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(2, targets);
        glBindRenderbuffer(GL_RENDERBUFFER, targets[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targets[0]);
        glBindRenderbuffer(GL_RENDERBUFFER, targets[1]);
        // 16 bits of depth, matching the renderer's own buffer; the less-or-equal test below
        // likewise matches its nearer-or-equal comparison.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targets[1]);
        glViewport(0, 0, kWidth, kHeight);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        glGenVertexArrays(1, &array);
        // Bound before the buffers because the vertex array records the index buffer and the
        // attribute layout, which Draw then uses without setting them again.
        glBindVertexArray(array);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.vertices.size() * sizeof(PNT332Vertex)),
                     model.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.indices.size() * 4), model.indices.data(),
                     GL_STATIC_DRAW);
        // The offsets follow PNT332Vertex: position at byte 0, normal after three floats at 12,
        // texture coordinates after six at 24, and 32 bytes from one vertex to the next.
        constexpr GLsizei stride = sizeof(PNT332Vertex);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);

        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The texels are 32-bit words with alpha on top, so on a little-endian machine 0xFFC08040
        // lies in memory as 40 80 C0 FF: blue first, which is what GL_BGRA with bytes expects.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_BGRA, GL_UNSIGNED_BYTE, model.texture.data());
        // Builds the levels from 64 x 64 down to 1 x 1, which the mipmap filter below needs for
        // the texture to be complete.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        // The software renderer's view transform (here the identity, the frame's middle as the
        // origin) and its lighting: diffuse plus ambient 0.2, and the half vector's fourth power
        // of its square, as grey.
        const char* vertexText = "#version 330 core\n"
                                 "layout(location=0) in vec3 p; layout(location=1) in vec3 n; layout(location=2) in vec2 t;\n"
                                 "uniform mat4 view; uniform vec3 light;\n"
                                 "out vec2 uv; out vec4 colour;\n"
                                 "void main() { uv = t;\n"
                                 "  vec3 v = (view * vec4(p, 1.0)).xyz; vec3 normal = normalize(mat3(view) * n);\n"
                                 "  vec3 halfway = normalize(light + vec3(0.0, 0.0, 1.0));\n"
                                 "  float d = max(0.0, dot(normal, light)); float s = max(0.0, dot(normal, halfway));\n"
                                 "  float q = s * s; float a = clamp(d + 0.2, 0.0, 1.0);\n"
                                 "  float level = clamp(floor((q * q * q * q + a) * 255.0 + 0.5), 0.0, 255.0) / 255.0;\n"
                                 "  colour = vec4(level, level, level, 1.0);\n"
                                 "  gl_Position = vec4(v.x / 200.0, v.y / 350.0, v.z / 512.0, 1.0); }\n";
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
        // Has to precede the uniform calls below, which act on the program in use.
        glUseProgram(program);
        const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(glGetUniformLocation(program, "view"), 1, GL_FALSE, identity);
        glUniform3fv(glGetUniformLocation(program, "light"), 1, light);
    }

    // Draws from the state Prepare left bound; the null pointer means offset 0 in the bound index
    // buffer.
    void Draw(std::size_t indexCount)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
        // Waits until the frame is really finished; without it the timing could miss work that was
        // still queued.
        glFinish();
    }

private:
    EGLDisplay m_display = EGL_NO_DISPLAY;
    EGLContext m_context = EGL_NO_CONTEXT;
    bool       m_ready = false;
};

// Sets up both renderers with one model, texture and light, then has ReportSpeedRatio run one
// whole frame of each. Model loading, the texture upload and shader building stay outside the
// timed functions.
void BM_LitModelVersusLlvmpipe(benchmark::State& state)
{
    const Model model;
    CFrame frame;
    frame.Create(kWidth, kHeight, 32);
    CPixoRenderer& renderer = *GetPixoRenderer();
    // Puts the model's origin at pixel (200, 350), the middle of the frame.
    renderer.SetView(&frame, kWidth, kHeight, kWidth / 2, kHeight / 2, 1.0f);
    renderer.SaveTransform();  // the identity: the model is given in view space
    const std::uint32_t texture = renderer.UploadTexture(64, 64, model.texture.data());
    const float light[3] = {0.3f, 0.5f, 0.8f};   // used as given, on both sides
    renderer.SetLightDirection(light[0], light[1], light[2]);
    const auto triangles = static_cast<std::uint32_t>(model.indices.size() / 3);
    const auto count = static_cast<std::uint32_t>(model.vertices.size());

    Llvmpipe gl;
    // Checked before Prepare, whose GL calls need a current context. Without one the benchmark is
    // reported as skipped.
    if (!gl.Ready()) {
        state.SkipWithError("no EGL context on Mesa's surfaceless platform");
        return;
    }
    gl.Prepare(model, light);
    ReportSpeedRatio(
        state, "llvmpipe_time_over_ours",
        [&] {
            // The counterpart of glClear's colour clear. The pitch counts pixels, hence the factor
            // of 4 for bytes.
            std::memset(frame.GetPixels(), 0, static_cast<std::size_t>(frame.GetPitch()) * 4 * kHeight);
            renderer.SetupZBuffer();
            // Points the output at the start of the array in each pass. The model fills all 3,000
            // entries, so any later start would be refused.
            renderer.m_pScreenVertexOutput = renderer.GetScreenVertices();
            renderer.TransformLit(model.vertices.data(), count);
            renderer.SetTexture(texture);
            renderer.DrawTriangles(model.indices.data(), triangles);
            // Makes the frame's pixels count as used, so the compiler cannot drop the drawing as
            // having no effect.
            benchmark::DoNotOptimize(frame.GetPixels());
        },
        [&] { gl.Draw(model.indices.size()); });
    // Counts the non-zero pixels left by our last frame, as evidence that something was drawn. The
    // ellipse's outline covers about pi x 180 x 300, or 170,000, of the 280,000 pixels; a count
    // near zero means the timing measured an empty picture.
    std::uint32_t drawn = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t pixel;
            // memcpy reads the four bytes as one word without assuming anything about the buffer's
            // type or alignment.
            std::memcpy(&pixel, frame.GetPixels() + (static_cast<std::size_t>(y) * frame.GetPitch() + x) * 4, 4);
            drawn += pixel != 0;
        }
    state.counters["pixels_drawn"] = drawn;
}
BENCHMARK(BM_LitModelVersusLlvmpipe)->Unit(benchmark::kMillisecond);

}  // namespace
