#pragma once
// CUnderConstructionLayerPart, CUnderConstructionRenderObject
//
// A placeholder that map designers put where something is not finished: a short text ("Under
// Construction" when empty), wrapped at "Max Width", in a box with a border texture, centred
// on the part's position, starting 8 pixels above it and reaching 8 pixels below the text. It is
// never sent to network clients.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/render/RenderObject.h"

class CFont;
class CUnderConstructionLayerPart;

class CUnderConstructionRenderObject : public CRenderObjectBase {
    DECLARE_CLASS_INFO(CUnderConstructionRenderObject)

public:
    ~CUnderConstructionRenderObject() override { DestroyOwnFields(); }

    void Draw(CFrameInterface* frame) override;
    // The outline of its rectangle.
    void DrawHighlight(CFrameInterface* frame, const CColor& colour) override;
    void GetScreenRect(RECT& out) const override;
    bool HitTest(std::int32_t x, std::int32_t y) const override;

private:
    CUnderConstructionLayerPart& Owner() const;
};

class CUnderConstructionLayerPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CUnderConstructionLayerPart)

public:
    static constexpr std::int32_t kMargin = 8;

    CUnderConstructionLayerPart();
    ~CUnderConstructionLayerPart() override { DestroyOwnFields(); }

    void          Draw(CRenderList* first, CRenderList* second, const RECT* view, std::uint32_t flags,
                       const std::int32_t offset[3]) override;
    std::uint32_t WriteToBlock(CMessageBlock&, bool) override { return 0; }
    void          ReadFromBlock(CMessageBlock&) override {}
    bool          GetScreenRect(RECT& out, int kind, const POINT* offset) const override;
    bool          HitTest(std::int32_t x, std::int32_t y, int kind) const override;
    const char*   GetTypeName() const override;
    void          AddFlags(std::uint32_t bits) override;
    void          RemoveFlags(std::uint32_t bits) override;
    void          OnPositionChanged() override;

    void SetText(const CStr& text);
    void SetMaxWidth(std::uint32_t width);

    const CStr&  GetWrappedText() const { return m_wrappedText; }
    std::int32_t GetTextWidth() const { return m_nTextWidth; }
    std::int32_t GetTextHeight() const { return m_nTextHeight; }
    CFont*       GetFont() const { return m_pFont; }
    std::uint32_t GetBorderTexture() const { return m_nBorderTexture; }

private:
    void Layout();

    CStr                           m_text;                // "Text"
    CStr                           m_wrappedText;
    CFont*                         m_pFont = nullptr;  // borrowed: from the font list
    std::uint32_t                  m_nBorderTexture = 0;  // "Border Texture"
    std::int32_t                   m_nMaxWidth = 100;     // "Max Width"
    std::int32_t                   m_nTextWidth = 0;
    std::int32_t                   m_nTextHeight = 0;
    CUnderConstructionRenderObject m_renderObject;
};

// The colour the placeholder's box is filled with.
const CColor& GetPlaceholderFillColor();
