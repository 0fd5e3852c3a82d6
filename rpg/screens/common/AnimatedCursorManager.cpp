/*
 * Runs a state machine that carries received cursor indexes onto the shared mouse pointer. Receive
 * just records indexes; Update looks the current one up, asks the pointer whether the phase's
 * sequence still runs and moves on to the next state. Show writes to the pointer and
 * IsPhaseRunning reads back what it set, so both must be given the same sequence for a phase.
 */
#include "rpg/screens/common/AnimatedCursorManager.h"

#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/windows/MousePointer.h"

CMouseAnimatedCursor* CMouseAnimatedCursorManager::ListCursorAt(std::uint32_t index)
{
    if (index == 0) return nullptr;
    CNamedResourceList<CMouseAnimatedCursor>& list = GetAnimatedCursorList();
    return index < list.GetCount() ? list.GetAt(index) : nullptr;
}

std::uint32_t CMouseAnimatedCursorManager::ListCursorCount() { return GetAnimatedCursorList().GetCount(); }

void CMouseAnimatedCursorManager::Show(CSequence* sequence, bool looping, bool reversed)
{
    CMousePointer& pointer = CMousePointer::GetInstance();
    pointer.SetCursorSequence(sequence, looping, reversed);
    pointer.RestartSequence();
    // A finished flag left from the former sequence would make IsPhaseRunning take the new phase
    // as over at the next Update.
    pointer.ClearFinished();
}

bool CMouseAnimatedCursorManager::IsPhaseRunning(const CSequence* sequence)
{
    const CMousePointer& pointer = CMousePointer::GetInstance();
    // A null sequence counts as over, so a cursor without a hover gives way as soon as another one
    // waits.
    return sequence && pointer.GetCursorSequence() == sequence && !pointer.IsFinished();
}

// With cursor 3 showing, a pending 3 is no switch: the cursor neither leaves nor restarts.
bool CMouseAnimatedCursorManager::IsSwitchWanted() const { return m_nPending != 0 && m_nPending != m_nCurrent; }

void CMouseAnimatedCursorManager::Receive(bool restart, std::uint32_t cursor)
{
    // An index past this client's list counts as no cursor, so the one showing stays.
    if (cursor >= m_Count()) cursor = 0;
    // Clearing the current index sends the call into the branch below, which takes the new cursor
    // without waiting for a leave.
    if (restart) m_nState = kStartPending, m_nCurrent = m_nPending = 0;
    if (m_nCurrent == 0) {
        m_nCurrent = cursor;
        m_nState = kStartPending;
        m_nPending = 0;
    } else {
        m_nPending = cursor;
    }
}

void CMouseAnimatedCursorManager::TakePendingAndStart()
{
    m_nCurrent = m_nPending;
    m_nPending = 0;
    StartCurrent();
}

void CMouseAnimatedCursorManager::StartCurrent()
{
    const CMouseAnimatedCursor* cursor = m_Lookup(m_nCurrent);
    // The pending index can be 0 when a leave ends; the state then stays kLeaving until Receive
    // takes the next cursor and sets kStartPending.
    if (!cursor) return;
    if (CSequence* enters = cursor->GetEntersSequence()) {
        Show(enters, false, false);
        m_nState = kEntering;
    } else {
        Show(cursor->GetHoveringSequence(), true, false);
        m_nState = kHovering;
    }
}

void CMouseAnimatedCursorManager::Leave()
{
    const CMouseAnimatedCursor* cursor = m_Lookup(m_nCurrent);
    CSequence* leaves = cursor ? cursor->GetLeavesSequence() : nullptr;
    if (!leaves) {
        TakePendingAndStart();
        return;
    }
    Show(leaves, false, cursor->ShouldPlayLeaveBackwards());
    m_nState = kLeaving;
}

void CMouseAnimatedCursorManager::Update(float)
{
    const CMouseAnimatedCursor* cursor = m_Lookup(m_nCurrent);
    if (!cursor) return;
    switch (m_nState) {
    case kEntering:
        if (IsPhaseRunning(cursor->GetEntersSequence())) {
            if (cursor->CanInterruptEnters() && IsSwitchWanted()) TakePendingAndStart();
        } else if (IsSwitchWanted()) {
            Leave();
        } else {
            Show(cursor->GetHoveringSequence(), true, false);
            m_nState = kHovering;
        }
        break;
    case kHovering:
        if (IsPhaseRunning(cursor->GetHoveringSequence())) {
            if (cursor->CanInterruptHovering() && IsSwitchWanted()) TakePendingAndStart();
        } else if (IsSwitchWanted()) {
            Leave();
        }
        break;
    case kLeaving:
        if (!IsPhaseRunning(cursor->GetLeavesSequence()) || (cursor->CanInterruptLeave() && IsSwitchWanted()))
            TakePendingAndStart();
        break;
    default:
        StartCurrent();
        break;
    }
}

CMouseAnimatedCursorManager& GetMouseAnimatedCursorManager()
{
    static CMouseAnimatedCursorManager manager;
    return manager;
}
