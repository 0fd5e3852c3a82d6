// The power-ups' drawing in the running game: the race layer loads the pickups' icons made by
// the effects content tool, and the game's draw shows player 0's power-up: an active kind's
// icon with its sparkles, the Shield's bubble drawn twice without depth writes, the shrinking
// icon of a kind that has ended, the ripple of a hit on the Shield, and the beam of a fired kind.

#include "racing/vlgame/tests/WorldTestSupport.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/powerups/PowerUpKinds.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vleffects/EffectsContent.h"
#include "racing/vleffects/impacts/EffectAdapters.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/powerups/PickUpTypes.h"
#include "racing/vlrace/powerups/PowerUpMgr.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"

#include "platform/direct3d9/Recorder.h"

#include <cstring>

namespace {

enum : std::int32_t { kIce = 1, kStealth = 4, kShield = 6, kQuad = 7 };
// The content tool's icon is an octahedron, its bubble a sphere of 8 rings of 12 segments and
// its ripple a square.
constexpr std::uint64_t kIconTriangles = 8, kBubbleTriangles = 192, kRippleTriangles = 2;

class PowerUpDrawInGame : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(PIPE.Begin());
        begun = true;
        vlResourceLoader::Destroy();
        vlGame::GetInstance()->Init();
        ASSERT_TRUE(vlWriteEffectsContent(folder.string()));
        savedExtension = gfxModelExtension;
        gfxModelExtension = "xmod";
        vlPlayerConfig& first = VLCONFIG.mRaceConfig.mPlayers[0];
        first.mLocalController = first.mView = first.mSettingsSlot = 0;
        EnterGame();
        ASSERT_NE(vlGetPlayer(0), nullptr);
        state = vlGetPlayer(0)->GetCar()->GetPowerUpState();
        ASSERT_NE(state, nullptr);
    }
    void TearDown() override
    {
        d3dGetRecorder().Stop();
        Manager().UnloadAll();
        gfxModelExtension = savedExtension;
        WorldTest::TearDown();
    }
    // One race frame, then the game's draw recorded with the sparkles it asked for. The draw
    // starts with depth writes on.
    void FrameAndDraw()
    {
        Frame();
        vlSparkSystems::ClearRequested();
        gfxSetZWrite(true);
        d3dGetRecorder().Start();
        vlGame::GetInstance()->Draw();
        d3dGetRecorder().Stop();
    }
    static int Draws(const char* name, std::uint64_t type, std::uint64_t primitives)
    {
        int n = 0;
        for (const d3dCall& call : d3dGetRecorder().Calls())
            n += std::strcmp(call.name, name) == 0 && call.args[0] == type && call.args[2] == primitives;
        return n;
    }
    static int Triangles(std::uint64_t count) { return Draws("DrawIndexedPrimitive", D3DPT_TRIANGLELIST, count); }
    // How many draws of that many triangles were sent with depth writes off.
    static int WithoutDepthWrites(std::uint64_t count)
    {
        int           n = 0;
        std::uint64_t zWrite = TRUE;
        for (const d3dCall& call : d3dGetRecorder().Calls()) {
            if (std::strcmp(call.name, "SetRenderState") == 0 && call.args[0] == D3DRS_ZWRITEENABLE)
                zWrite = call.args[1];
            n += std::strcmp(call.name, "DrawIndexedPrimitive") == 0 && call.args[2] == count && zWrite == FALSE;
        }
        return n;
    }

    const char*     savedExtension = nullptr;
    vlPowerUpState* state = nullptr;
};

TEST_F(PowerUpDrawInGame, ActiveKindsShowTheirIconSparklesOrBubbleAndEndedOnesFade)
{
    for (std::int32_t type = 0; type < vlPickUpTypes::kTypes; ++type)
        ASSERT_NE(vlPickUpTypes::Icon(type), nullptr) << "the race layer loads icon " << type;
    FrameAndDraw();
    ASSERT_EQ(Triangles(kIconTriangles), 0) << d3dGetRecorder().Dump();
    ASSERT_EQ(Triangles(kBubbleTriangles), 0);
    ASSERT_EQ(vlSparkSystems::Requested(), 0);

    const struct {
        std::int32_t type;
        int          icons, bubbles, sparkles;
    } kCases[] = {
        {kQuad, 1, 0, 2},      // icon and two sparkles a frame
        {kStealth, 0, 0, 0},   // a hidden car shows nothing
        {kShield, 0, 2, 0},    // the bubble, twice, in place of the icon
    };
    for (const auto& c : kCases) {
        state->ActivateType(c.type);
        ASSERT_EQ(state->GetActiveType(), c.type);
        FrameAndDraw();
        EXPECT_EQ(Triangles(kIconTriangles), c.icons) << c.type;
        EXPECT_EQ(Triangles(kBubbleTriangles), c.bubbles) << c.type;
        EXPECT_EQ(vlSparkSystems::Requested(), c.sparkles) << c.type;
        EXPECT_EQ(WithoutDepthWrites(kBubbleTriangles), c.bubbles) << "the bubble leaves the depth buffer alone";
        // Ended, the kind's icon shrinks away without sparkles (a hidden car's too).
        state->Deactivate();
        FrameAndDraw();
        EXPECT_EQ(Triangles(kIconTriangles), 1) << "fading " << c.type;
        EXPECT_EQ(vlSparkSystems::Requested(), 0) << c.type;
        for (int frame = 0; frame < 70; ++frame)
            Frame();
    }
}

TEST_F(PowerUpDrawInGame, AFiredKindDrawsOneBeamInsteadOfItsIcon)
{
    ASSERT_TRUE(state->Give(kIce, true, nullptr));
    FrameAndDraw();
    const int lines = Draws("DrawPrimitive", D3DPT_LINELIST, 1);
    state->Shoot(false);
    ASSERT_TRUE(state->IsShot());
    FrameAndDraw();
    EXPECT_EQ(Draws("DrawPrimitive", D3DPT_LINELIST, 1), lines + 1) << d3dGetRecorder().Dump();
    EXPECT_EQ(Triangles(kIconTriangles), 0);
    EXPECT_EQ(vlSparkSystems::Requested(), 0);

    // The beam runs from 0.5 above and 1 ahead of the car to the locked car, or 20 ahead.
    std::uint64_t first = 0;
    for (const d3dCall& call : d3dGetRecorder().Calls())
        if (std::strcmp(call.name, "DrawPrimitive") == 0 && call.args[0] == D3DPT_LINELIST && call.args[2] == 1)
            first = call.args[1];
    vlCar&          car = *vlGetPlayer(0)->GetCar();
    const Matrix34& matrix = *car.GetMatrix();
    const Vector3   start = matrix.d + matrix.b * 0.5f - matrix.c;
    const Vector3   end = state->GetTarget() ? state->GetTarget()->GetMatrix()->d : start - matrix.c * 20.0f;
    const float     ends[2][3] = {{start.x, start.y, start.z}, {end.x, end.y, end.z}};
    vglRing& ring = *vglCurrentRing();
    void*    data = nullptr;
    ASSERT_EQ(ring.buffers[ring.current]->Lock(0, 0, &data, D3DLOCK_READONLY), D3D_OK);
    for (int vertex = 0; vertex < 2; ++vertex) {
        float position[3];
        std::memcpy(position, static_cast<const std::uint8_t*>(data) + (first + vertex) * ring.vertexSize,
                    sizeof position);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(position[axis], ends[vertex][axis], 1e-3f) << vertex << " " << axis;
    }
    ring.buffers[ring.current]->Unlock();
}

TEST_F(PowerUpDrawInGame, AHardHitOnTheShieldDrawsARippleWhereItLanded)
{
    state->ActivateType(kShield);
    FrameAndDraw();
    ASSERT_EQ(Triangles(kRippleTriangles), 0);
    // The bubble's tint shows the flash: alpha 0.25 + 0.35 x flash.
    const float   flash = static_cast<vlPowerUpShield*>(vlPowerUpMgr::Find(kShield))->flash;
    std::uint64_t tint = 0;
    for (const d3dCall& call : d3dGetRecorder().Calls()) {
        if (std::strcmp(call.name, "SetRenderState") == 0 && call.args[0] == D3DRS_TEXTUREFACTOR)
            tint = call.args[1];
        if (std::strcmp(call.name, "DrawIndexedPrimitive") == 0 && call.args[2] == kBubbleTriangles)
            break;
    }
    EXPECT_EQ(tint >> 24, std::uint64_t((0.25f + 0.35f * flash) * 255.0f)) << flash;
    vlCarDamage* damage = vlGetPlayer(0)->GetCar()->GetCarDamage();
    ASSERT_NE(damage, nullptr);
    damage->impactStrength = 5000.0f;   // half the strongest
    damage->impactPoint.Set(0.0f, 0.5f, -2.0f);
    state->Update();
    d3dGetRecorder().Start();
    vlGame::GetInstance()->Draw();
    d3dGetRecorder().Stop();
    EXPECT_EQ(Triangles(kRippleTriangles), 1) << d3dGetRecorder().Dump();
    EXPECT_EQ(Triangles(kBubbleTriangles), 2);
}

} // namespace
