#pragma once
// CSayQuip, CServerTellsClientToSayQuipBlockReader
//
// The scripts ask for a quip with CSayQuip: where the scripts run, it checks the category's
// "Condition" (false stops it: nothing is sent), rolls the chance and tells the client of the
// player concerned (the trigger part's player, else the instigator's, else player 0) the
// category and whether the roll passed. The client runs the category's timers: TryTrigger for a
// passed roll, Retrigger for a failed one.
//
// The roll draws r from 1 to 100 and passes when r is at most the percentage cut to a whole
// number, so 0 % never passes, 100 % always does and 25 % passes 25 times in 100.
// An empty quip list makes the action fail without sending. A peer's block naming a category
// this machine lacks ends the session with the message block's error.
//
// Contract: main thread only.

#include "rpg/script/Action.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>

class CSayQuip : public CAction {
    DECLARE_CLASS_INFO(CSayQuip)

public:
    ~CSayQuip() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    std::uint32_t m_nQuipCategory = 0;  // "Quip Category", quip list index
    float         m_fProbability = 100.0f;  // "Probablity Of Saying Quip", percent
};

class CServerTellsClientToSayQuipBlockReader : public CBlockReader {
public:
    CServerTellsClientToSayQuipBlockReader();
    static CServerTellsClientToSayQuipBlockReader& Get();

    // Appends the block to the player's next message; false when the player cannot be reached.
    bool Send(std::uint32_t player, std::uint32_t category, bool passed) const;
    void Read(CMessageBlock& block) override;
};
