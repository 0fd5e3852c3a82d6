/*
 * Turns the pointer's input fields and cursor sequence into a drawn, animated pointer, and picks
 * between the system arrow and no system cursor. Advance moves a fractional frame position, which
 * Draw and GetCursorRect floor to a frame index. The setters of the visible, system cursor and
 * inactive flags finish in ApplyCursorVisibility, so the rule for the arrow stands in one place.
 * The initializer below connects the single instance to the shell during static initialization.
 */
#include "rpg/windows/MousePointer.h"

#include "rpg/core/shell/GameServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/windows/SystemCursor.h"


#include <cmath>

namespace {

void ShowArrow(bool arrow)
{
    if (arrow)
        ShowSystemArrowCursor();
    else
        HideSystemCursor();
}

// Hands the shell and the game object the pointer's fields and operations.
const bool g_registered = [] {
    CMousePointer& pointer = CMousePointer::GetInstance();
    SGameServices& shell = GetGameServices();
    shell.pointerInput = &pointer;
    shell.chooseCursor = [] { CMousePointer::GetInstance().ApplyCursorVisibility(); };
    shell.setPointerAppInactive = [](bool inactive) {
        if (inactive)
            CMousePointer::GetInstance().SetAppInactive();
        else
            CMousePointer::GetInstance().ClearAppInactive();
    };
    return true;
}();

} // namespace

CMousePointer& CMousePointer::GetInstance()
{
    static CMousePointer pointer;
    return pointer;
}

void CMousePointer::SetPosition(std::int32_t x, std::int32_t y)
{
    m_nX = x;
    m_nY = y;
    MoveSystemCursor(x, y);
}

bool CMousePointer::TakeDoubleClick(std::uint32_t bit)
{
    // The held bit goes with the double click, so a caller that finds no taker must set it again,
    // as the screen window's Update does.
    if (!(m_nDoubleClicks & bit)) return false;
    m_nDoubleClicks &= ~bit;
    m_nButtons &= ~bit;
    return true;
}

std::int32_t CMousePointer::TakeWheelSteps()
{
    // The cast drops the fraction: 2.7 answers 2 and leaves 0.7, while -1.5 answers -1 and leaves
    // -0.5, so slow wheel movement adds up across calls.
    const auto steps = static_cast<std::int32_t>(m_Wheel);
    m_Wheel -= static_cast<float>(steps);
    return steps;
}

std::uint32_t CMousePointer::FrameCount() const { return m_pCursorSequence ? m_pCursorSequence->GetFrameCount() : 0; }

CSequence* CMousePointer::SetCursorSequence(CSequence* sequence, bool looping, bool reversed)
{
    CSequence* previous = m_pCursorSequence;
    m_pCursorSequence = sequence;
    m_bLooping  = looping;
    m_bReversed = reversed;
    const auto count = static_cast<float>(FrameCount());
    // A reversed sequence starts on its last frame. A forward one keeps the present position if it
    // fits: 5.5 stays in a sequence of 8 frames but becomes 0 in one of 4.
    if (reversed)
        m_framePosition = count - 1.0f;
    else if (m_framePosition >= count)
        m_framePosition = 0.0f;
    return previous;
}

void CMousePointer::RestartSequence()
{
    m_framePosition = m_bReversed ? static_cast<float>(FrameCount()) - 1.0f : 0.0f;
}

void CMousePointer::Advance(float elapsed)
{
    const std::uint32_t frames = FrameCount();
    // Nothing can animate with one frame or none. This return also covers a null sequence, whose
    // count is 0, before the pointer is used below.
    if (frames <= 1) {
        m_bFinished = true;
        return;
    }
    const auto count = static_cast<float>(frames);
    // The rate comes from the sequence's file: one that is no finite number moves nothing, and
    // a negative one plays the other way, so the position is kept inside the frames whichever
    // end it passes before it becomes a frame index.
    const float step = m_pCursorSequence->GetFramesPerSecond() * elapsed;
    if (!std::isfinite(step)) return;
    m_framePosition += m_bReversed ? -step : step;
    if (m_framePosition >= count || m_framePosition < 0.0f) {
        m_bFinished = true;
        const bool pastLast = m_framePosition >= count;
        // Looping wraps to the opposite end and other playback stays at the end it passed. With 4
        // frames, 4.2 becomes 0 when looping and 3 when not; -0.2 becomes 3 or 0.
        m_framePosition = pastLast == m_bLooping ? 0.0f : count - 1.0f;
    }
}

void CMousePointer::Draw(CFrameInterface& frame)
{
    if (!m_pCursorSequence || !m_bVisible) return;
    if (m_pDragImage) {
        // The normal blit type is shared with other drawing, so its opacity is put back after this
        // blit. The drag image goes first to lie under the cursor.
        CNormalBlitType* normal = GetNormalBlitType();
        const float saved = normal->GetOpacity();
        normal->SetOpacity(m_dragOpacity);
        frame.BlitAt(m_pDragImage, m_nX, m_nY, normal);
        normal->SetOpacity(saved);
    }
    if (CFrame* image = m_pCursorSequence->GetFrame(static_cast<std::uint32_t>(std::floor(m_framePosition))))
        frame.BlitAt(image, m_nX, m_nY, m_pCursorSequence->GetBlitType());
}

bool CMousePointer::GetCursorRect(RECT* out) const
{
    if (!m_pCursorSequence || !m_bVisible) return false;
    CFrame* image = m_pCursorSequence->GetFrame(static_cast<std::uint32_t>(std::floor(m_framePosition)));
    if (!image) return false;
    RECT rect;
    image->GetRect(&rect);
    *out = {rect.left + m_nX, rect.top + m_nY, rect.right + m_nX, rect.bottom + m_nY};
    return true;
}

void CMousePointer::SetDragImage(CFrame* image, float opacity)
{
    m_pDragImage  = image;
    m_dragOpacity = opacity;
}

void CMousePointer::UseSystemCursor()
{
    m_bSystemCursor = true;
    ApplyCursorVisibility();
}

bool CMousePointer::Show()
{
    const bool was = m_bVisible;
    m_bVisible = true;
    ApplyCursorVisibility();
    return was;
}

bool CMousePointer::Hide()
{
    const bool was = m_bVisible;
    m_bVisible = false;
    ApplyCursorVisibility();
    return was;
}

bool CMousePointer::SetVisible(bool visible)
{
    const bool was = m_bVisible;
    // An unchanged flag leaves the system cursor alone, whereas Show and Hide apply it again each
    // time.
    if (was != visible) {
        m_bVisible = visible;
        ApplyCursorVisibility();
    }
    return was;
}

void CMousePointer::ApplyCursorVisibility()
{
    if (m_bVisible)
        ShowArrow(m_bSystemCursor || m_bAppInactive || m_pCursorSequence == nullptr);
    else
        ShowArrow(m_bSystemCursor || m_bAppInactive);
}

void CMousePointer::SetAppInactive()
{
    m_bAppInactive = true;
    ApplyCursorVisibility();
}

void CMousePointer::ClearAppInactive()
{
    m_bAppInactive = false;
    ApplyCursorVisibility();
}
