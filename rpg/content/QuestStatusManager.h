#pragma once
// CQuestStatusManager (least form)
//
// The session's quest status, copied whole into each player's character sheet. The quest
// subsystem completes it; until then it holds no quests.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

class CQuestStatusManager : public CObject {
    DECLARE_CLASS_INFO(CQuestStatusManager)

public:
    ~CQuestStatusManager() override { DestroyOwnFields(); }

    // Takes over the other manager's state.
    void CopyFrom(const CQuestStatusManager& other);
};

// The session's quest status.
CQuestStatusManager& GetSessionQuestStatusManager();
