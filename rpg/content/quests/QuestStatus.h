#pragma once
// CQuestStatus
//
// The progress of one quest: its index in the quest list ("Quest"), its status code (0 active,
// 1 failed, 2 completed; written "Active", "Failed", "Compleated") and the states activated so
// far, each once, in order of first activation; the last is the quest's current state.
// Saved games and edited quest files may leave state indexes past the end of the quest's
// "States": those who show states skip them.
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CQuestStatus : public CObject {
    DECLARE_CLASS_INFO(CQuestStatus)

public:
    enum ECode : std::uint32_t { kActive = 0, kFailed = 1, kCompleted = 2 };

    ~CQuestStatus() override { DestroyOwnFields(); }

    std::uint32_t GetQuest() const { return m_nQuest; }
    void          SetQuest(std::uint32_t quest) { m_nQuest = quest; }
    std::uint32_t GetStatusCode() const { return m_nStatusCode; }
    // Stores the code; with `propagate`, every active status of the session's manager whose
    // quest is a sub-quest of this one takes the code too, and so on down.
    void          SetStatusCode(std::uint32_t code, bool propagate);

    // Appends the state unless it was activated before.
    void          ActivateState(std::uint32_t state);
    bool          WasStateActivated(std::uint32_t state) const;
    // Whether the state is the last one activated.
    bool          IsCurrentState(std::uint32_t state) const;
    std::uint32_t GetActiveStateCount() const { return m_nActiveStates; }
    std::uint32_t GetActiveState(std::uint32_t position) const { return m_ActiveSateIndexes[position]; }

private:
    std::uint32_t  m_nQuest = 0;                   // "Quest", quest list index
    std::uint32_t  m_nStatusCode = kActive;        // "Status Code"
    std::uint32_t* m_ActiveSateIndexes = nullptr;  // "Active States"
    std::uint32_t  m_nActiveStates = 0;
    std::uint32_t  m_nActiveStatesCapacity = 0;
};
