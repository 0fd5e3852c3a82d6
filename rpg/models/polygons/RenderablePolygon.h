#pragma once
// CRenderablePolygon: a free-form polygon placed on a map and drawn by its render type: filled
// black, as a shadow, tinted blue, green or red, textured with a ground texture, with an
// animated texture (played at its own rate, opaque or half transparent) or with a water warp.
// It is drawn flat on the ground, before the depth-sorted objects, or sorted with them by a line
// "YSort" pixels below its screen rectangle. Polygons whose image changes (animated and warped
// ones) are not Stationary, so the map updates and redraws them every frame.
//
// Contract: render types outside the table draw nothing and leave the Stationary flag alone;
// list indexes that name no entry give no texture; an animated texture without frames stays
// on position 0. The polygon owns its render object; the texture frame belongs to its list.

#include "rpg/models/polygons/PolygonRenderObject.h"
#include "rpg/world/parts/FreeRangePoly.h"

class CFrame;
class CSequence;

// The render types of the render-type table.
namespace RenderType {
constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kShadow = 1;
constexpr std::int32_t kTransBlue = 2;
constexpr std::int32_t kTransGreen = 3;
constexpr std::int32_t kTransRed = 4;
constexpr std::int32_t kTextured = 5;
constexpr std::int32_t kAnimated = 6;
constexpr std::int32_t kAnimatedTransparent = 7;
constexpr std::int32_t kWarped = 8;
}  // namespace RenderType

class CRenderablePolygon : public CFreeRangePoly {
    DECLARE_CLASS_INFO(CRenderablePolygon)

public:
    static constexpr std::uint32_t kOnGround = 0x1;
    static constexpr std::uint32_t kRenderObjectUpToDate = 0x2;

    CRenderablePolygon();
    ~CRenderablePolygon() override { DestroyOwnFields(); }

    void Draw(CRenderList* ground, CRenderList* sorted, const RECT* clip, std::uint32_t highlight,
              const std::int32_t offset[3]) override;
    // The per-frame update: advances an animated texture, then the part's own update.
    void UpdateAIs(float seconds) override;
    void OnPositionChanged() override;
    bool Activate() override;
    void Notify(CObject* sender, const char* eventName) override;
    void DrawDebug(CFrameInterface* frame) override;

    void SetRenderType(std::uint32_t type);
    void RefreshStationaryFlag();

    std::int32_t                GetRenderType() const { return m_nRenderType; }
    std::uint32_t               GetRenderFlags() const { return m_nRenderFlags; }
    float                       GetFramePosition() const { return m_fFramePosition; }
    std::int32_t                GetFrameIndex() const { return m_nFrameIndex; }
    CFrame*                     GetTextureFrame() const { return m_pTextureFrame; }
    const CPolygonRenderObject& GetRenderObject() const { return m_renderObject; }

protected:
    // How far above the rectangle's top the render object's y lies; 0 for this class.
    virtual std::int32_t GetRenderYOffset() const { return 0; }

private:
    CSequence* GetAnimatedTexture() const;
    void       AdvanceTexture(float seconds);
    void       ChooseTextureFrame();

    std::int32_t         m_nYSort = 0;                // "Render/YSort"
    std::int32_t         m_nRenderType = RenderType::kBlack;  // "Render/Render Type"
    std::uint32_t        m_nAnimatedTexture = 0;      // "Render/Animated Texture"
    std::uint32_t        m_nStaticTexture = 0;        // "Render/Static Texture"
    std::uint32_t        m_nWarpEffect = 0;           // "Render/Warp Effect"
    std::uint32_t        m_nRenderFlags = kOnGround;  // "Render/On Ground" and kRenderObjectUpToDate
    CPolygonRenderObject m_renderObject;
    CFrame*              m_pTextureFrame = nullptr;   // borrowed
    float                m_fFramePosition = 0.0f;     // "Render/Cur Frame"
    std::int32_t         m_nFrameIndex = 0;
};
