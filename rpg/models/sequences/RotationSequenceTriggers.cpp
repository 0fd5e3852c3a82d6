// Firing the per-frame triggers of a rotation sequence as its owner's frame position moves, and
// cutting frames into vertical strips for depth sorting.

#include "rpg/models/sequences/RotationSequence.h"

#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/VerticalCut.h"
#include "rpg/script/Action.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPartMap.h"

#include <algorithm>
#include <cmath>

namespace {

bool g_cuttingDisabled = false;

CEntityAnimated* AsAnimated(CLayerPart* part)
{
    return part != nullptr && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                                     : nullptr;
}

// A frame position's whole frame; positions from data far outside any cycle count as -1.
std::int64_t WholeFrame(float position)
{
    const float floor = std::floor(position);
    return floor >= -1e9f && floor <= 1e9f ? static_cast<std::int64_t>(floor) : -1;
}

}  // namespace

void SetVerticalCuttingDisabled(bool disabled) { g_cuttingDisabled = disabled; }

bool CRotationSequence::FindTrigger(std::uint32_t frame, bool forward) const
{
    // An index past the slots counts as no trigger, which also covers positions still outside the
    // rotation after one wrap.
    if (frame >= m_nTriggers)
        return false;
    const CAnimationTrigger& trigger = m_pTriggers[frame];
    return trigger.GetAction() != nullptr && (forward ? trigger.FiresForward() : trigger.FiresReverse());
}

void CRotationSequence::FireOne(std::uint32_t frame, bool forward, CLayerPart* entity)
{
    if (!FindTrigger(frame, forward))
        return;
    m_pTriggers[frame].GetAction()->Execute(entity != nullptr ? GetLayerPartMap(entity) : nullptr, entity, nullptr, entity);
}

void CRotationSequence::FireTriggersForward(float previous, float current, CLayerPart* entity)
{
    if (!IsGameHost())
        return;
    RebuildTriggersIfNeeded();
    const std::int64_t a        = WholeFrame(previous);
    const std::int64_t b        = WholeFrame(current);
    CEntityAnimated*   animated = AsAnimated(entity);
    // While the entity's frame is held, only the slot of the frame at `previous` is tried and the
    // loop below is not entered.
    if (animated != nullptr && animated->IsFrameHeld()) {
        if (a >= 0 && a < m_nTriggers)
            FireOne(static_cast<std::uint32_t>(a), true, entity);
        return;
    }
    const float        remembered  = animated != nullptr ? animated->GetCurFrame() : 0.0f;
    const std::int64_t perRotation = m_nFramesPerRotation;
    // The frame of `previous` is left out and that of `current` included: 2.8 to 5.1 visits 3, 4
    // and 5, and 2.3 to 2.8 visits nothing. A start at -1 brings in frame 0.
    for (std::int64_t k = a + 1; k <= b; ++k) {
        // Tested on each pass because an action that has just run may have held the frame, and the
        // frames after it must then not fire.
        if (animated != nullptr && animated->IsFrameHeld())
            break;
        // `current` may run past the cycle's end: with 8 frames, 6.5 to 9.2 visits 7, 8 and 9,
        // which stand for frames 7, 0 and 1.
        const std::int64_t wrapped = k >= perRotation ? k - perRotation : k;
        if (wrapped < 0 || !FindTrigger(static_cast<std::uint32_t>(wrapped), true))
            continue;
        // The action runs with the entity on the trigger's own frame, not on the end position. The
        // remembered position is put back after the loop, also when it breaks off early.
        if (animated != nullptr)
            animated->SetCurFrame(static_cast<float>(wrapped));
        FireOne(static_cast<std::uint32_t>(wrapped), true, entity);
    }
    if (animated != nullptr)
        animated->SetCurFrame(remembered);
}

void CRotationSequence::FireTriggersBackward(float previous, float current, CLayerPart* entity)
{
    if (!IsGameHost())
        return;
    RebuildTriggersIfNeeded();
    const std::int64_t a        = WholeFrame(previous);
    const std::int64_t b        = WholeFrame(current);
    CEntityAnimated*   animated = AsAnimated(entity);
    if (animated != nullptr && animated->IsFrameHeld()) {
        if (b >= 0 && b < m_nTriggers)
            FireOne(static_cast<std::uint32_t>(b), true, entity);
        return;
    }
    const float        remembered  = animated != nullptr ? animated->GetCurFrame() : 0.0f;
    const std::int64_t perRotation = m_nFramesPerRotation;
    // Here too the frame of `previous` is left out and that of `current` included, so 5.1 back to
    // 2.8 covers 2, 3 and 4.
    for (std::int64_t k = b; k <= a - 1; ++k) {
        if (animated != nullptr && animated->IsFrameHeld())
            break;
        const std::int64_t wrapped = k >= perRotation ? k - perRotation : k;
        if (wrapped < 0 || !FindTrigger(static_cast<std::uint32_t>(wrapped), false))
            continue;
        if (animated != nullptr)
            animated->SetCurFrame(static_cast<float>(wrapped));
        FireOne(static_cast<std::uint32_t>(wrapped), false, entity);
    }
    if (animated != nullptr)
        animated->SetCurFrame(remembered);
}

void CRotationSequence::FireTriggers(float rate, float previous, float current, CLayerPart* entity)
{
    // Only the sign of the rate counts. A rate of 0 goes to the backward method, where equal
    // positions leave the loop with nothing to visit.
    if (rate > 0.0f)
        FireTriggersForward(previous, current, entity);
    else
        FireTriggersBackward(previous, current, entity);
}

// ---- vertical strips -------------------------------------------------------------------------

void CRotationSequence::AddCuttingLine(std::int32_t offset, std::int32_t stripSortingYOffset)
{
    auto* property = static_cast<CObjectArrayProperty*>(GetStaticClassInfo()->FindProperty("Cutting Lines"));
    // Resizing through the property updates m_nCuts and m_pCuts together, so the new line is at
    // m_nCuts - 1. Lines are not sorted, and GetStripRect pairs neighbours, so add them from left
    // to right.
    property->Resize(this, m_nCuts + 1);
    m_pCuts[m_nCuts - 1].m_nCutOffset           = offset;
    m_pCuts[m_nCuts - 1].m_nStripSortingYOffset = stripSortingYOffset;
}

bool CRotationSequence::GetStripRect(std::uint32_t frameIndex, std::uint32_t strip, RECT* rect) const
{
    const CFrame* frame = GetFrame(frameIndex);
    if (frame == nullptr)
        return false;
    frame->GetRect(rect);
    if (g_cuttingDisabled || m_nCuts == 0)
        return true;
    // Strip n runs from cut n - 1 to cut n: cuts at 20 and 50 in a rectangle from 0 to 80 give 0
    // to 20, 20 to 50 and 50 to 80. A strip number past the last is treated as the last.
    if (strip > 0) {
        const std::int32_t cut = m_pCuts[std::min(strip, m_nCuts) - 1].m_nCutOffset;
        rect->left             = std::max(rect->left, static_cast<LONG>(cut));
        if (cut >= rect->right)
            return false;
    }
    if (strip < m_nCuts) {
        const std::int32_t cut = m_pCuts[strip].m_nCutOffset;
        rect->right            = std::min(rect->right, static_cast<LONG>(cut));
        // Compared with the left edge already moved, so two cuts at the same x give an empty
        // strip. On false the rectangle may be partly narrowed and should not be used.
        if (cut <= rect->left)
            return false;
    }
    return true;
}

std::int32_t CRotationSequence::GetStripSortingYOffset(std::uint32_t strip) const
{
    // Strip 0 has no cutting line on its left, so it uses the sequence's own offset; strip n uses
    // line n - 1, the same numbering as GetStripRect.
    if (strip == 0 || strip > m_nCuts)
        return m_nSortingYOffset;
    return m_pCuts[strip - 1].m_nStripSortingYOffset;
}

void CRotationSequence::SetStripSortingYOffset(std::uint32_t strip, std::int32_t value)
{
    if (strip == 0 || strip > m_nCuts)
        m_nSortingYOffset = value;
    else
        m_pCuts[strip - 1].m_nStripSortingYOffset = value;
}
