#pragma once
// Shared by the game car and race tests: the vehicle tests' flat level and car files, with the
// game's car manager and cars built by the player factory (player 0, no input unless asked), or
// player 0 of the player manager with its view.

#include "racing/zel/src/vehicle/tests/VehicleTestSupport.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/CarManager.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/sim/CarSim.h"
#include "racing/vlcar/sim/Nitro.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerFactory.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"

#include "platform/direct3d9/Control.h"

class GameCarFixture : public VehicleFixture {
protected:
    void SetUp() override
    {
        VehicleFixture::SetUp();
        vlConfig::Reset();
        vlCarManager::Create(vlCarManager::kGameCapacity);
    }
    void TearDown() override
    {
        gameCars.clear();
        if (viewed) {
            vlPlayerManager::DestroyInstance();
            PIPE.Shutdown();
            d3dSelectDriver("gl");
        }
        vlCarManager::Destroy();
        vlConfig::Reset();
        VehicleFixture::TearDown();
    }

    // A player's car from the factory, reset at the start position.
    vlCar& BuildCar(const std::string& name = "vp_test", int inputChannel = -1, const Vector3& start = {0.0f, 1.0f, 0.0f})
    {
        vlPlayerFactory factory(name.c_str(), 0, static_cast<int>(gameCars.size()), inputChannel);
        gameCars.push_back(factory.Build());
        vlCar& car = *gameCars.back();
        car.GetCarSim()->SetStartPosition(start);
        car.Reset();
        return car;
    }
    vlCarManager& Manager() { return static_cast<vlCarManager&>(*vehAutoMgr::GetInstance()); }
    // Player 0 of the player manager with a view and its camera set (the renderer started on
    // the memory driver for them), in "vp_civica", the configuration's default car.
    vlPlayer& PlayerWithView()
    {
        d3dSelectDriver("memory");
        EXPECT_TRUE(PIPE.Init());
        viewed = true;
        WriteCar("vp_civica");
        vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
        race.mNumPlayers = 1;
        race.mPlayers[0].mLocalController = 0;
        race.mPlayers[0].mView = 0;
        vlPlayerManager::CreateInstance();
        vlPlayer& player = *vlGetPlayer(0);
        player.GetCamera()->Reset();
        return player;
    }
    void GameFrame()
    {
        Manager().UpdateAll();
        scene->simulator->Step();
    }
    void GameFrames(int n)
    {
        for (int i = 0; i < n; ++i)
            GameFrame();
    }

    std::vector<std::unique_ptr<vlCar>> gameCars;
    bool                                viewed = false;
};
