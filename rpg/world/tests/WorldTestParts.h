#pragma once
// Layer parts and AIs for the world's tests: a box part whose rectangles are its position and
// size, an entity that carries it, and an AI that records what it is told.

#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <functional>
#include <string>
#include <vector>

// A part covering (x, y) to (x + width, y + height); its position rectangle is the one pixel at
// (x, y).
class CTestBoxPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CTestBoxPart)

public:
    ~CTestBoxPart() override { DestroyOwnFields(); }

    bool GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    bool HitTest(std::int32_t x, std::int32_t y, int kind) const override;

    std::int32_t m_nWidth = 10;   // "Size/Width"
    std::int32_t m_nHeight = 10;  // "Size/Height"
};

// A box part whose bounds polygon is its box, for the map's sweeps and overlap tests.
class CTestSolidPart : public CTestBoxPart {
    DECLARE_CLASS_INFO(CTestSolidPart)

public:
    ~CTestSolidPart() override { DestroyOwnFields(); }

    const CPoly2D* GetBoundsPolygon() const override;

private:
    mutable CPoly2D m_polygon;
};

// A closed rectangle polygon from (left, top) to (right, bottom), its edge normals outward.
CPoly2D MakeBoxPolygon(float left, float top, float right, float bottom);

// A box part of its own class, for class queries.
class CTestMarkerPart : public CTestBoxPart {
    DECLARE_CLASS_INFO(CTestMarkerPart)

public:
    ~CTestMarkerPart() override { DestroyOwnFields(); }
};

// An entity at a fixed whole-pixel position.
class CTestEntity : public CEntityBase {
    DECLARE_CLASS_INFO(CTestEntity)

public:
    ~CTestEntity() override { DestroyOwnFields(); }

    std::uint32_t WriteToBlock(CMessageBlock&, bool) override { return 0; }
    void          ReadFromBlock(CMessageBlock&) override {}
    bool          GetScreenRect(RECT& out, int, const POINT*) const override;
    bool          HitTest(std::int32_t, std::int32_t, int) const override { return false; }
    void          SetPosition(float x, float y) override { m_position = {x, y}; }
    void          GetPosition(SFloatPoint& out) const override { out = m_position; }
    float         GetX() const override { return m_position.x; }
    float         GetY() const override { return m_position.y; }
    const CPoly2D* GetBoundsPolygon() const override { return nullptr; }
    void          SetBoundsPolygon(const CPoly2D*) override {}
    void          GetPolygonOrigin(SFloatPoint& out) const override { out = m_position; }
    std::int32_t  GetXInt() const override { return static_cast<std::int32_t>(m_position.x); }
    std::int32_t  GetYInt() const override { return static_cast<std::int32_t>(m_position.y); }
    const char*   GetTypeName() const override { return "TestEntity"; }
    void          OnPositionChanged() override {}

    SFloatPoint m_position;
};

// Records the operations it is called with ("Begin", "Update", "Message:<type>" ...) into a
// shared log; an optional hook runs on each Update and answers decide HandleMessage.
class CTestAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CTestAI)

public:
    ~CTestAI() override { DestroyOwnFields(); }

    void OnAttached(CLayerPart*) override { Log("Attached"); }
    void Begin(CLayerPart*) override { Log("Begin"); }
    void Update(CLayerPart* part, float) override
    {
        Log("Update");
        if (m_onUpdate) m_onUpdate(*part, *this);
    }
    bool HandleMessage(CLayerPart*, CMessage* message) override;
    void OnMapChanged(CLayerPart*, CLayer* map) override { Log(map ? "MapChanged" : "LeftMap"); }

    void Log(const std::string& entry) { if (m_pLog) m_pLog->push_back(m_label + ":" + entry); }

    std::vector<std::string>* m_pLog = nullptr;
    std::string               m_label = "ai";
    bool                      m_bAnswer = false;
    std::function<void(CLayerPart&, CTestAI&)> m_onUpdate;
};
