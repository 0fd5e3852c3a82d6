#pragma once
// CQuestAction, CQuestStateAction: the bases of the scripts' quest actions. A quest action names
// a quest ("Quest", an index in the quest list); a quest-state action also names one of its
// states ("State", written as the state's "Debug/ID"; choosing another quest resets it to the
// quest's first state). Both find the quest's progress in the session's quest status manager.
//
// Contract: main thread only.

#include "rpg/script/Action.h"

#include <cstdint>

class CQuestStatus;

class CQuestAction : public CAction {
    DECLARE_CLASS_INFO(CQuestAction)

public:
    ~CQuestAction() override { DestroyOwnFields(); }

protected:
    // The quest's status; null when the quest was never touched (or there is no session).
    CQuestStatus* FindStatus() const;
    // The quest's status, made when missing and moved to the front with its ancestors; null
    // only without a session.
    CQuestStatus* TouchStatus() const;

    std::uint32_t m_nQuest = 0;  // "Quest", quest list index
};

class CQuestStateAction : public CAction {
    DECLARE_CLASS_INFO(CQuestStateAction)

public:
    ~CQuestStateAction() override { DestroyOwnFields(); }

    std::uint32_t GetQuest() const { return m_nQuest; }
    std::uint32_t GetState() const { return m_nState; }

protected:
    CQuestStatus* FindStatus() const;
    CQuestStatus* TouchStatus() const;

    std::uint32_t m_nQuest = 0;  // "Quest", quest list index
    std::uint32_t m_nState = 0;  // "State", index in the quest's "States"

private:
    static void SetQuest(CObject& object, std::uint32_t quest);
};
