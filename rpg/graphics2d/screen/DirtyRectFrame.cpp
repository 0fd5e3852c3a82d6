/*
 * Notes in the grids where the back buffer was drawn, so that presenting and erasing need not
 * touch the whole frame. The drawing functions turn their rectangle into pixel coordinates, record
 * it and pass the work to CFrame. PresentTo copies the recorded cells together with those of the
 * buffer's previous present, then empties the current changed grid; AdvanceBuffer moves on to the
 * next buffer's grids. Clear repaints what the erase grid holds and empties it.
 */
#include "rpg/graphics2d/screen/DirtyRectFrame.h"

#include "rpg/graphics2d/screen/ScreenFrame.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CDirtyRectFrame, CFrame, 0.0f)
void CDirtyRectFrame::RegisterProperties(CClassInfo&) {}

// Three fits the longest flip chain CScreenFrame asks for, one front and two back buffers. With a
// shorter chain the count has to follow, or the current grids would describe another buffer than
// the one drawn to.
CDirtyRectFrame::CDirtyRectFrame() { SetBufferCount(3); }

void CDirtyRectFrame::Create(std::uint32_t width, std::uint32_t height, std::uint32_t bitsPerPixel)
{
    // SizeGrids reads the frame's size and leaves the cells clean, so marking everything comes
    // last.
    CFrame::Create(width, height, bitsPerPixel);
    SizeGrids();
    SetAllDirty();
}

void CDirtyRectFrame::SizeGrids()
{
    for (auto* grids : {&m_ChangedGrids, &m_ShownGrids})
        for (CDirtyCellGrid& grid : *grids)
            grid.SetSize(m_width, m_height);
    m_EraseGrid.SetSize(m_width, m_height);
    m_ScratchGrid.SetSize(m_width, m_height);
}

void CDirtyRectFrame::SetBufferCount(std::uint32_t count)
{
    m_BufferCount = count;
    m_CurrentBuffer = 0;
    m_ChangedGrids.assign(count, CDirtyCellGrid{});
    m_ShownGrids.assign(count, CDirtyCellGrid{});
    m_PresentedBrightness.assign(count, 1.0f);
    SizeGrids();
}

void CDirtyRectFrame::AdvanceBuffer() { m_CurrentBuffer = m_CurrentBuffer + 1 >= m_BufferCount ? 0 : m_CurrentBuffer + 1; }

void CDirtyRectFrame::SetAllDirty()
{
    for (CDirtyCellGrid& grid : m_ChangedGrids)
        grid.SetAllDirty();
    m_EraseGrid.SetAllDirty();
}

void CDirtyRectFrame::AddDirtyRectEverywhere(const RECT* rect)
{
    for (CDirtyCellGrid& grid : m_ChangedGrids)
        grid.AddDirtyRect(rect);
    m_EraseGrid.AddDirtyRect(rect);
}

void CDirtyRectFrame::AddDrawn(const RECT& rect)
{
    // The other buffers' changed grids hear nothing of this. What is drawn once and left standing
    // has to reach them another way, such as AddDirtyRectEverywhere.
    CurrentChanged().AddDirtyRect(&rect);
    m_EraseGrid.AddDirtyRect(&rect);
}

// ---- presenting ---------------------------------------------------------------------------------

void CDirtyRectFrame::PresentTo(CFrameInterface* target, CBlitType* blitType)
{
    if (m_BufferCount == 0)
        return;
    // At 16 bits CScreenFrame works the brightness into the pixels as it blits, so cells left
    // alone would keep the old level. The level is kept per buffer because each needs its own full
    // repaint when its turn comes.
    if (target == &CScreenFrame::GetInstance()) {
        const float brightness = CScreenFrame::GetInstance().GetEffectiveBrightness();
        if (brightness != m_PresentedBrightness[m_CurrentBuffer]) {
            CurrentChanged().SetAllDirty();
            m_PresentedBrightness[m_CurrentBuffer] = brightness;
        }
    }
    CColor check;
    target->GetPixelColor(0, 0, &check);
    if (check.GetPacked() == 0)
        CurrentChanged().SetAllDirty();

    m_ScratchGrid.CopyFrom(CurrentChanged());
    // What was drawn for the previous present and erased since may be missing from the changed
    // grid. Copying the shown cells again wipes it off this buffer.
    m_ScratchGrid.MergeFrom(m_ShownGrids[m_CurrentBuffer]);
    const auto width = static_cast<LONG>(target->GetWidth());
    const auto height = static_cast<LONG>(target->GetHeight());
    m_ScratchGrid.ForEachRun([&](RECT run) {
        run.right = std::min(run.right, width);
        run.bottom = std::min(run.bottom, height);
        if (run.right <= run.left || run.bottom <= run.top)
            return;
        RECT source = run, dest = run;
        target->Blit(this, &source, &dest, blitType);
    });
    // Takes the changed cells and not the merged set: a cell drawn once and then left alone is
    // copied at two presents and then dropped, instead of at each later one.
    m_ShownGrids[m_CurrentBuffer].CopyFrom(CurrentChanged());
    CurrentChanged().ClearAll();

    // Never black, so that a later present reads 0 only from a buffer that lost its content.
    const CColor checkPixel(8, 8, 8, 255);
    target->SetPixel(0, 0, &checkPixel);
}

// ---- erasing ------------------------------------------------------------------------------------

void CDirtyRectFrame::EraseDirtyCells()
{
    m_EraseGrid.ForEachRun([&](RECT run) {
        // Runs are in pixels while CFrame::FillRect takes drawing coordinates: with m_offsetX 10,
        // a run from 32 to 64 is filled as 42 to 74.
        run.left += m_offsetX;
        run.right += m_offsetX;
        run.top += m_offsetY;
        run.bottom += m_offsetY;
        // Naming CFrame passes by this class's FillRect, which would add to the very grid being
        // walked.
        CFrame::FillRect(&run, &m_ClearColor);
    });
    m_EraseGrid.ClearAll();
}

void CDirtyRectFrame::BlitPixelsInDirtyCells(const CFrameInterface* source, const RECT* sourceRect,
                                             const RECT* destRect, CBlitType* blitType)
{
    const std::uint32_t xShift = m_EraseGrid.GetCellWidthLog2();
    const std::uint32_t yShift = m_EraseGrid.GetCellHeightLog2();
    // The right edge is exclusive, so lastColumn may lie one past the last cell touched; its run
    // then clips to nothing. As the join limit it keeps that column out of longer runs: a
    // destination from 40 to 100 spans columns 1 to 3, where 1 and 2 can join and 3 comes
    // separately. The casts need coordinates of 0 or more.
    const auto lastColumn = static_cast<std::uint32_t>(destRect->right) >> xShift;
    const auto lastRow = static_cast<std::uint32_t>(destRect->bottom) >> yShift;
    m_EraseGrid.ForEachRunIn(static_cast<std::uint32_t>(destRect->left) >> xShift, lastColumn + 1,
                             static_cast<std::uint32_t>(destRect->top) >> yShift, lastRow + 1, lastColumn,
                             [&](const RECT& run) {
                                 RECT src = *sourceRect, dst = *destRect;
                                 if (ClipBlitRects(&run, &src, &dst))
                                     CFrame::BlitPixels(source, &src, &dst, blitType);
                             });
}

// ---- drawing that records -----------------------------------------------------------------------
// Grids hold pixel coordinates; drawing operations take drawing coordinates.

namespace {

RECT ToPixels(const RECT& rect, std::int32_t offsetX, std::int32_t offsetY)
{
    return RECT{rect.left - offsetX, rect.top - offsetY, rect.right - offsetX, rect.bottom - offsetY};
}

}  // namespace

void CDirtyRectFrame::ClearRect(RECT* rect)
{
    AddDrawn(ToPixels(*rect, m_offsetX, m_offsetY));
    CFrame::ClearRect(rect);
}

void CDirtyRectFrame::Clear() { EraseDirtyCells(); }

void CDirtyRectFrame::Fill(const CColor* color)
{
    CurrentChanged().SetAllDirty();
    m_EraseGrid.SetAllDirty();
    CFrame::Fill(color);
}

void CDirtyRectFrame::FillRect(RECT* rect, const CColor* color)
{
    AddDrawn(ToPixels(*rect, m_offsetX, m_offsetY));
    CFrame::FillRect(rect, color);
}

std::uint8_t* CDirtyRectFrame::GetPixelsForRect(const RECT* rect)
{
    const RECT pixels = ToPixels(*rect, m_offsetX, m_offsetY);
    // The caller writes through the returned pointer unseen, so the whole rectangle counts as
    // changed beforehand.
    switch (m_TrackingMode) {
    case kTrackNormal: AddDrawn(pixels); break;
    case kTrackEveryBuffer:
        for (CDirtyCellGrid& grid : m_ChangedGrids)
            grid.AddDirtyRect(&pixels);
        break;
    case kTrackEraseOnly: m_EraseGrid.AddDirtyRect(&pixels); break;
    default: break;
    }
    return CFrame::GetPixelsForRect(rect);
}

void CDirtyRectFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color)
{
    const RECT rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    AddDrawn(ToPixels(rect, m_offsetX, m_offsetY));
    CFrame::DrawLine(x1, y1, x2, y2, color);
}

void CDirtyRectFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    // The extra pixel on each side covers either way of rounding: x from 2.3 to 7.6 gives 1 to 10,
    // right exclusive.
    const RECT rect{static_cast<LONG>(std::floor(std::min(x1, x2))) - 1, static_cast<LONG>(std::floor(std::min(y1, y2))) - 1,
                    static_cast<LONG>(std::ceil(std::max(x1, x2) + 1)) + 1,
                    static_cast<LONG>(std::ceil(std::max(y1, y2) + 1)) + 1};
    AddDrawn(ToPixels(rect, m_offsetX, m_offsetY));
    CFrame::DrawLineFloat(x1, y1, x2, y2, color);
}

void CDirtyRectFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    AddDrawn(ToPixels(RECT{x, y, x + 1, y + 1}, m_offsetX, m_offsetY));
    CFrame::SetPixel(x, y, color);
}

void CDirtyRectFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    AddDrawn(ToPixels(*rect, m_offsetX, m_offsetY));
    CFrame::RemapRect(rect, remap);
}

// The rectangles arrive clipped and in pixel coordinates.
void CDirtyRectFrame::BlitPixels(const CFrameInterface* source, const RECT* sourceRect, const RECT* destRect,
                                 CBlitType* blitType)
{
    if (m_TrackingMode == kTrackInDirtyCellsOnly)
        BlitPixelsInDirtyCells(source, sourceRect, destRect, blitType);
    else
        CFrame::BlitPixels(source, sourceRect, destRect, blitType);
    if (m_TrackingMode == kTrackNormal) {
        // destRect is in pixels already, so no offset is taken off here.
        AddDrawn(*destRect);
    } else if (m_TrackingMode == kTrackEveryBuffer) {
        for (CDirtyCellGrid& grid : m_ChangedGrids)
            grid.AddDirtyRect(destRect);
    }
}
