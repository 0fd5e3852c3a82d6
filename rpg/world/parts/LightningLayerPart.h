#pragma once
// CLightningLayerPart, CLightningRenderObject
//
// A crackling bolt between a start on the map at height Z and an end X Length, Y Length further
// and Height higher. Every draw builds the bolt anew by random midpoint displacement (the
// program's first generator, so the same generator state gives the same bolt) and cuts it into
// slices about 20 pixels of Y Length apart, each a render object of the upright list that sorts
// on its own. A slice draws each of its segments three times: one pixel either side in the edge
// colour, then the centre line in the centre colour.
//
// Bounds: "Min Segment Length" below 1 counts as 1 and a bolt has at most kMaxPoints points, so
// values from code or peers cannot make the recursion endless (lengths that are infinite
// included). Lists keep their storage between
// draws: a steady bolt allocates nothing. Sent to clients as a block of
// "CLightningBlockReaderObject". Main thread only.

#include "rpg/graphics2d/Color.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/render/RenderObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class CLightningLayerPart;

class CLightningRenderObject : public CRenderObjectBase {
    DECLARE_CLASS_INFO(CLightningRenderObject)

public:
    ~CLightningRenderObject() override { DestroyOwnFields(); }

    void Draw(CFrameInterface* frame) override;
    // The slice that starts the bolt draws the bolt's ground trace and envelope in one colour.
    void DrawHighlight(CFrameInterface* frame, const CColor& colour) override;
    void GetScreenRect(RECT& out) const override;
    bool HitTest(std::int32_t x, std::int32_t y) const override;
    // The slice's rectangle from its points, without the draw offset.
    void ComputeRect();

    CLightningLayerPart* m_pPart = nullptr;  // borrowed: the owner, for this frame's lists
    std::uint32_t        m_nFirstSegment = 0;
    std::int32_t         m_nLastSegment = -1;
    RECT                 m_Rect = {0, 0, 0, 0};
    std::int32_t         m_Offset[3] = {0, 0, 0};
};

class CLightningLayerPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CLightningLayerPart)

public:
    static constexpr std::uint32_t kMaxDepth = 12;
    static constexpr std::uint32_t kMaxPoints = (1u << kMaxDepth) + 1;

    struct SPoint {
        float x, y;
    };

    ~CLightningLayerPart() override;

    void          Draw(CRenderList* first, CRenderList* second, const RECT* view, std::uint32_t flags,
                       const std::int32_t offset[3]) override;
    std::uint32_t WriteToBlock(CMessageBlock& block, bool asPartOfTree) override;
    void          ReadFromBlock(CMessageBlock& block) override;
    bool          GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    bool          HitTest(std::int32_t x, std::int32_t y, int kind) const override;
    void          AddFlags(std::uint32_t bits) override;
    void          RemoveFlags(std::uint32_t bits) override;

    void SetZ(float value);
    void SetXLength(float value);
    void SetYLength(float value);
    void SetHeight(float value);
    void SetWidth(float value) { m_fWidth = value; }
    void SetMinSegmentLength(float value) { m_fMinSegmentLength = value; }

    // Rebuilds the points from start to end with the program's first generator.
    void BuildBolt();
    const std::vector<SPoint>& GetPoints() const { return m_Points; }
    SPoint GetPerpendicular() const { return m_Perpendicular; }
    std::uint32_t GetSliceCount() const { return m_nSlices; }
    CLightningRenderObject& GetSlice(std::uint32_t i) { return *m_Slices[i]; }
    const CColor& GetCenterColor() const { return m_CenterColor; }
    const CColor& GetEdgeColor() const { return m_EdgeColor; }
    float GetZ() const { return m_fZ; }
    float GetXLength() const { return m_fXLength; }
    float GetYLength() const { return m_fYLength; }
    float GetHeight() const { return m_fHeight; }
    float GetWidth() const { return m_fWidth; }
    float GetMinSegmentLength() const { return m_fMinSegmentLength; }

private:
    // Splits at most kMaxDepth times deep, so lengths of any size end.
    void SubdivideSegment(SPoint a, SPoint b, float length, std::uint32_t depth);
    // Stores a position value between the two re-filings of the part.
    void SetPositionField(float& field, float value);
    // Start, end and the envelope of the bolt for the rectangle and the highlight.
    void Envelope(float angle, SPoint& start, SPoint& end, SPoint& across) const;

    friend class CLightningRenderObject;

    float                                                m_fZ = 0.0f;          // "Position/Z"
    float                                                m_fXLength = 100.0f;  // "Position/X Length"
    float                                                m_fYLength = 25.0f;   // "Position/Y Length"
    float                                                m_fHeight = 0.0f;     // "Position/Height"
    std::vector<std::unique_ptr<CLightningRenderObject>> m_Slices;  // kept between draws
    std::uint32_t                                        m_nSlices = 0;
    std::vector<SPoint>                                  m_Points;
    SPoint                                               m_Perpendicular = {0.0f, 0.0f};
    float                                                m_fWidth = 0.25f;           // "Width"
    float                                                m_fMinSegmentLength = 5.0f; // "Min Segment Length"
    CColor                                               m_CenterColor;              // "Center Color"
    CColor                                               m_EdgeColor;                // "Edge Color"
};
