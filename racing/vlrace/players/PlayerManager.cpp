#include "racing/vlrace/players/PlayerManager.h"

#include <algorithm>

#include "racing/vlai/police/CopMgr.h"
#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/model/CarModelTypeList.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vleffects/SwPtxManager.h"
#include "racing/vleffects/car/CarSmoke.h"
#include "racing/vleffects/car/HandOfGod.h"
#include "racing/vleffects/car/TurboBlur.h"
#include "racing/vleffects/impacts/Chunks.h"
#include "racing/vleffects/impacts/Explosions.h"
#include "racing/vleffects/impacts/GlassManager.h"
#include "racing/vleffects/impacts/Sparks.h"
#include "racing/vleffects/lights/Spotlight.h"
#include "racing/vleffects/weather/ParticleFog.h"
#include "racing/vleffects/weather/Rain.h"
#include "racing/vleffects/weather/SkyLightning.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/config/Names.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/race/RaceBase.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/pipeline/FrameBracket.h"
#include "racing/zel/src/gfx/pipeline/RenderState.h"
#include "racing/zel/src/gfx/view/Viewport.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/particles/Particles.h"
#include "racing/zel/src/particles/Track.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/materials/MaterialMgr.h"
#include "racing/zel/src/vehicle/Pivot.h"

namespace {

vlPlayerManager* g_players = nullptr;

// Draws what `draw` sends under the world's headlight projection when a view is lit by it.
template <typename Draw> void UnderHeadlight(bool lit, Draw draw)
{
    if (lit)
        vlSpotlight::BeginProjection(vlSpotlight::kModeWorld);
    draw();
    if (lit)
        vlSpotlight::EndProjection();
}

// One car pass through the city's cull lists, where the cars' list sits; without a city the
// cars' list draws on its own.
void DrawCarPass(int pass)
{
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->DrawCullLists(pass);
    else if (vlCarModelTypeList* cars = vlCarModelTypeList::GetInstance())
        cars->DrawPass(pass);
}

// The race's name tags and markers for the viewing player.
void DrawRace(int viewer)
{
    if (const vlRaceManager* races = vlRaceManager::GetInstance())
        if (const vlRaceBase* race = races->GetRace())
            race->Draw(viewer);
}

// The player's HUD over its view, in the screen's pixels.
void DrawHud(vlPlayer& player, const gfxViewport& view)
{
    hudHud* hud = player.GetHud();
    if (!hud)
        return;
    gfxPushFullScreenViewport();
    hud->Draw(view.x, view.y, view.width, view.height);
    gfxPopViewport();
}

void DrawGlass(bool lit)
{
    if (vlGlassManager* glass = vlGlassManager::GetInstance())
        UnderHeadlight(lit, [glass] { glass->DrawAll(); });
}

// The effects of one view after its cars, once the camera's billboard basis is set: the tyre
// tracks, the city's ground fog pass, drawn here in the city's place, the debris, then the
// particle systems (the software ones under the headlight in a lit view), explosions and sparks
// in the race's order.
void DrawEffects(bool lit)
{
    if (const fxTrackList* tracks = fxTrackList::GetInstance())
        tracks->DrawAll();
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->DrawCullLists(vlParticleFog::kPass);
    if (const vlChunks* chunks = vlChunks::GetInstance())
        chunks->Draw();
    if (fxParticlesManager* particles = fxParticlesManager::GetInstance())
        particles->DrawAll(~0u);
    if (vlSwPtxManager* particles = vlSwPtxManager::GetInstance())
        UnderHeadlight(lit, [particles] { particles->DrawAll(); });
    vlExplosions::DrawAll();
    vlSparks::Draw();
    if (const vlSkyLightning* storm = vlSkyLightning::GetInstance())
        storm->Draw();
}

} // namespace

vlPlayerManager* vlPlayerManager::CreateInstance()
{
    if (!g_players)
        g_players = memNew vlPlayerManager;
    return g_players;
}

void vlPlayerManager::DestroyInstance()
{
    delete g_players;
    g_players = nullptr;
}

vlPlayerManager* vlPlayerManager::GetInstance() { return g_players; }

vlPlayer* vlGetPlayer(int i) { return g_players ? g_players->GetPlayer(i) : nullptr; }

bool vlPlayerManager::IsNetworkSlotValid(int i, const vlRaceConfig& race)
{
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    if (!net || !net->InNetworkGame()) {
        if (i == race.mLocalNetworkSlot)
            return true;
        coreWarningf("Not connected so player #%d is not valid", i + 1);
        return false;
    }
    if (!net->IsMember(i)) {
        coreWarningf("Player #%d is not valid", i + 1);
        return false;
    }
    return true;
}

vlPlayerManager::vlPlayerManager()
{
    vlTurboBlur::Reset();
    m_madeArchetypes = phArchetypeMgr::Instance == nullptr;
    m_madeMaterials = phMaterialMgr::Current() == nullptr;
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    m_count = std::clamp(race.mNumPlayers, 0, kMaxPlayers);
    const vlCityLevel* city = vlCityLevel::GetInstance();
    const Vector3      start = city ? city->World().carStart : Vector3{0.0f, 2.0f, 0.0f};
    for (int i = 0; i < m_count; ++i) {
        if (race.mNetworkRace && !IsNetworkSlotValid(i, race))
            continue;
        const vlPlayerConfig& entry = race.mPlayers[i];
        const char*           car = vlNameOf(vlCarNames, entry.mCar);
        m_players[i] = std::make_unique<vlPlayer>(i, car ? car : "", entry.mController, entry.mLocalController != -1);
        // A network player keeps the team the room gave it; otherwise odd slots face even ones
        // unless every player races on one team.
        m_players[i]->team = race.mNetworkRace && entry.mTeam != 0 ? entry.mTeam : race.mTeamMode != 1 && (i & 1) ? 1 : 2;
        // Side by side from the city's start.
        m_players[i]->SetResetPosition(start.x + 4.0f * static_cast<float>(i), start.y, start.z, 0.0f);
        m_players[i]->Reset();
    }
}

vlPlayerManager::~vlPlayerManager()
{
    vlTurboBlur::Reset();
    for (int i = kMaxPlayers - 1; i >= 0; --i) {
        m_killed[i].reset();
        m_players[i].reset();
    }
    if (m_madeArchetypes) {
        delete phArchetypeMgr::Instance;
        phArchetypeMgr::Instance = nullptr;
    }
    if (m_madeMaterials)
        delete phMaterialMgr::Current();
    ClearPivotCache();
}

vlPlayer* vlPlayerManager::GetPlayer(int i) const { return i >= 0 && i < kMaxPlayers ? m_players[i].get() : nullptr; }

void vlPlayerManager::Update()
{
    vlTraceWorldCall("vlPlayerManager::Update");
    const vlGameState* state = vlGameState::GetInstance();
    const bool         paused = state && state->IsSimPaused();
    for (int i = 0; i < m_count; ++i) {
        if (!m_players[i])
            continue;
        if (paused) {
            m_players[i]->PausedUpdate();
            continue;
        }
        m_players[i]->Update();
        // A network game paused here runs on: the local car coasts with a touch of brake,
        // unless its driver is typing.
        const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
        const hudHud*       hud = m_players[i]->GetHud();
        vlCarSim*           sim = m_players[i]->GetCar() ? m_players[i]->GetCar()->GetCarSim() : nullptr;
        if (race.mNetworkRace && i == race.mLocalNetworkSlot && vlIsLocallyPaused() && sim &&
            !(hud && hud->IsKeyboardActive())) {
            sim->throttle = 0.0f;
            sim->brake = 0.1f;
        }
    }
}

void vlPlayerManager::Draw()
{
    const auto drawCars = [&] {
        // Every car, the opponents' too, in the car passes; pass 1 first, as it chooses each
        // car's detail for the frame.
        for (int pass : {kCarPassGlows, kCarPassShadows, kCarPassBody, kCarPassLights, kCarPassProjection})
            DrawCarPass(pass);
        for (int i = 0; i < m_count; ++i) {
            vlCar* car = m_players[i] ? m_players[i]->GetCar() : nullptr;
            if (vlCarSmoke* smoke = car ? car->GetSmoke() : nullptr)
                smoke->Draw();
        }
        // The power-up effects of every racer.
        const vlRacerList* racers = vlRacerList::GetInstance();
        for (int i = 0; racers && i < racers->Count(); ++i)
            if (const vlRacer* racer = racers->Get(i); racer && racer->GetCar() && racer->GetCar()->GetPowerUpState())
                racer->GetCar()->GetPowerUpState()->Draw();
    };
    // One pass per player view; without any view, one pass in whatever view is set.
    bool viewed = false;
    for (int i = 0; i < m_count; ++i) {
        vlPlayerCamera* camera = m_players[i] ? m_players[i]->GetCamera() : nullptr;
        if (!camera || !camera->Viewport())
            continue;
        m_current = i;
        camera->SetView();
        // The frame begins uncleared: each view clears its own colour and depth, so nothing of
        // the last frame hides or stays behind this one's drawing.
        gfxSetZWrite(true);
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, gfxPresentation().clearColour, 1.0f, 0);
        if (const vlCityLevel* city = vlCityLevel::GetInstance())
            city->Draw();
        // The helicopters' bodies, lit by the scene's lights as the city is.
        aiCopMgr::DrawHelicopters();
        // The glass panes and the rain under the player's own headlight, each in a bracket of
        // its own.
        vlSpotlight::UpdateProjection();
        DrawGlass(true);
        if (vlRain* rain = m_players[i]->GetRain())
            UnderHeadlight(true, [rain] { rain->Draw(); });
        drawCars();
        DrawRace(i);
        DrawEffects(true);
        // The helicopters' beams, then every lamp's cones and spots, theirs included.
        aiCopMgr::DrawSearchlights();
        vlSpotlight::DrawQueuedCones();
        m_players[i]->HandOfGod().Draw();
        vlTurboBlur::Draw(VLCONFIG.mLoadedRaceConfig.mPlayers[i].mView);
        DrawHud(*m_players[i], *camera->Viewport());
        viewed = true;
    }
    m_current = 0;
    if (!viewed) {
        if (const vlCityLevel* city = vlCityLevel::GetInstance())
            city->Draw();
        drawCars();
        DrawGlass(false);
        DrawEffects(false);
    }
}

void vlPlayerManager::CreateHuds()
{
    for (int i = 0; i < m_count; ++i)
        if (m_players[i] && VLCONFIG.mLoadedRaceConfig.mPlayers[i].mView != -1)
            m_players[i]->CreateHud();
}

void vlPlayerManager::ResetAll()
{
    for (int i = 0; i < m_count; ++i)
        if (m_players[i])
            m_players[i]->Reset();
}

void vlPlayerManager::KillPlayer(int i)
{
    vlPlayer* player = GetPlayer(i);
    if (!player) {
        coreWarningf("vlPlayerManager::KillPlayer() - player %d not valid", i);
        return;
    }
    if (vlRacerList* racers = vlRacerList::GetInstance())
        racers->Remove(player);
    m_slotState[i] = kKilled;
    if (player->GetCar())
        player->GetCar()->Deactivate();
    m_killed[i] = std::move(m_players[i]);
}

void vlPlayerManager::SetControlAll(bool mayDrive, bool connectInput)
{
    for (int i = 0; i < m_count; ++i)
        if (m_players[i])
            m_players[i]->SetControl(mayDrive, connectInput);
}

int vlPlayerManager::GetCarState(int i) const
{
    const vlPlayer* player = GetPlayer(i);
    return player ? player->GetCarState() : vlCarSim::kDriving;
}

void vlPlayerManager::SetCarStateAll(int state)
{
    for (int i = 0; i < m_count; ++i)
        if (m_players[i])
            m_players[i]->SetCarState(state);
}
