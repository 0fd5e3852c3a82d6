/*
 * Builds, edits and runs a singly linked chain of load steps hung on a head object. AddStep has
 * MakeFrameFilterStep build a step and InsertStep place it by kind, so the order of the calls does
 * not set the order of processing. Run passes one frame down the chain, and a step works on what
 * the earlier ones left. The lock is tested where steps are added or removed; DeleteSteps, and
 * with it the destructor, ignores it.
 */
#include "rpg/graphics2d/loading/FrameFilter.h"

#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/loading/ConvertDepthFrameFilter.h"

CFrameFilter::CFrameFilter(std::int32_t kind) : m_kind(kind) {}

CFrameFilter::~CFrameFilter()
{
    DeleteSteps();
}

CFrameFilter* CFrameFilter::Clone() const
{
    return new CFrameFilter(FrameFilterHead);
}

bool CFrameFilter::Apply(CFrameInterface*, const RECT*) const
{
    return true;
}

bool CFrameFilter::AddStep(std::int32_t kind)
{
    // This lookup uses the requested kind. A request for 12 yields a step that carries kind 11, so
    // its duplicate gets past here and is caught by InsertStep, which looks for the step's own
    // kind.
    if (IsLocked() || kind < FrameFilterCenter || kind > FrameFilterConvertDepthDither || FindStep(kind) != nullptr)
        return false;
    const std::uint32_t chainTarget = GetTargetBitsPerPixel();
    CFrameFilter*       step        = MakeFrameFilterStep(kind, chainTarget);
    if (step == nullptr)
        return false;
    // Luminance taken as alpha leaves premultiplied colours behind, except on the palette screen.
    if (kind == FrameFilterLuminanceToAlpha && chainTarget != 8)
        AddStep(FrameFilterUnpremultiply);
    if (!InsertStep(step)) {
        delete step;
        return false;
    }
    return true;
}

bool CFrameFilter::InsertStep(CFrameFilter* step)
{
    if (step == nullptr || IsLocked() || FindStep(step->m_kind) != nullptr)
        return false;
    CFrameFilter* previous = this;
    while (previous->m_pNext != nullptr && previous->m_pNext->m_kind <= step->m_kind)
        previous = previous->m_pNext;
    step->m_pNext     = previous->m_pNext;
    previous->m_pNext = step;
    return true;
}

bool CFrameFilter::RemoveStep(std::int32_t kind)
{
    if (IsLocked())
        return false;
    for (CFrameFilter* previous = this; previous->m_pNext != nullptr; previous = previous->m_pNext) {
        CFrameFilter* step = previous->m_pNext;
        if (step->m_kind == kind) {
            previous->m_pNext = step->m_pNext;
            step->m_pNext     = nullptr;  // delete this step only
            delete step;
            return true;
        }
    }
    return false;
}

CFrameFilter* CFrameFilter::FindStep(std::int32_t kind) const
{
    for (CFrameFilter* step = m_pNext; step != nullptr; step = step->m_pNext)
        if (step->m_kind == kind)
            return step;
    return nullptr;
}

void CFrameFilter::CopyStepsTo(CFrameFilter* dest) const
{
    for (const CFrameFilter* step = m_pNext; step != nullptr; step = step->m_pNext) {
        CFrameFilter* clone = step->Clone();
        if (!dest->InsertStep(clone))
            delete clone;
    }
}

void CFrameFilter::DeleteSteps()
{
    // One at a time, so a long chain does not recurse through its destructors.
    CFrameFilter* step = m_pNext;
    m_pNext            = nullptr;
    while (step != nullptr) {
        CFrameFilter* next = step->m_pNext;
        // Without this cut the step's destructor would delete next too, and the loop would go on
        // with a dead pointer.
        step->m_pNext      = nullptr;
        delete step;
        step = next;
    }
}

std::uint32_t CFrameFilter::GetBitsPerPixel() const
{
    return m_targetDepth > 0 ? static_cast<std::uint32_t>(m_targetDepth) : GetScreenBitsPerPixel();
}

std::uint32_t CFrameFilter::GetTargetBitsPerPixel() const
{
    // The cast relies on kind 11 being carried by CConvertDepthFrameFilter objects alone. The
    // search starts after this object, so a step finds only a later conversion and otherwise falls
    // back on its own depth, not the head's.
    if (const auto* conversion = static_cast<const CConvertDepthFrameFilter*>(FindStep(FrameFilterConvertDepth)))
        return conversion->GetTargetBits();
    return GetBitsPerPixel();
}

bool CFrameFilter::Run(CFrameInterface* frame) const
{
    const RECT context = {0, 0, static_cast<LONG>(frame->GetWidth()), static_cast<LONG>(frame->GetHeight())};
    bool       result  = true;
    // Apply stands to the left of &&, so a step still runs after an earlier failure; swapped, the
    // first failure would skip the rest.
    for (const CFrameFilter* step = this; step != nullptr; step = step->m_pNext)
        result = step->Apply(frame, &context) && result;
    return result;
}

bool RunFrameFilter(const CFrameFilter* chain, CFrameInterface* frame)
{
    return chain == nullptr || chain->Run(frame);
}
