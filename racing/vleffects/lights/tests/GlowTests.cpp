// Glow sprites: a square facing the camera round its place in the given colour, none beyond the
// glow range or for a place, size or colour that is not a finite number; tail lamps brighten
// with the brakes; lamps on a car sit at their place times the car's matrix.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/vleffects/lights/Glow.h"
#include "racing/vleffects/tests/EffectsView.h"
#include "racing/zel/src/gfx/Vgl.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

class GlowTest : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
        SetEffectsView(640, 480, {0.0f, 0.0f, 10.0f});
    }
    // The sprites `draw` drew.
    template <typename Draw>
    static int Sprites(Draw draw)
    {
        d3dGetRecorder().Start();
        draw();
        d3dGetRecorder().Stop();
        int sprites = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            sprites += std::strcmp(call.name, "DrawPrimitive") == 0 && call.args[0] == D3DPT_TRIANGLESTRIP;
        return sprites;
    }
    // Vertex `i` of the last sprite drawn: its place and its packed colour.
    static Vector3 Corner(int i)
    {
        float xyz[3];
        std::memcpy(xyz, vglWritePosition() - (4 - i) * 24, sizeof xyz);
        return {xyz[0], xyz[1], xyz[2]};
    }
    static std::uint32_t LastColour()
    {
        std::uint32_t colour;
        std::memcpy(&colour, vglWritePosition() - 4 * 24 + 12, sizeof colour);
        return colour;
    }
};

TEST_F(GlowTest, ASpriteFacesTheCameraRoundItsPlaceOnlyWithinRangeAndForFiniteValues)
{
    vlGlow&       glow = vlGlow::Level();
    const Vector4 orange{1.0f, 0.5f, 0.0f, 1.0f};
    ASSERT_EQ(Sprites([&] { glow.DrawGlow({2.0f, 1.0f, 0.0f}, orange, 2.0f, nullptr); }), 1);
    // The camera looks down -z: the square lies across x and y, one metre each way.
    const Vector3 expected[4] = {{1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {3.0f, 2.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corner(i).x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(Corner(i).y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(Corner(i).z, expected[i].z, 1e-5f) << i;
    }
    EXPECT_EQ(LastColour(), 0xFFFF7F00u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Vector3     at;
        Vector4     colour;
        float       size;
    } kNone[] = {
        {"beyond the range", {0.0f, 0.0f, 10.0f - glow.range - 1.0f}, orange, 1.0f},
        {"no place", {nan, 0.0f, 0.0f}, orange, 1.0f},
        {"no colour", {0.0f, 0.0f, 0.0f}, {1.0f, nan, 0.0f, 1.0f}, 1.0f},
        {"no size", {0.0f, 0.0f, 0.0f}, orange, 0.0f},
        {"infinite size", {0.0f, 0.0f, 0.0f}, orange, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : kNone)
        EXPECT_EQ(Sprites([&] { glow.DrawGlow(c.at, c.colour, c.size, nullptr); }), 0) << c.what;
    EXPECT_EQ(Sprites([&] { glow.DrawGlow({0.0f, 0.0f, 10.0f - glow.range + 1.0f}, orange, 1.0f, nullptr); }), 1);
}

TEST_F(GlowTest, LampsSitOnTheCarAndTailLampsBrightenWithTheBrakes)
{
    vlGlow&  glow = vlGlow::Level();
    Matrix34 car;
    car.Identity();
    car.d = {5.0f, 0.0f, 0.0f};
    Matrix34 lamps[2];
    lamps[0].Identity();
    lamps[1].Identity();
    lamps[1].d = {0.0f, 1.0f, 0.0f};
    const Vector4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const Vector4 colours[2] = {white, white};
    EXPECT_EQ(Sprites([&] { glow.DrawLamps(car, lamps, 2, colours, 2.0f, nullptr); }), 2);
    EXPECT_NEAR(Corner(0).x, 4.0f, 1e-5f);
    EXPECT_NEAR(Corner(0).y, 0.0f, 1e-5f);

    const Vector3 tail{0.0f, 0.0f, 0.0f};
    const float   nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float         brake;
        std::uint32_t colour;
    } kBrakes[] = {{0.0f, 0xFF7F0000u}, {1.0f, 0xFFFF0000u}, {3.0f, 0xFFFF0000u}, {nan, 0xFF7F0000u}};
    for (const auto& c : kBrakes) {
        ASSERT_EQ(Sprites([&] { glow.DrawTaillights(car, &tail, 1, c.brake, nullptr); }), 1) << c.brake;
        EXPECT_EQ(LastColour(), c.colour) << c.brake;
    }
}

} // namespace
