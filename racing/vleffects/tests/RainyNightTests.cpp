// A rainy night street through the OpenGL driver: a dark road drawn under the render-state fog,
// one headlight's projected mask and pattern added over it, a bank of particle fog down the road
// through the city's cull list, and the rain's falling streaks in front. The picture read back
// matches the kept reference within a stated tolerance; without an OpenGL context the test is
// skipped. The kept picture is rewritten from the test when VL2_KEEP_PICTURES is set.

#include "racing/vleffects/tests/EffectsView.h"

#include "racing/vleffects/Random.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Transform.h"

#include "platform/direct3d9/Control.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr int      kWidth = 160, kHeight = 120;
constexpr D3DCOLOR kNight = 0xFF080A14u;

// A 32-bit Targa, top row first; colour(x, y) gives 0xAARRGGBB.
std::string Tga32(int size, const std::function<std::uint32_t(int, int)>& colour)
{
    std::string out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    out += {char(size), char(size >> 8), char(size), char(size >> 8), 32, 0x28};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t c = colour(x, y);
            out += {char(c), char(c >> 8), char(c >> 16), char(c >> 24)};
        }
    return out;
}

// 1 at the centre of a size x size square falling to 0 at its inscribed circle.
float Falloff(int size, int x, int y)
{
    const float h = 0.5f * float(size - 1);
    const float r = std::sqrt((float(x) - h) * (float(x) - h) + (float(y) - h) * (float(y) - h)) / h;
    return r < 1.0f ? 1.0f - r : 0.0f;
}

std::uint32_t Grey(float level, float alpha)
{
    const auto g = std::uint32_t(level * 255.0f + 0.5f), a = std::uint32_t(alpha * 255.0f + 0.5f);
    return a << 24 | g << 16 | g << 8 | g;
}

class RainyNight : public GfxTest {
protected:
    void SetUp() override
    {
        // No mode of at least 640 x 480: the window keeps the configured size.
        d3dSetAdapterModes({D3DDISPLAYMODE{kWidth, kHeight, 60, D3DFMT_X8R8G8B8}});
        Start("gl", "vl2 -window", kWidth, kHeight);
        if (!DrawsPixels())
            GTEST_SKIP() << "no OpenGL context on this machine";
        files.Write("texture/fx_headlight_mask.tga", Tga32(32, [](int x, int y) {
                        const float f = Falloff(32, x, y);
                        return Grey(0.2f * f, f);
                    }));
        files.Write("texture/fx_headlight_tex.tga", Tga32(4, [](int, int) { return 0xFFFFF0D0u; }));
        files.Write("texture/fx_smoke_particle.tga", Tga32(16, [](int x, int y) { return Grey(1.0f, Falloff(16, x, y)); }));
        files.Write("texture/fx_stealth.tga", Tga32(4, [](int, int) { return 0xFFFFFFFFu; }));
        files.Write("texture/fx_splash.tga", Tga32(8, [](int x, int y) { return Grey(1.0f, Falloff(8, x, y)); }));
        files.Write("texture/fx_detail_map.tga", Tga32(4, [](int, int) { return 0xFF808080u; }));
        // Earlier tests' textures of the same names, no longer held, would be found first.
        gfxPruneTextureTable();
        VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
        VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherRainy;
        vlCityLevel::Create();
        vlSpotlight::CreateProjectionResources();
        vlSpotlight::SetHeadlightPattern(0, gfxGetTexture("fx_headlight_tex", false, false));
    }
    void TearDown() override
    {
        vlSpotlight::ReleaseProjectionResources();
        vlParticleFog::DeleteAll();
        vlCityLevel::Destroy();
        VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherClear;
        GfxTest::TearDown();
        d3dSetAdapterModes(d3dDefaultAdapterModes());
    }

    // The lamp's patch on the road: 6 wide and 12 long about (0, 0, -9), as texture coordinates
    // from camera-space positions (the third one 1, so the projected pattern divides by 1).
    static Matrix44 LampMatrix()
    {
        Matrix44 toPatch;
        toPatch.Zero();
        toPatch.m[0][0] = 1.0f / 6.0f;
        toPatch.m[2][1] = 1.0f / 12.0f;
        toPatch.m[3][0] = 0.5f;
        toPatch.m[3][1] = 9.0f / 12.0f + 0.5f;
        toPatch.m[3][2] = toPatch.m[3][3] = 1.0f;
        Matrix44 matrix = gfxTransforms().camera;
        matrix.Multiply(toPatch);
        return matrix;
    }

    static void Step()
    {
        datFrameTimer::Reset();
        datFrameTimer::FixedStep(30.0f, 1);
        datFrameTimer::Update();
    }

    static void Road(D3DCOLOR colour)
    {
        vglCurrentColor(colour);
        vglBegin(D3DPT_TRIANGLESTRIP, 4);
        vglVertex(-30.0f, 0.0f, -2.0f);
        vglVertex(30.0f, 0.0f, -2.0f);
        vglVertex(-30.0f, 0.0f, -80.0f);
        vglVertex(30.0f, 0.0f, -80.0f);
        vglEnd();
    }

    Picture Draw()
    {
        vlEffectsRandom().Seed(7);
        coreSrand(7);
        Matrix34 camera, car;
        camera.Identity();
        camera.d.Set(0.0f, 1.5f, 0.0f);
        car.Identity();
        vlRain rain(0);
        EXPECT_TRUE(rain.active);
        for (int frame = 0; frame < 20; ++frame) {
            Step();
            rain.UpdateView(camera, car);
        }
        auto* fog = new vlParticleFog;   // listed in the shared cull list, deleted with the rest
        fog->Init(0, {0.0f, 1.0f, -24.0f}, {40.0f, 2.0f, 30.0f}, 0.0f);
        fog->Spawn();
        vlParticleFog::UpdateAllLighting();

        PIPE.BeginFrame();
        SetEffectsView(kWidth, kHeight, camera.d);
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kNight, 1.0f, 0);
        gfxResetRenderStates();
        gfxSetFogColor(kNight);
        gfxSetFogVertexMode(D3DFOG_LINEAR);
        gfxSetFogStart(10.0f);
        gfxSetFogEnd(80.0f);
        gfxSetFog(true);

        // The wet road under the render-state fog, fading into the night with distance.
        gfxSetTexture(nullptr);
        Road(0xFF202838u);
        gfxSetFog(false);
        // The headlight's light added over it, where the lamp's mask and pattern fall.
        vlSpotlight::BeginProjection(vlSpotlight::kModeWorld);
        gfxSetTextureMatrix(2, LampMatrix());
        gfxSetTextureMatrix(3, LampMatrix());
        gfxSetBlendMode(gfxBlendAdd, 0);
        gfxSetZWrite(false);
        Road(0xFF606060u);
        vlSpotlight::EndProjection();

        vlCityLevel::GetInstance()->DrawCullLists(vlParticleFog::kPass);
        rain.Draw();
        vglEndFrame();
        Picture picture = BackBufferPicture();
        PIPE.EndFrame();
        return picture;
    }

    ShadowFiles files;
};

} // namespace

TEST_F(RainyNight, StreetWithHeadlightFogAndRainMatchesItsReference)
{
    const Picture taken = Draw();
    ASSERT_EQ(taken.width, kWidth);
    // Within 8 a channel; a hundredth of the pixels may differ more, for the rasteriser's
    // edges of the one-pixel rain streaks.
    EXPECT_LE(PixelsDifferingFromKept(taken, "rainynight", {}, 8), kWidth * kHeight / 100);
    // Whatever the kept picture holds: the lamp's patch is the brightest part of the road.
    const std::uint32_t patch = taken.At(kWidth / 2, kHeight * 3 / 4) & 0xFF, side = taken.At(4, kHeight * 3 / 4) & 0xFF;
    EXPECT_GT(patch, side + 40) << std::hex << taken.At(kWidth / 2, kHeight * 3 / 4);
    // ... and the fog bank greys the night sky above the road's end.
    const std::uint32_t haze = taken.At(4, kHeight * 3 / 8) >> 16, night = kNight >> 16 & 0xFF;
    EXPECT_GE(haze, night + 10) << std::hex << taken.At(4, kHeight * 3 / 8);
}
