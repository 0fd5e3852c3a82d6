#pragma once
// Proxy frames: frames without pixels of their own that pass every operation on to a target
// frame, possibly changing coordinates on the way, so that windows and views draw in their own
// coordinates and cannot spill outside their area.
//   CProxyFrame               forwards everything unchanged
//   CClippedProxyFrame        limits drawing to a clip rectangle (target coordinates)
//   COffsetProxyFrame         shifts coordinates: drawing point (x, y) is the target's
//                             (x - x offset, y - y offset)
//   COffsetClippedProxyFrame  both: the offset first, then the clip
// Proxies never own their targets; a target must outlive the proxies that point to it, and a
// proxy is used only once it has a target. Proxies stack: GetUnderlyingFrame answers the frame
// at the end of the chain. Drawing outside the clip rectangle is dropped; reads there answer
// false or 0. All four are reflected classes without properties, creatable by name.
// Main thread only.

#include "rpg/graphics2d/FrameInterface.h"

class CProxyFrame : public CFrameInterface {
    DECLARE_CLASS_INFO(CProxyFrame)
public:
    virtual void SetTargetFrame(CFrameInterface* frame);
    CFrameInterface* GetTargetFrame() const { return m_pTarget; }

    std::uint32_t GetMemorySize() const override;
    bool          Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    bool          GetBlitTarget(SBlitTarget* out) override;
    void          ClearRect(RECT* rect) override;
    void          Clear() override;
    void          Fill(const CColor* color) override;
    void          FillBytes(std::uint8_t value) override;
    void          FillRect(RECT* rect, const CColor* color) override;

    std::uint32_t    GetBitsPerPixel() const override;
    std::uint32_t    GetBytesPerPixel() const override;
    std::uint8_t*    GetPixels() const override;
    std::uint8_t*    GetPixelsForRect(const RECT* rect) override;
    std::uint8_t*    GetExtraPlane1() const override;
    std::uint8_t*    GetExtraPlane2() const override;
    std::uint8_t*    GetExtraPlane3() const override;
    std::uint8_t*    GetExtraPlane4() const override;
    void             GetRect(RECT* out) const override;
    CFrameInterface* GetUnderlyingFrame() override;
    std::uint32_t    GetFormatFlags() const override;
    std::uint32_t    GetHeight() const override;
    std::uint32_t    GetPitch() const override;
    std::uint32_t    GetWidthLog2() const override;
    std::uint32_t    GetHeightLog2() const override;
    std::int32_t     GetXOffset() const override;
    std::int32_t     GetYOffset() const override;
    std::uint32_t    GetWidth() const override;
    std::uint32_t*   GetRowOffsets() const override;
    std::uint32_t*   GetExtraPlaneRowOffsets1() const override;
    std::uint32_t*   GetExtraPlaneRowOffsets2() const override;
    std::uint32_t*   GetExtraPlaneRowOffsets3() const override;
    std::uint32_t*   GetExtraPlaneRowOffsets4() const override;

    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    bool          IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;

protected:
    CFrameInterface* m_pTarget = nullptr;  // borrowed
};

class CClippedProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(CClippedProxyFrame)
public:
    // The clip rectangle becomes the frame's whole rectangle.
    void SetTargetFrame(CFrameInterface* frame) override;
    // Inline: render objects set the view of every sprite slice they draw.
    void SetClipRect(const RECT* rect) { m_clip = *rect; }
    void SetTargetAndClip(CFrameInterface* frame, const RECT* rect)
    {
        m_pTarget = frame;
        m_clip    = *rect;
    }
    const RECT& GetClipRect() const { return m_clip; }

    bool          Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    bool          GetBlitTarget(SBlitTarget* out) override;
    void          ClearRect(RECT* rect) override;
    void          FillRect(RECT* rect, const CColor* color) override;
    // The clip rectangle intersected with the target's (zero size when they do not meet).
    void          GetRect(RECT* out) const override;
    std::uint32_t GetHeight() const override;
    std::uint32_t GetWidth() const override;
    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    bool          IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;

private:
    RECT m_clip = {0, 0, 0, 0};
};

class COffsetProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(COffsetProxyFrame)
public:
    void SetOffset(std::int32_t x, std::int32_t y);

    bool          Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    bool          GetBlitTarget(SBlitTarget* out) override;
    void          ClearRect(RECT* rect) override;
    void          FillRect(RECT* rect, const CColor* color) override;
    void          GetRect(RECT* out) const override;
    std::int32_t  GetXOffset() const override { return m_offsetX; }
    std::int32_t  GetYOffset() const override { return m_offsetY; }
    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    bool          IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;

private:
    std::int32_t m_offsetX = 0;
    std::int32_t m_offsetY = 0;
};

class COffsetClippedProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(COffsetClippedProxyFrame)
public:
    COffsetClippedProxyFrame();
    explicit COffsetClippedProxyFrame(CFrameInterface* target);

    // The clip rectangle is reset to the frame's whole rectangle.
    void SetTargetFrame(CFrameInterface* frame) override;
    // rect is in drawing coordinates: it is stored on the target moved by the current offset,
    // so set the offset first.
    void SetClipRect(const RECT* rect);
    void SetOffset(std::int32_t x, std::int32_t y);

    bool          Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    bool          GetBlitTarget(SBlitTarget* out) override;
    void          ClearRect(RECT* rect) override;
    void          FillRect(RECT* rect, const CColor* color) override;
    void          GetRect(RECT* out) const override;
    std::uint32_t GetHeight() const override;
    std::uint32_t GetWidth() const override;
    std::int32_t  GetXOffset() const override;
    std::int32_t  GetYOffset() const override;
    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    bool          IsPixelSet(std::int32_t x, std::int32_t y) const override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;

private:
    // The clip in target coordinates: the clip rectangle intersected with the target's.
    RECT GetTargetClip() const;
    // A drawing point moved to target coordinates; false when it lies outside the clip.
    bool ToTarget(std::int32_t* x, std::int32_t* y) const;
    // A drawing rectangle moved to target coordinates and clipped; false when nothing is left.
    bool ToTargetRect(const RECT* rect, RECT* out) const;

    COffsetProxyFrame  m_offset;   // holds the offset
    CClippedProxyFrame m_clipped;  // holds the clip rectangle, in target coordinates
};
