#pragma once
// CTestLayerHolder
//
// The engine's session as tests, fuzz targets and benchmarks build it, without the game layers
// above it: a fixed back buffer of the given size, the role-playing game's session callbacks made
// on first use (as the game object makes them), and a network session opened at once with the
// local player alone.
//
// Contract: owns its callbacks, which outlive its players, maps and network session. Main thread
// only.

#include "rpg/session/net/connections/QURNSessionCallbacks.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstdint>
#include <memory>

class CTestLayerHolder : public CLayerHolder {
public:
    CTestLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight) : CLayerHolder(screenWidth, screenHeight)
    {
        OpenNetSession();
    }
    ~CTestLayerHolder() override { DeletePlayersAndMaps(); }

    CGameSessionCallbacks& GetSessionCallbacks() const override
    {
        if (!m_pCallbacks) m_pCallbacks = std::make_unique<CQURNSessionCallbacks>();
        return *m_pCallbacks;
    }

private:
    mutable std::unique_ptr<CGameSessionCallbacks> m_pCallbacks;
};
