// A vehicle view's RenderIcon on the OpenGL driver (six cube faces of 2-D rectangles, the car's
// three passes into the shared 512 x 512 target with its depth texture, the target drawn on the
// screen, and every state put back) against raw OpenGL 3.3 drawing the same car once into the
// same target: its frame buffer bound, cleared, one vertex array over the car's own buffers,
// one matrix uniform and one glDrawElements. Both sides wait for the frame with glFinish.
// Counters: ours_ns and raw_ns a call, ours_over_raw (what the reflection and the three passes
// cost over one plain draw).

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "racing/uikit/bench/GridBodyText.h"
#include "racing/uikit/icons/Vehicle3d.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/bench/GlBenchSupport.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/math/Matrix34.h"
#include "racing/zel/src/ui/Base.h"

namespace {

constexpr int kSide = 32;   // the car's body is a grid of kSide x kSide vertices

// A bent grid two units across, facing the camera.
std::string BodyText()
{
    return GridBodyText(kSide, [](int i, int j) {
        const float x = float(i) / (kSide - 1) * 2.0f - 1.0f, y = float(j) / (kSide - 1) * 2.0f - 1.0f;
        return std::array<float, 3>{x, y, -0.3f * x * x};
    });
}

// Raw OpenGL over the body's own buffers, into the frame buffer of the shared target.
class RawGl {
public:
    RawGl(GLuint frame, const gfxModel& body) : m_frame(frame)
    {
        const char* vertex = "#version 330 core\nlayout(location = 0) in vec3 aPos;\nuniform mat4 uMatrix;\n"
                             "void main() {\n  vec4 c = uMatrix * vec4(aPos, 1.0);\n"
                             "  gl_Position = vec4(c.x, -c.y, 2.0 * c.z - c.w, c.w);\n}\n";
        const char* fragment = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
        m_program = LinkGlProgram(vertex, fragment);
        m_matrix = glGetUniformLocation(m_program, "uMatrix");
        glGenVertexArrays(1, &m_vertexArray);
        glGenBuffers(2, m_buffers);
        glBindVertexArray(m_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, body.vertexBuffer->Length(), body.vertexBuffer->Data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, body.indexBuffer->Length(), body.indexBuffer->Data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, body.stride, nullptr);
        m_indices = GLsizei(body.indexBuffer->Length() / 2);
        glBindVertexArray(0);
    }
    ~RawGl()
    {
        glDeleteVertexArrays(1, &m_vertexArray);
        glDeleteBuffers(2, m_buffers);
        glDeleteProgram(m_program);
    }
    RawGl(const RawGl&) = delete;
    RawGl& operator=(const RawGl&) = delete;

    void Draw(const Matrix44& matrix)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glViewport(0, 0, vlUiVehicle3d::kTargetSize, vlUiVehicle3d::kTargetSize);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(m_program);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUniformMatrix4fv(m_matrix, 1, GL_FALSE, &matrix.m[0][0]);
        glBindVertexArray(m_vertexArray);
        glDrawElements(GL_TRIANGLES, m_indices, GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        glFinish();
    }

private:
    GLuint  m_frame, m_program = 0, m_vertexArray = 0, m_buffers[2] = {};
    GLint   m_matrix = -1;
    GLsizei m_indices = 0;
};

// The frame buffer OpenGL draws into while the shared target and its depth texture are current.
GLuint TargetFrameBuffer()
{
    gfxTexture* const before = gfxGetRenderTarget();
    gfxTexture* const beforeDepth = gfxGetRenderTargetDepth();
    gfxSetRenderTarget(vlUiVehicle3d::SharedTarget(), nullptr);
    GLint frame = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    gfxSetRenderTarget(before, beforeDepth);
    return GLuint(frame);
}

// world x view x projection of the view's default camera: at (0, 2, 5) looking at the origin,
// 40 degrees high.
Matrix44 CarMatrix()
{
    gfxViewport* viewport = gfxCreateViewport();
    viewport->SetPerspective(40.0f, 1.0f, 1.0f, 100.0f);
    gfxSetViewport(viewport);
    Matrix34 camera;
    camera.Identity();
    camera.LookAt({0.0f, 2.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    gfxSetCameraMatrix(camera);
    Matrix44 world;
    world.Identity();
    gfxSetWorldMatrix44(world);
    gfxUpdateMatrices();
    const Matrix44 matrix = gfxTransforms().worldViewProjection;
    gfxSetViewport(PIPE.DefaultViewport());
    viewport->Release();
    return matrix;
}

void BM_RenderIconAgainstOneRawDraw(benchmark::State& state)
{
    argParseString("vl2 -window");
    if (!StartGlPipeline()) {
        state.SkipWithError("no OpenGL context");
        argFreeAll();
        return;
    }
    PrivateScratchFolder folder{"uikit-rendericon-bench"};
    const std::string    body = BodyText();
    std::filesystem::create_directories(folder.Path() / "model");
    folder.WriteFile(std::string("model/a_BODY_UI_H.") + gfxModelExtension, body.data(), body.size());
    datAssetManagerTree assets;
    datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
    gfxInitTextureTable();
    gfxModelInitTable();
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    {
        vlUiAsyncIo          loader({"a"}, false);   // loaded up front
        uiRef<uiBase>        root(new uiBase);
        uiRef<vlUiVehicle3d> view(new vlUiVehicle3d("Cars", 0));
        root->Build();
        view->AddDisplayType("Regular");
        view->AddIcon(1, "a", 0, 0);
        const vlUiModelPair* car = loader.GetVehicle(0, 0);
        if (!car || !vlUiVehicle3d::SharedTarget()) {
            state.SkipWithError("the car did not load or the shared target was not made");
        } else {
            gfxBeginDraw(false);
            gfxSetViewport(PIPE.DefaultViewport());
            view->RenderIcon(0, 1.0f, true);   // compiles our programs and uploads the buffers
            RawGl          reference{TargetFrameBuffer(), *car->body};
            const Matrix44 matrix = CarMatrix();
            vlUiVehicle3d* icon = view.Get();
            RawGl*         raw = &reference;
            ComparePair(
                state, 1,
                [&] {
                    bench::Hide(icon);
                    icon->RenderIcon(0, 1.0f, true);
                    glFinish();
                    benchmark::ClobberMemory();
                },
                [&] {
                    bench::Hide(raw);
                    raw->Draw(matrix);
                    benchmark::ClobberMemory();
                },
                "raw");
            gfxEndDraw();
        }
        view->Destroy();
    }
    datClock::SetVariableFrameTime();
    gfxReleaseAllTextures();
    gfxInitTextureTable();
    datAssetManager::SetBasePath("");
    PIPE.End();
    PIPE.Shutdown();
    argFreeAll();
}
BENCHMARK(BM_RenderIconAgainstOneRawDraw)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
