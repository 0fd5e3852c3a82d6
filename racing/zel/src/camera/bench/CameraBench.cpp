// The camera library's hot paths against plain references doing the same work on the same
// random inputs, generated at run time so that neither side can be folded by the compiler:
//   FacingQuads   10,000 camera-facing quads in batches of 32 through the immediate-mode ring:
//                 ours picks each quad's axes from the per-frame table (built once per run, as
//                 once per frame in the game); the reference turns the camera's right and up
//                 axes about the view axis with sinf/cosf for every sprite, then writes the
//                 same six vertices the same way. Both are out-of-line calls per quad.
//   DirectorBlend one frame of the director's blend of two cameras (Euler angles the short way,
//                 look points and distances) / GLM's slerp of the same two rotations with the
//                 positions mixed linearly, as a mat4. Both are out-of-line calls per blend.
// Sides alternate which runs first (PairTimer.h). Counters: ours_ns and ref_ns per quad or
// blend; ours_over_ref our time over the reference's.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/PairTimer.h"
#include "racing/zel/src/camera/Director.h"
#include "racing/zel/src/camera/Facing.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include "platform/direct3d9/Control.h"

struct Sprite {
    float         angle, x, y, z, halfWidth, halfHeight;
    std::uint32_t colour;
};

// The reference quad: the camera's axes turned with sinf/cosf, the same vertices written.
BENCH_OUT_OF_LINE void SinCosQuad(const Matrix34& camera, const Sprite& s)
{
    const float   c = cosf(s.angle), n = sinf(s.angle);
    const Vector3 k = camera.c;
    const auto    turn = [&](const Vector3& v) {
        Vector3 across;
        across.Cross(k, v);
        Vector3 out = v * c;
        out.AddScaled(across, n);
        out.AddScaled(k, k.Dot(v) * (1.0f - c));
        return out;
    };
    const Vector3 r = turn(camera.a) * s.halfWidth, u = turn(camera.b) * s.halfHeight;
    const Vector3 p{s.x, s.y, s.z};
    const Vector3 a = p - r - u, b = p + r - u, cc = p + r + u, d = p - r + u;
    const struct {
        float         x, y, z;
        std::uint32_t colour;
        float         u, v;
    } quad[6] = {{a.x, a.y, a.z, s.colour, 0, 0},    {b.x, b.y, b.z, s.colour, 1, 0}, {cc.x, cc.y, cc.z, s.colour, 1, 1},
                 {a.x, a.y, a.z, s.colour, 0, 0},    {cc.x, cc.y, cc.z, s.colour, 1, 1}, {d.x, d.y, d.z, s.colour, 0, 1}};
    std::uint8_t*& write = vglWritePosition();
    std::memcpy(write, quad, sizeof quad);
    write += sizeof quad;
}

struct GlmFrame {
    glm::quat rotation;
    glm::vec3 position;
};

BENCH_OUT_OF_LINE void GlmBlend(const GlmFrame& a, const GlmFrame& b, float w, glm::mat4& out)
{
    out = glm::mat4_cast(glm::slerp(a.rotation, b.rotation, w));
    out[3] = glm::vec4(glm::mix(a.position, b.position, w), 1.0f);
}

namespace {

constexpr int kQuads = 10000;
constexpr int kPairs = 1024;

class FixedCam : public camBaseCS {
public:
    void Reset() override {}
    void Update() override {}
};

struct Pipeline {
    Pipeline()
    {
        argParseString("vl2 -window");
        gfxSetDisplayOptions(640, 480, 32, 32);
        d3dSelectDriver("memory");
        PIPE.Init();
        PIPE.Begin();
    }
    ~Pipeline()
    {
        PIPE.End();
        PIPE.Shutdown();
        argFreeAll();
    }
};

void BM_FacingQuads(benchmark::State& state)
{
    Pipeline       pipeline;
    std::mt19937   random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Sprite> sprites(kQuads);
    for (Sprite& s : sprites)
        s = {unit(random) * 12.0f - 6.0f, unit(random) * 100.0f, unit(random) * 10.0f, unit(random) * 100.0f,
             0.1f + unit(random), 0.1f + unit(random), 0xFF000000u | std::uint32_t(random())};
    Matrix34 camera;
    camera.FromEulersZXY({0.3f, 1.1f, 0.1f});
    camera.d.Set(5.0f, 2.0f, 5.0f);
    gfxSetCameraMatrix(camera);
    fxBillboardBasis();
    vglFacingUVSet(1);
    ComparePair(
        state, kQuads,
        [&] {
            for (int i = 0; i < kQuads; i += kFacingBatch) {
                fxBillboardBegin(kFacingBatch);
                for (int k = i; k < i + kFacingBatch && k < kQuads; ++k) {
                    const Sprite& s = sprites[k];
                    fxBillboardQuad(0, s.angle, s.x, s.y, s.z, s.halfWidth, s.halfHeight, s.colour);
                }
                fxBillboardEnd();
            }
        },
        [&] {
            for (int i = 0; i < kQuads; i += kFacingBatch) {
                const int count = std::min(kFacingBatch, kQuads - i);
                vglBegin(4, count * 6);
                for (int k = i; k < i + count; ++k)
                    SinCosQuad(camera, sprites[k]);
                vglEnd();
            }
        });
}
BENCHMARK(BM_FacingQuads);

void BM_DirectorBlend(benchmark::State& state)
{
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(-3.1f, 3.1f), place(-50.0f, 50.0f);
    std::vector<FixedCam> from(kPairs), to(kPairs);
    std::vector<GlmFrame> glmFrom(kPairs), glmTo(kPairs);
    const auto fill = [&](FixedCam& cam, GlmFrame& frame) {
        cam.matrix.FromEulersZXY({angle(random) * 0.3f, angle(random), angle(random) * 0.2f});
        cam.matrix.d.Set(place(random), place(random), place(random));
        const Matrix34& m = cam.matrix;
        frame.rotation = glm::quat_cast(glm::mat3(glm::vec3(m.a.x, m.a.y, m.a.z), glm::vec3(m.b.x, m.b.y, m.b.z),
                                                  glm::vec3(m.c.x, m.c.y, m.c.z)));
        frame.position = glm::vec3(m.d.x, m.d.y, m.d.z);
    };
    for (int i = 0; i < kPairs; ++i) {
        fill(from[i], glmFrom[i]);
        fill(to[i], glmTo[i]);
    }
    camViewCS   view;
    camDirector director;
    view.SetDirector(&director);
    view.SetCamera(&director);
    view.transitionTime = 1.0f;
    glm::mat4 out;
    ComparePair(
        state, kPairs,
        [&] {
            for (int i = 0; i < kPairs; ++i) {
                director.from = &from[i];
                director.to = &to[i];
                director.weight = 0.0f;
                director.goalWeight = 1.0f;
                director.timeLeft = 0.5f;
                director.Update();
                bench::Hide(director.matrix);
            }
        },
        [&] {
            for (int i = 0; i < kPairs; ++i) {
                GlmBlend(glmFrom[i], glmTo[i], 0.5f, out);
                bench::Hide(out);
            }
        });
}
BENCHMARK(BM_DirectorBlend);

} // namespace
