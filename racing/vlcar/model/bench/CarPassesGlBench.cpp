// CarPassesAgainstRawGl: the 19 cars of the benchmark field, each a body of 1,922 triangles and
// four wheels of 450, drawn through a frame's car passes on the OpenGL driver against raw OpenGL
// 3.3 drawing the same meshes once each on the same EGL context: every car's body and the wheels
// its level of detail draws, from the models' own buffers, at the placements the car model
// gives them (the cars 20 m to 140 m from the camera keep the levels they chose), into the same
// frame buffer. The raw side's shaders do the work ours do for these meshes: a body is lit by
// three directional lights over an ambient and reflects a cube map by its fresnel term under the
// headlight's mask and pattern, fogged; a wheel is placed, fogged and alpha-tested. So it sends
// per mesh what changes with the mesh (world × view × projection and world × view, two matrix
// uniforms), switches between its body and wheel programs as ours do, and draws with one
// glDrawElements; its textures (a mask, a pattern and a cube map) are bound once a frame.
// Argument 0: our body pass alone (the same meshes as the raw side, through our render states,
// lighting and reflection); argument 1: all five passes (our glows, shadows and lamps besides,
// against the same raw frame). Both sides clear the frame first, compute each mesh's matrices in
// the frame and wait for it with glFinish; the headlights' projection resources are made first,
// as the city's load makes them. Counters (see PairTimer.h): ours_ns and raw_ns a frame,
// ours_over_raw, control, frame_share (our frame over 1/60 s) and raw_lit, the pixels the raw
// side's frame covers (not 0: its cars are in view).

#include "racing/uikit/bench/GridBodyText.h"
#include "racing/vlcar/bench/BenchCarPasses.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelType.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/bench/GlBenchSupport.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/gfx/view/Viewport.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCars = 19;
constexpr int kWheels = 4;

// The car's body, a rounded slab 1.8 m wide and 4 m long over a 32 x 32 grid, and a wheel, a
// 16 x 16 grid rolled into a tyre of radius 0.35 m.
std::string BodyText()
{
    return GridBodyText(32, [](int i, int j) {
        const float x = float(i) / 31.0f * 1.8f - 0.9f, z = float(j) / 31.0f * 4.0f - 2.0f;
        return std::array<float, 3>{x, 1.2f - 0.25f * x * x - 0.05f * z * z, z};
    });
}
std::string WheelText()
{
    return GridBodyText(16, [](int i, int j) {
        const float angle = float(i) / 15.0f * 2.0f * std::numbers::pi_v<float>;
        return std::array<float, 3>{float(j) / 15.0f * 0.25f - 0.125f, 0.35f * std::sin(angle), 0.35f * std::cos(angle)};
    });
}

std::vector<std::pair<std::string, std::string>> CarModelFiles()
{
    const std::string extension = std::string(".") + gfxModelExtension;
    return {{"model/vp_test_body_l" + extension, BodyText()},
            {"model/vp_test_whl0_l" + extension, WheelText()},
            {"model/vp_test_whl2_l" + extension, WheelText()}};
}

// One mesh's buffers in OpenGL, copied from a model's own.
struct RawMesh {
    GLuint  vertexArray = 0, buffers[2] = {};
    GLsizei indices = 0;
};

// The raw side's programs. Both take the placement through uMatrix (world × view × projection)
// and the camera-space position through uWorldView; the body's also lights, reflects and
// projects the headlight.
constexpr const char* kRawBodyVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\nlayout(location = 1) in vec3 aNormal;\n"
    "uniform mat4 uMatrix;\nuniform mat4 uWorldView;\nuniform mat4 uMask;\nuniform mat4 uPattern;\n"
    "uniform vec4 uLightDir[3];\nuniform vec4 uLightColour[3];\nuniform vec4 uAmbient;\nuniform vec4 uMaterial;\n"
    "uniform vec4 uFresnel;\nuniform vec2 uFog;\n"
    "out vec4 vDiffuse;\nout vec3 vReflect;\nout float vSpecular;\nout vec4 vMask;\nout vec4 vPattern;\nout float vFog;\n"
    "void main() {\n"
    "  vec4 c = uMatrix * vec4(aPos, 1.0);\n"
    "  gl_Position = vec4(c.x, c.y, 2.0 * c.z - c.w, c.w);\n"
    "  vec3 light = uAmbient.rgb;\n"
    "  for (int i = 0; i < 3; ++i) light += max(dot(aNormal, uLightDir[i].xyz), 0.0) * uLightColour[i].rgb;\n"
    "  vDiffuse = vec4(light * uMaterial.rgb, uMaterial.a);\n"
    "  vec4 v = uWorldView * vec4(aPos, 1.0);\n"
    "  vec3 n = mat3(uWorldView) * aNormal;\n"
    "  vReflect = reflect(normalize(v.xyz), n);\n"
    "  float f = uFresnel.x - n.z;\n"
    "  vSpecular = clamp(f * f, uFresnel.w, uFresnel.z);\n"
    "  vMask = uMask * v;\n  vPattern = uPattern * v;\n"
    "  vFog = clamp(uFog.x - abs(v.z) * uFog.y, 0.0, 1.0);\n"
    "}\n";
constexpr const char* kRawBodyFragment =
    "#version 330 core\n"
    "in vec4 vDiffuse;\nin vec3 vReflect;\nin float vSpecular;\nin vec4 vMask;\nin vec4 vPattern;\nin float vFog;\n"
    "uniform sampler2D uMaskMap;\nuniform sampler2D uPatternMap;\nuniform samplerCube uCube;\nuniform vec3 uFogColour;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "  vec4 mask = texture(uMaskMap, vMask.xy);\n"
    "  vec4 pattern = vPattern.w > 0.0 ? texture(uPatternMap, vPattern.xy / vPattern.w) : vec4(0.0);\n"
    "  vec4 light = pattern * mask.a + mask;\n"
    "  vec3 base = clamp(vDiffuse.rgb + vSpecular * texture(uCube, vReflect).rgb, 0.0, 1.0);\n"
    "  vec4 lit = clamp(vec4(base * light.rgb * 4.0, 1.0), 0.0, 1.0);\n"
    "  colour = vec4(mix(uFogColour, lit.rgb, vFog), lit.a);\n"
    "}\n";
constexpr const char* kRawWheelVertex =
    "#version 330 core\n"
    "layout(location = 0) in vec3 aPos;\n"
    "uniform mat4 uMatrix;\nuniform mat4 uWorldView;\nuniform vec4 uAmbient;\nuniform vec2 uFog;\n"
    "out vec4 vDiffuse;\nout float vFog;\n"
    "void main() {\n"
    "  vec4 c = uMatrix * vec4(aPos, 1.0);\n"
    "  gl_Position = vec4(c.x, c.y, 2.0 * c.z - c.w, c.w);\n"
    "  vDiffuse = clamp(uAmbient, 0.0, 1.0);\n"
    "  vFog = clamp(uFog.x - abs((uWorldView * vec4(aPos, 1.0)).z) * uFog.y, 0.0, 1.0);\n"
    "}\n";
constexpr const char* kRawWheelFragment =
    "#version 330 core\n"
    "in vec4 vDiffuse;\nin float vFog;\n"
    "uniform float uAlphaRef;\nuniform vec3 uFogColour;\n"
    "out vec4 colour;\n"
    "void main() {\n"
    "  if (abs(floor(vDiffuse.a * 255.0 + 0.5) / 255.0 - uAlphaRef) < 0.5 / 255.0) discard;\n"
    "  colour = vec4(mix(uFogColour, vDiffuse.rgb, vFog), vDiffuse.a);\n"
    "}\n";

// One raw program and the locations of its per-mesh matrices.
struct RawProgram {
    GLuint name = 0;
    GLint  matrix = -1, worldView = -1;
};

RawProgram LinkRawProgram(const char* vertex, const char* fragment)
{
    RawProgram program;
    program.name = LinkGlProgram(vertex, fragment);
    program.matrix = glGetUniformLocation(program.name, "uMatrix");
    program.worldView = glGetUniformLocation(program.name, "uWorldView");
    // What stays the same for every mesh: a dim ambient, three lights, no fog, the headlight's
    // mask over the whole view; uniforms a program does not have are ignored.
    glUseProgram(program.name);
    const GLuint p = program.name;
    const float directions[3][4] = {{0.0f, 1.0f, 0.0f, 0.0f}, {0.6f, 0.8f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.8f, 0.0f}};
    const float colours[3][4] = {{0.5f, 0.5f, 0.5f, 1.0f}, {0.2f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}};
    glUniform4fv(glGetUniformLocation(p, "uLightDir"), 3, &directions[0][0]);
    glUniform4fv(glGetUniformLocation(p, "uLightColour"), 3, &colours[0][0]);
    glUniform4f(glGetUniformLocation(p, "uAmbient"), 0.3f, 0.3f, 0.3f, 1.0f);
    glUniform4f(glGetUniformLocation(p, "uMaterial"), 1.0f, 0.2f, 0.1f, 1.0f);
    glUniform4f(glGetUniformLocation(p, "uFresnel"), 1.0f, 1.0f, 1.0f, 0.0f);
    glUniform2f(glGetUniformLocation(p, "uFog"), 1.0f, 0.0f);
    glUniform3f(glGetUniformLocation(p, "uFogColour"), 0.0f, 0.0f, 0.0f);
    glUniform1f(glGetUniformLocation(p, "uAlphaRef"), 0.0f);
    Matrix44 identity;
    identity.Identity();
    glUniformMatrix4fv(glGetUniformLocation(p, "uMask"), 1, GL_FALSE, &identity.m[0][0]);
    glUniformMatrix4fv(glGetUniformLocation(p, "uPattern"), 1, GL_FALSE, &identity.m[0][0]);
    glUniform1i(glGetUniformLocation(p, "uMaskMap"), 0);
    glUniform1i(glGetUniformLocation(p, "uPatternMap"), 1);
    glUniform1i(glGetUniformLocation(p, "uCube"), 2);
    return program;
}

class RawGl {
public:
    RawGl(GLuint frame, const std::vector<const gfxModel*>& models) : m_frame(frame)
    {
        m_body = LinkRawProgram(kRawBodyVertex, kRawBodyFragment);
        m_wheel = LinkRawProgram(kRawWheelVertex, kRawWheelFragment);
        // One white texel each: the mask, the pattern and the cube map's faces.
        const std::uint32_t white = 0xFFFFFFFFu;
        glGenTextures(3, m_textures);
        for (int i = 0; i < 2; ++i) {
            glBindTexture(GL_TEXTURE_2D, m_textures[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_textures[2]);
        for (GLenum face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        for (const gfxModel* model : models) {
            RawMesh& mesh = m_meshes.emplace_back();
            glGenVertexArrays(1, &mesh.vertexArray);
            glGenBuffers(2, mesh.buffers);
            glBindVertexArray(mesh.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, model->vertexBuffer->Length(), model->vertexBuffer->Data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.buffers[1]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, model->indexBuffer->Length(), model->indexBuffer->Data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, model->stride, nullptr);
            mesh.indices = GLsizei(model->indexBuffer->Length() / 2);
        }
        glBindVertexArray(0);
    }
    ~RawGl()
    {
        for (RawMesh& mesh : m_meshes) {
            glDeleteVertexArrays(1, &mesh.vertexArray);
            glDeleteBuffers(2, mesh.buffers);
        }
        glDeleteTextures(3, m_textures);
        glDeleteProgram(m_body.name);
        glDeleteProgram(m_wheel.name);
    }
    RawGl(const RawGl&) = delete;
    RawGl& operator=(const RawGl&) = delete;

    // Each (mesh, world placement) drawn once through `view` and `viewProjection`: mesh 0 with
    // the body's program, the others with the wheel's.
    void Frame(const std::vector<std::pair<int, const Matrix34*>>& draws, const Matrix44& view,
               const Matrix44& viewProjection)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_frame);
        glViewport(0, 0, 640, 480);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        for (int unit = 0; unit < 3; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(unit < 2 ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP, m_textures[unit]);
        }
        GLuint used = 0;
        for (const auto& [mesh, placement] : draws) {
            const RawProgram& program = mesh == 0 ? m_body : m_wheel;
            if (used != program.name) {
                glUseProgram(program.name);
                used = program.name;
            }
            Matrix44 worldView, matrix;
            worldView.FromMatrix34(*placement);
            matrix = worldView;
            worldView.Multiply(view);
            matrix.Multiply(viewProjection);
            glUniformMatrix4fv(program.matrix, 1, GL_FALSE, &matrix.m[0][0]);
            glUniformMatrix4fv(program.worldView, 1, GL_FALSE, &worldView.m[0][0]);
            glBindVertexArray(m_meshes[std::size_t(mesh)].vertexArray);
            glDrawElements(GL_TRIANGLES, m_meshes[std::size_t(mesh)].indices, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }

private:
    GLuint               m_frame;
    RawProgram           m_body, m_wheel;
    GLuint               m_textures[3] = {};
    std::vector<RawMesh> m_meshes;
};

// Our frame: the passes given, every car in each, the camera above the field's near edge.
void OurFrame(bench_field::CarField& field, gfxViewport* view, const Matrix34& camera, bool allPasses)
{
    bench_field::DrawCarPasses(field, view, camera, allPasses);
    glFinish();
}

// The field's placements as the raw side draws them: each car's body (mesh 0) and the wheels
// its level of detail draws (mesh 1 at the front, 2 at the back; none at the coarsest level).
std::vector<std::pair<int, const Matrix34*>> RawDraws(bench_field::CarField& field, std::vector<Matrix34>& wheels)
{
    std::vector<std::pair<int, const Matrix34*>> draws;
    wheels.resize(kCars * kWheels);
    for (int i = 0; i < kCars; ++i) {
        const vlCarModel& model = *field.Car(i).GetCarModel();
        draws.emplace_back(0, field.Car(i).GetMatrix());
        for (int w = 0; w < kWheels; ++w) {
            if (!model.Type().Wheel(w, model.Lod()))
                continue;
            wheels[std::size_t(i * kWheels + w)] = model.WheelPlacement(w, model.Lod());
            draws.emplace_back(w < 2 ? 1 : 2, &wheels[std::size_t(i * kWheels + w)]);
        }
    }
    return draws;
}

void CarPassesAgainstRawGl(benchmark::State& state)
{
    argParseString("vl2 -window");
    if (!StartGlPipeline()) {
        state.SkipWithError("no OpenGL context");
        argFreeAll();
        return;
    }
    gfxInitTextureTable();
    gfxModelInitTable();
    {
        bench_field::CarField field(CarModelFiles());
        const vlCarModelType& type = field.Car(0).GetCarModel()->Type();
        gfxViewport* view = gfxCreateViewport();
        view->SetWindow(0, 0, 640, 480, 0.0f, 1.0f);
        view->SetPerspective(60.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
        Matrix34 camera;
        camera.Identity();
        camera.d.Set(0.0f, 3.0f, 80.0f);
        const bool all = state.range(0) == 1;
        // The headlights' projection and its shaders, as the city's load makes them.
        vlSpotlight::CreateProjectionResources();
        OurFrame(field, view, camera, all);   // compiles our programs, uploads the buffers, chooses the levels
        if (!type.Body(0) || !type.Wheel(0, 0) || !type.Wheel(2, 0) || !type.Body(0)->vertexBuffer) {
            state.SkipWithError("the car's models did not load");
        } else {
            GLint frame = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frame);
            RawGl reference{GLuint(frame), {type.Body(0), type.Wheel(0, 0), type.Wheel(2, 0)}};
            gfxSetViewport(view);
            gfxSetCameraMatrix(camera);
            Matrix44 world;
            world.Identity();
            gfxSetWorldMatrix44(world);
            gfxUpdateMatrices();
            const Matrix44 viewProjection = gfxTransforms().worldViewProjection;
            const Matrix44 cameraView = gfxTransforms().view;
            std::vector<Matrix34> wheels;
            RawGl* raw = &reference;
            // The raw side's matrices put the cars in view: its frame is not empty.
            const std::vector<std::uint32_t> rawPicture = Picture(frame, [&] { raw->Frame(RawDraws(field, wheels), cameraView, viewProjection); });
            const auto lit = std::count_if(rawPicture.begin(), rawPicture.end(), [](std::uint32_t p) { return (p & 0xFFFFFF) != 0; });
            state.counters["raw_lit"] = double(lit);
            if (lit == 0) {
                state.SkipWithError("the raw side draws nothing in view");
            } else {
                ComparePair(
                    state, 1,
                    [&] {
                        OurFrame(field, view, camera, all);
                        benchmark::ClobberMemory();
                    },
                    [&] {
                        bench::Hide(raw);
                        raw->Frame(RawDraws(field, wheels), cameraView, viewProjection);
                        benchmark::ClobberMemory();
                    },
                    "raw");
                state.counters["frame_share"] = state.counters["ours_ns"].value * 1e-9 * 60.0;
            }
        }
        view->Release();
        vlSpotlight::ReleaseProjectionResources();
    }
    gfxReleaseAllTextures();
    gfxInitTextureTable();
    datAssetManager::SetBasePath("");
    PIPE.End();
    PIPE.Shutdown();
    argFreeAll();
}
BENCHMARK(CarPassesAgainstRawGl)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
