// A scene of the race's effects through the game's frame and draw on the OpenGL driver: a point
// skids round a circle ahead of player 0's car leaving a tyre track and smoke, an explosion goes
// off every 3 s, and a sphere reflects a cube map; its content comes from the effects content
// tool. The picture matches the kept reference, and the device call stream of the frames
// repeats exactly when the scene is run again from the same seed.

#include "racing/vlgame/tests/PictureTestSupport.h"
#include "racing/vlgame/tests/WorldTestSupport.h"

#include "racing/vlcar/Car.h"
#include "racing/vleffects/EffectsContent.h"
#include "racing/vleffects/Random.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vlgame/frontend/loading/LoadTransition.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/gfx/view/CubeMap.h"
#include "racing/zel/src/gfx/view/CubeMapReflection.h"
#include "racing/zel/src/gfx/view/Transform.h"
#include "racing/zel/src/particles/PtxSystem.h"
#include "racing/zel/src/particles/Track.h"

#include "platform/direct3d9/Recorder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrames = 200;   // two explosions, 3 s apart, and 20 frames of the second
constexpr D3DCOLOR kBackground = 0xFF303848u;

class EffectsScene : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        if (!StartDrawing())
            GTEST_SKIP() << "no OpenGL context: the scene is not drawn";
        vlResourceLoader::Destroy();
        vlGame::GetInstance()->Init();
        // The player's view clears to the renderer's clear colour.
        gfxPresentation().clearColour = kBackground;
        ASSERT_TRUE(vlWriteEffectsContent(folder.string()));
        // Where the program's start looks for textures and models.
        savedFolder = gfxSetTextureFolder("texture_x");
        savedExtension = gfxModelExtension;
        gfxModelExtension = "xmod";
        VLCONFIG.mRaceConfig.mPlayers[0].mLocalController = VLCONFIG.mRaceConfig.mPlayers[0].mView = 0;
        VLCONFIG.mRaceConfig.mPlayers[0].mSettingsSlot = 0;
        // The city layer makes the explosions' slots from the effects' random stream: from a
        // fixed seed, whatever ran before in this process.
        vlEffectsRandom().Seed(1);
        EnterGame();
        ASSERT_NE(vlGetPlayer(0), nullptr);
        vlGetTransitionState().active = false;   // the veil that fades the race in is lifted at once
        smoke = vlSwPtxManager::GetInstance()->CreateSystem("tune/effects/burnout", 256);
        ASSERT_NE(smoke, nullptr);
        sphere = gfxModel::Get("sphere", 0, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
        ASSERT_NE(sphere, nullptr);
        cube = std::make_unique<gfxCubeMap>();
        cube->Init(64, 0.1f, 100.0f);
        track.Init(0.4f, 64);
        const Matrix34& car = *vlGetPlayer(0)->GetCar()->GetMatrix();
        centre = car.d;
        centre.AddScaled(car.c, -14.0f);   // ahead of the car, in its chase camera's view
    }
    void TearDown() override
    {
        d3dGetRecorder().Stop();
        if (sphere)
            gfxModel::Release(sphere);
        cube.reset();   // its viewports go with the pipeline
        if (vlLayerManager::GetInstance())
            Manager().UnloadAll();
        WorldTest::TearDown();
        gfxPresentation().clearColour = savedClear;
        if (savedFolder) {
            gfxSetTextureFolder(savedFolder);
            gfxModelExtension = savedExtension;
        }
    }

    struct Shot {
        std::vector<d3dCall> calls;
        Picture              picture;
    };

    // The scene from empty effects and the seed, its frames and the last one's draw recorded.
    Shot Run(std::uint32_t seed)
    {
        vlExplosions::Reset();
        vlChunks::GetInstance()->Reset();
        vlSparks::Reset();
        smoke->KillAll();
        track.Reset();
        // A frame drawn first leaves the device's states as every drawn frame does, whatever
        // was drawn before.
        Draw(false);
        vlEffectsRandom().Seed(seed);
        coreSrand(seed);
        d3dGetRecorder().Start();
        for (int frame = 0; frame < kFrames; ++frame) {
            const float angle = float(frame) / 60.0f;
            Vector3     point = centre;
            point.x += 4.0f * std::cos(angle);
            point.z += 4.0f * std::sin(angle);
            track.AddPoint(point, {0.0f, 1.0f, 0.0f}, fxTrackTireTexture);
            smoke->position = point;
            smoke->Emit(2);
            if (frame % 180 == 0) {
                Matrix34 at;
                at.Identity();
                at.d = centre;
                at.d.y += 1.0f;
                at.d.x -= 3.0f;
                EXPECT_NE(vlExplosions::Spawn(at, 1.0f, 4.0f, 0.0f, vlExplosion::kFireball | vlExplosion::kBurst |
                                                                        vlExplosion::kGlow | vlExplosion::kShell),
                          nullptr);
            }
            Frame();
        }
        Shot shot;
        shot.picture = Draw(true);
        d3dGetRecorder().Stop();
        shot.calls = d3dGetRecorder().Calls();
        return shot;
    }

    // The surroundings into the cube map, the game's draw, the sphere; the picture when asked.
    // The game draws into the full-screen effects' target, which the frame's end puts on the
    // back buffer: the picture shown is read after it (before it, the last frame's is there).
    Picture Draw(bool picture)
    {
        gfxBeginDraw(false);
        DrawCube();
        vlGame::GetInstance()->Draw();
        DrawSphere();
        gfxEndDraw();
        return picture ? BackBufferPicture() : Picture();
    }

    // The sphere's surroundings: each face of the cube map cleared to a colour of its own.
    void DrawCube()
    {
        static const D3DCOLOR kFaces[6] = {0xFFC04030u, 0xFF30A040u, 0xFF8090E0u, 0xFF504030u, 0xFFE0C040u, 0xFF40A0C0u};
        Matrix44 placement;
        placement.Identity();
        cube->Begin();
        for (int face = 0; face < gfxCubeMap::kFaces; ++face) {
            cube->SetFace(placement, face);
            gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFaces[face], 1.0f, 0);
        }
        cube->End();
    }

    void DrawSphere()
    {
        gfxBeginCubeMapReflection(true);
        cube->Bind(1);
        Matrix34 world;
        world.Identity();
        world.d = centre;
        world.d.y += 1.5f;
        world.d.x += 2.0f;
        gfxSetWorldMatrix(world);
        sphere->Draw(sphere->shaders);
        gfxEndCubeMapReflection();
    }

    swPtxSystem* smoke = nullptr;   // the particle manager's
    gfxModel*    sphere = nullptr;  // one reference
    std::unique_ptr<gfxCubeMap> cube;
    fxTrack      track;
    Vector3      centre{0, 0, 0};
    const char*  savedFolder = nullptr;
    D3DCOLOR     savedClear = gfxPresentation().clearColour;
    const char*  savedExtension = nullptr;
};

TEST_F(EffectsScene, DrawsItsReferencePictureAndRepeatsItsCallStreamFromTheSameSeed)
{
    const Shot shown = Run(1234);
    EXPECT_GT(shown.calls.size(), 100u);
    // The explosion's glow, the smoke and the flying chunks and sparks cover most of the screen,
    // whatever the kept picture holds.
    const auto background = std::count_if(shown.picture.pixels.begin(), shown.picture.pixels.end(),
                                          [](std::uint32_t pixel) { return ((pixel ^ kBackground) & 0xFFFFFFu) == 0; });
    EXPECT_LT(background, std::ptrdiff_t(shown.picture.pixels.size() / 2));
    const std::string taken = (folder / "effectsscene.tga").string();
    // Within 2 a channel, and a few pixels' leeway for the rasteriser's edges.
    EXPECT_LE(PixelsDifferingFromKept(shown.picture, "effectsscene", taken), 64) << "taken: " << taken;

    // The race started during that run and made the players' HUDs, whose lines come and go with
    // the race's time: the runs compared draw the effects alone.
    vlGetPlayer(0)->GetHud()->SetDrawn(false);
    const Shot first = Run(1234);
    const Shot again = Run(1234);
    ASSERT_EQ(again.calls.size(), first.calls.size());
    for (std::size_t i = 0; i < first.calls.size(); ++i) {
        const d3dCall &a = first.calls[i], &b = again.calls[i];
        ASSERT_STREQ(a.name, b.name) << i;
        // The cube map hands out fresh face surfaces each time it begins: targets compare by slot.
        const bool surface = std::strcmp(a.name, "SetRenderTarget") == 0 || std::strcmp(a.name, "SetDepthStencilSurface") == 0;
        for (int arg = 0; arg < (surface ? 1 : 3); ++arg)
            ASSERT_EQ(a.args[arg], b.args[arg]) << i << ": " << a.name << " argument " << arg;
    }
}

}   // namespace
