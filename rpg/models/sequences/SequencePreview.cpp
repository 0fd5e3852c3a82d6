/*
 * Plays one list entry as a loop: the constructor fetches the sequence once, Update moves a clock
 * counted in frames, and Draw truncates that clock to a frame index. Update wraps the clock below
 * the frame count, and Draw relies on this for its index.
 */
#include "rpg/models/sequences/SequencePreview.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/SequenceList.h"

#include <cmath>

CSequencePreview::CSequencePreview(CSequenceList* list, std::uint32_t index)
    : CResourcePreview(list, index),
      m_pSequence(list && index < list->GetCount() ? list->GetAt(index) : nullptr)
{
}

CResourcePreview* CSequencePreview::Create(CVirtualArrayBase* list, std::uint32_t index)
{
    return new CSequencePreview(static_cast<CSequenceList*>(list), index);
}

void CSequencePreview::Update(float seconds)
{
    const std::uint32_t count = m_pSequence ? m_pSequence->GetFrameCount() : 0;
    if (count == 0) return;  // nothing to loop through
    m_fTime += seconds * m_pSequence->GetFramesPerSecond();
    const auto frames = static_cast<float>(count);
    // A long pause (or a rate from data) may step many loops at once.
    if (!std::isfinite(m_fTime) || m_fTime < 0.0f) m_fTime = 0.0f;
    // The reset above comes first because fmod of an infinite time would give NaN. The fraction
    // survives the wrap: with 2 frames, 3.5 becomes 1.5.
    if (m_fTime >= frames) m_fTime = std::fmod(m_fTime, frames);
}

void CSequencePreview::Draw(CFrameInterface* destination, const POINT* at)
{
    if (!m_pSequence || !destination || !at) return;
    CFrame* frame = m_pSequence->GetFrame(static_cast<std::uint32_t>(m_fTime));
    // An entry of the sequence can hold no frame; then nothing is drawn.
    if (frame) destination->BlitAt(frame, at->x, at->y, m_pSequence->GetBlitType());
}

void CSequencePreview::GetRect(RECT* out)
{
    if (m_pSequence)
        m_pSequence->GetBounds(out);
    else
        *out = RECT{0, 0, 0, 0};
}
