// The smoke's frame on the memory renderer (its simulation steps, and every second frame the
// picture redrawn through the grid's mesh, then shown) against the same steps followed by a
// brute-force advection of the 256 x 128 picture on the CPU: every pixel traced back along the
// grid's interpolated velocity and sampled bilinearly from the previous picture.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "racing/uikit/bench/MemoryRenderer.h"
#include "racing/uikit/frame/Smoke.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/ui/Base.h"

namespace {

// A source low in the middle that heats and pushes up, as the front end's tune does.
void Feed(vlUiSmoke& smoke)
{
    vlUiSmoke::Source& source = smoke.GetSource(0);
    source.PosX = 0.5f;
    source.PosY = 0.1f;
    source.Widht = 0.2f;
    source.Height = 0.1f;
    source.Temperature = 2.0f;
    source.Velocity[1] = 0.5f;
    source.EnableTemperature = source.EnableVelocityY = source.EnableColor = true;
}

void BM_SmokeFrame(benchmark::State& state)
{
    MemoryRenderer renderer;
    datClock::Reset();
    datClock::SetFixedFrameTime(1.0f / 60.0f);
    {
        uiRef<uiBase>    root(new uiBase);
        uiRef<vlUiSmoke> smoke(new vlUiSmoke("Smoke", 0));
        root->Build();
        Feed(*smoke);
        for (auto _ : state) {
            smoke->Update();
            smoke->DoRendering();
        }
        smoke->Destroy();
    }
    datClock::SetVariableFrameTime();
}
BENCHMARK(BM_SmokeFrame);

// The grid's velocity at a point of the unit square, in cells per step: bilinear between the
// cell centres, clamped to the grid.
void Velocity(const vlUiSmoke& smoke, float x, float y, float& u, float& v)
{
    const float gx = std::clamp(x * (vlUiSmoke::kColumns - 1), 0.0f, float(vlUiSmoke::kColumns - 1));
    const float gy = std::clamp(y * (vlUiSmoke::kRows - 1), 0.0f, float(vlUiSmoke::kRows - 1));
    const int   i = std::min(int(gx), vlUiSmoke::kColumns - 2), j = std::min(int(gy), vlUiSmoke::kRows - 2);
    const float fx = gx - float(i), fy = gy - float(j);
    auto mix = [&](float vlUiSmoke::Cell::*member) {
        const float bottom = smoke.GetCell(i, j).*member * (1 - fx) + smoke.GetCell(i + 1, j).*member * fx;
        const float top = smoke.GetCell(i, j + 1).*member * (1 - fx) + smoke.GetCell(i + 1, j + 1).*member * fx;
        return bottom * (1 - fy) + top * fy;
    };
    u = mix(&vlUiSmoke::Cell::u) * vlUiSmoke::kInverseCellSize;
    v = mix(&vlUiSmoke::Cell::v) * vlUiSmoke::kInverseCellSize;
}

void BM_SmokeStepsAndPerPixelAdvection(benchmark::State& state)
{
    constexpr int kWidth = vlUiSmoke::kPictureWidth, kHeight = vlUiSmoke::kPictureHeight;
    MemoryRenderer renderer;
    {
        uiRef<uiBase>    root(new uiBase);
        uiRef<vlUiSmoke> smoke(new vlUiSmoke("Smoke", 0));
        root->Build();
        Feed(*smoke);
        std::vector<float> pictures[2];
        for (std::vector<float>& picture : pictures)
            picture.assign(std::size_t(kWidth) * kHeight * 4, 0.5f);
        int current = 0;
        for (auto _ : state) {
            for (int n = 0; n < smoke->GetIterationsPerFrame(); ++n)
                smoke->SimulationStep();
            const std::vector<float>& from = pictures[current];
            std::vector<float>&       to = pictures[current ^ 1];
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    float u = 0, v = 0;
                    Velocity(*smoke, (float(x) + 0.5f) / kWidth, (float(y) + 0.5f) / kHeight, u, v);
                    const float sx = std::clamp(float(x) - u * kWidth / vlUiSmoke::kColumns, 0.0f, float(kWidth - 1));
                    const float sy = std::clamp(float(y) - v * kHeight / vlUiSmoke::kRows, 0.0f, float(kHeight - 1));
                    const int   x0 = std::min(int(sx), kWidth - 2), y0 = std::min(int(sy), kHeight - 2);
                    const float fx = sx - float(x0), fy = sy - float(y0);
                    for (int c = 0; c < 4; ++c) {
                        auto at = [&](int px, int py) { return from[(std::size_t(py) * kWidth + px) * 4 + c]; };
                        const float bottom = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
                        const float top = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
                        to[(std::size_t(y) * kWidth + x) * 4 + c] = bottom * (1 - fy) + top * fy;
                    }
                }
            current ^= 1;
            bench::Hide(pictures[current][0]);
        }
        smoke->Destroy();
    }
}
BENCHMARK(BM_SmokeStepsAndPerPixelAdvection);

}  // namespace
