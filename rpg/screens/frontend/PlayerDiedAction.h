#pragma once
// CPlayerDiedAction: the scripted action that a player's death runs: it opens the game-over
// window in front of everything, centred, with the action's own title and message (empty ones
// give an empty caption or text). It answers true. Main thread only.

#include "rpg/core/text/LocalizedText.h"
#include "rpg/script/Action.h"

class CPlayerDiedAction : public CAction {
    DECLARE_CLASS_INFO(CPlayerDiedAction)

public:
    ~CPlayerDiedAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CLocalizedText m_Title;    // "Game Over Window Title"
    CLocalizedText m_Message;  // "Game Over Message"
};
