#pragma once
// CQurnQuestGameType
//
// The role-playing game's quest game type ("QuestMode"): players may open their inventory, and
// everything else is the plain game type's. It adds one question of its own, whether the game
// shows the score board, which the quest game answers no.
//
// Contract: main thread only.

#include "rpg/rules/character/GameType.h"

class CQurnQuestGameType : public CGameType {
    DECLARE_CLASS_INFO(CQurnQuestGameType)

public:
    ~CQurnQuestGameType() override { DestroyOwnFields(); }

    bool AllowsInventoryKey() const override { return true; }
    virtual bool ShowsScoreboard() const     { return false; }
};
