#include "rpg/windows/views/SequenceWindow.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/models/sequences/Sequence.h"
#include "rpg/models/sequences/SequenceList.h"

#include <algorithm>
#include <cmath>

CJSequenceWindow::CJSequenceWindow(CJWindow* parent, const char* sequenceName, CNamedResourceList<CSequence>* list)
    : CJWindow(parent, "~CJSequenceWindow")
{
    CSequence* sequence = nullptr;
    if (sequenceName) {
        CStr caption;
        caption.Format("!DEBUG! %s", sequenceName);
        SetCaption(caption.GetCString());
        CNamedResourceList<CSequence>& from = list ? *list : GetSequenceList();
        const std::uint32_t index = from.FindIndexByName(sequenceName, 0);
        if (index != kNoIndex) sequence = from.GetAt(index);
    }
    Start(sequence);
}

CJSequenceWindow::CJSequenceWindow(CJWindow* parent, CSequence* sequence, const char* name)
    : CJWindow(parent, name ? name : "~CJSequenceWindow")
{
    Start(sequence);
}

void CJSequenceWindow::Start(CSequence* sequence)
{
    m_pSequence = sequence;
    SetEnabled(false);
    if (!sequence) return;
    m_fFrameRate = sequence->GetFramesPerSecond();
    // Frames stand at their own offsets from the window's corner (a layered full-screen scene
    // keeps each part's place that way); frames reaching left of or above the corner (a centred
    // hot spot) move in, so the window holds every frame whole.
    RECT bounds{};
    sequence->GetBounds(&bounds);
    m_drawOffset = {-std::min<LONG>(bounds.left, 0), -std::min<LONG>(bounds.top, 0)};
    SetSize(std::max<LONG>(bounds.right, 0) + m_drawOffset.x, std::max<LONG>(bounds.bottom, 0) + m_drawOffset.y);
}

std::int32_t CJSequenceWindow::GetFrameIndex() const { return static_cast<std::int32_t>(std::lround(m_fPosition)); }

void CJSequenceWindow::Update(float elapsed)
{
    const std::uint32_t count = m_pSequence ? m_pSequence->GetFrameCount() : 0;
    if (count == 0) {  // nothing to loop over: the position stays at 0
        m_fPosition = 0.0f;
        return;
    }
    m_fPosition += elapsed * m_fFrameRate;
    if (!std::isfinite(m_fPosition)) m_fPosition = 0.0f;
    if (GetFrameIndex() >= static_cast<std::int32_t>(count))
        m_fPosition = std::fmod(m_fPosition, static_cast<float>(count));
    while (GetFrameIndex() >= static_cast<std::int32_t>(count)) m_fPosition -= static_cast<float>(count);
}

void CJSequenceWindow::Draw(COffsetClippedProxyFrame& frame)
{
    if (!m_pSequence) return;
    const std::int32_t index = GetFrameIndex();
    CFrame* picture = index >= 0 ? m_pSequence->GetFrame(static_cast<std::uint32_t>(index)) : nullptr;
    if (!picture) return;
    frame.BlitAt(picture, m_drawOffset.x, m_drawOffset.y, m_pSequence->GetBlitType());
}

bool CJSequenceWindow::OnHover(POINT point)
{
    if (m_hoverText.IsEmpty()) return CJWindow::OnHover(point);
    ShowHoverText(true, m_hoverText.GetCString(), -1, -1);  // at the pointer, below its cursor
    return true;
}
