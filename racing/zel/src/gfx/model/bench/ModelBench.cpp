// Drawing 1,000 one-packet models a frame through the pipeline (gfxModel::Draw with its shader
// records, the render-state cache, the Direct3D stand-in's indexed draws and its OpenGL driver)
// against raw OpenGL 3.3 drawing the same vertex and index buffers: one vertex array per model
// made once, one matrix uniform and one glDrawElements a model.
//
// Both sides draw 1,000 white cubes of 24 vertices and 36 indices at their own world positions
// before the same perspective camera, with the same depth test and no culling, and wait for the
// frame with glFinish; before timing both pictures are drawn from a cleared frame and compared.
// Counters: ours_ns and ref_ns per frame, ours_over_ref, and the OpenGL calls of a frame on each
// side with our OpenGL calls per Direct3D call (gl_per_d3d).

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/bench/GlBenchSupport.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/bench/GlCallCounter.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "platform/direct3d9/Recorder.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kModels = 1000;

std::string CubeText()
{
    std::string text = "version: 1.10\nverts: 8\nnormals: 0\ncolors: 0\ntex1s: 0\ntex2s: 0\ntangents: 0\n"
                       "materials: 1\nadjuncts: 24\nprimitives: 12\nmatrices: 0\nreskins: 0\n";
    for (int i = 0; i < 8; ++i)
        text += std::string("v ") + (i & 1 ? "0.1 " : "-0.1 ") + (i & 2 ? "0.1 " : "-0.1 ") + (i & 4 ? "0.1\n" : "-0.1\n");
    text += "mtl white {\npackets: 1\nprimitives: 12\ntextures: 0\nillum: diffuse\nambient: 1 1 1\n"
            "diffuse: 1 1 1\nspecular: 0 0 0\nattributes: 0\n}\npacket 24 12 1 {\n";
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5}, {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    for (const auto& face : faces)
        for (int corner : face)
            text += "adj " + std::to_string(corner) + " 0 0 0 0 0\n";
    for (int f = 0; f < 6; ++f) {
        const std::string b = std::to_string(4 * f), b1 = std::to_string(4 * f + 1), b2 = std::to_string(4 * f + 2),
                          b3 = std::to_string(4 * f + 3);
        text += "tri " + b + " " + b1 + " " + b2 + "\ntri " + b2 + " " + b1 + " " + b3 + "\n";
    }
    return text + "mtx 0\n}\n";
}

Matrix44 WorldOf(int i)
{
    Matrix44 world;
    world.Identity();
    world.m[3][0] = float(i % 40) * 0.25f - 5.0f;
    world.m[3][1] = float(i / 40) * 0.25f - 3.0f;
    world.m[3][2] = -8.0f - float(i % 7) * 0.1f;
    return world;
}

struct Scene {
    PrivateScratchFolder   folder{"zel-model-bench"};
    datAssetManagerTree    assets;
    std::vector<gfxModel*> models;
    gfxViewport*           viewport = nullptr;
    std::vector<Matrix44>  worlds;
};

bool Start(Scene& scene)
{
    if (!StartGlPipeline())
        return false;
    datAssetManager::SetBasePath((scene.folder.Path().string() + "/").c_str());
    const std::string cube = CubeText();
    std::filesystem::create_directories(scene.folder.Path() / "model");
    for (int i = 0; i < kModels; ++i)
        scene.folder.WriteFile("model/cube" + std::to_string(i) + ".mod", cube.data(), cube.size());
    gfxModelInitTable();
    for (int i = 0; i < kModels; ++i) {
        gfxModel* model = gfxModel::Get(("cube" + std::to_string(i)).c_str());
        if (!model)
            return false;
        scene.models.push_back(model);
        scene.worlds.push_back(WorldOf(i));
    }
    scene.viewport = gfxCreateViewport();
    scene.viewport->SetPerspective(60.0f, 0.0f, 1.0f, 100.0f);
    return true;
}

void OurFrame(Scene& scene)
{
    gfxBeginDraw(false);
    gfxSetViewport(scene.viewport);
    gfxSetLighting(false);
    gfxSetCullMode(D3DCULL_NONE);
    Matrix44 camera;
    camera.Identity();
    gfxSetCameraMatrix44(camera);
    for (int i = 0; i < kModels; ++i) {
        gfxSetWorldMatrix44(scene.worlds[std::size_t(i)]);
        scene.models[std::size_t(i)]->Draw(scene.models[std::size_t(i)]->shaders);
    }
    gfxEndDraw();
    glFinish();
}

// Raw OpenGL over the models' own buffers: a vertex array per model, the combined matrix as a
// uniform, Direct3D's clip space turned into OpenGL's as our driver does.
class RawGl {
public:
    RawGl(GLuint frame, Scene& scene) : m_frame(frame)
    {
        const char* vertex = "#version 330 core\nlayout(location = 0) in vec3 aPos;\nuniform mat4 uMatrix;\n"
                             "void main() {\n  vec4 c = uMatrix * vec4(aPos, 1.0);\n"
                             "  gl_Position = vec4(c.x + c.w / 640.0, -c.y + c.w / 480.0, 2.0 * c.z - c.w, c.w);\n}\n";
        const char* fragment = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
        m_program = LinkGlProgram(vertex, fragment);
        m_matrix = glGetUniformLocation(m_program, "uMatrix");
        for (gfxModel* model : scene.models) {
            Mesh mesh;
            glGenVertexArrays(1, &mesh.vertexArray);
            glGenBuffers(2, mesh.buffers);
            glBindVertexArray(mesh.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, model->vertexBuffer->Length(), model->vertexBuffer->Data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, model->indexBuffer->Length(), model->indexBuffer->Data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, model->stride, nullptr);
            mesh.indices = GLsizei(model->indexBuffer->Length() / 2);
            m_meshes.push_back(mesh);
        }
        glBindVertexArray(0);
    }

    void Frame(const std::vector<Matrix44>& matrices)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glViewport(0, 0, 640, 480);
        glUseProgram(m_program);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        for (std::size_t i = 0; i < m_meshes.size(); ++i) {
            glUniformMatrix4fv(m_matrix, 1, GL_FALSE, &matrices[i].m[0][0]);
            glBindVertexArray(m_meshes[i].vertexArray);
            glDrawElements(GL_TRIANGLES, m_meshes[i].indices, GL_UNSIGNED_SHORT, nullptr);
        }
        glFlush();
        glFinish();
    }

private:
    struct Mesh {
        GLuint  vertexArray = 0, buffers[2] = {};
        GLsizei indices = 0;
    };
    GLuint            m_frame, m_program = 0;
    GLint             m_matrix = -1;
    std::vector<Mesh> m_meshes;
};

void BM_ThousandOnePacketModels(benchmark::State& state)
{
    Scene scene;
    if (!Start(scene)) {
        state.SkipWithError("no OpenGL context or the models did not load");
        return;
    }
    OurFrame(scene);   // compiles our programs and uploads the buffers; leaves our frame buffer bound
    GLint frame = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
    // The combined matrices our side sends, for the reference's uniform.
    std::vector<Matrix44> combined;
    gfxSetViewport(scene.viewport);
    for (const Matrix44& world : scene.worlds) {
        gfxSetWorldMatrix44(world);
        gfxUpdateMatrices();
        combined.push_back(gfxTransforms().worldViewProjection);
    }
    RawGl reference{GLuint(frame), scene};
    if (Picture(frame, [&] { OurFrame(scene); }) != Picture(frame, [&] { reference.Frame(combined); })) {
        state.SkipWithError("the two sides draw different pictures");
        return;
    }
    d3dGetRecorder().Start();
    const std::uint64_t before = glCallCount();
    OurFrame(scene);
    const double ourGlCalls = double(glCallCount() - before);
    const double d3dCalls = double(d3dGetRecorder().Calls().size());
    d3dGetRecorder().Stop();
    const std::uint64_t referenceBefore = glCallCount();
    reference.Frame(combined);
    const double referenceGlCalls = double(glCallCount() - referenceBefore);

    Scene* data = &scene;
    ComparePair(
        state, 1,
        [&] {
            bench::Hide(data);
            OurFrame(*data);
            benchmark::ClobberMemory();
        },
        [&] {
            bench::Hide(data);
            reference.Frame(combined);
            benchmark::ClobberMemory();
        });
    state.counters["gl_calls"] = ourGlCalls;
    state.counters["ref_gl_calls"] = referenceGlCalls;
    state.counters["d3d_calls"] = d3dCalls;
    state.counters["gl_per_d3d"] = d3dCalls > 0 ? ourGlCalls / d3dCalls : 0;
    for (gfxModel* model : scene.models)
        gfxModel::Release(model);
    PIPE.End();
    PIPE.Shutdown();
}
BENCHMARK(BM_ThousandOnePacketModels)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
