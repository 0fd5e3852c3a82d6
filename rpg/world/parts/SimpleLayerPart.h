#pragma once
// CSimpleLayerPart
//
// The abstract base of layer parts that are just a point on the map: a floating-point position
// ("Position/X", "Position/Y"), kept in step with the map's sort list when it changes, and sent
// to clients as two 16-bit whole-pixel values (plus the whole-pixel position of every entity
// ancestor). Concrete subclasses supply the screen rectangle and hit test.

#include "rpg/world/parts/LayerPart.h"

class CSimpleLayerPart : public CLayerPart {
    DECLARE_CLASS_INFO(CSimpleLayerPart)

public:
    ~CSimpleLayerPart() override { DestroyOwnFields(); }

    std::uint32_t WriteToBlock(CMessageBlock& block, bool asPartOfTree) override;
    void          ReadFromBlock(CMessageBlock& block) override;
    void          SetPosition(float x, float y) override;
    void          GetPosition(SFloatPoint& out) const override { out = {m_fX, m_fY}; }
    void          GetPreviousPosition(SFloatPoint& out) const override { GetPosition(out); }
    void          GetPolygonOrigin(SFloatPoint& out) const override { GetPosition(out); }
    float         GetX() const override { return m_fX; }
    float         GetY() const override { return m_fY; }
    std::int32_t  GetXInt() const override;
    std::int32_t  GetYInt() const override;
    const CPoly2D* GetBoundsPolygon() const override { return nullptr; }
    void          SetBoundsPolygon(const CPoly2D*) override {}
    const char*   GetTypeName() const override;
    void          OnPositionChanged() override;

    void SetX(float x) { SetPosition(x, GetY()); }
    void SetY(float y) { SetPosition(GetX(), y); }

private:
    float m_fX = 0.0f;  // "Position/X"
    float m_fY = 0.0f;  // "Position/Y"
};

// Re-files a part in its map's sort list and redraws it; what moving parts do on a change.
void RefileAndRedraw(CLayerPart& part);
