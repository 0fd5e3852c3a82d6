#pragma once
// CQuestStatusManager
//
// The progress of every quest of a game, one status per quest touched, most recently changed
// first (the order in which the quest log lists them). The session's manager is the "Quest
// Status" of the saved-game data, so saved games carry it; each player's character sheet holds a
// copy, which the quest log draws.
//
// Bad input: data whose "Sub-Quest of" links form a cycle is reported (an error box naming the
// quest) the first time the parent walk meets it, and the walk stops there. A peer's manager may
// not carry more statuses than this machine's quest list has quests.
//
// Contract: main thread only; the manager owns its statuses.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CQuestStatus;

class CQuestStatusManager : public CObject {
    DECLARE_CLASS_INFO(CQuestStatusManager)

public:
    ~CQuestStatusManager() override { DestroyOwnFields(); }

    // Takes over the other manager's state.
    void CopyFrom(const CQuestStatusManager& other);

    std::uint32_t GetCount() const { return m_nQuests; }
    CQuestStatus* GetAt(std::uint32_t position) const { return m_Quests[position]; }

    // The quest's status, searched from the front; null when the quest was never touched.
    CQuestStatus* FindQuestStatus(std::uint32_t quest) const;
    // The position of the quest's status; -1 when none.
    std::int32_t  IndexOfQuest(std::uint32_t quest) const;
    // Appends a new active status without states for the quest; its position.
    std::uint32_t AddQuestStatus(std::uint32_t quest);
    // The quest's status, made when missing, moved to the front together with its ancestors
    // (each given an active status when it has none): afterwards the manager begins with the
    // top-level ancestor, then the chain down to the quest, then the rest in their old order.
    CQuestStatus* GetOrAddQuestStatus(std::uint32_t quest);

private:
    // Makes or finds the quest's status and moves it to the front.
    CQuestStatus* Touch(std::uint32_t quest);

    CQuestStatus** m_Quests = nullptr;  // "Active States", owned
    std::uint32_t  m_nQuests = 0;
    std::uint32_t  m_nCapacity = 0;
};

// The session's manager ("Quest Status" of the saved-game data), made on first use; null while
// there is no session.
CQuestStatusManager* GetQuestStatusManager();
// What this machine's quest log shows: on a network client the copy on the local player's
// character sheet (made on first use), elsewhere the session's manager (the sheet's copy while
// there is no session).
CQuestStatusManager& GetClientQuestStatusManager();
