#pragma once
// CEntityAnimatedLine
//
// A map entity drawn as a thick line between two points: a middle stroke with an outline stroke
// on each side. Beams, ropes and rays of scripts and effects. To sort against the isometric scene
// the line's area is cut into horizontal bands 16 pixels high, each its own render object with
// its own sort key (the band's bottom), so a long line can pass behind one object and in front
// of another. Bands are computed only when the end points change; the segments persist and are
// handed to the render list each frame. A line read from a map file has no segments until its
// first draw.
//
// Contract: the entity owns its segments; the render list borrows them for one frame. A line
// taller than the band limit (202 bands) keeps only the first bands, and its bounds cover the
// whole line so the map still files it where it is drawn. On clients the line arrives in its own
// block; a short or malformed block from a peer is refused and the half-made line destroyed.
// Main thread only.

#include "rpg/graphics2d/Color.h"
#include "rpg/world/entities/EntityBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBlockReader;
class CLineRenderObject;

class CEntityAnimatedLine : public CEntityBase {
    DECLARE_CLASS_INFO(CEntityAnimatedLine)

public:
    static constexpr std::int32_t  kBandHeight = 16;
    static constexpr std::uint32_t kMaxBands   = 202;

    CEntityAnimatedLine();
    ~CEntityAnimatedLine() override;

    // "Start" becomes the point with the smaller y (a with equal y), the position "Start"; the
    // normal and its perpendicular follow and the bands are rebuilt.
    virtual void SetEnds(const SFloatPoint& a, const SFloatPoint& b);
    virtual void SetLine(float x1, float y1, float x2, float y2);

    // Hands every segment that meets the clip rectangle to the upright list.
    void Draw(CRenderList* ground, CRenderList* upright, const RECT* clip, std::uint32_t force,
              const std::int32_t offset[3]) override;
    // Kinds 0, 1, 2 and 5: the bounds lifted by the rendering height; false for the others.
    bool GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    void DrawDebug(CFrameInterface* frame) override;

    std::uint32_t WriteToBlock(CMessageBlock& block, bool withHeader) override;
    void          ReadFromBlock(CMessageBlock& block) override;

    const SFloatPoint& GetStart() const { return m_Start; }
    const SFloatPoint& GetEnd() const { return m_End; }
    const SFloatPoint& GetNormal() const { return m_Normal; }
    const SFloatPoint& GetPerpendicularNormal() const { return m_PerpenNormal; }
    // Left, top, right, bottom of the banded line, unlifted.
    RECT               GetBounds() const { return {m_nBoundLeft, m_nBoundTop, m_nBoundRight, m_nBoundBottom}; }
    std::uint32_t      GetSegmentCount() const { return static_cast<std::uint32_t>(m_Segments.size()); }
    // The band of a segment: whole pixels, 16 high. Index below the count.
    const RECT&        GetSegmentBand(std::uint32_t index) const { return m_Segments[index].band; }
    const CColor&      GetMiddleColor() const { return m_MiddleColor; }
    const CColor&      GetOutsideColor() const { return m_OutsideColor; }
    void               SetColors(const CColor& middle, const CColor& outside);
    void               SetWidth(float width) { m_fWidth = width; }

    // "CEntityAnimatedLineBlockReaderObject", registered for the program's life.
    static CBlockReader& GetBlockReader();

protected:
    void RebuildSegments();
    void AddSegment(const RECT& band);

private:
    struct SSegment {
        std::unique_ptr<CLineRenderObject> object;
        RECT                               band;
    };

    CColor                m_OutsideColor;  // "Outside Color"
    CColor                m_MiddleColor;   // "Middle Color"
    std::vector<SSegment> m_Segments;
    std::int32_t          m_nBoundLeft   = 0;  // "BoundLeft"
    std::int32_t          m_nBoundTop    = 0;  // "BoundTop", a multiple of 16
    std::int32_t          m_nBoundRight  = 0;  // "BoundRight"
    std::int32_t          m_nBoundBottom = 0;  // "BoundBottom"
    SFloatPoint           m_Start;             // "Start": the end with the smaller y
    SFloatPoint           m_End;               // "End"
    SFloatPoint           m_Normal;            // "Normal": unit vector from start to end
    SFloatPoint           m_PerpenNormal;      // "PerpenNormal": (normal y, -normal x)
    float                 m_fWidth = 4.0f;     // "Width": half-width across the line
};
