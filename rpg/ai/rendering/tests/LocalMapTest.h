#pragma once
// A session whose local player stands on a 2048 x 2048 map, for the rendering AIs' tests: their
// calls' handlers work on the terrain of that map.

#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <gtest/gtest.h>

#include <memory>

class LocalMapTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        BuildMathTables();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_map = new CLayer(m_session->GetBackBuffer());
        m_map->SetSize(2048, 2048);
        m_session->SetPlayerLayer(m_map, -1);
        ASSERT_EQ(CPlasmaTileMap::GetLocalPlayerTerrain(), &Terrain());
    }
    void TearDown() override
    {
        m_session.reset();
        DataFolderTest::TearDown();
    }
    CPlasmaTileMap& Terrain() { return *m_map->GetSaveData().GetTerrain(); }

    std::unique_ptr<CLayerHolder> m_session;
    CLayer*                       m_map = nullptr;  // owned by the session
};
