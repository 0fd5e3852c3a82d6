// A weather frame drawn into the draw recorder through the memory driver: the rain's 400 drops
// and 255 splashes, 32 particle fogs through the city's shared cull list, four shattered panes
// and two headlight cones, inside the headlight projection's world mode; against a 1/60 s
// frame.
//
// Counter: frame_share is the CPU time of the frame over 1/60 s. The camera position passes
// through bench::Hide each frame and the recorded calls are read back, so the compiler can
// neither fold the inputs nor drop the drawing.

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include "racing/vleffects/bench/MemoryPipeline.h"

#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/impacts/GlassPane.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/tests/EffectsView.h"
#include "racing/vleffects/tests/ShadowTestSupport.h"
#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlgame/world/props/Banger.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"

#include "platform/direct3d9/Control.h"
#include "platform/direct3d9/Recorder.h"

#include <chrono>
#include <memory>
#include <string>

namespace {

void BM_WeatherFrame(benchmark::State& state)
{
    StartMemoryPipeline();
    vglEndFrame();
    SetEffectsView(640, 480, {0.0f, 0.0f, 0.0f});
    datFrameTimer::Reset();
    datFrameTimer::FixedStep(60.0f, 1);
    datFrameTimer::Update();

    ShadowFiles files;
    const std::string tga = GreyTarga2x2();
    for (const char* name : {"fx_headlight_mask", "fx_detail_map", "fx_headlight_tex", "fx_splash", "fx_smoke_particle", "fx_stealth"})
        files.Write(std::string("texture/") + name + ".tga", tga);
    ModelText cone;
    cone.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("cone", 1);
    cone.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    files.Write("model/vp_shared_headlight.mod", cone.Text());
    VLCONFIG.mLoadedRaceConfig.mNumPlayers = 1;
    VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherRainy;

    vlCityLevel::Create();
    auto rain = std::make_unique<vlRain>(0);
    rain->active = true;
    for (int i = 0; i < vlParticleFog::kMaxFogs; ++i) {
        auto* fog = new vlParticleFog;   // listed in the shared cull list, deleted by DeleteAll
        fog->Init(0, {float(i % 8) * 10.0f - 40.0f, 0.0f, -20.0f - float(i / 8) * 10.0f}, {40.0f, 5.0f, 50.0f}, 0.0f);
        fog->Spawn();
    }
    vlParticleFog::UpdateAllLighting();
    vlGlassManager* glass = vlGlassManager::Create();
    vlBangerGlass   paneType;
    paneType.width = 2.0f;
    vlBanger props[4];
    for (int i = 0; i < 4; ++i) {
        props[i].OwnMatrix().Identity();
        props[i].OwnMatrix().d.Set(float(i) * 3.0f - 4.5f, 0.0f, -10.0f);
        props[i].glass = &paneType;
        vlGlassPane* pane = glass->AddPane(props[i]);
        pane->shatterRadius = 0.5f;
        pane->Shatter();
        props[i].MarkBroken(datFrameTimer::ElapsedTime() - 1.0f);
    }
    vlSpotlight lamps[2];
    Matrix34    car;
    car.Identity();
    for (vlSpotlight& lamp : lamps) {
        lamp.EnableCone();
        lamp.SetConeModel(gfxModel::Get("vp_shared_headlight"));
    }
    vlSpotlight::CreateProjectionResources();

    Matrix34 camera;
    camera.Identity();
    double      seconds = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        bench::Hide(camera.d);
        const auto start = std::chrono::steady_clock::now();
        d3dGetRecorder().Start();
        PIPE.BeginFrame();
        rain->UpdateView(camera, car);
        vlSpotlight::BeginProjection(vlSpotlight::kModeWorld);
        vlCityLevel::GetInstance()->DrawCullLists(vlParticleFog::kPass);
        glass->DrawAll();
        vlSpotlight::EndProjection();
        rain->Draw();
        for (vlSpotlight& lamp : lamps)
            lamp.QueueCone(car, 0);
        vlSpotlight::DrawQueuedCones();
        vglEndFrame();
        PIPE.EndFrame();
        d3dGetRecorder().Stop();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        calls += d3dGetRecorder().Calls().size();
    }
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) * 60.0;
    state.counters["calls"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
    vlSpotlight::ReleaseProjectionResources();
    glass->DeleteAll();
    vlParticleFog::DeleteAll();
    rain.reset();
    vlCityLevel::Destroy();
    VLCONFIG.mLoadedRaceConfig.mWeather = kWeatherClear;
}
BENCHMARK(BM_WeatherFrame)->Unit(benchmark::kMicrosecond);

}   // namespace
