#pragma once
// CQurnQuestGameType (least form)
//
// The role-playing game's quest game type ("QuestMode"): a concrete game type with the base
// behaviour of every operation. What the session asks of it beyond that belongs to the session
// subsystem, which completes the class.
//
// Contract: main thread only.

#include "rpg/rules/GameType.h"

class CQurnQuestGameType : public CGameType {
    DECLARE_CLASS_INFO(CQurnQuestGameType)

public:
    ~CQurnQuestGameType() override { DestroyOwnFields(); }
};
