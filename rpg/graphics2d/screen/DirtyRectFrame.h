#pragma once
// CDirtyRectFrame: the game's back-buffer frame of screen size. Drawing into it records, in grids
// of 32 x 32 cells, where pixels changed; presenting copies only those cells onto the screen.
//
// The screen shows one to three buffers in turn, so the frame keeps per screen buffer a
// "changed" grid (what that buffer still lacks) and a "shown" grid (what was copied into it at
// its last present), and the effective brightness it was last presented with (a change repaints
// the buffer whole). A separate erase grid collects what was drawn since the last erase, so that
// Clear restores exactly those areas to the clear colour.
//
// The tracking mode says which grids drawing adds to: 0 the current changed grid and the erase
// grid; 2 blits draw only inside dirty cells of the erase grid and add nowhere; 3 blits add to
// every changed grid (they reach every buffer); 4 blits add to the erase grid only. Drawing other
// than blits always adds as in mode 0.
//
// Cycle per drawn frame: draw; lock the screen, PresentTo(screen, "Normal"), unlock; Flip; when
// that succeeded, AdvanceBuffer. A refused present leaves the buffer current, so its changes are
// presented again with the next. Reflected class "CDirtyRectFrame". Main thread only.

#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/screen/DirtyCellGrid.h"

#include <cstdint>
#include <vector>

class CDirtyRectFrame : public CFrame {
    DECLARE_CLASS_INFO(CDirtyRectFrame)
public:
    // The tracking modes (above).
    static constexpr std::uint32_t kTrackNormal = 0;
    static constexpr std::uint32_t kTrackInDirtyCellsOnly = 2;
    static constexpr std::uint32_t kTrackEveryBuffer = 3;
    static constexpr std::uint32_t kTrackEraseOnly = 4;

    CDirtyRectFrame();

    // A frame of the size and depth with every grid sized to it and everything dirty.
    void Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel);
    // New, clean grids for count screen buffers; the current buffer becomes 0.
    void SetBufferCount(std::uint32_t count);
    void SetDirtyTrackingMode(std::uint32_t mode) { m_TrackingMode = mode; }
    // Copies onto target what its current buffer lacks (with the blit type), then leaves a check
    // pixel at (0, 0) by which a later present finds a buffer that was lost or overwritten.
    void PresentTo(CFrameInterface* target, CBlitType* blitType);
    void AdvanceBuffer();
    void SetAllDirty();
    void ResetEraseGrid() { m_EraseGrid.ClearAll(); }
    // Marks rect in every changed grid and the erase grid without drawing.
    void AddDirtyRectEverywhere(const RECT* rect);

    std::uint32_t         GetCurrentBuffer() const { return m_CurrentBuffer; }
    std::uint32_t         GetBufferCount() const { return m_BufferCount; }
    std::uint32_t         GetDirtyTrackingMode() const { return m_TrackingMode; }
    const CDirtyCellGrid& GetChangedGrid(std::uint32_t buffer) const { return m_ChangedGrids[buffer]; }
    const CDirtyCellGrid& GetShownGrid(std::uint32_t buffer) const { return m_ShownGrids[buffer]; }
    const CDirtyCellGrid& GetEraseGrid() const { return m_EraseGrid; }
    float                 GetPresentedBrightness(std::uint32_t buffer) const { return m_PresentedBrightness[buffer]; }

    // CFrameInterface and CFrame, recording what they change.
    void          ClearRect(RECT* rect) override;
    void          Clear() override;   // erases what the erase grid holds
    void          Fill(const CColor* color) override;
    void          FillRect(RECT* rect, const CColor* color) override;
    std::uint8_t* GetPixelsForRect(const RECT* rect) override;
    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;
    void          BlitPixels(const CFrameInterface* source, const RECT* sourceRect, const RECT* destRect,
                             CBlitType* blitType) override;

private:
    CDirtyCellGrid& CurrentChanged() { return m_ChangedGrids[m_CurrentBuffer]; }
    // Adds a rectangle in pixel coordinates to the current changed grid and the erase grid.
    void AddDrawn(const RECT& rect);
    void EraseDirtyCells();
    void BlitPixelsInDirtyCells(const CFrameInterface* source, const RECT* sourceRect, const RECT* destRect,
                                CBlitType* blitType);
    void SizeGrids();

    CColor                      m_ClearColor{0, 0, 0, 255};
    std::uint32_t               m_CurrentBuffer = 0;
    std::uint32_t               m_BufferCount = 0;
    std::vector<CDirtyCellGrid> m_ChangedGrids;
    std::vector<CDirtyCellGrid> m_ShownGrids;
    std::vector<float>          m_PresentedBrightness;
    CDirtyCellGrid              m_EraseGrid;
    CDirtyCellGrid              m_ScratchGrid;
    std::uint32_t               m_TrackingMode = kTrackNormal;
};

// Switches a back buffer to a tracking mode for the life of the object, then back to normal;
// nothing for a null buffer.
class CScopedDirtyTracking {
public:
    CScopedDirtyTracking(CDirtyRectFrame* buffer, std::uint32_t mode) : m_pBuffer(buffer)
    {
        if (m_pBuffer) m_pBuffer->SetDirtyTrackingMode(mode);
    }
    ~CScopedDirtyTracking()
    {
        if (m_pBuffer) m_pBuffer->SetDirtyTrackingMode(CDirtyRectFrame::kTrackNormal);
    }
    CScopedDirtyTracking(const CScopedDirtyTracking&) = delete;
    CScopedDirtyTracking& operator=(const CScopedDirtyTracking&) = delete;

private:
    CDirtyRectFrame* m_pBuffer;
};
