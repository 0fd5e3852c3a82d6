#pragma once
// A session over a fresh data folder for the session's tests, with helpers that build maps of
// test parts and find parts by name.

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <memory>

// A walking character without a model that stands on, and is drawn as, a 20-pixel box round
// its position.
class CBoxWalker : public CEntityWalking {
public:
    CBoxWalker() : m_box(MakeBoxPolygon(-10.0f, -10.0f, 10.0f, 10.0f)) {}
    const CPoly2D* GetBoundsPolygon() const override { return &m_box; }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        m_box.GetBoundsAt({GetX(), GetY()}, &out);
        return true;
    }

private:
    CPoly2D m_box;
};

class SessionTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
    }
    void TearDown() override
    {
        m_session.reset();
        DataFolderTest::TearDown();
    }

    // A map of the size (as code sets it, unrounded) named `name`, over the back buffer.
    CLayer* NewMap(const char* name, std::int32_t width = 1024, std::int32_t height = 1024)
    {
        auto* map = new CLayer(m_session->GetBackBuffer());
        map->SetSize(width, height);
        map->SetName(name);
        return map;
    }

    static CTestBoxPart* AddBox(CLayer& map, const char* name, float x, float y)
    {
        auto* part = new CTestBoxPart;
        part->ResetToDefaults();
        part->SetName(name);
        part->SetPosition(x, y);
        map.AddLayerPart(part);
        return part;
    }

    static CLayerPart* FindPart(CLayer& map, const char* name)
    {
        CObjectList found;
        map.GetSortList().NameQuery(found, name, 0, 0, 0);
        CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }

    std::unique_ptr<CLayerHolder> m_session;
};
